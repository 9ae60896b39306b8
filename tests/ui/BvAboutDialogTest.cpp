/*
 * Drives the About dialog against the update-server fixture: a click on the check button sets the
 * status label at once, and the test then spins the event loop until the label changes and
 * compares the outcome. Link labels are found by their escaped href and fired by emitting
 * linkActivated. They reach BvUiTest::opener(), whose answer flag decides success and whose urls
 * record each request. A refusal, or a missing document, raises a message box that
 * answerMessageBox presses and records. TearDown resets the process-wide documents folder and
 * opener, so no test sees another's state.
 */
#include "BvAboutDialog.h"
#include "BvUiTestSeams.h"
#include "BvUpdateDialog.h"
#include "BvUpdateServerFixture.h"
#include "ModalDialogHelpers.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace
{
// An About dialog over the fixture's window, its update check asking the fixture's server.
class AboutDialogTest : public BvUpdateServerFixture
{
protected:
    void SetUp() override
    {
        BvUpdateServerFixture::SetUp();
        about = new BvAboutDialog(window.get());
    }
    void TearDown() override
    {
        // Both are static, process-wide state: left set, they would change what the next test's
        // dialog finds and records.
        BvAboutDialog::setDocumentsFolder(QString());
        BvUiTest::opener() = {};
        BvUpdateServerFixture::TearDown();
    }

    QPushButton* checkButton() const { return button("Check for updates"); }
    // Matches the exact visible text and gives the first such button, or null when none has it.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : about->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    // The status label: the word-wrapped plain-text label of the "Updates" box.
    QLabel* statusLabel() const
    {
        // The label is recognised by its properties rather than a name, so it is the first
        // plain-text, word-wrapped label found; another label with both would be taken instead.
        for (QLabel* label : about->findChildren<QLabel*>())
            if (label->textFormat() == Qt::PlainText && label->wordWrap())
                return label;
        return nullptr;
    }
    // The link label whose target is `target`.
    QLabel* linkTo(const QString& target) const
    {
        // The target is HTML-escaped before matching because makeLinkLabel escapes it inside the
        // href attribute, as escapesTextAndTarget checks.
        for (QLabel* label : about->findChildren<QLabel*>())
            if (label->text().contains("href=\"" + target.toHtmlEscaped() + "\""))
                return label;
        return nullptr;
    }
    // Waits until the check started from the dialog has reported to it.
    void waitForStatusOtherThan(const QString& text)
    {
        // qWaitFor keeps processing events, so the network reply and the dialog's handling of it
        // can run; a failed ASSERT here returns only from this helper.
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusLabel()->text() != text; }, timeoutMs * 5));
    }

    BvAboutDialog* about = nullptr; // owned by the fixture's window
};

// One parameter set: the fixture server's HTTP status and body, the status text expected
// afterwards, and whether the dialog ends accepted with an update dialog opened.
struct CheckCase
{
    const char* name;
    int status;
    QByteArray body;
    QString statusText;
    bool accepted;
};

class AboutDialogCheckTest : public AboutDialogTest, public ::testing::WithParamInterface<CheckCase>
{
};
} // namespace

TEST_F(AboutDialogTest, checkShowsProgressWithTheButtonDisabled)
{
    ASSERT_NE(checkButton(), nullptr);
    ASSERT_NE(statusLabel(), nullptr);
    EXPECT_EQ(statusLabel()->text(), "Not checked yet.");
    answerWith(200, updateAnswer("1.0.0"));
    checkButton()->click();
    // The status and the disabled button are checked right after the click, before any reply can
    // be handled.
    EXPECT_EQ(statusLabel()->text(), "Checking...");
    EXPECT_FALSE(checkButton()->isEnabled());
    waitForStatusOtherThan("Checking...");
    EXPECT_TRUE(checkButton()->isEnabled());
}

TEST_F(AboutDialogTest, checkWhileAnotherIsPendingSaysSo)
{
    QWidget owner;
    // A 60 s send delay keeps the check started for owner pending for the whole test, so the
    // dialog's own click meets a running check.
    BvUpdateEndpoint endpoint = BvUpdateEndpoint::current();
    endpoint.sendDelayMs = 60000;
    BvUpdateEndpoint::setCurrent(endpoint);
    ASSERT_NE(BvUpdateCheck::start(&owner, 0), nullptr);
    checkButton()->click();
    EXPECT_EQ(statusLabel()->text(), "A check is already running.");
    EXPECT_TRUE(checkButton()->isEnabled());
}

TEST_P(AboutDialogCheckTest, statusFollowsTheOutcome)
{
    const CheckCase& c = GetParam();
    answerWith(c.status, c.body);
    // The spy is made before the click so that a close caused by the outcome is counted.
    QSignalSpy finished(about, &QDialog::finished);
    checkButton()->click();
    waitForStatusOtherThan("Checking...");
    EXPECT_EQ(statusLabel()->text(), c.statusText);
    EXPECT_EQ(statusLabel()->textFormat(), Qt::PlainText);
    // A result of 0 means the dialog was never accepted and is still open.
    EXPECT_EQ(about->result(), c.accepted ? QDialog::Accepted : 0);
    EXPECT_EQ(finished.count(), c.accepted ? 1 : 0);
    // The check belongs to the main window, so the update dialog it opens stays after About closed.
    EXPECT_EQ(window->findChildren<BvUpdateDialog*>().size(), c.accepted ? 1 : 0);
}

