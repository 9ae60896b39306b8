#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box on the active window whose text is always shown as plain text: the texts
// carry file names, titles and reasons, which Qt would otherwise read as HTML when they look like it.
class BvPlainMessageBox
{
public:
    BvPlainMessageBox() = delete;

    // Shows the box without a default button and returns the button pressed.
    static QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons);
};
