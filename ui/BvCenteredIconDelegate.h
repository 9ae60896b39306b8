#pragma once

#include <QStyledItemDelegate>

// Draws a cell's decoration icon centred in the cell, over the usual background, selection and focus,
// whatever the column width. Used for the build-status column of the culverts table.
class BvCenteredIconDelegate : public QStyledItemDelegate
{
public:
    explicit BvCenteredIconDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