// The name generator gives each case its own test name, such as
// Outcomes/AboutDialogCheckTest.statusFollowsTheOutcome/newVersion.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AboutDialogCheckTest,
    ::testing::Values(
        CheckCase{"newVersion", 200, updateAnswer("1.0.1"), "Version 1.0.1 is available.", true},
        // The answer's version is shown literally: never as rich text.
        CheckCase{"markupInVersion", 200, updateAnswer("9.9<b>x</b>"), "Version 9.9<b>x</b> is available.",
                  true},
        CheckCase{"upToDate", 200, updateAnswer("1.0.0"), "Vantrel is up to date.", false},
        CheckCase{"noAnswer", 404, QByteArray(), "It was not possible to check for updates.", false},
        CheckCase{"badAnswer", 200, "not json", "It was not possible to check for updates.", false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The header destroys About when it closes; the check it started belongs to the main window and still
// opens the update dialog.
TEST_F(AboutDialogTest, checkOutlivesTheDialog)
{
    answerWith(200, updateAnswer("1.0.1"));
    checkButton()->click();
    // About is deleted right after the click, before the reply arrives, so only a check owned by
    // the window can still open the update dialog.
    delete about;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->findChildren<BvUpdateDialog*>().isEmpty(); },
                                timeoutMs * 5));
    EXPECT_EQ(window->findChildren<BvUpdateDialog*>().size(), 1);
}

TEST_F(AboutDialogTest, missingManualNamesItsExpectedPath)
{
    // The folder is empty, so the manual is missing and the dialog must name the full path where
    // it looks.
    VantrelTest::TempDir folder;
    BvAboutDialog::setDocumentsFolder(folder.path());
    QLabel* manual = linkTo("documentation/Vantrel_UserManual-EN.pdf");
    ASSERT_NE(manual, nullptr);
    VantrelTest::SeenMessageBox seen;
    // The answering timer is parented to about. The emit below returns only after the message
    // box's event loop has let the timer press Ok, so seen is filled by the next line.
    VantrelTest::answerMessageBox(about, seen);
    emit manual->linkActivated("documentation/Vantrel_UserManual-EN.pdf");
    EXPECT_EQ(seen.title, "Document");
    EXPECT_EQ(seen.text,
              "Vantrel_UserManual-EN.pdf was not found. It is expected at:\n\n" +
                  QDir::toNativeSeparators(folder.path() + "/documentation/Vantrel_UserManual-EN.pdf"));
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    // A missing file never reaches the opener.
    EXPECT_TRUE(BvUiTest::opener().urls.empty());
}

TEST_F(AboutDialogTest, presentDocumentGoesToTheOpener)
{
    VantrelTest::TempDir folder;
    BvAboutDialog::setDocumentsFolder(folder.path());
    // An empty file is enough for the document to count as present.
    QFile license(folder.filePath("License.rtf"));
    ASSERT_TRUE(license.open(QIODevice::WriteOnly));
    license.close();
    QLabel* link = linkTo("License.rtf");
    ASSERT_NE(link, nullptr);

    // The fake opener reports success, so no message box is expected and only the URL is recorded.
    BvUiTest::opener().answer = true;
    emit link->linkActivated("License.rtf");
    ASSERT_EQ(BvUiTest::opener().urls.size(), 1u);
    EXPECT_EQ(BvUiTest::opener().urls[0], QUrl::fromLocalFile(folder.filePath("License.rtf")));

    // With the opener refusing, the same link now leads to a message box giving the file's
    // location.
    BvUiTest::opener().answer = false;
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(about, seen);
    emit link->linkActivated("License.rtf");
    EXPECT_EQ(seen.title, "Document");
    EXPECT_EQ(seen.text, "No program could be opened to read License.rtf. The file is at:\n\n" +
                             QDir::toNativeSeparators(folder.filePath("License.rtf")));
}

TEST_F(AboutDialogTest, mailLinkGoesToTheMailProgram)
{
    const QString target = "mailto:" + BvAboutDialog::supportAddress();
    QLabel* mail = linkTo(target);
    ASSERT_NE(mail, nullptr);
    BvUiTest::opener().answer = true;
    emit mail->linkActivated(target);
    ASSERT_EQ(BvUiTest::opener().urls.size(), 1u);
    EXPECT_EQ(BvUiTest::opener().urls[0], QUrl(target));

    BvUiTest::opener().answer = false;
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(about, seen);
    emit mail->linkActivated(target);
    EXPECT_EQ(seen.title, "Mail client");
    EXPECT_EQ(seen.text,
              "No mail program could be opened. The address is:\n\n" + BvAboutDialog::supportAddress());

    // Only mailto addresses reach the mail program.
    BvUiTest::opener().urls.clear();
    emit mail->linkActivated("https://example.invalid/");
    EXPECT_TRUE(BvUiTest::opener().urls.empty());
}

TEST(MakeLinkLabelTest, escapesTextAndTarget)
{
    QWidget parent;
    // Markup and the quote are passed in to check that both the link text and the href are
    // escaped, the quote as &quot;.
    QLabel* label = makeLinkLabel(&parent, "<b>text", "<b>target\"");
    EXPECT_EQ(
        label->text(),
        "<a href=\"&lt;b&gt;target&quot;\" style=\"color:#00a2ff; text-decoration:none;\">&lt;b&gt;text</a>");
    EXPECT_EQ(label->parent(), &parent);
    // With external links off, a click only emits linkActivated, which is the path the tests above
    // drive.
    EXPECT_FALSE(label->openExternalLinks());
    EXPECT_EQ(label->textInteractionFlags(), Qt::TextBrowserInteraction);
}
