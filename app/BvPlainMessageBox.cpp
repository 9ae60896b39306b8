/*
 * Shows a modal Qt message box over the active window, with its text forced to plain text, and
 * returns the pressed button.
 */
#include "BvPlainMessageBox.h"

#include <QApplication>

QMessageBox::StandardButton BvPlainMessageBox::show(QMessageBox::Icon icon, const QString& title,
                                                    const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // With standard buttons, exec returns the pressed button's value, so the cast yields that
    // button.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
