#pragma once

#include "../app/AppTestSupport.h"

#include <QString>
#include <map>
#include <string>
#include <vector>

class BvMesh;
struct BvHistoryRecord;

// The whole program below the window, driven as a user drives it: documents opened and saved
// through the application manager, products built by the real builders in the build cache, the
// analysis run by the "RunAnalysis" command behind its progress dialog.
namespace EndToEnd
{
// A sample document of tests/data/documents.
QString samplePath(const std::string& name);

// The residual norm [N/m] of the last Newton iteration of each stage (from 0), read from the
// solver's log as the progress dialog shows it.
std::map<int, double> finalResiduals(const QString& log);

// Every field of two step histories equal bit for bit (NaN payloads included); the first
// difference goes to the failure message.
::testing::AssertionResult bitIdentical(const std::vector<BvHistoryRecord>& a, const std::vector<BvHistoryRecord>& b);

class Fixture : public AppTest::AppFixture
{
protected:
    // What one run of the "RunAnalysis" command showed.
    struct Run
    {
        QString report; // the text of the box that ended the run
        QString log;    // the progress dialog's log
    };

    // The real builders instead of the fixture's failing stand-ins.
    void SetUp() override;

    // Opens path through the manager and lets the build cache finish the rebuild that follows;
    // false when the document did not open or the rebuild never completed.
    bool openAndBuild(const std::string& path);
    // Runs "RunAnalysis", closes its dialog when the run has ended and answers the report. With
    // cancelWhenLogHas not empty, presses Cancel as soon as the log shows that text.
    Run runAnalysis(const QString& cancelWhenLogHas = QString());
    // Saves the active document with its results as name in the test folder, opens that file again
    // (answering the question about the open document) and lets the rebuild finish; the reopened
    // analysis model, or null when the save or the open failed.
    const BvMesh* saveAsAndReopen(const QString& name);
    // Lets the build cache's deferred rebuild run; false when it did not complete.
    bool waitForBuild();

    int buildsCompleted = 0;
};
} // namespace EndToEnd
