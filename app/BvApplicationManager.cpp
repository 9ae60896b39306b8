/*
 * Implements the application-wide manager: a singleton whose private part holds the document data,
 * the build cache and the command registry, with a companion QObject that carries its signals. The
 * constructor wires each input-changing signal of the document data to onInputChanged, which marks
 * the document modified and drops stale results. Commands are looked up by name, created from
 * their prototype and executed, with one non-immediate command current at a time. Calls into the
 * main window are skipped when there is none, and pane refreshes can be held and replayed once.
 */
#include "BvApplicationManager.h"

#include "BvApplicationManagerPrivate.h"
#include "BvApplicationManagerQObject.h"
#include "BvCmdNewDocument.h"
#include "BvCmdOpenDocument.h"
#include "BvCmdReloadCustomCulverts.h"
#include "BvCmdRunAnalysis.h"
#include "BvCmdSaveDocument.h"
#include "BvDocument.h"
#include "BvFaceMesher.h"
#include "BvMainWindowInterface.h"
#include "BvPlainMessageBox.h"
#include "BvProductBuildCache.h"
#include "BvStringUtils.h"
#include "OvCommand.h"
#include "OvQObjectThreadAffinityUtils.h"
#include "OvRecentFilesManager.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <iostream>

namespace
{
const char* const busyText = "The application is busy. The requested command cannot be processed now";
}

BvApplicationManager& BvApplicationManager::instance()
{
    // Function-local static, created on the first call and destroyed at process exit.
    static BvApplicationManager manager;
    return manager;
}

// The companion is created and given the manager before connectDocumentData uses it as the context
// object of every connection.
BvApplicationManager::BvApplicationManager() : d(std::make_unique<Private>())
{
    // Registered by name so the task and the view style can travel through queued signal
    // connections.
    qRegisterMetaType<BvTask>("BvTask");
    qRegisterMetaType<BvViewStyle>("BvViewStyle");
    m_qObject = new BvApplicationManagerQObject();
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(m_qObject);
    m_qObject->setManager(this);
    // The cache is given the manager's document data; the destructor resets it before that data
    // goes.
    d->buildCache = boost::make_shared<BvProductBuildCache>(&d->documentData, nullptr);
    connectDocumentData();
    registerCommands();
    // The mesher's terminal output is routed through this switch; the destructor unhooks it only
    // if it still points here.
    BvFaceMesher::setTerminalOutput(this);
}

