/*
 * Exercises the terminal widget, which takes over std::cout, std::cerr and std::clog and shows
 * what they receive in its Scintilla output, each stream in its own style. The tests cover
 * delivery from another thread, suppression, byte-level overflow into UTF-8 text, trimming of the
 * output to a line limit read from QSettings, and key handling in the input line. They also check
 * that the streams get their buffers back when terminals are destroyed in either order. Children
 * are found by object name. The fixture removes the settings group after each test, so a limit set
 * by one case cannot reach another.
 */
#include "OvTerminalWidget.h"
#include "OvRedirectedStreamBuffer.h"
#include "OvScintillaEdit.h"
#include "VantrelTestSupport.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using B = QsciScintillaBase;

// Null if no child has this object name, which the first test asserts against.
OvScintillaEdit* outputOf(OvTerminalWidget& terminal)
{
    return terminal.findChild<OvScintillaEdit*>("output_edit");
}

QLineEdit* inputOf(OvTerminalWidget& terminal)
{
    return terminal.findChild<QLineEdit*>("input_edit");
}

std::string outputText(OvTerminalWidget& terminal)
{
    return outputOf(terminal)->getTextStdString();
}

// Lets the overflow of a buffer be called directly.
struct ProbeBuffer : OvRedirectedStreamBuffer
{
    using OvRedirectedStreamBuffer::overflow;
    using OvRedirectedStreamBuffer::OvRedirectedStreamBuffer;
};

class OvTerminalWidgetTest : public testing::Test
{
protected:
    void TearDown() override { QSettings().remove("OvTerminalWidget"); }
};
} // namespace

TEST_F(OvTerminalWidgetTest, standardStreamsShowInTheirStyles)
{
    OvTerminalWidget terminal;
    OvScintillaEdit* output = outputOf(terminal);
    ASSERT_NE(output, nullptr);
    // Expected style index per stream; position 4 is the newline, so the style must cover the line
    // end as well as the word.
    const struct
    {
        std::ostream* stream;
        int style;
    } cases[] = {{&std::cout, 0}, {&std::cerr, 13}, {&std::clog, 12}};
    for (const auto& c : cases)
    {
        // Cleared per case so that position 0 is this stream's first character.
        output->clear();
        *c.stream << "word" << std::endl;
        EXPECT_EQ(outputText(terminal), "word\n");
        EXPECT_EQ(output->send(B::SCI_GETSTYLEAT, 0), c.style);
        EXPECT_EQ(output->send(B::SCI_GETSTYLEAT, 4), c.style);
    }
    // A host message of another format is unstyled; an empty one is dropped.
    output->clear();
    terminal.writeMessage("", 1);
    terminal.writeMessage("host", 9);
    EXPECT_EQ(outputText(terminal), "host");
    EXPECT_EQ(output->send(B::SCI_GETSTYLEAT, 0), 0);
}

// Columns of numbers in the analysis log line up only in a fixed-pitch font; the font the terminal
// asks for must resolve to one on this machine (a package of the list provides it).
TEST_F(OvTerminalWidgetTest, outputFontIsFixedPitch)
{
    OvTerminalWidget terminal;
    // QFontInfo reports the font actually matched, not the one requested.
    const QFontInfo info(outputOf(terminal)->font());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
}

TEST_F(OvTerminalWidgetTest, writesFromAnotherThreadArriveInOrder)
{
    OvTerminalWidget terminal;
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "line " + std::to_string(i) + "\n";
    // The writer finishes before the check, and processEvents runs whatever was queued to the
    // event loop; the text must still be in the order written.
    std::thread writer(
        []
        {
            for (int i = 0; i < 200; ++i)
                std::cout << "line " << i << "\n";
        });
    writer.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(outputText(terminal), expected);
}

TEST_F(OvTerminalWidgetTest, suppressedMessagesAreDropped)
{
    OvTerminalWidget terminal;
    // Writes made while suppressed never appear, not even after suppression ends.
    terminal.suppress(true);
    std::cout << "hidden";
    terminal.suppress(false);
    std::cout << "shown";
    EXPECT_EQ(outputText(terminal), "shown");
}

