/*
 * Tests a document object's new and modified flags, the title it derives from its file path,
 * recognition of document files by suffix, file locking and the model updates it passes on to the
 * window. The title is the path's base name without its last suffix, with a star while modified.
 * The fixture tests depend on AppFixture for a window that counts pane refreshes and for an
 * installed view factory that makes recording scenes.
 */
#include "BvDocument.h"
#include "AppTestSupport.h"

#include <QFile>

using namespace AppTest;

namespace
{
// One title row: name becomes the gtest case suffix, so it must stay a valid identifier; path is
// applied after both flags.
struct TitleCase
{
    const char* name;
    std::string path;
    bool modified;
    bool isNew;
    std::string title;
};

class BvDocumentTitle : public ::testing::TestWithParam<TitleCase>
{
};
} // namespace

// A new document starts unmodified and untitled, yet its model already owns a mesh.
TEST(BvDocument, freshDocumentIsNewWithEmptyTitle)
{
    const auto document = BvDocument::create();
    EXPECT_TRUE(document->isNew());
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->title(), "");
    ASSERT_TRUE(document->model().mesh);
}

// The flags are set before the path, so each expected title must come out whatever order the
// document applies them in.
TEST_P(BvDocumentTitle, isTheBaseNameWithStarWhenModified)
{
    const TitleCase& c = GetParam();
    const auto document = BvDocument::create();
    document->setNew(c.isNew);
    if (c.modified)
        document->setModified();
    document->setFilePath(c.path);
    EXPECT_EQ(document->title(), c.title);
}

// "Untitled" has no suffix and is kept whole, directories are stripped, only the final suffix goes
// ("culvert.final.bcx" gives "culvert.final"), a modified document gains one star, and markup in
// the name is kept literally.
INSTANTIATE_TEST_SUITE_P(
    Cases, BvDocumentTitle,
    ::testing::Values(TitleCase{"untitledFresh", "Untitled", false, true, "Untitled"},
                      TitleCase{"untitledEdited", "Untitled", true, true, "Untitled*"},
                      TitleCase{"savedWithBlank", "/tmp/x/Bridge A.bcx", false, false, "Bridge A"},
                      TitleCase{"onlyLastSuffixDropped", "/data/culvert.final.bcx", false, false,
                                "culvert.final"},
                      TitleCase{"modified", "/data/Road.bcx", true, false, "Road*"},
                      TitleCase{"htmlLookingName", "/data/<b>x.bcx", false, false, "<b>x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Marking modified twice still gives a single star, and clearing removes it again.
TEST(BvDocument, titleFollowsTheFlags)
{
    const auto document = BvDocument::create();
    document->setFilePath("/data/Road.bcx");
    document->setNew(false);
    EXPECT_EQ(document->title(), "Road");
    document->setModified();
    document->setModified();
    EXPECT_EQ(document->title(), "Road*");
    document->clearModified();
    EXPECT_EQ(document->title(), "Road");
}

// Only the final suffix counts, in any letter case, for bcx and bvd; a trailing dot, a suffix on a
// directory, a later ".bak" or an empty path are not document files.
TEST(BvDocument, isDocumentFileBySuffixInAnyCase)
{
    const std::pair<std::string, bool> cases[] = {
        {"a/b.bcx", true},       {"C.Bcx", true},  {"old.BVD", true},    {"old.bvd", true},
        {"data.json", false},    {"noDot", false}, {"trailing.", false}, {"copy.bcx.bak", false},
        {"dir.bcx/file", false}, {"", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(BvDocument::isDocumentFile(path), expected) << path;
}

// Locking a path that does not exist leaves the document unlocked and writes nothing to std::cerr;
// unlocking afterwards is silent too.
TEST(BvDocument, lockFileOnMissingPathIsSilent)
{
    const auto document = BvDocument::create();
    document->setFilePath("/nonexistent/folder/file.bcx");
    VantrelTest::StreamCapture err(std::cerr);
    document->lockFile();
    EXPECT_FALSE(document->isFileLocked());
    document->unlockFile();
    EXPECT_EQ(err.text(), "");
}

// The file is created empty and closed first, so only the document holds it while it is locked.
TEST(BvDocument, lockFileHoldsAnExistingFile)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("held.bcx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto document = BvDocument::create();
    document->setFilePath(path.toStdString());
    document->lockFile();
    EXPECT_TRUE(document->isFileLocked());
    document->unlockFile();
    EXPECT_FALSE(document->isFileLocked());
}

// The save filter comes from an instance and offers only bcx; the static open filter also lists
// the second extension.
TEST(BvDocument, filtersOfferTheDocumentExtensions)
{
    EXPECT_EQ(BvDocument::create()->saveFileFilter(), "Brenvale Culvert Analysis (*.bcx);;All files (*.*)");
    EXPECT_EQ(BvDocument::openFileFilter(), "Brenvale Culvert Analysis (*.bcx *.Bvd);;All files (*.*)");
}

// AppFixture supplies the window whose modelDataToUi counter records pane refreshes.
class BvDocumentWithManager : public AppFixture
{
};

// The data is kept on the model and also copied into the mesh's own modelData, and the panes are
// refreshed exactly once.
TEST_F(BvDocumentWithManager, setModelDataCopiesIntoTheMeshAndRefreshesThePanes)
{
    const auto document = BvDocument::create();
    BvModelData data;
    data.meshDensity = 0.25;
    data.meshView = 0;
    document->setModelData(data);
    EXPECT_EQ(document->model().modelData.meshDensity, 0.25);
    EXPECT_EQ(document->model().mesh->modelData.meshDensity, 0.25);
    EXPECT_EQ(document->model().mesh->modelData.meshView, 0);
    EXPECT_EQ(window.modelDataToUi, 1);
}

// A zero mesh density is reported on std::cerr, yet still stored in the mesh.
TEST_F(BvDocumentWithManager, invalidModelDataIsStoredWithItsMessage)
{
    const auto document = BvDocument::create();
    BvModelData data;
    data.meshDensity = 0.0;
    VantrelTest::StreamCapture err(std::cerr);
    document->setModelData(data);
    EXPECT_EQ(document->model().mesh->modelData.meshDensity, 0.0);
    EXPECT_NE(err.text().find("Mesh density"), std::string::npos);
}

// After installing a null factory, later documents have no scene, and close must then cope with
// there being nothing to unselect.
TEST_F(BvDocumentWithManager, sceneComesFromTheInstalledFactory)
{
    const auto document = BvDocument::create();
    auto* scene = dynamic_cast<RecordingScene*>(document->scene().get());
    ASSERT_NE(scene, nullptr);
    document->close();
    EXPECT_EQ(scene->unselected, 1);
    BvDocumentViewFactory::install(nullptr);
    const auto headless = BvDocument::create();
    EXPECT_FALSE(headless->scene());
    headless->close(); // no scene: nothing to clear, no crash
}
