/*
 * Lays out the task navigator above the four task pages, all in one splitter. The current task
 * lives in the application manager. Its currentTaskChanged signal shows the matching page and
 * moves the navigator. A navigator click only asks the manager to change the task, so the pane
 * switches when the manager signals back. A static table maps task values to navigator positions
 * and back.
 */
#include "BvDataPane.h"

#include "BvApplicationManager.h"
#include "BvApplicationManagerQObject.h"
#include "BvDataPaneAnalysis.h"
#include "BvDataPaneHeader.h"
#include "BvDataPaneLoads.h"
#include "BvDataPanePreset.h"
#include "BvDataPaneResults.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <map>

namespace
{
// The four tasks of the work flow: names, icons and the task <-> navigator position maps.
struct TaskTable
{
    QStringList names;
    QStringList icons;
    std::map<int, int> positionOfTask;
    std::map<int, BvTask> taskAtPosition;
};

const TaskTable& taskTable()
{
    // Built once, on first use, and C++ makes that first-use initialization thread-safe. The names
    // are translated at that moment, so a translator installed later does not change them.
    static const TaskTable table = []
    {
        TaskTable t;
        const char* const names[] = {
            QT_TRANSLATE_NOOP("BvDataPane", "Geometry"), QT_TRANSLATE_NOOP("BvDataPane", "Loads"),
            QT_TRANSLATE_NOOP("BvDataPane", "Analysis"), QT_TRANSLATE_NOOP("BvDataPane", "Results")};
        const char* const icons[] = {":/toolbar/task_geometry", ":/toolbar/task_loads",
                                     ":/toolbar/task_analysis", ":/toolbar/task_results"};
        const BvTask tasks[] = {BvTask::Geometry, BvTask::Loads, BvTask::Analysis, BvTask::Results};
        for (int i = 0; i < 4; ++i)
        {
            t.names << QCoreApplication::translate("BvDataPane", names[i]);
            t.icons << QLatin1String(icons[i]);
            // Keyed by the task's integer value, because onCurrentTaskChanged looks the task up by
            // that number.
            t.positionOfTask[static_cast<int>(tasks[i])] = i;
            t.taskAtPosition[i] = tasks[i];
        }
        return t;
    }();
    return table;
}
} // namespace

BvDataPane::BvDataPane(QWidget* parent) : QFrame(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setHandleWidth(3);
    m_layout->addWidget(m_splitter);
    m_content = new QWidget;
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_content);

    m_header = new BvDataPaneHeader(taskNames(), taskIcons());
    contentLayout->addWidget(m_header);

    m_pagesRow = new QHBoxLayout;
    m_pagesRow->setContentsMargins(0, 0, 0, 0);
    m_pagesRow->setSpacing(0);
    // The page array is indexed by task value, and onCurrentTaskChanged shows the page whose index
    // equals the task's value.
    m_pages[0] = new BvDataPanePreset;
    m_pages[1] = m_loads = new BvDataPaneLoads(nullptr);
    m_pages[2] = m_analysis = new BvDataPaneAnalysis;
    m_pages[3] = m_results = new BvDataPaneResults;
    for (QWidget* page : m_pages)
        m_pagesRow->addWidget(page);
    contentLayout->addLayout(m_pagesRow, 1);
    m_splitter->setStretchFactor(0, 1);

    BvApplicationManager& manager = BvApplicationManager::instance();
    // Applied before the signal is connected, so the pane starts in step with the manager's task.
    onCurrentTaskChanged(manager.currentTask());
    connect(manager.qObject(), &BvApplicationManagerQObject::currentTaskChanged, this,
            &BvDataPane::onCurrentTaskChanged);
    connect(m_header, &BvDataPaneHeader::taskChanged, this, &BvDataPane::onHeaderTaskChanged);
}

QWidget* BvDataPane::page(int task) const
{
    // Any index outside 0 to 3, negative ones included, gives null.
    return task >= 0 && task < 4 ? m_pages[task] : nullptr;
}

const QStringList& BvDataPane::taskNames()
{
    return taskTable().names;
}

const QStringList& BvDataPane::taskIcons()
{
    return taskTable().icons;
}

void BvDataPane::setProgress(double fraction)
{
    m_results->setProgress(fraction);
}

void BvDataPane::setModelDataToUi()
{
    // The Geometry page is not listed here.
    m_loads->setModelDataToUi();
    m_analysis->setModelDataToUi();
    m_results->setModelDataToUi();
}

void BvDataPane::onCurrentTaskChanged(BvTask task)
{
    const int value = static_cast<int>(task);
    // A task value outside 0 to 3 leaves every page hidden.
    for (int i = 0; i < 4; ++i)
        m_pages[i]->setVisible(i == value);
    const auto found = taskTable().positionOfTask.find(value);
    // A task with no navigator position leaves the navigator where it is.
    if (found != taskTable().positionOfTask.end())
        m_header->setCurrentTask(found->second);
}

void BvDataPane::onHeaderTaskChanged(int position)
{
    const auto found = taskTable().taskAtPosition.find(position);
    // A position missing from the table is ignored. Otherwise the pages change only when the
    // manager emits currentTaskChanged.
    if (found != taskTable().taskAtPosition.end())
        BvApplicationManager::instance().setCurrentTask(found->second);
}
