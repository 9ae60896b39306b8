/*
 * Tests the file dialog manager, whose static calls open dialogs through functions set with
 * setDialogFunctions and remember the last folder under
 * "FileDialogManager/<context>/LastDirectory" in QSettings. The fixture installs fakes that record
 * each dialog's start folder and return the prepared answer. The save fake also records the filter
 * it was offered and reports pickedFilter as the user's choice. A context set with setContext
 * lasts until a dialog gives a usable answer and then falls back to "General"; a cancelled or
 * unusable answer keeps it. TearDown reinstalls the platform functions and clears the context, so
 * no later test sees the fakes.
 */
#include "OvFileDialogManager.h"
#include "OvFileDialogFunctions.h"
#include "ModalDialogHelpers.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <gtest/gtest.h>

namespace
{
const QString documentFilter = "Brenvale Culvert Analysis (*.bcx);;All files (*.*)";

QString storedFolder(const QString& context)
{
    // Reads the folder remembered for one context; the result is empty when none is stored.
    return QSettings().value("FileDialogManager/" + context + "/LastDirectory").toString();
}

// Stands in for the platform dialogs: records what each dialog was asked and answers as told.
class OvFileDialogManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Removes every remembered folder, so each test starts with none stored.
        QSettings().remove("FileDialogManager");
        OvFileDialogManager::setContext(QString());
        OvFileDialogFunctions fakes;
        fakes.getOpenFileName = [this](QWidget*, const QString&, const QString& dir, const QString&, QString*,
                                       QFileDialog::Options) { return record(dir); };
        fakes.getSaveFileName = [this](QWidget*, const QString&, const QString& dir, const QString& filter,
                                       QString* selectedFilter, QFileDialog::Options)
        {
            askedFilter = filter;
            // The caller's selectedFilter pointer may be null; the fake writes the picked filter
            // only when one is given.
            if (selectedFilter)
                *selectedFilter = pickedFilter;
            return record(dir);
        };
        fakes.getOpenFileNames = [this](QWidget*, const QString&, const QString& dir, const QString&,
                                        QString*, QFileDialog::Options)
        {
            record(dir);
            // The multi-file fake records its start folder but returns the answers list, not
            // answer.
            return answers;
        };
        fakes.getExistingDirectory = [this](QWidget*, const QString&, const QString& dir,
                                            QFileDialog::Options) { return record(dir); };
        OvFileDialogManager::setDialogFunctions(fakes);
    }

    void TearDown() override
    {
        OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions::platform());
        OvFileDialogManager::setContext(QString());
    }

    // Collects start folders in call order, and an empty answer acts as a cancelled dialog.
    QString record(const QString& dir)
    {
        startFolders << dir;
        return answer;
    }

    // Provides real folders, because a folder that does not exist is never remembered.
    VantrelTest::TempDir temp;
    QString answer;
    QStringList answers;
    QString pickedFilter;
    QString askedFilter;
    QStringList startFolders;
};
} // namespace

TEST_F(OvFileDialogManagerTest, settingsLiveInTheTestStore)
{
    // Checks that the settings file lies under the home directory.
    EXPECT_TRUE(QSettings().fileName().startsWith(QDir::homePath())) << QSettings().fileName().toStdString();
}

