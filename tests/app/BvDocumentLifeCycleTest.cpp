/*
 * Drives the document life cycle through the application manager on the AppFixture. It covers save
 * and save-as, open with and without a worker, failed saves and opens, the save-changes question
 * before a document is replaced, out-of-catalogue culvert models, and the deferred view reset.
 * editSoil makes a recognisable edit, and a NaN value makes the next save fail. Message box
 * answers are queued on the fixture's boxes and recorded in seen. The dialog answers come from
 * saveAnswer and openAnswer, and saveAsked and openAsked count the dialogs shown. Most cases end
 * with closeDocument(true), so the next case starts from a file of its own.
 */
#include "AppTestSupport.h"
#include "BvApplicationManagerQObject.h"
#include "BvCmdOpenDocument.h"
#include "BvCmdSaveDocument.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "OvCommandQObject.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTextDocument>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

using namespace AppTest;
using Button = QMessageBox::StandardButton;

namespace
{
// Marks the active document modified with a recognisable soil value (E in Pa).
void editSoil(double E)
{
    // An edit through the active document's data is what marks the document modified and adds the
    // title's asterisk.
    BvDocumentData& data = BvApplicationManager::instance().documentData();
    BvSoilMaterial soil = data.soilMaterial(0);
    soil.E = E;
    data.setSoilMaterial(0, soil);
}

// Written into a soil row so that the next save fails.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

class BvDocumentLifeCycle : public AppFixture
{
protected:
    // Runs command with argument; true when it ended aborted (it must end exactly once).
    bool runAborted(const boost::shared_ptr<OvCommand>& command, const std::string& argument)
    {
        // The spy is connected before the command runs, so an exit emitted during executeCommand
        // is still counted.
        QSignalSpy exits(command->qObjectCommandBase(), &OvCommandQObject::commandExiting);
        manager().executeCommand(command, argument);
        EXPECT_EQ(exits.count(), 1);
        // With no exit recorded the result counts as aborted; the EXPECT above has already
        // reported the missing exit.
        return exits.isEmpty() || exits.at(0).at(0).value<OvCommandExitingArgs>().aborted();
    }
    // The message boxes answered through answerMessageBoxes, in order; cases clear it between
    // runs.
    std::vector<VantrelTest::SeenMessageBox> seen;
};

// Save-as gives the title the file's base name, clears the new and modified flags, and writes the
// edit, as reading the file back shows.
TEST_F(BvDocumentLifeCycle, saveAsWritesAndClearsTheFlags)
{
    manager().newDocument();
    editSoil(3.0e7);
    EXPECT_EQ(manager().activeDocument()->title(), "Untitled*");
    const QString path = folder.filePath("Bridge A.bcx");
    VantrelTest::StreamCapture log(std::clog);
    ASSERT_TRUE(manager().saveDocumentAs(path.toStdString(), false));
    EXPECT_EQ(log.text(), "File successfully saved as \"" + path.toStdString() + "\"");
    const BvDocument& document = *manager().activeDocument();
    EXPECT_EQ(document.title(), "Bridge A");
    EXPECT_FALSE(document.isNew());
    EXPECT_FALSE(document.isModified());
    BvDocumentContents read;
    BvDocumentSerializer::readFile(path.toStdString(), read);
    EXPECT_EQ(read.soilMaterials.at(0).E, 3.0e7);
}

// Both saveDocument and saveDocumentAs on the same path must log "up-to-date" and leave the bytes
// and the modification time alone.
TEST_F(BvDocumentLifeCycle, saveOfAnUnchangedFileTouchesNothing)
{
    const std::string path = savedDocument("same.bcx");
    const QString qPath = QString::fromStdString(path);
    const QByteArray before = fileBytes(qPath);
    const QDateTime time = QFileInfo(qPath).lastModified();
    for (bool saveAs : {false, true})
    {
        VantrelTest::StreamCapture log(std::clog);
        EXPECT_TRUE(saveAs ? manager().saveDocumentAs(path, false) : manager().saveDocument(false));
        EXPECT_EQ(log.text(), "File \"" + path + "\" is up-to-date");
    }
    EXPECT_EQ(fileBytes(qPath), before);
    EXPECT_EQ(QFileInfo(qPath).lastModified(), time);
}

// A save fails either on a NaN soil value or on a target under a plain file used as a folder. In
// every case the old file's bytes, the document's path, title and flags stay, and other.bcx is
// never created.
TEST_F(BvDocumentLifeCycle, failedSaveKeepsThePreviousFileAndTheFlags)
{
    struct Case
    {
        const char* name;
        bool saveAs;
        std::string target; // relative to the folder; save as only
        double E;
    };
    const Case cases[] = {
        {"nanInSoilRow", false, "", notANumber},
        {"saveAsNanInSoilRow", true, "other.bcx", notANumber},
        {"saveAsIntoAFileAsFolder", true, "plain.txt/inside.bcx", 4.0e7},
    };
    // An empty file whose name the third case then uses as a folder.
    QFile plain(folder.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = savedDocument("kept.bcx");
        const QByteArray before = fileBytes(QString::fromStdString(path));
        editSoil(c.E);
        const std::string target =
            c.saveAs ? folder.filePath(QString::fromStdString(c.target)).toStdString() : path;
        VantrelTest::SeenMessageBox box;
        VantrelTest::answerMessageBox(boxes.get(), box);
        bool saved = true;
        {
            VantrelTest::StreamCapture err(std::cerr);
            saved = c.saveAs ? manager().saveDocumentAs(target, false) : manager().saveDocument(false);
            // rfind from position 0 returns 0 only when the error text starts with this prefix.
            EXPECT_EQ(err.text().rfind("Saving file - EXCEPTION:\n", 0), 0u) << err.text();
            EXPECT_NE(err.text().find("Could not save file \"" + target + "\""), std::string::npos);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(box.title, "Save failed");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(
            box.text.startsWith("Could not save the file:\n" + QString::fromStdString(target) + "\n\n"));
        EXPECT_EQ(fileBytes(QString::fromStdString(path)), before);
        EXPECT_FALSE(QFile::exists(folder.filePath("other.bcx")));
        const BvDocument& document = *manager().activeDocument();
        EXPECT_EQ(document.filePath(), path);
        EXPECT_EQ(document.title(), "kept*");
        EXPECT_TRUE(document.isModified());
        EXPECT_FALSE(document.isNew());
        manager().closeDocument(true);
    }
}

// Covers a SaveDocument command on a new document, on an unchanged saved file and on a failing
// write.
TEST_F(BvDocumentLifeCycle, saveCommands)
{
    // A new document asks for a name even for "SaveDocument"; a cancelled dialog writes nothing.
    manager().newDocument();
    {
        VantrelTest::StreamCapture err(std::cerr);
        // With no saveAnswer set the dialog returns an empty name, and the command ends aborted.
        EXPECT_TRUE(runAborted(boost::make_shared<BvCmdSaveDocument>(false), ""));
        EXPECT_EQ(err.text(), "New file name is empty!");
    }
    EXPECT_EQ(saveAsked, 1);
    saveAnswer = folder.filePath("chosen.bcx");
    // With a name given, the document takes the chosen file's base name as its title.
    EXPECT_FALSE(runAborted(boost::make_shared<BvCmdSaveDocument>(false), ""));
    EXPECT_EQ(saveAsked, 2);
    EXPECT_EQ(manager().activeDocument()->title(), "chosen");
    // An unchanged file: "SaveDocument" succeeds without the dialog.
    EXPECT_FALSE(runAborted(boost::make_shared<BvCmdSaveDocument>(false), ""));
    EXPECT_EQ(saveAsked, 2);
    // A failed write ends the command aborted.
    editSoil(notANumber);
    // The "Save failed" box is answered here so the failing save can finish.
    VantrelTest::SeenMessageBox box;
    VantrelTest::answerMessageBox(boxes.get(), box);
    VantrelTest::StreamCapture err(std::cerr);
    EXPECT_TRUE(runAborted(boost::make_shared<BvCmdSaveDocument>(false), ""));
    EXPECT_EQ(box.title, "Save failed");
}

// With no active document the command aborts before any save dialog.
TEST_F(BvDocumentLifeCycle, saveCommandWithoutDocumentIsAborted)
{
    EXPECT_TRUE(runAborted(boost::make_shared<BvCmdSaveDocument>(true), ""));
    EXPECT_EQ(saveAsked, 0);
}

// The same file must open with identical state whether it is read on a worker or not; isBusy false
// shows the worker has finished by the time openDocument returns.
TEST_F(BvDocumentLifeCycle, openReadsTheFileWithAndWithoutWorker)
{
    const std::string path = savedDocument("Road.bcx");
    editSoil(5.5e7);
    ASSERT_TRUE(manager().saveDocument(false));
    for (bool useWorker : {false, true})
    {
        SCOPED_TRACE(useWorker);
        manager().closeDocument(true);
        // Resetting the shared data first proves that the E checked below comes from the file.
        manager().documentData().setContents(BvDocumentContents());
        VantrelTest::StreamCapture log(std::clog);
        const auto document = manager().openDocument(path, useWorker);
        ASSERT_TRUE(document);
        EXPECT_EQ(log.text(), "File \"" + path + "\" successfully loaded");
        EXPECT_EQ(document, manager().activeDocument());
        EXPECT_EQ(document->title(), "Road");
        EXPECT_FALSE(document->isNew());
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(document->isFileLocked());
        EXPECT_EQ(manager().documentData().soilMaterial(0).E, 5.5e7);
        EXPECT_FALSE(manager().isBusy());
    }
    editSoil(6.0e7);
    EXPECT_EQ(manager().activeDocument()->title(), "Road*");
}

// Stored results that cannot be used are not loaded, and the user is told so with the reason in
// the log; the model opens as saved. Regression: these were dropped without a word.
TEST_F(BvDocumentLifeCycle, unusableStoredResultsAreReportedAndTheModelKept)
{
    // Builds each case's file from the saved model: the final brace is chopped so that a "results"
    // member can be appended before a new closing brace.
    const std::string path = savedDocument("Road.bcx");
    editSoil(5.5e7);
    ASSERT_TRUE(manager().saveDocument(false));
    QByteArray model = fileBytes(QString::fromStdString(path));
    ASSERT_TRUE(model.endsWith("}"));
    model.chop(1);
    struct Case
    {
        const char* name;
        const char* results;
        const char* reason;
    };
    // Each stored results value is paired with the exact reason the log must give for not loading
    // it.
    const Case cases[] = {
        {"not an object", "[1, 2]", "the stored results are not an object"},
        {"empty history", "{\"history\": []}", "the stored results hold no steps"},
        {"history not an array", "{\"history\": 5}",
         "the step history of the stored results is not an array"},
        {"number beyond the range", "{\"history\": [{\"lambda\": 1e999}]}",
         "the stored results hold a number beyond the range of doubles"},
        {"too many ids", "{\"elements\": [{\"kind\": 0, \"conn\": [0, 0, 0, 0]}], \"history\": [{}]}",
         "element 0 of the stored results has more than 3 node ids"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(model + ", \"results\": " + c.results + "}");
        file.close();
        manager().closeDocument(true);
        VantrelTest::SeenMessageBox box;
        VantrelTest::answerMessageBox(boxes.get(), box);
        VantrelTest::StreamCapture err(std::cerr);
        ASSERT_TRUE(manager().openDocument(path, false));
        EXPECT_EQ(box.title, "Results not loaded");
        EXPECT_NE(err.text().find(std::string("Stored results not read: ") + c.reason + "\n"),
                  std::string::npos)
            << err.text();
        // The model still loads, no result step is selected (-1), and the document is not left
        // modified.
        EXPECT_EQ(manager().documentData().soilMaterial(0).E, 5.5e7);
        EXPECT_EQ(manager().documentData().selectedStep(), -1);
        EXPECT_FALSE(manager().activeDocument()->isModified());
    }
}

// A missing file, malformed JSON and an HTML-like name must all abort the open command with a
// critical plain-text box naming the path and the reason. A default "Untitled" document with
// default data must be left in place.
TEST_F(BvDocumentLifeCycle, failedOpenIsReportedAndTheCommandAborted)
{
    // Writes a file that exists but is not valid JSON, for the malformed case.
    QFile broken(folder.filePath("broken.bcx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    struct Case
    {
        const char* name;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", folder.filePath("missing.bcx"), "The file does not exist."},
        {"malformed", folder.filePath("broken.bcx"), "BvDocumentSerializer::read: malformed JSON document"},
        {"htmlName", folder.filePath("<b>x.bcx"), "The file does not exist."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editSoil(7.0e7); // an edit the failed open must not leave on show
        VantrelTest::SeenMessageBox box;
        VantrelTest::answerMessageBox(boxes.get(), box);
        VantrelTest::StreamCapture err(std::cerr);
        EXPECT_TRUE(runAborted(boost::make_shared<BvCmdOpenDocument>(), c.path.toStdString()));
        EXPECT_NE(err.text().find(
                      "An error occurred while loading the specified file. A default file will be created"),
                  std::string::npos);
        EXPECT_EQ(box.title, "Open File");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.textFormat, Qt::PlainText);
        EXPECT_TRUE(box.text.contains(c.path));
        EXPECT_TRUE(box.text.endsWith(c.reason)) << box.text.toStdString();
        ASSERT_TRUE(manager().activeDocument());
        EXPECT_EQ(manager().activeDocument()->title(), "Untitled");
        // Regression: the closed document's input stayed in the pages.
        EXPECT_EQ(manager().documentData().soilMaterial(0).E, BvDocumentData().soilMaterial(0).E);
        manager().closeDocument(true);
        manager().executeCommand(nullptr, "");
    }
}

// Cancel in the Open dialog keeps the document held, after the usual question, whatever was
// answered. Regression: the document was closed before the dialog opened and an empty "Untitled"
// took its place.
TEST_F(BvDocumentLifeCycle, cancelledOpenDialogKeepsTheHeldDocument)
{
    // With openAnswer left unset the Open dialog is cancelled. The question asks to save when
    // there are edits and only to close otherwise; Yes on an edited saved document saves it, so it
    // ends unmodified.
    struct Case
    {
        const char* name;
        bool saved;    // else never saved
        bool modified; // the soil edit
        Button answer;
        const char* question;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"neverSavedEditedNo", false, true, QMessageBox::No, "Save changes to \"Untitled\" ?", true},
        {"savedUnchangedYes", true, false, QMessageBox::Yes, "Close \"kept\" ?", false},
        {"savedEditedYesSaves", true, true, QMessageBox::Yes, "Save changes to \"kept\" ?", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.saved)
            savedDocument("kept.bcx");
        else
            ASSERT_TRUE(manager().newDocument());
        if (c.modified)
            editSoil(7.0e7);
        const boost::shared_ptr<BvDocument> held = manager().activeDocument();
        const double soilE = manager().documentData().soilMaterial(0).E;
        processEvents();
        // Counts the pages refreshed from the model, so the check below shows that a cancelled
        // open redraws nothing.
        const int pagesBefore = window.modelDataToUi;
        const int asked = openAsked;
        seen.clear();
        VantrelTest::answerMessageBoxes(boxes.get(), seen, {c.answer});
        VantrelTest::StreamCapture err(std::cerr);
        EXPECT_FALSE(runAborted(boost::make_shared<BvCmdOpenDocument>(), ""));
        processEvents();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, c.question);
        EXPECT_EQ(openAsked, asked + 1);
        EXPECT_EQ(manager().activeDocument(), held);
        EXPECT_EQ(held->isModified(), c.modifiedAfter);
        EXPECT_EQ(held->isNew(), !c.saved);
        EXPECT_EQ(manager().documentData().soilMaterial(0).E, soilE);
        EXPECT_EQ(window.modelDataToUi, pagesBefore);
        EXPECT_EQ(err.text(), "");
        manager().closeDocument(true);
    }

    // Without a held document there is nothing to keep: a fresh one is shown, as after a start.
    ASSERT_FALSE(manager().activeDocument());
    EXPECT_FALSE(runAborted(boost::make_shared<BvCmdOpenDocument>(), ""));
    processEvents();
    ASSERT_TRUE(manager().activeDocument());
    EXPECT_TRUE(manager().activeDocument()->isNew());
    EXPECT_EQ(manager().activeDocument()->title(), "Untitled");
}

TEST_F(BvDocumentLifeCycle, openCommandIgnoresTerminateWhileRunning)
{
    // The Open dialog returns this saved file, and the Yes answer lets the old document close
    // first.
    openAnswer = QString::fromStdString(savedDocument("cmd.bcx"));
    auto command = boost::make_shared<BvCmdOpenDocument>();
    QSignalSpy exits(command->qObjectCommandBase(), &OvCommandQObject::commandExiting);
    // Closing the old document terminates the current command, which is this open, still running.
    VantrelTest::answerMessageBoxes(boxes.get(), seen, {QMessageBox::Yes});
    manager().executeCommand(command, "");
    ASSERT_EQ(seen.size(), 1u);
    // The command must exit exactly once and not aborted, even though closing the old document
    // asks for the current command to end.
    ASSERT_EQ(exits.count(), 1);
    EXPECT_FALSE(exits.at(0).at(0).value<OvCommandExitingArgs>().aborted());
    EXPECT_EQ(manager().activeDocument()->title(), "cmd");
}

// The question before new, open, close and exit, for every answer, and the data-loss cases: after
// Yes the old document is replaced only when it was really saved.
TEST_F(BvDocumentLifeCycle, questionsBeforeReplacingTheDocument)
{
    enum class Op
    {
        New,
        Open,
        Close,
        Exit
    };
    // neverSaved cases go through save-as, where an empty saveAnswer cancels. fileHasEdit says
    // whether the edit reaches disk: the saved file for saved documents, elsewhere.bcx for
    // never-saved ones.
    struct Case
    {
        const char* name;
        Op op;
        bool neverSaved; // else saved to a file, then edited
        double E;        // the edit; NaN makes the save fail
        std::vector<Button> answers;
        QString saveAnswer;
        bool replaced;
        bool fileHasEdit;
    };
    const QString elsewhere = "elsewhere.bcx";
    const QString other = folder.filePath("other.bcx");
    // An empty document file, opened by the cases where the open goes on.
    ASSERT_TRUE(BvApplicationManager::writeDocumentFile(other.toStdString(), BvDocumentContents()));
    // Every value of 2e7 + 1 marks a plain edit. In the failed-save cases the second answer, Ok,
    // closes the "Save failed" box, and the old document must stay.
    const Case cases[] = {
        {"newCancel", Op::New, false, 2e7 + 1, {QMessageBox::Cancel}, "", false, false},
        {"newNo", Op::New, false, 2e7 + 1, {QMessageBox::No}, "", true, false},
        {"newYes", Op::New, false, 2e7 + 1, {QMessageBox::Yes}, "", true, true},
        {"newYesFailedSave",
         Op::New,
         false,
         notANumber,
         {QMessageBox::Yes, QMessageBox::Ok},
         "",
         false,
         false},
        {"newYesSaveAsCancelled", Op::New, true, 2e7 + 1, {QMessageBox::Yes}, "", false, false},
        {"newYesSaveAs", Op::New, true, 2e7 + 1, {QMessageBox::Yes}, elsewhere, true, true},
        {"openCancel", Op::Open, false, 2e7 + 1, {QMessageBox::Cancel}, "", false, false},
        {"openYesFailedSave",
         Op::Open,
         false,
         notANumber,
         {QMessageBox::Yes, QMessageBox::Ok},
         "",
         false,
         false},
        {"openNo", Op::Open, false, 2e7 + 1, {QMessageBox::No}, "", true, false},
        {"closeCancel", Op::Close, false, 2e7 + 1, {QMessageBox::Cancel}, "", false, false},
        {"closeYesFailedSave",
         Op::Close,
         false,
         notANumber,
         {QMessageBox::Yes, QMessageBox::Ok},
         "",
         false,
         false},
        {"closeYes", Op::Close, false, 2e7 + 1, {QMessageBox::Yes}, "", true, true},
        {"exitNo", Op::Exit, false, 2e7 + 1, {QMessageBox::No}, "", true, false},
        {"exitYes", Op::Exit, false, 2e7 + 1, {QMessageBox::Yes}, "", true, true},
        {"exitYesFailedSave",
         Op::Exit,
         false,
         notANumber,
         {QMessageBox::Yes, QMessageBox::Ok},
         "",
         false,
         false},
        {"exitYesSaveAsCancelled", Op::Exit, true, 2e7 + 1, {QMessageBox::Yes}, "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A saved case starts from doc.bcx; a never-saved case starts from a new document.
        const std::string path = c.neverSaved ? std::string() : savedDocument("doc.bcx");
        if (c.neverSaved)
            manager().newDocument();
        const QByteArray before = path.empty() ? QByteArray() : fileBytes(QString::fromStdString(path));
        editSoil(c.E);
        const boost::shared_ptr<BvDocument> old = manager().activeDocument();
        // The question names the document without the title's unsaved-changes mark.
        EXPECT_EQ(old->title(), c.neverSaved ? "Untitled*" : "doc*");
        const QString name = c.neverSaved ? "Untitled" : "doc";
        saveAnswer = c.saveAnswer.isEmpty() ? QString() : folder.filePath(c.saveAnswer);
        openAnswer = other; // an open that goes on opens another file
        VantrelTest::answerMessageBoxes(boxes.get(), seen, c.answers);
        bool result = false;
        {
            VantrelTest::StreamCapture err(std::cerr);
            VantrelTest::StreamCapture log(std::clog);
            switch (c.op)
            {
            case Op::New:
                result = manager().newDocument() != nullptr;
                break;
            case Op::Open:
                result = manager().openDocument("", false) != nullptr;
                break;
            case Op::Close:
                result = manager().closeDocument(false);
                break;
            case Op::Exit:
                result = manager().prepareExit();
                break;
            }
        }
        ASSERT_EQ(seen.size(), c.answers.size());
        EXPECT_EQ(seen[0].text, "Save changes to \"" + name + "\" ?");
        // The exit question offers two buttons and the others three, so only exit cannot be
        // cancelled.
        EXPECT_EQ(seen[0].buttons, c.op == Op::Exit ? 2 : 3);
        EXPECT_EQ(result, c.replaced);
        EXPECT_EQ(manager().activeDocument() != old, c.replaced);
        if (!c.replaced)
        {
            EXPECT_TRUE(old->isModified());
            // NaN never compares equal, so a kept NaN edit is checked with isnan.
            EXPECT_TRUE(std::isnan(c.E) ? std::isnan(manager().documentData().soilMaterial(0).E)
                                        : manager().documentData().soilMaterial(0).E == c.E);
        }
        if (!path.empty())
        {
            // The saved file changes only when the answer led to a successful save.
            EXPECT_EQ(fileBytes(QString::fromStdString(path)) != before, c.fileHasEdit);
        }
        else
        {
            EXPECT_EQ(QFile::exists(folder.filePath(elsewhere)), c.fileHasEdit);
        }
        seen.clear();
        manager().closeDocument(true);
        // Removes the files so that the next case saves from scratch.
        QFile::remove(folder.filePath("doc.bcx"));
        QFile::remove(folder.filePath(elsewhere));
    }
}

// An unmodified document gets a "Close" question instead of "Save changes"; only Yes lets the new
// document replace it.
TEST_F(BvDocumentLifeCycle, unchangedDocumentAsksToClose)
{
    for (Button answer : {QMessageBox::No, QMessageBox::Yes})
    {
        savedDocument("calm.bcx");
        const auto old = manager().activeDocument();
        VantrelTest::answerMessageBoxes(boxes.get(), seen, {answer});
        const bool replaced = manager().newDocument() != nullptr;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "Close \"calm\" ?");
        EXPECT_EQ(replaced, answer == QMessageBox::Yes);
        EXPECT_EQ(manager().activeDocument() == old, answer == QMessageBox::No);
        seen.clear();
        manager().closeDocument(true);
    }
}

TEST_F(BvDocumentLifeCycle, exitWithoutChangesOrDocumentNeedsNoQuestion)
{
    // With no document, exit needs no question and succeeds.
    EXPECT_TRUE(manager().prepareExit());
    savedDocument("quiet.bcx");
    QSignalSpy changed(manager().qObject(), &BvApplicationManagerQObject::activeDocumentChanged);
    // With an unchanged document, exit closes it without a question, and activeDocumentChanged is
    // emitted exactly once.
    EXPECT_TRUE(manager().prepareExit());
    EXPECT_FALSE(manager().activeDocument());
    EXPECT_EQ(changed.count(), 1);
}

// A title that Qt would take for rich text must still reach the question box as plain text.
TEST_F(BvDocumentLifeCycle, htmlLookingTitleIsShownLiterally)
{
    savedDocument("<b>x.bcx");
    editSoil(2.5e7);
    VantrelTest::answerMessageBoxes(boxes.get(), seen, {QMessageBox::Cancel});
    EXPECT_FALSE(manager().newDocument());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Save changes to \"<b>x\" ?");
    EXPECT_TRUE(Qt::mightBeRichText(seen[0].text)) << "Qt would render this text as HTML";
    EXPECT_EQ(seen[0].textFormat, Qt::PlainText);
}

// Rows outside their catalogue, including a negative index, are reset to 0 and named by 1-based
// position, so rows 1 and 2 appear as "Culvert 2" and "Culvert 3". A row with an unknown category
// keeps its index.
TEST(BvUnavailableCulvertModels, outOfCatalogueRowsAreResetAndNamed)
{
    BvDocumentContents contents;
    contents.products.resize(4);
    contents.products[0].product_index = 0;
    contents.products[1].product_index = 100000;
    contents.products[2].product_index = -1; // negative counts as missing
    contents.products[3].category = 99;      // unknown type: no catalogue to check, kept
    contents.products[3].product_index = 7;
    const QStringList missing = BvApplicationManager::unavailableCulvertModels(contents);
    EXPECT_EQ(missing, (QStringList{"Culvert 2 (K200 HPA)", "Culvert 3 (K200 HPA)"}));
    EXPECT_EQ(contents.products[1].product_index, 0);
    EXPECT_EQ(contents.products[2].product_index, 0);
    EXPECT_EQ(contents.products[3].product_index, 7);
}

// On open, the reset rows are reported once in a warning box and once in the log, and the document
// opens unmodified even though an index was changed.
TEST_F(BvDocumentLifeCycle, openingUnavailableCulvertModelsWarns)
{
    BvDocumentContents contents;
    contents.products.resize(2);
    contents.products[1].product_index = 100000;
    const std::string path = folder.filePath("models.bcx").toStdString();
    BvDocumentSerializer::writeFile(path, contents);
    VantrelTest::answerMessageBoxes(boxes.get(), seen, {QMessageBox::Ok});
    VantrelTest::StreamCapture err(std::cerr);
    ASSERT_TRUE(manager().openDocument(path, false));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Culvert models not available");
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seen[0].text,
              "This file uses culvert models that are not available on this computer:\n\nCulvert 2 (K200 "
              "HPA)\n\nThey have been set to the first model of their category. Check them before running "
              "the analysis, and do not save the file unless that is what you want.");
    EXPECT_NE(err.text().find("Opening file - culvert models not available: Culvert 2 (K200 HPA)\n"),
              std::string::npos);
    EXPECT_EQ(manager().documentData().productData(1).product_index, 0);
    EXPECT_FALSE(manager().activeDocument()->isModified());
}

// The view reset after an open waits for the event loop: the task stays Results until events run,
// then it becomes Geometry with one fit.
TEST_F(BvDocumentLifeCycle, deferredViewResetRunsOnlyForTheActiveDocument)
{
    const std::string path = savedDocument("deferred.bcx");
    manager().closeDocument(true);
    processEvents();
    manager().setCurrentTask(BvTask::Results);
    window.reset();
    ASSERT_TRUE(manager().openDocument(path, false));
    EXPECT_EQ(manager().currentTask(), BvTask::Results) << "deferred until the event loop runs";
    processEvents();
    EXPECT_EQ(manager().currentTask(), BvTask::Geometry);
    EXPECT_EQ(window.fits, 1);

    // Replaced before the event loop ran: only the newer document's step runs.
    manager().setCurrentTask(BvTask::Loads);
    window.reset();
    VantrelTest::answerMessageBoxes(boxes.get(), seen, {QMessageBox::Yes});
    ASSERT_TRUE(manager().newDocument());
    manager().closeDocument(true);
    ASSERT_TRUE(manager().openDocument(path, false));
    processEvents();
    EXPECT_EQ(window.fits, 1);
    EXPECT_EQ(manager().currentTask(), BvTask::Geometry);
}