// At process exit there is no event loop any more: the companion is deleted here rather than
// scheduled with deleteLater, and the companions that the released commands scheduled for deletion
// are deleted before the manager goes.
BvApplicationManager::~BvApplicationManager()
{
    // Teardown order: unhook the mesher, drop the cache while the document data still exists,
    // detach and delete the companion, then the private data.
    if (BvFaceMesher::terminalOutput() == this)
        BvFaceMesher::setTerminalOutput(nullptr);
    d->buildCache.reset();
    m_qObject->setManager(nullptr);
    delete m_qObject;
    m_qObject = nullptr;
    d.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BvApplicationManager::connectDocumentData()
{
    BvDocumentData* data = &d->documentData;
    // Every signal below counts as a change of analysis input, which makes existing results stale.
    auto input = [this] { onInputChanged(); };
    QObject::connect(data, &BvDocumentData::productDataChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::productDataCountChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::numLayersChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::soilMaterialChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::topLayerCountChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::topLayerMaterialChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::meshSizesChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::selfWeightChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::gammaSelfWeightChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::gammaGenericChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::trafficSchemeChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::railwaySWParamsChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::roadLoadParamsChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::distributedProfilePointAdded, m_qObject, input);
    QObject::connect(data, &BvDocumentData::distributedProfilePointRemoved, m_qObject, input);
    QObject::connect(data, &BvDocumentData::distributedProfilePointChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::distributedProfileReset, m_qObject, input);
    QObject::connect(data, &BvDocumentData::lineLoadPointAdded, m_qObject, input);
    QObject::connect(data, &BvDocumentData::lineLoadPointRemoved, m_qObject, input);
    QObject::connect(data, &BvDocumentData::lineLoadPointChanged, m_qObject, input);
    QObject::connect(data, &BvDocumentData::lineLoadReset, m_qObject, input);
    QObject::connect(data, &BvDocumentData::analysisSettingsChanged, m_qObject, input);
    // Verification inputs and metadata only mark the document modified; the results stay.
    auto verification = [this] { onVerificationInputsChanged(); };
    QObject::connect(data, &BvDocumentData::verificationInputsChanged, m_qObject, verification);
    QObject::connect(data, &BvDocumentData::metadataChanged, m_qObject, verification);
}

void BvApplicationManager::onInputChanged()
{
    // Loading a file and bulk load updates raise the same signals but are no user edit, so they
    // neither mark the document nor drop results.
    if (d->loading || d->documentData.updatingLoads() || !d->activeDocument)
        return;
    d->activeDocument->setModified();
    const boost::shared_ptr<BvMesh>& mesh = d->activeDocument->model().mesh;
    if (!mesh || mesh->history.empty())
        return;
    // The results belong to the old inputs: the history is dropped, no step is selected and the
    // panes are refreshed.
    mesh->history.clear();
    d->documentData.setSelectedStep(-1);
    setModelDataToUi();
}

void BvApplicationManager::onVerificationInputsChanged()
{
    if (!d->loading && d->activeDocument)
        d->activeDocument->setModified();
}

BvDocumentData& BvApplicationManager::documentData()
{
    return d->documentData;
}

const boost::shared_ptr<BvDocument>& BvApplicationManager::activeDocument() const
{
    return d->activeDocument;
}

boost::shared_ptr<BvProductBuildCache> BvApplicationManager::productBuildCache() const
{
    return d->buildCache;
}

QAbstractItemModel* BvApplicationManager::productDataModel() const
{
    // Tests the companion because the destructor sets it to null.
    return m_qObject ? m_qObject->productDataModel() : nullptr;
}

void BvApplicationManager::setProductDataModel(QAbstractItemModel* model)
{
    m_qObject->setProductDataModel(model);
}

BvApplicationManagerQObject* BvApplicationManager::qObject() const
{
    return m_qObject;
}

void BvApplicationManager::setMainWindow(BvMainWindowInterface* window)
{
    if (!d->mainWindow)
        d->mainWindow = window;
}

void BvApplicationManager::forgetMainWindow(BvMainWindowInterface* window)
{
    if (d->mainWindow == window)
        d->mainWindow = nullptr;
}

HxSceneWidget* BvApplicationManager::sceneWidget() const
{
    return d->mainWindow ? d->mainWindow->sceneWidget() : nullptr;
}

void BvApplicationManager::setModelDataToUi()
{
    if (d->paneRefreshHeld)
    {
        // A refresh asked for while held is remembered once; holdPaneRefresh(false) replays it.
        d->paneRefreshDue = true;
        return;
    }
    if (d->mainWindow)
        d->mainWindow->setModelDataToUi();
}

void BvApplicationManager::holdPaneRefresh(bool hold)
{
    d->paneRefreshHeld = hold;
    if (hold || !d->paneRefreshDue)
        return;
    // The due flag is cleared before the refresh so the replay happens once.
    d->paneRefreshDue = false;
    setModelDataToUi();
}

void BvApplicationManager::setProgress(double fraction)
{
    if (d->mainWindow)
        d->mainWindow->setProgress(fraction);
}

void BvApplicationManager::updateSceneView(bool fitAll)
{
    if (d->mainWindow)
        d->mainWindow->updateSceneView(fitAll);
}

void BvApplicationManager::setRecentFilesManager(OvRecentFilesManager* recentFiles)
{
    d->recentFiles = recentFiles;
}

void BvApplicationManager::updateRecentFilesUI()
{
    if (d->recentFiles)
        d->recentFiles->updateCommandsUI();
}

bool BvApplicationManager::isTerminalOutputEnabled() const
{
    return d->terminalOutput.load();
}

void BvApplicationManager::setTerminalOutputEnabled(bool enabled)
{
    d->terminalOutput.store(enabled);
}

BvTask BvApplicationManager::currentTask() const
{
    return d->currentTask;
}

void BvApplicationManager::setCurrentTask(BvTask task)
{
    // The same task sends no signal and leaves animations running.
    if (task == d->currentTask)
        return;
    // Animations are stopped before the task changes and listeners hear of it.
    emit m_qObject->stopAnimations();
    d->currentTask = task;
    emit m_qObject->currentTaskChanged(task);
}

BvViewStyle BvApplicationManager::viewStyle() const
{
    return d->viewStyle;
}

// Styles Model and Mesh switch the document's mesh view (0 and 1); without a document, or when the
// view is already so, the scene is only repainted.
void BvApplicationManager::setViewStyle(BvViewStyle style)
{
    if (style == d->viewStyle)
        return;
    const BvViewStyle old = d->viewStyle;
    d->viewStyle = style;
    emit m_qObject->viewStyleChanged(old, style);
    // Other styles only announce the change.
    if (style != BvViewStyle::Geometry && style != BvViewStyle::Model && style != BvViewStyle::Mesh)
        return;
    // Going from Model to Mesh with meshView 0 sets meshView 1 on a copy of the model data and
    // applies it; Mesh back to Model with meshView already 0 only repaints.
    const int meshView = style == BvViewStyle::Mesh ? 1 : 0;
    if (style == BvViewStyle::Geometry || !d->activeDocument ||
        (d->activeDocument->model().modelData.meshView != 0) == (meshView != 0))
    {
        updateSceneView(false);
        return;
    }
    // A copy is changed and set back whole through setModelData.
    BvModelData modelData = d->activeDocument->model().modelData;
    modelData.meshView = meshView;
    d->activeDocument->setModelData(modelData);
}

void BvApplicationManager::stopAnimations()
{
    emit m_qObject->stopAnimations();
}

void BvApplicationManager::registerCommand(const boost::shared_ptr<OvCommand>& prototype)
{
    if (prototype)
        registerCommand(prototype->getCommandName().toStdString(), prototype);
}

void BvApplicationManager::registerCommand(const std::string& name,
                                           const boost::shared_ptr<OvCommand>& prototype)
{
    // operator[] replaces any earlier prototype of the same name.
    d->registry[name] = prototype;
}

void BvApplicationManager::registerCommands()
{
    registerCommand(boost::make_shared<BvCmdNewDocument>());
    registerCommand(boost::make_shared<BvCmdOpenDocument>());
    registerCommand(boost::make_shared<BvCmdSaveDocument>(false));
    registerCommand(boost::make_shared<BvCmdSaveDocument>(true));
    registerCommand(boost::make_shared<BvCmdRunAnalysis>());
    registerCommand(boost::make_shared<BvCmdReloadCustomCulverts>());
}

void BvApplicationManager::runCommand(const std::string& name, const std::string& argument)
{
    // Unknown names and null prototypes are only reported on standard output.
    const auto found = d->registry.find(name);
    if (found == d->registry.end())
    {
        std::cout << BvStringUtils::concat("Unregistered command \"", name, "\"");
        return;
    }
    if (!found->second)
    {
        std::cout << BvStringUtils::concat("Invalid command prototype \"", name, "\"");
        return;
    }
    // Each run gets a new instance from the prototype's create(); the stored prototype is not
    // executed here.
    executeCommand(found->second->create(), argument);
}

void BvApplicationManager::executeCommand(const boost::shared_ptr<OvCommand>& command,
                                          const std::string& argument)
{
    // Immediate commands run even while busy and do not replace the current command.
    if (command && command->isImmediate())
    {
        command->execute(argument);
        return;
    }
    // While busy the new command is refused and the current one is kept.
    if (d->busy)
    {
        std::cerr << busyText;
        return;
    }
    // The previous command is kept alive until it has been told to end.
    const boost::shared_ptr<OvCommand> previous = d->currentCommand;
    // The old command is terminated before the new one becomes current and runs.
    if (previous)
        previous->terminate(true);
    d->currentCommand = command;
    // A null command only ends the current one.
    if (!command)
        return;
    if (command->verbose())
        std::cout << "Command: " << command->getCommandName().toStdString();
    command->execute(argument);
}

const boost::shared_ptr<OvCommand>& BvApplicationManager::currentCommand() const
{
    return d->currentCommand;
}

bool BvApplicationManager::isBusy() const
{
    return d->busy;
}

void BvApplicationManager::setBusy(bool busy)
{
    d->busy = busy;
}

void BvApplicationManager::rebuildAllProducts()
{
    // The cache is told the sizes changed; then a dataChanged over the whole table tells every
    // view of the product table that each cell may differ.
    if (d->buildCache)
        d->buildCache->onMeshSizesChanged();
    QAbstractItemModel* model = productDataModel();
    if (!model)
        return;
    const int rows = model->rowCount(QModelIndex());
    const int columns = model->columnCount(QModelIndex());
    // An empty table has no valid corner indexes, so no signal is sent.
    if (rows > 0 && columns > 0)
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns - 1), {});
}

