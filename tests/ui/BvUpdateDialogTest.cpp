/*
 * Tests the update dialog directly, built with buildUi() under a window the fixture owns, with no
 * update check involved. The tests read the dialog's widgets: the two version fields, the Download
 * button of its button box and the notes browser. They also drive the Download and Close buttons.
 * The recording opener of the run stands in for the browser, and it is reset after each test.
 */
#include "BvUpdateDialog.h"
#include "BvUiTestSeams.h"
#include "ModalDialogHelpers.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

#include "VantrelTestSupport.h"

namespace
{
// A dialog as the update check opens it, owned by a window the test holds.
class UpdateDialogTest : public ::testing::Test
{
protected:
    // Built like the check builds it: parented to the window, filled by the static buildUi() and
    // shown. The test deletes it, or the Close button does.
    BvUpdateDialog* open(const BvUpdateInfo& info)
    {
        auto* dialog = new BvUpdateDialog(&window);
        BvUpdateDialog::buildUi(dialog, info);
        dialog->show();
        return dialog;
    }

    // Finds the button by its text; null when the dialog offers no download.
    static QPushButton* downloadButton(BvUpdateDialog* dialog)
    {
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            if (button->text() == "Download")
                return qobject_cast<QPushButton*>(button);
        return nullptr;
    }

    // Clears the recorded addresses and restores the false answer, so one test's opener state
    // cannot reach the next.
    void TearDown() override { BvUiTest::opener() = {}; }

    QWidget window;
};

// True when some fragment of `document` is an image.
bool holdsImage(const QTextDocument* document)
{
    // Walks every fragment of every block of the document.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    return false;
}
} // namespace

TEST_F(UpdateDialogTest, newVersionShowsTheLabelBeforeTheVersion)
{
    struct Case
    {
        QString label;
        QString shown;
    };
    // An empty label shows the version alone; otherwise the label comes first and the version
    // follows in parentheses.
    for (const Case& c : {Case{"", "1.2.0"}, Case{"Spring", "Spring (1.2.0)"}})
    {
        SCOPED_TRACE(c.label.toStdString());
        BvUpdateDialog* dialog = open({"1.2.0", c.label, QString(), QUrl()});
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        // The first field shows the version of the running application.
        EXPECT_EQ(edits[0]->text(), QCoreApplication::applicationVersion());
        EXPECT_EQ(edits[1]->text(), c.shown);
        EXPECT_TRUE(edits[1]->isReadOnly());
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(dialog->property("styletype").toString(), "BvStyle");
        delete dialog;
    }
}

TEST_F(UpdateDialogTest, downloadOnlyForAnHttpsAddress)
{
    // Only the https address gets a Download button; an empty or http address gets none.
    for (const QString& address :
         {QString(), QString("http://example.invalid/get"), QString("https://example.invalid/get")})
    {
        SCOPED_TRACE(address.toStdString());
        BvUpdateDialog* dialog = open({"1.2.0", QString(), QString(), QUrl(address)});
        EXPECT_EQ(downloadButton(dialog) != nullptr, address.startsWith("https:"));
        delete dialog;
    }
}

TEST_F(UpdateDialogTest, downloadHandsTheAddressToTheBrowser)
{
    // A true answer means the browser opened, so no message appears and the dialog stays open.
    BvUiTest::opener().answer = true;
    BvUpdateDialog* dialog = open({"1.2.0", QString(), QString(), QUrl("https://example.invalid/get")});
    ASSERT_NE(downloadButton(dialog), nullptr);
    downloadButton(dialog)->click();
    ASSERT_EQ(BvUiTest::opener().urls.size(), 1u);
    EXPECT_EQ(BvUiTest::opener().urls[0], QUrl("https://example.invalid/get"));
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

TEST_F(UpdateDialogTest, failedDownloadShowsTheAddressAndKeepsTheDialog)
{
    // The '<' in the address checks that it is shown literally. The opener answers false by
    // default here, so the failure message appears.
    QPointer<BvUpdateDialog> dialog =
        open({"1.2.0", QString(), QString(), QUrl("https://example.invalid/get?a=<b>")});
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(dialog, seen);
    downloadButton(dialog)->click();
    EXPECT_EQ(seen.title, "Download");
    EXPECT_EQ(seen.text, "No browser could be opened. The address is:\n\n" +
                             QUrl("https://example.invalid/get?a=<b>").toString());
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

TEST_F(UpdateDialogTest, closeDeletesTheDialog)
{
    QPointer<BvUpdateDialog> dialog = open({"1.2.0", QString(), QString(), QUrl()});
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    // Flushing deferred deletes shows that Close deletes the dialog, not just hides it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// Hostile notes: a rich-text layout would read the named file and spend minutes on the nested tables.
TEST_F(UpdateDialogTest, notesAreShownAsPlainTextOnly)
{
    // An empty file on disk for the image reference to point at.
    VantrelTest::TempDir folder;
    QFile secret(folder.filePath("secret.png"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    // The notes hold a heading, an image of a local file and 30 nested tables.
    const QString html = "<h1>News</h1><img src=\"" + QUrl::fromLocalFile(secret.fileName()).toString() +
                         "\">" + QString("<table><tr><td>").repeated(30) + "deep" +
                         QString("</td></tr></table>").repeated(30);
    BvUpdateDialog* dialog = open({"1.2.0", QString(), html, QUrl()});
    auto* notes = dialog->findChild<QTextBrowser*>();
    ASSERT_NE(notes, nullptr);
    // Only the text survives, with the heading and the innermost cell on separate lines.
    EXPECT_EQ(notes->toPlainText(), "News\ndeep");
    EXPECT_FALSE(holdsImage(notes->document()));
    // Neither internal nor external links are followed.
    EXPECT_FALSE(notes->openLinks());
    EXPECT_FALSE(notes->openExternalLinks());
    delete dialog;
}
