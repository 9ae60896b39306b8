/*
 * Both entry points build one OK-only box on the stack with the chosen icon, force the plain text
 * format and run it modally until the user closes it.
 */
#include "BvPlainTextMessageBox.h"

#include <QMessageBox>

namespace
{
void showBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

void BvPlainTextMessageBox::information(QWidget* parent, const QString& title, const QString& text)
{
    showBox(QMessageBox::Information, parent, title, text);
}

void BvPlainTextMessageBox::warning(QWidget* parent, const QString& title, const QString& text)
{
    showBox(QMessageBox::Warning, parent, title, text);
}