bool BvApplicationManager::canUndo() const
{
    // Undo needs an active document whose undo stack has entries; canRedo does the same for redo.
    return d->activeDocument && !d->activeDocument->undoStack().undos().empty();
}

bool BvApplicationManager::canRedo() const
{
    return d->activeDocument && !d->activeDocument->undoStack().redos().empty();
}

void BvApplicationManager::undo()
{
    runUndoRedo(true);
}

void BvApplicationManager::redo()
{
    runUndoRedo(false);
}

// Undo clears the scene's selection before anything else. The re-entrancy flag stops an undo or
// redo started from inside an entry; it is cleared on every way out.
void BvApplicationManager::runUndoRedo(bool isUndo)
{
    if (!d->activeDocument)
        return;
    if (isUndo)
        d->activeDocument->unselectAll();
    // Checked after the unselect, so a nested undo still clears the selection but does nothing
    // else.
    if (d->undoRedoRunning)
        return;
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(d->undoRedoRunning);
    // With a command in progress, undo and redo do nothing, silently; busy prints a message.
    if (d->currentCommand)
        return;
    if (d->busy)
    {
        std::cerr << busyText;
        return;
    }
    OvUndoCommandStack& stacks = d->activeDocument->undoStack();
    OvUndoCommandStack::Stack& from = isUndo ? stacks.undos() : stacks.redos();
    if (from.empty())
    {
        std::cout << (isUndo ? "Out of Undos" : "Out of Redos");
        return;
    }
    // A null top entry is undone without a log line.
    if (from.top())
        std::cout << (isUndo ? "Undo: " : "Redo: ") << from.top()->getCommandName().toStdString();
    // The name is printed before the stack moves its top entry.
    if (isUndo)
        stacks.undo();
    else
        stacks.redo();
}
