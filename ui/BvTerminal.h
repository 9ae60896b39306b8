#pragma once

#include <QFrame>

#include <memory>

class BvTerminalItem;

// The message terminal: a scrolling column of rows showing everything written to std::cout (plain),
// std::cerr (error rows) and std::clog (plain) while it exists. Text is never interpreted as markup.
// Keeps the newest maxRows rows. Lives on the GUI thread; writers may be on any thread.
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
    void writeMessage(QString value, int format);

private slots:
    void onItemClicked();
    void onRequestEnsureVisibleLastItem();
    void flushPendingItems();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
