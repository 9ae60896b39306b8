/*
 * Tests word completion for the Scintilla editor at three levels. The first is the word source,
 * which splits text into words and keeps sorted, duplicate-free lists keyed by first character.
 * The second is the worker thread, which builds a source away from the GUI thread and hands it out
 * through sourceCreated. The third is the editor, which starts a build on a timer tick when none
 * is running and shows a completion list while typing. Editor tests call onTimeout by name through
 * the meta-object system instead of waiting for the timer. They then poll with QTest::qWaitFor
 * until typing "va" opens Scintilla's list. Thread counts come from /proc/self/task, so those
 * checks assume Linux.
 */
#include "OvScintillaAutoCompleteSource.h"
#include "OvScintillaAutoCompleteWorkingThread.h"
#include "OvScintillaEdit.h"
#include "OvScintillaKeywords.h"
#include "OvWidgetsQMetaTypeRegister.h"

#include <QDir>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using B = QsciScintillaBase;

// Runs a full build: begin, addMany for the text, add for each extra word, then finish. The lists
// can only be read after finish.
OvScintillaAutoCompleteSource sourceOf(const QString& text, const std::vector<std::string>& words = {})
{
    OvScintillaAutoCompleteSource source;
    source.begin();
    source.addMany(text);
    for (const std::string& word : words)
        source.add(word);
    source.finish();
    return source;
}

// Types "va" at the end of a fresh "value valid " text; true when Scintilla shows a completion list.
bool typingShowsCompletion(OvScintillaEdit& edit)
{
    // Cancelling any open list and resetting the text makes each probe start from the same state,
    // with the caret at the end.
    edit.send(B::SCI_AUTOCCANCEL);
    edit.setTextStdString("value valid ");
    edit.send(B::SCI_GOTOPOS, static_cast<OvScintillaEdit::uptr_t>(edit.send(B::SCI_GETLENGTH)));
    // The keys go to the viewport, which receives keyboard input for the Scintilla widget.
    QTest::keyClicks(edit.viewport(), "va");
    // SCI_AUTOCACTIVE is non-zero while a completion list is shown.
    return edit.send(B::SCI_AUTOCACTIVE) != 0;
}

// A Python editor with the focus that has started one completion build of "value valid ".
struct FocusedPythonEdit
{
    // qWaitForWindowActive fails the test if the window is never activated; completion while
    // typing needs the focus.
    FocusedPythonEdit()
    {
        edit.setLanguage(1);
        edit.setTextStdString("value valid ");
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&edit));
    }
    OvScintillaEdit edit;
};

int threadsOfProcess()
{
    // Each entry in /proc/self/task is one thread of this process.
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
} // namespace

TEST(OvScintillaAutoCompleteSource, buildsSortedDuplicateFreeBuckets)
{
    const struct
    {
        const char* name;
        QString text;
        std::vector<std::string> words;
        // (first character, expected list)
        std::vector<std::pair<char, std::string>> lists;
    } cases[] = {
        {"case variants share a bucket",
         "Value value = valid",
         {},
         {{'v', "valid Value value"}, {'V', "valid Value value"}}},
        {"digits are words", "x1 = 10", {}, {{'x', "x1"}, {'1', "10"}, {'=', ""}}},
        {"a non-ASCII letter separates words",
         QString::fromUtf8("ab\xC3\xA9"
                           "cd"),
         {},
         {{'a', "ab"}, {'c', "cd"}}},
        {"duplicates and keywords once", "for for form", {"for", "format"}, {{'f', "for form format"}}},
        {"exact byte order among equal words", "abc Abc ABC abd", {}, {{'a', "ABC Abc abc abd"}}},
        {"empty", "", {}, {{'a', ""}}},
    };
    // Lookups by "v" and "V" give the same list, so buckets ignore ASCII case. Within a list,
    // words sort case-insensitively ("valid" before "Value") and ties fall back to byte order
    // ("ABC Abc abc"). Digits start words, "=" starts none, and a word given both in the text and
    // as a keyword appears once.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OvScintillaAutoCompleteSource source = sourceOf(c.text, c.words);
        for (const auto& list : c.lists)
            EXPECT_EQ(source.getWordList(list.first), list.second) << list.first;
    }
    // Text made only of separators yields no words at all.
    EXPECT_TRUE(sourceOf("").empty());
    EXPECT_TRUE(sourceOf("  ,; ").empty());
}