TEST_F(OvFileDialogManagerTest, saveCompletesNameWithoutSuffixFromFilter)
{
    struct Row
    {
        const char* name;
        QString filter;
        QString picked;
        QString typed;
        QString expected;
    };
    const QString twoExtensions = "Brenvale Culvert Analysis (*.bcx *.Bvd);;All files (*.*)";
    // Worked rows: when "All files" is picked, the list's first suffix, ".bcx", is added; "(K70)
    // (*.bcx)" yields no suffix; and the dot in "run.v2" does not count as a suffix of the name.
    const Row rows[] = {
        {"document filter", documentFilter, "Brenvale Culvert Analysis (*.bcx)", "model", "model.bcx"},
        {"name with suffix", documentFilter, "Brenvale Culvert Analysis (*.bcx)", "model.old", "model.old"},
        {"two extensions, first wins", twoExtensions, "Brenvale Culvert Analysis (*.bcx *.Bvd)", "model",
         "model.bcx"},
        {"All files picked, list supplies it", documentFilter, "All files (*.*)", "model", "model.bcx"},
        {"only All files", "All files (*.*)", "All files (*.*)", "model", "model"},
        {"picked filter without parenthesis", documentFilter, "Documents", "model", "model.bcx"},
        {"no filter reported", documentFilter, "", "model", "model.bcx"},
        {"two parentheses name nothing", "Culverts (K70) (*.bcx)", "Culverts (K70) (*.bcx)", "model",
         "model"},
        {"dot in the folder only", documentFilter, "All files (*.*)", "run.v2/model", "run.v2/model.bcx"},
        {"cancelled", documentFilter, "Brenvale Culvert Analysis (*.bcx)", "", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // An empty typed name stands for cancelling: the fake then returns a null string.
        answer = row.typed.isEmpty() ? QString() : temp.filePath(row.typed);
        pickedFilter = row.picked;
        const QString expected = row.expected.isEmpty() ? QString() : temp.filePath(row.expected);
        EXPECT_EQ(OvFileDialogManager::getSaveFileName(nullptr, "Save File As", row.filter), expected);
        // The filter reaches the dialog unchanged.
        EXPECT_EQ(askedFilter, row.filter);
    }
}

TEST_F(OvFileDialogManagerTest, saveHandsThePickedFilterToTheCaller)
{
    answer = temp.filePath("model");
    pickedFilter = "All files (*.*)";
    QString selected;
    EXPECT_EQ(OvFileDialogManager::getSaveFileName(nullptr, "Save", documentFilter, &selected),
              temp.filePath("model.bcx"));
    // The caller gets the filter the user picked, even though the suffix came from the list.
    EXPECT_EQ(selected, "All files (*.*)");
}

TEST_F(OvFileDialogManagerTest, chosenFolderIsRememberedPerContext)
{
    const QString folderA = QDir(temp.path()).absolutePath();
    // Preset so the test can show a context dialog leaves the general folder alone.
    QSettings().setValue("FileDialogManager/General/LastDirectory", "/general/start");

    OvFileDialogManager::setContext("LD_Doc");
    answer = folderA + "/model.bcx";
    EXPECT_EQ(OvFileDialogManager::getOpenFileName(nullptr, "Open File", documentFilter), answer);
    EXPECT_EQ(storedFolder("LD_Doc"), folderA);
    // A usable answer resets the context to "General".
    EXPECT_EQ(OvFileDialogManager::context(), "General");
    EXPECT_EQ(storedFolder("General"), "/general/start");

    // The next dialog without a context starts in the general folder, the next "LD_Doc" one in A.
    answer.clear();
    OvFileDialogManager::getOpenFileName();
    OvFileDialogManager::setContext("LD_Doc");
    OvFileDialogManager::getOpenFileName();
    // The context-less dialog started in "" because nothing was stored for "LD_Doc" when the first
    // dialog opened; after that come the general folder and folder A.
    EXPECT_EQ(startFolders, QStringList({"", "/general/start", folderA}));
}

TEST_F(OvFileDialogManagerTest, unusableAnswerStoresNothingAndKeepsContext)
{
    struct Row
    {
        const char* name;
        QString answer;
    };
    const Row rows[] = {{"cancelled", ""}, {"folder does not exist", "/no/such/folder/model.bcx"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        OvFileDialogManager::setContext("LD_PreDoc");
        answer = row.answer;
        // The answer is still returned to the caller, even though its folder is not stored.
        EXPECT_EQ(OvFileDialogManager::getSaveFileName(nullptr, "Save File As", documentFilter),
                  row.answer.isEmpty() ? QString() : row.answer);
        EXPECT_FALSE(QSettings().childGroups().contains("FileDialogManager"));
        EXPECT_EQ(OvFileDialogManager::context(), "LD_PreDoc");
    }
}

TEST_F(OvFileDialogManagerTest, emptyContextSelectsGeneral)
{
    OvFileDialogManager::setContext("LD_Doc");
    OvFileDialogManager::setContext("");
    EXPECT_EQ(OvFileDialogManager::context(), "General");
}

TEST_F(OvFileDialogManagerTest, saveStartsInGivenFolderInsteadOfRememberedOne)
{
    QSettings().setValue("FileDialogManager/General/LastDirectory", "/remembered");
    QString start = "/given";
    // The given start folder overrides the remembered one for this call only.
    OvFileDialogManager::getSaveFileName(nullptr, "Save", documentFilter, nullptr, QFileDialog::Options(),
                                         &start);
    OvFileDialogManager::getSaveFileName(nullptr, "Save", documentFilter);
    EXPECT_EQ(startFolders, QStringList({"/given", "/remembered"}));
}

TEST_F(OvFileDialogManagerTest, directoryDialogRemembersFolderAboveTheChosenOne)
{
    ASSERT_TRUE(QDir(temp.path()).mkpath("A/B"));
    const QString folderA = QDir(temp.filePath("A")).absolutePath();
    answer = folderA + "/B";
    EXPECT_EQ(OvFileDialogManager::getExistingDirectory(nullptr, "Select directory"), answer);
    // For a chosen folder, its parent folder is what gets remembered.
    EXPECT_EQ(storedFolder("General"), folderA);
}

TEST_F(OvFileDialogManagerTest, openManyRemembersFolderOfFirstFile)
{
    ASSERT_TRUE(QDir(temp.path()).mkpath("first"));
    ASSERT_TRUE(QDir(temp.path()).mkpath("second"));
    answers = QStringList({temp.filePath("first/a.bcx"), temp.filePath("second/b.bcx")});
    EXPECT_EQ(OvFileDialogManager::getOpenFileNames(nullptr, "Open", documentFilter), answers);
    // Only the first file's folder is remembered.
    EXPECT_EQ(storedFolder("General"), QDir(temp.filePath("first")).absolutePath());
}

TEST_F(OvFileDialogManagerTest, runOpenFileNameByNameKeepsTheResult)
{
    OvFileDialogManager manager;
    answer = temp.filePath("model.bcx");
    // Invoked by name through the meta-object system; the result is kept in fileName.
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "runOpenFileName"));
    EXPECT_EQ(manager.fileName(), answer);
    EXPECT_EQ(storedFolder("General"), QDir(temp.path()).absolutePath());

    // A cancelled dialog leaves fileName empty.
    answer.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "runOpenFileName"));
    EXPECT_TRUE(manager.fileName().isEmpty());
}

TEST_F(OvFileDialogManagerTest, messageBoxSlotsShowOneOkButton)
{
    struct Row
    {
        const char* slot;
        QMessageBox::Icon icon;
    };
    const Row rows[] = {{"runMsgBoxInfo", QMessageBox::Information},
                        {"runMsgBoxWarning", QMessageBox::Warning}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.slot);
        OvFileDialogManager manager;
        VantrelTest::SeenMessageBox seen;
        // Captures the title, text, icon and button count of the box the slot shows, so the checks
        // below can read them.
        VantrelTest::answerMessageBox(&manager, seen);
        ASSERT_TRUE(QMetaObject::invokeMethod(&manager, row.slot, Q_ARG(QWidget*, nullptr),
                                              Q_ARG(QString, "Caption"), Q_ARG(QString, "Message")));
        EXPECT_EQ(seen.title, "Caption");
        EXPECT_EQ(seen.text, "Message");
        EXPECT_EQ(seen.icon, row.icon);
        // Exactly one button is shown.
        EXPECT_EQ(seen.buttons, 1);
    }
}
