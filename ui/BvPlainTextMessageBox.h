#pragma once

#include <QString>

class QWidget;

// Message boxes whose text is shown as plain text whatever it holds, for messages that carry an address,
// a path or text from the network: an automatic text format would render such text as rich text.
class BvPlainTextMessageBox
{
public:
    BvPlainTextMessageBox() = delete;

    // Runs a modal information box with an OK button over `parent` (may be null).
    static void information(QWidget* parent, const QString& title, const QString& text);
    // The same with the warning icon.
    static void warning(QWidget* parent, const QString& title, const QString& text);
};