TEST(OvScintillaAutoCompleteSource, listsAreEmptyBeforeFinishAndCopiesShareMovesEmpty)
{
    OvScintillaAutoCompleteSource source;
    source.add(std::string("word"));
    source.add(QString());
    EXPECT_FALSE(source.empty());
    // Before finish the word is held, so the source is not empty, but no list can be read yet.
    EXPECT_EQ(source.getWordList('w'), "");
    source.finish();
    const OvScintillaAutoCompleteSource copy = source;
    EXPECT_EQ(copy.getWordList('W'), "word");
    OvScintillaAutoCompleteSource moved = std::move(source);
    EXPECT_EQ(moved.getWordList('w'), "word");
    // The moved-from source is left empty.
    EXPECT_TRUE(source.empty());
    moved.begin();
    EXPECT_TRUE(moved.empty());
    // Clearing the moved-to source with begin leaves the copy's lists intact.
    EXPECT_EQ(copy.getWordList('w'), "word");
}

TEST(OvScintillaAutoCompleteSource, bytesAbove0x7FKeepTheirCase)
{
    const struct
    {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"\xC3\xA9", "\xC3\xA9", true},
        // 0xE9 and 0xC9 are é and É in Latin-1: not letters a to z, so not equal.
        {"\xE9", "\xC9", false},
        {"\xFF"
         "a",
         "\xFF"
         "A",
         true},
    };
    // ci_equal folds only the ASCII letters; any byte above 0x7F must match exactly.
    for (const auto& c : cases)
        EXPECT_EQ(OvScintillaAutoCompleteSource::ci_equal(c.a, c.b), c.equal) << c.a << " " << c.b;

    OvScintillaAutoCompleteSource source;
    for (const char* word : {"\xE9t\xE9", "\xC9t\xE9",
                             "\xFF"
                             "x",
                             "e"})
        source.add(std::string(word));
    source.finish();
    // Each high byte gets its own bucket, so two words that differ only in a high first byte are
    // not merged, while "E" still finds "e".
    EXPECT_EQ(source.getWordList('\xE9'), "\xE9t\xE9");
    EXPECT_EQ(source.getWordList('\xC9'), "\xC9t\xE9");
    EXPECT_EQ(source.getWordList('\xFF'), "\xFF"
                                          "x");
    EXPECT_EQ(source.getWordList('E'), "e");
}

TEST(OvScintillaKeywords, wordVectorsHoldTheKeywordStrings)
{
    // The counts and the first and last entries pin the keyword tables; the style test expects the
    // same keywords in the strings the editor sends.
    EXPECT_EQ(OvScintillaKeywords::pythonWords.size(), 33u);
    EXPECT_EQ(OvScintillaKeywords::tclWords.size(), 96u);
    EXPECT_EQ(OvScintillaKeywords::pythonWords.front(), "False");
    EXPECT_EQ(OvScintillaKeywords::tclWords.back(), "while");
}

TEST(OvScintillaAutoCompleteWorkingThread, destroyingARunningThreadWaitsForItsRun)
{
    QString text;
    // 100000 words drawn from 5000 distinct ones make the build long enough to still be running
    // when the thread is deleted.
    for (int i = 0; i < 100000; ++i)
        text += QString("w%1 ").arg(i % 5000);
    std::atomic<bool> finished{false};
    boost::shared_ptr<OvScintillaAutoCompleteSource> built;
    auto* thread = new OvScintillaAutoCompleteWorkingThread(nullptr);
    thread->setText(text);
    thread->setWords({"zeta"});
    thread->addWord("omega");
    // Direct connections run the lambdas in the worker thread as it emits, because no event loop
    // runs here to deliver queued calls.
    QObject::connect(
        thread, &QThread::finished, thread, [&finished] { finished = true; }, Qt::DirectConnection);
    QObject::connect(
        thread, &OvScintillaAutoCompleteWorkingThread::sourceCreated, thread,
        [&built](boost::shared_ptr<OvScintillaAutoCompleteSource> source) { built = source; },
        Qt::DirectConnection);
    thread->start();
    // The destructor waits for run to end, so both finished and sourceCreated have fired before
    // delete returns.
    delete thread;
    EXPECT_TRUE(finished);
    ASSERT_TRUE(built);
    // Words given through setWords and addWord join those taken from the text.
    EXPECT_EQ(built->getWordList('z'), "zeta");
    EXPECT_EQ(built->getWordList('o'), "omega");
}

