/*
 * Checks that the report generator refuses to run without results and says why in a message box
 * titled Verification Report. Each case sets the application manager's document state, arms a
 * MessageBoxAnswer to close the box that generate raises, then compares the captured text and
 * title. The fixture closes the document after each test so the next one starts with none.
 */
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvReportGenerator.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Closes the next message box from a timer and keeps its text; a box that never comes fails the
// test instead of hanging it.
struct MessageBoxAnswer
{
    QString text;
    QString title;

    // Call this before the code that opens the box. The first poll runs once control reaches an
    // event loop, then it retries every 10 ms up to 500 times; a box that never appears leaves
    // text empty.
    void arm()
    {
        // The poll holds a shared pointer to itself, so each retry timer keeps the function alive
        // after arm returns.
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [this, poll](int triesLeft) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            {
                text = box->text();
                title = box->windowTitle();
                box->done(QMessageBox::Ok);
                return;
            }
            if (triesLeft > 0)
                QTimer::singleShot(10, [poll, triesLeft]() { (*poll)(triesLeft - 1); });
        };
        QTimer::singleShot(0, [poll]() { (*poll)(500); });
    }
};

class BvReportGenerate : public ::testing::Test
{
protected:
    void TearDown() override
    {
        BvApplicationManager::instance().closeDocument(true);
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(BvReportGenerate, refusesWithoutResults)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    struct Case
    {
        const char* name;
        bool document;
        bool history;
        const char* warning;
    };
    const Case cases[] = {
        {"no document", false, false, "There are no analysis results to report. Run the analysis first."},
        {"no history", true, false, "There are no analysis results to report. Run the analysis first."},
        // A history without any culvert built: nothing verified.
        {"no verified culvert", true, true, "No culvert verification results are available to report."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.closeDocument(true);
        if (c.document)
        {
            ASSERT_TRUE(manager.newDocument());
            if (c.history)
                manager.activeDocument()->model().mesh->history.push_back(BvHistoryRecord());
        }
        MessageBoxAnswer answer;
        answer.arm();
        EXPECT_FALSE(BvReportGenerator::generate(nullptr));
        EXPECT_EQ(answer.text, QString(c.warning));
        EXPECT_EQ(answer.title, QString("Verification Report"));
    }
}
