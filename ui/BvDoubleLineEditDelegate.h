#pragma once

#include <QStyledItemDelegate>

// Edits a table's double values as plain text in the C locale ('g', 12 significant digits). Only
// text the user changed is written to the model, so passing through a cell never rounds its value.
class BvDoubleLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BvDoubleLineEditDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