TEST(OvScintillaEditCompletion, focusedPythonEditorOffersTheWordsOfItsText)
{
    FocusedPythonEdit focused;
    OvScintillaEdit& edit = focused.edit;
    EXPECT_FALSE(typingShowsCompletion(edit)) << "no source before the first tick";
    // invokeMethod returns false when no invokable method has that name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "onTimeout"));
    // qWaitFor processes events while polling, so the source can reach the editor; the wait gives
    // up after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&edit] { return typingShowsCompletion(edit); }, 20000));
    // The delivered source stays in use after a switch to plain text.
    edit.setLanguage(0);
    EXPECT_TRUE(typingShowsCompletion(edit));
}

TEST(OvScintillaEditCompletion, plainEditorNeverCompletes)
{
    FocusedPythonEdit focused;
    OvScintillaEdit& edit = focused.edit;
    edit.setLanguage(0);
    // A tick on a plain-text editor must not start a build thread, so the thread count may not
    // rise.
    const int threads = threadsOfProcess();
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "onTimeout"));
    EXPECT_LE(threadsOfProcess(), threads);
    // Delivers anything already queued before asserting that no list appears.
    QCoreApplication::processEvents();
    EXPECT_FALSE(typingShowsCompletion(edit));
}

TEST(OvScintillaEditCompletion, tickDuringABuildStartsNoThread)
{
    FocusedPythonEdit focused;
    OvScintillaEdit& edit = focused.edit;
    // Long enough that the first build still runs at the second tick.
    std::string text = "value valid ";
    for (int i = 0; i < 300000; ++i)
        text += "word" + std::to_string(i % 20000) + " ";
    edit.setTextStdString(text);
    // Two ticks back to back may add at most one thread, because the second finds the first build
    // still running.
    const int threads = threadsOfProcess();
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "onTimeout"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "onTimeout"));
    EXPECT_LE(threadsOfProcess(), threads + 1);
    // The build delivers; then a tick starts the next one.
    EXPECT_TRUE(QTest::qWaitFor([&edit] { return typingShowsCompletion(edit); }, 60000));
}

// The child re-runs this executable with only this test, so the library's types were never
// registered by name there: the source must still reach the editor.
TEST(OvScintillaEditCompletion, worksWithoutTheHostRegisteringTypes)
{
    // The threadsafe style starts the child by running the test binary afresh instead of forking a
    // process that already runs Qt threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child exits with 0 only if a list appeared within 20 seconds; the empty pattern accepts
    // any stderr.
    EXPECT_EXIT(
        {
            FocusedPythonEdit focused;
            QMetaObject::invokeMethod(&focused.edit, "onTimeout");
            const bool shown =
                QTest::qWaitFor([&focused] { return typingShowsCompletion(focused.edit); }, 20000);
            std::exit(shown ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OvWidgetsQMetaTypeRegister, registersOnceAndSaysSoOnTheSecondCall)
{
    // The messages list is static because the handler must be a captureless lambda to convert to
    // QtMessageHandler.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    OvWidgetsQMetaTypeRegister::registerMetaType();
    OvWidgetsQMetaTypeRegister::registerMetaType();
    // The previous handler is restored before the assertions, so test output goes back to the
    // normal handler.
    qInstallMessageHandler(previous);
    // The lookup by name succeeds only if registration used exactly this name, and the id must
    // match the one qMetaTypeId gives.
    const int id = QMetaType::type("boost::shared_ptr<OvScintillaAutoCompleteSource>");
    EXPECT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(id, qMetaTypeId<boost::shared_ptr<OvScintillaAutoCompleteSource>>());
    ASSERT_EQ(messages.size(), 2);
    // The first call logs the id it got, with a trailing newline; the second call only reports
    // that registration was already done.
    EXPECT_EQ(messages[0], QString("ov_ptr<OvScintillaAutoCompleteSource> - metatype id = %1\n").arg(id));
    EXPECT_EQ(messages[1], "OvWidgets already registered qmetatypes");
}
