#pragma once

#include "BvTask.h"

#include <QFrame>

class BvDataPaneAnalysis;
class BvDataPaneHeader;
class BvDataPaneLoads;
class BvDataPaneResults;
class QHBoxLayout;
class QSplitter;
class QVBoxLayout;

// The left column of the main window: the task navigator above the four task pages (Geometry,
// Loads, Analysis, Results), exactly one of which is visible. The current task belongs to the
// application manager; the navigator asks it to change and the pane follows its currentTaskChanged.
class BvDataPane : public QFrame
{
    Q_OBJECT

public:
    explicit BvDataPane(QWidget* parent = nullptr);

    BvDataPaneHeader* header() const { return m_header; }
    // The page of a task (0 to 3), or null.
    QWidget* page(int task) const;

    // The task names (translated) and icon resources in task order; built once, thread-safe.
    static const QStringList& taskNames();
    static const QStringList& taskIcons();

public slots:
    // Analysis progress, 0 to 1; shows nothing (the worker's dialog shows it).
    void setProgress(double fraction);
    // The Loads, Analysis and Results pages re-read the document; the Geometry page follows the
    // document's own signals.
    void setModelDataToUi();

private slots:
    void onCurrentTaskChanged(BvTask task);
    void onHeaderTaskChanged(int position);

private:
    QVBoxLayout* m_layout = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_content = nullptr;
    BvDataPaneHeader* m_header = nullptr;
    QHBoxLayout* m_pagesRow = nullptr;
    BvDataPaneLoads* m_loads = nullptr;
    BvDataPaneAnalysis* m_analysis = nullptr;
    BvDataPaneResults* m_results = nullptr;
    QWidget* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
};
