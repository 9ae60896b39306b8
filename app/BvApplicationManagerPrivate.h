#pragma once

#include "BvApplicationManager.h"
#include "BvDocumentData.h"

#include <atomic>
#include <map>

// The application manager's state, shared by its source files.
struct BvApplicationManager::Private
{
    boost::shared_ptr<BvDocument> activeDocument;
    BvMainWindowInterface* mainWindow = nullptr;
    OvRecentFilesManager* recentFiles = nullptr;
    bool busy = false;
    boost::shared_ptr<OvCommand> currentCommand;
    std::map<std::string, boost::shared_ptr<OvCommand>> registry;
    BvTask currentTask = BvTask::Geometry;
    BvViewStyle viewStyle = BvViewStyle::Geometry;
    // Read without a lock by the redirected standard streams on any thread.
    std::atomic<bool> terminalOutput{true};
    // Set while new or open apply a document's contents; document signals are ignored meanwhile.
    bool loading = false;
    // Set while an undo or redo runs further up the call stack.
    bool undoRedoRunning = false;
    // See holdPaneRefresh; due records a refresh asked for during the hold.
    bool paneRefreshHeld = false;
    bool paneRefreshDue = false;
    BvDocumentData documentData{nullptr};
    boost::shared_ptr<BvProductBuildCache> buildCache;
};