TEST_F(OvTerminalWidgetTest, overflowOfSingleBytes)
{
    OvTerminalWidget terminal;
    ProbeBuffer buffer(&terminal, 0);
    // EOF writes nothing, yet must not report failure.
    EXPECT_NE(buffer.overflow(ProbeBuffer::traits_type::eof()), ProbeBuffer::traits_type::eof());
    EXPECT_EQ(outputText(terminal), "");
    EXPECT_EQ(buffer.overflow('a'), 0);
    // to_int_type keeps a signed char from becoming a negative int; the lone byte 0xE9 is not
    // valid UTF-8 and shows as U+FFFD.
    EXPECT_EQ(buffer.overflow(ProbeBuffer::traits_type::to_int_type('\xE9')), 0);
    EXPECT_EQ(outputOf(terminal)->getTextQString(), QString("a") + QChar(0xFFFD));
    // After detach, writes reach no terminal, so the text is unchanged.
    buffer.detach();
    buffer.overflow('b');
    EXPECT_EQ(outputOf(terminal)->getTextQString(), QString("a") + QChar(0xFFFD));
}

TEST_F(OvTerminalWidgetTest, returnTrimsTheOutputToMaxLines)
{
    // Writing N newline-ended lines gives N + 1 Scintilla lines, the last one empty. After Return
    // only keptLines remain, so the first kept line is l(lines - keptLines + 1). For "three", 11
    // lines are trimmed to 3 starting at l8; for the second case, 1006 lines are trimmed to 1000
    // starting at l6.
    const struct
    {
        const char* name;
        QVariant maxLines;
        int lines;
        int keptLines;
    } cases[] = {
        {"three", 3, 10, 3},
        // Not an integer: the default, not zero lines.
        {"not a number", "many", 1005, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written before the terminal exists; the fixture's TearDown removes it again.
        QSettings().setValue("OvTerminalWidget/maxLines", c.maxLines);
        OvTerminalWidget terminal;
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += "l" + std::to_string(i) + "\n";
        std::cout << text;
        // Return on the empty input line is what triggers the trim here.
        QTest::keyClick(inputOf(terminal), Qt::Key_Return);
        OvScintillaEdit* output = outputOf(terminal);
        EXPECT_EQ(output->send(B::SCI_GETLINECOUNT), c.keptLines);
        // The prefix length is the "l", the digits and the newline.
        EXPECT_EQ(outputText(terminal).substr(0, 2 + std::to_string(c.lines - c.keptLines + 1).size()),
                  "l" + std::to_string(c.lines - c.keptLines + 1) + "\n");
    }
}

TEST_F(OvTerminalWidgetTest, outputIsBoundedWithoutAReturn)
{
    OvTerminalWidget terminal;
    std::string lines;
    for (int i = 0; i < 110001; ++i)
        lines += "x\n";
    // 110,001 lines and the empty last one exceed 100,000 by more than a tenth.
    terminal.writeMessage(QString::fromStdString(lines), 0);
    // The 110,002 lines are brought to exactly the cap.
    EXPECT_EQ(outputOf(terminal)->send(B::SCI_GETLINECOUNT), 100000);
    terminal.writeMessage("y", 0);
    EXPECT_EQ(outputOf(terminal)->send(B::SCI_GETLINECOUNT), 100000);
}

TEST_F(OvTerminalWidgetTest, returnSendsTheTrimmedInput)
{
    OvTerminalWidget terminal;
    QSignalSpy sent(&terminal, &OvTerminalWidget::inputSent);
    QTest::keyClicks(inputOf(terminal), "  run  ");
    // The input line holds the text as typed; only the sent value is trimmed.
    EXPECT_EQ(terminal.getInputString(), "  run  ");
    QTest::keyClick(inputOf(terminal), Qt::Key_Return);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent[0][0].toString(), "run");
    // The signal's second argument is the key that sent the input.
    EXPECT_EQ(sent[0][1].toInt(), static_cast<int>(Qt::Key_Return));
    EXPECT_EQ(terminal.getInputString(), "");
}

