#pragma once

#include <QFrame>

#include <memory>

class BvTerminalItem;

// The message terminal: a scrolling column of rows showing everything written to std::cout (plain),
// std::cerr (error rows) and std::clog (plain) while it exists; a "WARNING:" message, after an optional
// "[Component]" prefix, is a warning row on any stream. One message (the pieces up to a line end, or
// up to the next "[Component]" message) is one row, wrapped to the terminal's width. Text is never
// interpreted as markup. Keeps the newest maxRows rows. Lives on the GUI thread; writers may be on any
// thread.
class BvTerminal : public QFrame
{
    Q_OBJECT

public:
    static constexpr int maxRows = 5000;

    explicit BvTerminal(QWidget* parent = nullptr);
    // Gives the three standard streams their previous buffers back.
    ~BvTerminal() override;

    // The rows shown, oldest first (for the main window and tests).
    int rowCount() const;
    BvTerminalItem* row(int index) const;

signals:
    void requestEnsureVisibleLastItem();

public slots:
    // The one entry for text; format is the level (1 shows an error row). "__clear__" empties it.
    // A piece without a line end continues the last row while that row is still open.
    void writeMessage(QString value, int format);

private slots:
    void onItemClicked();
    void onRequestEnsureVisibleLastItem();
    void flushPendingItems();

private:
    // Sets the row's text, format and level ("mlev": 0 plain, 1 warning, 2 error) for its message.
    void showMessage(BvTerminalItem* item, const QString& message, int format);
    void closeRowAtLineEnd();
    void closeOpenRow();

    struct Private;
    std::unique_ptr<Private> d;
};
