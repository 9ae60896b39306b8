#include "EndToEndSupport.h"

#include "BvDocument.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "BvReportGenerator.h"

#include <QFile>
#include <functional>
#include <iostream>
#include <string>

namespace
{
// How a row fails: the analysis refuses, the build fails, the user cancels, or the stored results
// of a saved analysis are damaged.
enum class Failure
{
    Analysis,
    Build,
    Cancel,
    DamagedResults
};

struct FailureCase
{
    const char* name;
    const char* sample;
    // Applied to the sample's contents before they are saved as the row's document.
    std::function<void(BvDocumentContents&)> edit;
    Failure failure;
    // The box that ends the run, or for damaged results the box that opening shows.
    const char* message;
};

const FailureCase failureCases[] = {
    // A friction angle the soil law cannot take: the model build refuses the row by name before
    // the law is made.
    {"soilRowTheSoilLawCannotTake", "K100-E-asphalt-LM1.bcx",
     [](BvDocumentContents& c) { c.soilMaterials[1].phi = 95.0; }, Failure::Analysis,
     "Analysis failed:\nBvMesh::build: soil row 1 \"Side fill\": phi = 95 must lie strictly between 0 and 90 "
     "degrees."},
    // A structure mesh size that would ask for millions of elements, refused by the parameter check.
    {"meshTooFineToBuild", "K200-R-ballast-LM71.bcx", [](BvDocumentContents& c) { c.meshSizeFine = 1e-5; },
     Failure::Build, "The mesh has not been built yet. Configure the model in the Geometry task first."},
    // Cancelled once the culverts stand (stage 2 done), so that there is something to verify.
    {"cancelledAfterTheCulvertStage", "K100-C-and-K100-R-battery-SW0.bcx", [](BvDocumentContents&) {},
     Failure::Cancel, "Analysis cancelled by user."},
    {"damagedResultsMember", "K200-E-fill-only.bcx", [](BvDocumentContents&) {}, Failure::DamagedResults,
     "The model was loaded successfully, but the saved analysis results in this file could not be "
     "restored.\n\nSee the application log for details."},
};

std::string rowName(const ::testing::TestParamInfo<FailureCase>& info)
{
    return info.param.name;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The first stored element (a six-node triangle) loses a node id: the results member stays valid JSON with
// the right counts, but describes an element the model cannot have.
QByteArray withDamagedResults(QByteArray text)
{
    const int results = text.indexOf("\"results\"");
    const int conn = text.indexOf("\"conn\"", results);
    const int open = text.indexOf('[', conn);
    const int comma = text.indexOf(',', open);
    if (results < 0 || conn < 0 || open < 0 || comma < 0)
        return QByteArray();
    return text.remove(open + 1, comma - open);
}
} // namespace

class BvEndToEndFailures : public EndToEnd::Fixture, public ::testing::WithParamInterface<FailureCase>
{
};

// Each failure ends with its documented message; nothing half-built is kept, the document is not
// marked modified by the failure itself, and the file on disk is untouched.
TEST_P(BvEndToEndFailures, endWithTheirMessageAndKeepTheFile)
{
    const FailureCase& c = GetParam();
    BvDocumentContents contents;
    BvDocumentSerializer::readFile(EndToEnd::samplePath(c.sample).toStdString(), contents);
    c.edit(contents);
    const QString path = folder.filePath("case.bcx");
    BvDocumentSerializer::writeFile(path.toStdString(), contents);
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::StreamCapture log(std::clog);
    VantrelTest::StreamCapture err(std::cerr);

    if (c.failure == Failure::DamagedResults)
    {
        ASSERT_TRUE(openAndBuild(path.toStdString()));
        ASSERT_EQ(runAnalysis().report, "Analysis completed successfully.");
        ASSERT_TRUE(manager().saveDocument(false));
        const QByteArray damaged = withDamagedResults(AppTest::fileBytes(path));
        ASSERT_FALSE(damaged.isEmpty());
        ASSERT_TRUE(writeBytes(path, damaged));
        ASSERT_TRUE(manager().closeDocument(true));
        VantrelTest::SeenMessageBox notLoaded;
        VantrelTest::answerMessageBox(boxes.get(), notLoaded);
        ASSERT_TRUE(openAndBuild(path.toStdString()));
        EXPECT_EQ(notLoaded.title.toStdString(), "Results not loaded");
        EXPECT_EQ(notLoaded.text.toStdString(), c.message);
        EXPECT_NE(err.text().find("BvMeshResultsIO::reconstruct - element 0 has 5 node ids, expected 6\n"),
                  std::string::npos)
            << err.text();
        const BvMesh& mesh = *manager().activeDocument()->model().mesh;
        EXPECT_TRUE(mesh.history.empty());
        EXPECT_EQ(manager().documentData().selectedStep(), -1);
        EXPECT_EQ(manager().documentData().products().size(), contents.products.size());
        EXPECT_FALSE(manager().activeDocument()->isModified());
        EXPECT_EQ(AppTest::fileBytes(path), damaged);
        return;
    }

    const QByteArray before = AppTest::fileBytes(path);
    ASSERT_TRUE(openAndBuild(path.toStdString()));
    const BvProductBuildCache& cache = *manager().productBuildCache();
    const auto run = runAnalysis(c.failure == Failure::Cancel ? QString("Stage 3/") : QString());
    const BvMesh& mesh = *manager().activeDocument()->model().mesh;
    switch (c.failure)
    {
    case Failure::Analysis:
        EXPECT_EQ(run.report.toStdString(), c.message);
        EXPECT_TRUE(mesh.nodes.empty() && mesh.elements.empty() && mesh.loads.empty());
        EXPECT_TRUE(mesh.history.empty());
        EXPECT_FALSE(manager().activeDocument()->isModified());
        break;
    case Failure::Build:
        EXPECT_EQ(run.report.toStdString(), c.message);
        // The builder's exception as the cache records it: message, function, source line.
        EXPECT_EQ(manager().documentData().productBuildError(0).toStdString().rfind(
                      "Bv exception: Mesh too fine for this product (more than 500000 elements)\n", 0),
                  0u)
            << manager().documentData().productBuildError(0).toStdString();
        EXPECT_FALSE(cache.mesherDomain());
        EXPECT_TRUE(mesh.nodes.empty() && mesh.history.empty());
        EXPECT_FALSE(manager().activeDocument()->isModified());
        break;
    case Failure::Cancel:
    {
        // The steps finished before the cancel stay, marked incomplete, and are saved as such.
        ASSERT_FALSE(mesh.history.empty());
        const BvHistoryRecord& last = mesh.history.back();
        EXPECT_EQ(run.report.toStdString(), QString("%1\nCompleted up to stage %2, step %3.")
                                                .arg(c.message)
                                                .arg(last.stage + 1)
                                                .arg(last.step)
                                                .toStdString());
        const int loadStage = BvMesh::surfaceLoadStage(manager().documentData());
        EXPECT_LT(last.stage, loadStage);
        EXPECT_FALSE(mesh.historyComplete);
        // The report states no verdict and says where the run stopped, also once the results are
        // read back from the file (whose objects alone end before the stage of the traffic loads).
        const QString where = QString("completed up to stage %1 of %2, step %3 of %4")
                                  .arg(last.stage + 1)
                                  .arg(loadStage + 1)
                                  .arg(last.step)
                                  .arg(manager().documentData().analysisSettings().numSteps);
        const auto expectNoVerdict = [&where]
        {
            const BvReportData data = BvReportGenerator::collectReportData(-1);
            ASSERT_TRUE(data.valid);
            EXPECT_FALSE(data.completion.complete);
            EXPECT_EQ(data.completion.completedUpTo(), where);
            EXPECT_FALSE(data.satisfied);
            const QString html = BvReportGenerator::buildHtml(data, {});
            EXPECT_TRUE(
                html.contains(QString::fromUtf8("NOT VERIFIED \u2014 analysis incomplete (") + where + ")"));
            EXPECT_FALSE(html.contains(">SATISFIED<"));
        };
        expectNoVerdict();
        const std::vector<BvHistoryRecord> history = mesh.history;
        const BvMesh* reopened = saveAsAndReopen("cancelled.bcx");
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(EndToEnd::bitIdentical(history, reopened->history));
        EXPECT_FALSE(reopened->historyComplete);
        EXPECT_LT(reopened->stageCount(), loadStage + 1);
        expectNoVerdict();
        break;
    }
    case Failure::DamagedResults:
        break;
    }
    EXPECT_EQ(AppTest::fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BvEndToEndFailures, ::testing::ValuesIn(failureCases), rowName);