TEST_F(OvTerminalWidgetTest, processKeyPress)
{
    // Each case starts from the input " ab ". Return, Enter and Space send it trimmed and clear
    // the line. Escape clears without sending, Backspace drops the last character, Control+C
    // changes nothing, and other text is appended.
    const struct
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // Sent input, or null for none.
        QString sent;
        QString inputAfter;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", " ab ", ""},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", " ab ", ""},
        {"Space", Qt::Key_Space, Qt::NoModifier, " ", " ab ", ""},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "", QString(), ""},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "", QString(), " ab"},
        {"Control+C", Qt::Key_C, Qt::ControlModifier, "\x03", QString(), " ab "},
        {"a letter", Qt::Key_Z, Qt::NoModifier, "z", QString(), " ab z"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OvTerminalWidget terminal;
        inputOf(terminal)->setText(" ab ");
        QSignalSpy sent(&terminal, &OvTerminalWidget::inputSent);
        // The event goes straight to processKeyPress rather than through the line edit, so only
        // the widget's own handling is tested.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        terminal.processKeyPress(&event);
        if (c.sent.isNull())
            EXPECT_EQ(sent.count(), 0);
        else
        {
            ASSERT_EQ(sent.count(), 1);
            // The table keeps the value untrimmed; the widget must send it trimmed, as "ab".
            EXPECT_EQ(sent[0][0].toString(), c.sent.trimmed());
            EXPECT_EQ(sent[0][1].toInt(), c.key);
        }
        EXPECT_EQ(terminal.getInputString(), c.inputAfter);
    }
}

TEST_F(OvTerminalWidgetTest, deleteShortcutOverrideIsTakenByTheWidget)
{
    OvTerminalWidget terminal;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    // Ignored first so that any acceptance comes from the widget. An accepted ShortcutOverride
    // makes Qt deliver Delete as a key press instead of running a shortcut.
    override.ignore();
    EXPECT_TRUE(QCoreApplication::sendEvent(&terminal, &override));
    EXPECT_TRUE(override.isAccepted());
}

// Both orders of destruction give the three streams the buffers they had before the terminals, and
// a write after the first destruction reaches the terminal that is left.
TEST_F(OvTerminalWidgetTest, destructionGivesTheStreamsTheirBuffersBack)
{
    for (const bool inCreationOrder : {true, false})
    {
        SCOPED_TRACE(inCreationOrder ? "first made, first destroyed" : "last made, first destroyed");
        VantrelTest::StreamCapture capturedOut(std::cout);
        VantrelTest::StreamCapture capturedErr(std::cerr);
        VantrelTest::StreamCapture capturedLog(std::clog);
        // Read after the captures are installed, so these are the buffers the terminals must hand
        // back.
        const std::vector<std::streambuf*> before = {std::cout.rdbuf(), std::cerr.rdbuf(), std::clog.rdbuf()};
        auto first = std::make_unique<OvTerminalWidget>();
        auto second = std::make_unique<OvTerminalWidget>();
        (inCreationOrder ? first : second).reset();
        std::cerr << "to the other";
        EXPECT_EQ(outputText(inCreationOrder ? *second : *first), "to the other");
        (inCreationOrder ? second : first).reset();
        // Once both terminals are gone, all three streams must be back on the buffers recorded in
        // before.
        EXPECT_EQ((std::vector<std::streambuf*>{std::cout.rdbuf(), std::cerr.rdbuf(), std::clog.rdbuf()}),
                  before);
        std::cerr << "after";
        // Only text written after both terminals are gone may reach the capture.
        EXPECT_EQ(capturedErr.text(), "after");
    }
}

// Run under the sanitizers: a writer must never reach a destroyed terminal or a freed buffer.
TEST_F(OvTerminalWidgetTest, writerThreadWhileTerminalsComeAndGo)
{
    // Installed before the writer starts, so every write lands either in a terminal or here.
    VantrelTest::StreamCapture capturedErr(std::cerr);
    std::atomic<bool> stop{false};
    std::thread writer(
        [&stop]
        {
            while (!stop)
            {
                std::cerr << "x\n";
                std::this_thread::yield();
            }
        });
    // Each iteration builds and destroys a terminal while the writer keeps writing. Every
    // twentieth iteration also runs the event loop, so pending deliveries happen while a terminal
    // is alive.
    for (int i = 0; i < 200; ++i)
    {
        OvTerminalWidget terminal;
        if (i % 20 == 0)
            QCoreApplication::processEvents();
    }
    // The writer is stopped and joined before the final write, so no "x" can land after "end".
    stop = true;
    writer.join();
    QCoreApplication::processEvents();
    std::cerr << "end";
    const std::string captured = capturedErr.text();
    // The last three characters must be the final write, which shows that cerr is back on the
    // capture.
    EXPECT_EQ(captured.substr(captured.size() - 3), "end");
}
