#pragma once

#include "BvDocumentContents.h"
#include "BvMeshResultsSnapshot.h"
#include "BvTask.h"
#include "BvTerminalOutputSwitch.h"
#include "BvViewStyle.h"

#include <QMessageBox>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

class BvApplicationManagerQObject;
class BvDocument;
class BvDocumentData;
class BvMainWindowInterface;
class BvProductBuildCache;
class HxSceneWidget;
class OvCommand;
class OvRecentFilesManager;
class QAbstractItemModel;

// The process-wide hub: the one document data, the active document, the product build cache, the
// command registry and dispatch, the current task and view style, and the document life cycle with
// undo and redo. Its signals live on BvApplicationManagerQObject. GUI thread only, except instance()
// and the terminal-output flag.
class BvApplicationManager : public BvTerminalOutputSwitch
{
public:
    static BvApplicationManager& instance();
    ~BvApplicationManager() override;
    BvApplicationManager(const BvApplicationManager&) = delete;
    BvApplicationManager& operator=(const BvApplicationManager&) = delete;

    BvDocumentData& documentData();
    const boost::shared_ptr<BvDocument>& activeDocument() const;
    boost::shared_ptr<BvProductBuildCache> productBuildCache() const;
    // The product table; null until the user interface provides one (setProductDataModel).
    QAbstractItemModel* productDataModel() const;
    void setProductDataModel(QAbstractItemModel* model);
    BvApplicationManagerQObject* qObject() const;

    // Lent; only the first window is kept. Every call into the window is skipped without one.
    void setMainWindow(BvMainWindowInterface* window);
    // Called by a window that is going away; the manager stops calling it (and may keep a later one).
    void forgetMainWindow(BvMainWindowInterface* window);
    HxSceneWidget* sceneWidget() const;
    void setModelDataToUi();
    // While held, the panes are not refreshed from the document data: work that changes display
    // settings for a moment (the report's pictures) leaves them showing the user's choices. Ending
    // the hold refreshes them once when a refresh was asked for meanwhile.
    void holdPaneRefresh(bool hold);
    void setProgress(double fraction);
    void updateSceneView(bool fitAll);
    // Lent; optional recent-files list, null by default.
    void setRecentFilesManager(OvRecentFilesManager* recentFiles);
    void updateRecentFilesUI();

    // Read by the redirected standard streams on any thread.
    bool isTerminalOutputEnabled() const override;
    void setTerminalOutputEnabled(bool enabled) override;

    BvTask currentTask() const;
    void setCurrentTask(BvTask task);
    BvViewStyle viewStyle() const;
    void setViewStyle(BvViewStyle style);
    void stopAnimations();

    // Stores prototype under its command name, replacing one of the same name.
    void registerCommand(const boost::shared_ptr<OvCommand>& prototype);
    // Stores prototype (may be null: running the name then reports an invalid prototype) under name.
    void registerCommand(const std::string& name, const boost::shared_ptr<OvCommand>& prototype);
    void registerCommands();
    void runCommand(const std::string& name, const std::string& argument);
    void executeCommand(const boost::shared_ptr<OvCommand>& command, const std::string& argument);
    const boost::shared_ptr<OvCommand>& currentCommand() const;
    // Set while a command's background job runs; non-immediate commands, undo and redo are refused.
    bool isBusy() const;
    void setBusy(bool busy);

    void rebuildAllProducts();

    // The document life cycle. newDocument and openDocument return null when the user kept the old
    // document (Cancel, or a save that did not succeed). openDocument sets *readFailed when a path
    // was given and nothing could be read (reported to the user). Cancel in its file dialog keeps and
    // returns the held document unchanged; after a failed open, or a cancelled one without a held
    // document, a fresh "Untitled" document with the default contents is active and shown.
    boost::shared_ptr<BvDocument> newDocument();
    boost::shared_ptr<BvDocument> openDocument(const std::string& path, bool useWorker,
                                               bool* readFailed = nullptr);
    // True when the document was written or is up to date on disk.
    bool saveDocument(bool useWorker);
    bool saveDocumentAs(const std::string& path, bool useWorker);
    // True when the document was closed; false without one, or when the user kept it.
    bool closeDocument(bool noPrompt);
    // Called when the main window closes: true when it may close (the document was closed, or
    // there is none); false after Yes to saving when nothing was saved.
    bool prepareExit();
    // The stored-results picture of the active document's analysis model; empty without steps.
    BvMeshResultsSnapshot captureResults() const;
    // Writes the input model and the results captured from the analysis model to the active
    // document's file and, on success, clears its flags. Results too large to store are left out,
    // with a box and a line on the error stream; the model is saved all the same.
    bool writeDocument(const BvDocumentContents& contents, bool useWorker);
    // Any thread. Failures are written to the error stream; reason (optional) gets the cause;
    // results (optional) receives the stored results.
    static bool readDocumentFile(const std::string& path, BvDocumentContents& contents,
                                 std::string* reason = nullptr, BvMeshResultsSnapshot* results = nullptr);
    // note (optional) receives why the results were left out, empty when everything was written.
    static bool writeDocumentFile(const std::string& path, const BvDocumentContents& contents,
                                  const BvMeshResultsSnapshot* results = nullptr,
                                  std::string* note = nullptr);
    // Names the product rows whose catalogue model no longer exists and resets them to model 0.
    static QStringList unavailableCulvertModels(BvDocumentContents& contents);
    void reportSaveFailure(const std::string& path);
    // After an open: rebuilds the analysis model from the stored results and selects their last
    // step, or says why they could not be restored. Results of a file whose culvert models are not
    // all available are dropped (the caller says so).
    void restoreResults(BvMeshResultsSnapshot& results, bool modelsAvailable);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

private:
    BvApplicationManager();
    void connectDocumentData();
    void onInputChanged();
    void onVerificationInputsChanged();
    // The question before new and open replace the document; false keeps it.
    bool releaseActiveDocument();
    // Asks about the active document's unsaved changes (saving on Yes) or whether to close it,
    // without closing it; true when it may go (also without a document).
    bool confirmCloseDocument();
    void setActiveDocument(const boost::shared_ptr<BvDocument>& document);
    // Applies contents to the document data with the loading flag set around it.
    void applyContents(const BvDocumentContents& contents);
    void queueViewReset();
    // Makes a fresh "Untitled" document with the default contents active and shows it everywhere.
    void startUntitledDocument();
    QMessageBox::StandardButton askSaveChanges(QMessageBox::StandardButtons buttons);
    QMessageBox::StandardButton askCloseDocument();
    void runUndoRedo(bool isUndo);

    struct Private;
    std::unique_ptr<Private> d;
    BvApplicationManagerQObject* m_qObject = nullptr;
};
