#include "OvColorFrame.h"

#include <QColorDialog>
#include <QPointer>

OvColorFrame::OvColorFrame(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setAutoFillBackground(true);
    setFixedSize(100, 18);
    setColor(QColor(255, 255, 255));
}

void OvColorFrame::setColor(const QColor& color)
{
    m_color = color;
    QPalette swatch = palette();
    swatch.setBrush(QPalette::All, QPalette::Window, QBrush(color, Qt::SolidPattern));
    setPalette(swatch);
    emit colorChanged();
}

void OvColorFrame::mouseReleaseEvent(QMouseEvent*)
{
    // The dialog's modal loop may outlive the frame (a host deleting it meanwhile takes the dialog
    // along as its child), so both are watched.
    QPointer<OvColorFrame> self(this);
    QPointer<QColorDialog> dialog = new QColorDialog(palette().color(QPalette::Window), this);
    const int result = dialog->exec();
    if (!self || !dialog)
        return;
    const QColor picked = dialog->currentColor();
    delete dialog;
    if (result == QDialog::Accepted)
        setColor(picked);
}
