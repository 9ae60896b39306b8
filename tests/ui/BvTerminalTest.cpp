/*
 * Tests the terminal widget, which takes over std::cout, std::cerr and std::clog while it exists
 * and turns what they receive into label rows. A table of write cases runs each stream write
 * against a new terminal that already holds one finished row. It then compares every row's
 * rendered text, its mlev level and its sel flag with the expected list. Separate tests cover
 * switched-off output, rows from a worker thread that reach the widget only through the GUI event
 * loop, click selection and hover, the cap of maxRows, stacking across event-loop turns, restoring
 * the streams on destruction, and wrapping of long lines.
 */
#include "BvTerminal.h"
#include "BvApplicationManager.h"
#include "BvTerminalItem.h"
#include "BvUserWarning.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace
{
// What a row shows to the reader: the label's text as plain text, rich text rendered first.
QString shownText(const BvTerminalItem* item)
{
    // Plain-text rows are compared as stored. Rich-text rows go through QTextDocument, so tags and
    // entities are compared as the reader sees them, e.g. a stored "&lt;b&gt;" compares as "<b>".
    if (item->textFormat() == Qt::PlainText)
        return item->text();
    QTextDocument document;
    document.setHtml(item->text());
    return document.toPlainText();
}

// One expected row: its rendered text and its mlev level, which the cases use as 0 for plain, 1
// for warning and 2 for error.
struct Row
{
    QString shown;
    int mlev;
};

// The name becomes the test name's suffix, so it must be unique and a valid identifier. write
// performs the stream output. rows lists every row expected afterwards, the earlier row included.
struct WriteCase
{
    const char* name;
    std::function<void()> write;
    std::vector<Row> rows;
};

class TerminalWriteTest : public ::testing::TestWithParam<WriteCase>
{
};
} // namespace

