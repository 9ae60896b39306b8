/*
 * Paints the normal cell without its decoration, then draws the icon again at the cell's exact
 * centre.
 */
#include "BvCenteredIconDelegate.h"

#include <QIcon>
#include <QPainter>

BvCenteredIconDelegate::BvCenteredIconDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void BvCenteredIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // The size is read before the decoration is cleared; it later sets the pixmap size.
    const QSize iconSize = plain.decorationSize;
    plain.icon = QIcon();
    plain.decorationSize = QSize();
    plain.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyledItemDelegate::paint(painter, plain, index);

    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon icon = decoration.value<QIcon>();
    if (icon.isNull())
        return;
    const QPixmap pixmap = icon.pixmap(iconSize, QIcon::Normal, QIcon::Off);
    const QRect& rect = option.rect;
    // For a 100-pixel-wide cell and a 16-pixel pixmap, x is the cell's left edge plus 42.
    painter->drawPixmap(rect.x() + (rect.width() - pixmap.width()) / 2,
                        rect.y() + (rect.height() - pixmap.height()) / 2, pixmap);
}
