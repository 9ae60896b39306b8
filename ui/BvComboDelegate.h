#pragma once

#include <QStyledItemDelegate>

class QComboBox;

// The common part of the culverts table's drop-down editors: the list is built from the row when the
// editor opens, pops up at once, and only an entry the user picks is written to the model (Qt's
// commit on focus loss would otherwise store whatever entry happened to be preselected).
class BvComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // How an entry stands for the cell's value: its text, its item data, or its position in the list.
    enum class Match
    {
        Text,
        Data,
        Index
    };
    BvComboDelegate(Match match, QObject* parent);

    // Appends the row's entries; only called for a row of the product table.
    virtual void addEntries(QComboBox* combo, const QModelIndex& index) const = 0;
    // The row's corrugation profile (BvProfileType) read from column 0; -1 when it has none.
    static int rowProfile(const QModelIndex& index);
    static void addEntry(QComboBox* combo, const QString& text, const QVariant& data = QVariant());

private:
    Match m_match;
};