// Each case starts from a new terminal, so rows from other cases never reach its count.
TEST_P(TerminalWriteTest, showsTheRowsOfOneWrite)
{
    BvTerminal terminal;
    // One finished row written first shows how each write treats an existing row: only the clear
    // case removes it, and the empty string leaves it alone.
    std::cout << std::string("earlier row") << std::endl;
    GetParam().write();
    // Lets anything delivered through the event loop arrive before the rows are counted.
    QCoreApplication::processEvents();
    std::vector<Row> expected = GetParam().rows;
    ASSERT_EQ(terminal.rowCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < terminal.rowCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shownText(terminal.row(i)), expected[static_cast<size_t>(i)].shown);
        EXPECT_EQ(terminal.row(i)->property("mlev").toInt(), expected[static_cast<size_t>(i)].mlev);
        // Writing must never leave a row marked selected.
        EXPECT_FALSE(terminal.row(i)->property("sel").toBool());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TerminalWriteTest,
    ::testing::Values(
        WriteCase{"clearRemovesEveryRow", [] { std::cout << "__clear__"; }, {}},
        WriteCase{"emptyStringShowsNothing", [] { std::cout << std::string(); }, {{"earlier row", 0}}},
        WriteCase{"cerrIsAnErrorRowWithErrorOnItsOwnLine",
                  [] { std::cerr << "Bad value"; },
                  {{"earlier row", 0}, {"Error:\nBad value", 2}}},
        WriteCase{
            "clogIsAPlainRow", [] { std::clog << "Bad value"; }, {{"earlier row", 0}, {"Bad value", 0}}},
        WriteCase{"numberIsOneRow", [] { std::cout << 42; }, {{"earlier row", 0}, {"42", 0}}},
        // Regression: every piece the stream handed over (text, number, line end) was a row of its
        // own; the OpenGL information took nine rows.
        WriteCase{"textNumberAndEndlAreOneRow",
                  [] { std::cout << "Step" << 12 << std::endl; },
                  {{"earlier row", 0}, {"Step12", 0}}},
        WriteCase{"piecesOfOneLineAreOneRow",
                  []
                  {
                      // Seven pieces streamed one by one make a single row, because only the line
                      // end closes it.
                      std::clog << "OpenGL " << 4 << "." << 5 << " ("
                                << "core"
                                << ")" << std::endl;
                  },
                  {{"earlier row", 0}, {"OpenGL 4.5 (core)", 0}}},
        WriteCase{"eachLineEndClosesItsRow",
                  []
                  {
                      // "one\n" closes the first row and endl closes "two"; the second endl finds
                      // no open text and adds no empty row.
                      std::cout << "one\n"
                                << "two" << std::endl
                                << std::endl;
                  },
                  {{"earlier row", 0}, {"one", 0}, {"two", 0}}},
        WriteCase{"anotherStreamStartsANewRow",
                  []
                  {
                      // Switching to another stream closes the open row even without a line end,
                      // so "plain " keeps its trailing space in a row of its own.
                      std::cout << "plain ";
                      std::cerr << "bad";
                      std::cout << "plain again";
                  },
                  {{"earlier row", 0}, {"plain ", 0}, {"Error:\nbad", 2}, {"plain again", 0}}},
        // Regression: a warning read "Error: WARNING: ..." with its component on a row of its own.
        WriteCase{"warningOnCerrIsOneWarningRow",
                  []
                  {
                      // A component tag followed by WARNING on cerr gives a level-1 row with no
                      // "Error:" prefix, even though it came through the error stream.
                      std::cerr << "[BvTopLayerBuilder] "
                                << "WARNING: a surface edge has no width." << std::endl;
                  },
                  {{"earlier row", 0}, {"[BvTopLayerBuilder] WARNING: a surface edge has no width.", 1}}},
        WriteCase{"warningOnCoutIsAWarningRow",
                  [] { std::cout << "[BvMesh::build] WARNING: line loads: no top-free edge found."; },
                  {{"earlier row", 0}, {"[BvMesh::build] WARNING: line loads: no top-free edge found.", 1}}},
        // The model build writes its messages without line ends, one piece each.
        WriteCase{"componentMessagesWithoutLineEndsAreRowsOfTheirOwn",
                  []
                  {
                      // Without line ends, each piece that begins with a bracketed component tag
                      // still starts a new row.
                      std::cout << "[BvMesh::build] first";
                      std::cout << "[BvMesh::build] second";
                  },
                  {{"earlier row", 0}, {"[BvMesh::build] first", 0}, {"[BvMesh::build] second", 0}}},
        // A correction told to the user is a warning row of its own, even right after an error
        // message that had no line end.
        WriteCase{
            "userWarningIsAWarningRowOfItsOwn",
            []
            {
                // The error has no line end, yet the warning written after it gets a row of its
                // own instead of being appended.
                std::cerr << "Bv exception: broken";
                // The expected row shows the result format: the context in brackets, then "
                // WARNING: ", then the message.
                BvUserWarning::write("Product 1", "Cover height H = -1 m is below the minimum 0.1 m: "
                                                  "0.1 m is used.");
            },
            {{"earlier row", 0},
             {"Error:\nBv exception: broken", 2},
             {"[Product 1] WARNING: Cover height H = -1 m is below the minimum 0.1 m: 0.1 m is used.", 1}}},
        WriteCase{"warningInsideAnErrorIsAnError",
                  [] { std::cerr << "failed: WARNING: later"; },
                  {{"earlier row", 0}, {"Error:\nfailed: WARNING: later", 2}}},
        WriteCase{"singleCharacterIsOneRow", [] { std::cout << 'x'; }, {{"earlier row", 0}, {"x", 0}}},
        WriteCase{"percentIsKept",
                  [] { std::cerr << "100% %1 done"; },
                  {{"earlier row", 0}, {"Error:\n100% %1 done", 2}}},
        WriteCase{"loneHighByteIsReplaced",
                  [] { std::cout.put('\xE9'); },
                  {{"earlier row", 0}, {QString(QChar(0xFFFD)), 0}}},
        // Regression: file names and user text were shown as markup, images included.
        WriteCase{"markupOnCoutIsLiteral",
                  [] { std::cout << "<img src=x>"; },
                  {{"earlier row", 0}, {"<img src=x>", 0}}},
        WriteCase{"markupOnClogIsLiteral",
                  [] { std::clog << "File \"<i>a</i>.bcx\" loaded"; },
                  {{"earlier row", 0}, {"File \"<i>a</i>.bcx\" loaded", 0}}},
        WriteCase{"markupOnCerrIsLiteral",
                  [] { std::cerr << "<b>x</b><img src=x>"; },
                  {{"earlier row", 0}, {"Error:\n<b>x</b><img src=x>", 2}}},
        // Regression: the error row lost its line breaks.
        WriteCase{"errorKeepsLineBreaks",
                  [] { std::cerr << "Bad value\nsecond line"; },
                  {{"earlier row", 0}, {"Error:\nBad value\nsecond line", 2}}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// With output switched off, writes are dropped without setting fail bits, which would otherwise
// silence every later write to those streams.
TEST(BvTerminal, outputOffAddsNothingAndStreamsStayGood)
{
    BvTerminal terminal;
    // The setting lives in the application-manager singleton, so it is switched back on before any
    // check can end the test and leave later tests without output.
    BvApplicationManager::instance().setTerminalOutputEnabled(false);
    std::cout << "dropped" << 7 << std::endl;
    std::cerr << "dropped";
    BvApplicationManager::instance().setTerminalOutputEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(terminal.rowCount(), 0);
    EXPECT_TRUE(std::cout.good());
    EXPECT_TRUE(std::cerr.good());
}

TEST(BvTerminal, workerThreadRowsArriveInOrder)
{
    BvTerminal terminal;
    // Written on the GUI thread and added at once, which is why the count is 1 before events are
    // processed.
    std::cout << "gui";
    std::thread worker(
        []
        {
            for (int i = 0; i < 50; ++i)
                std::clog << ("worker " + std::to_string(i)) << std::endl;
        });
    worker.join();
    EXPECT_EQ(terminal.rowCount(), 1); // queued until the GUI thread processes its events
    QCoreApplication::processEvents();
    // 51 rows: "gui" plus the 50 worker lines, kept in the order the worker wrote them.
    ASSERT_EQ(terminal.rowCount(), 51);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(terminal.row(i + 1)->text(), QString("worker %1").arg(i));
}

TEST(BvTerminal, clickSelectsOneRowAndHoverFollowsTheMouse)
{
    BvTerminal terminal;
    terminal.resize(400, 300);
    terminal.show();
    for (const char* text : {"a", "b", "c"})
        std::cout << text << std::endl;
    // Clicking row 2 after row 0 must clear row 0, so at most one row is selected.
    QTest::mouseClick(terminal.row(0), Qt::LeftButton);
    QTest::mouseClick(terminal.row(2), Qt::LeftButton);
    EXPECT_FALSE(terminal.row(0)->property("sel").toBool());
    EXPECT_FALSE(terminal.row(1)->property("sel").toBool());
    EXPECT_TRUE(terminal.row(2)->property("sel").toBool());

    // Enter and Leave are sent directly, so the result does not depend on where the real cursor
    // is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(terminal.row(1), &enter);
    EXPECT_TRUE(terminal.row(1)->property("hov").toBool());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(terminal.row(1), &leave);
    EXPECT_FALSE(terminal.row(1)->property("hov").toBool());
}

// Regression: rows accumulated without limit, so a long session slowed down without bound.
TEST(BvTerminal, keepsTheNewestRows)
{
    BvTerminal terminal;
    // With 25 rows over the cap, the oldest 25 are dropped. Row 0 then holds message 25, which is
    // odd and so was written with level 1; it shows the "Error:" line above it.
    const int total = BvTerminal::maxRows + 25;
    for (int i = 0; i < total; ++i)
        terminal.writeMessage(QString::number(i), i % 2);
    ASSERT_EQ(terminal.rowCount(), BvTerminal::maxRows);
    EXPECT_EQ(shownText(terminal.row(0)), QString("Error:\n%1").arg(total - BvTerminal::maxRows));
    EXPECT_EQ(terminal.row(BvTerminal::maxRows - 1)->text(), QString::number(total - 1));
}

// Rows are laid out once per event-loop turn; whatever the batches, the column shows every kept row
// stacked from the top in the order written, the dropped ones gone.
TEST(BvTerminal, rowsWrittenInSeveralTurnsStackInOrder)
{
    BvTerminal terminal;
    terminal.resize(400, 300);
    terminal.show();
    for (int turn = 0; turn < 3; ++turn)
    {
        // Each turn adds maxRows/2 rows, so for an even maxRows three turns add 1.5 × maxRows. All
        // of turn 0 is dropped, and turns 1 and 2 exactly fill the cap. The trailing "\n" does not
        // appear in a row's text.
        for (int i = 0; i < BvTerminal::maxRows / 2; ++i)
            terminal.writeMessage(QString("turn %1 row %2\n").arg(turn).arg(i), 0);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(terminal.rowCount(), BvTerminal::maxRows);
    EXPECT_EQ(terminal.row(0)->text(), QString("turn 1 row 0"));
    EXPECT_EQ(terminal.row(0)->y(), 0);
    for (int i = 1; i < terminal.rowCount(); ++i)
    {
        ASSERT_TRUE(terminal.row(i)->isVisible()) << i;
        // Each row must start exactly where the previous one ends, with no gap or overlap left
        // behind by removed rows.
        ASSERT_EQ(terminal.row(i)->y(), terminal.row(i - 1)->y() + terminal.row(i - 1)->height()) << i;
    }
}

TEST(BvTerminal, destructionRestoresTheStreams)
{
    // The buffers in place before the terminal exists, to compare with after it is destroyed.
    std::streambuf* const before[3] = {std::cout.rdbuf(), std::cerr.rdbuf(), std::clog.rdbuf()};
    {
        BvTerminal terminal;
        // While it lives, the terminal has its own buffer installed on cout.
        EXPECT_NE(std::cout.rdbuf(), before[0]);
    }
    EXPECT_EQ(std::cout.rdbuf(), before[0]);
    EXPECT_EQ(std::cerr.rdbuf(), before[1]);
    EXPECT_EQ(std::clog.rdbuf(), before[2]);
}

// A long message wraps onto more lines of its row; the terminal never scrolls sideways, so every
// row's start stays in view. Regression: the view scrolled right, cutting the start of every line.
TEST(BvTerminal, longMessagesWrapAndTheViewStaysAtTheLeft)
{
    BvTerminal terminal;
    terminal.resize(300, 200);
    terminal.show();
    std::cout << "short" << std::endl;
    QString longText;
    // Forty "wordN " pieces make about 280 characters, far wider than the 300-pixel window.
    for (int i = 0; i < 40; ++i)
        longText += QString("word%1 ").arg(i);
    std::cerr << longText.toStdString() << std::endl;
    // Processed twice, so work posted while the first batch is handled also runs before anything
    // is measured.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(terminal.rowCount(), 2);
    auto* scroll = terminal.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means the view has no horizontal range to scroll at all.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    const BvTerminalItem* row = terminal.row(1);
    EXPECT_LE(row->width(), scroll->viewport()->width());
    // More than three times the height of the one-line row, so the text wrapped onto more lines.
    EXPECT_GT(row->height(), 3 * terminal.row(0)->height()); // several lines
}
