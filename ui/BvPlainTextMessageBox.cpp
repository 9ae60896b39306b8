#include "BvPlainTextMessageBox.h"

#include <QMessageBox>

void BvPlainTextMessageBox::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
