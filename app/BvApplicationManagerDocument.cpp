// The document life cycle of the application manager: new, open, save, save as, close and exit.
#include "BvApplicationManager.h"

#include "BvApplicationManagerPrivate.h"
#include "BvApplicationManagerQObject.h"
#include "BvDocument.h"
#include "BvDocumentSerializer.h"
#include "BvMesh.h"
#include "BvMeshResultsIO.h"
#include "BvPlainMessageBox.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "OvBackgroundWorkerDialog.h"
#include "OvCommand.h"
#include "OvFileDialogManager.h"
#include "OvLambdaBackgroundWorker.h"
#include "OvRecentFilesManager.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <iostream>

namespace
{
// The string is translated on each call, so the untitled name follows whatever translator is
// installed at that moment.
QString untitled()
{
    return QCoreApplication::translate("BvApplicationManager", "Untitled");
}

// Runs work on a pool thread behind the progress dialog, or directly; the manager is busy meanwhile
// so that no other command starts from the dialog's event loop.
template <typename F> void runJob(BvApplicationManager& manager, bool useWorker, F& work)
{
    // Without the worker, the work runs on the calling thread, and the busy flag and the dialog
    // are not touched.
    if (!useWorker)
    {
        work();
        return;
    }
    // The guard restores the flag's earlier value rather than false, so a job started while the
    // manager is already busy leaves it busy. The flag is also restored if the dialog throws.
    struct BusyGuard
    {
        BvApplicationManager& manager;
        bool previous;
        ~BusyGuard() { manager.setBusy(previous); }
    } guard{manager, manager.isBusy()};
    manager.setBusy(true);
    OvLambdaBackgroundWorker<F> worker(work);
    OvBackgroundWorkerDialog dialog(QApplication::activeWindow());
    dialog.runWorker(&worker);
}
} // namespace

// The active document must exist, because its name is read for the text. Callers pick the buttons:
// confirmCloseDocument offers Cancel, and prepareExit does not.
QMessageBox::StandardButton BvApplicationManager::askSaveChanges(QMessageBox::StandardButtons buttons)
{
    return BvPlainMessageBox::show(
        QMessageBox::Question, QCoreApplication::applicationName(),
        QObject::tr("Save changes to \"%1\" ?").arg(QString::fromStdString(d->activeDocument->name())),
        buttons);
}

QMessageBox::StandardButton BvApplicationManager::askCloseDocument()
{
    return BvPlainMessageBox::show(
        QMessageBox::Question, QCoreApplication::applicationName(),
        QObject::tr("Close \"%1\" ?").arg(QString::fromStdString(d->activeDocument->name())),
        QMessageBox::Yes | QMessageBox::No);
}

// Returns true when nothing is open. Otherwise it closes with the usual question and returns false
// if the user keeps the document.
bool BvApplicationManager::releaseActiveDocument()
{
    return !d->activeDocument || closeDocument(false);
}

// True means the caller may discard the active document. An unmodified document still gets the
// "Close?" question, and only Yes lets it go.
bool BvApplicationManager::confirmCloseDocument()
{
    if (!d->activeDocument)
        return true;
    // Yes to saving goes on only when the document is safely on disk; otherwise it stays open, as
    // for Cancel, so a failed or declined save never discards the user's work.
    if (d->activeDocument->isModified())
    {
        const QMessageBox::StandardButton answer =
            askSaveChanges(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The save runs on this thread without the progress dialog. For a new document it opens
        // the Save As dialog, and cancelling that dialog returns false, so the document stays
        // open.
        if (answer == QMessageBox::Yes)
            return saveDocument(false);
        return answer == QMessageBox::No;
    }
    return askCloseDocument() == QMessageBox::Yes;
}

// Only the pointer changes. No signal is sent, so every caller emits activeDocumentChanged itself
// once the document is set up.
void BvApplicationManager::setActiveDocument(const boost::shared_ptr<BvDocument>& document)
{
    d->activeDocument = document;
}

void BvApplicationManager::applyContents(const BvDocumentContents& contents)
{
    // The guard clears the flag even if setContents throws. It always clears it to false, so
    // nested calls would end the loading state early.
    struct LoadingGuard
    {
        bool& flag;
        ~LoadingGuard() { flag = false; }
    } guard{d->loading};
    d->loading = true;
    d->documentData.setContents(contents);
}

// The reset is deferred to the next event-loop turn. The captured pointer lets the lambda skip the
// reset when another document has replaced this one, or when it has been closed, before the timer
// fires. Qt drops the call if m_qObject is destroyed first.
void BvApplicationManager::queueViewReset()
{
    const boost::shared_ptr<BvDocument> document = d->activeDocument;
    QTimer::singleShot(0, m_qObject,
                       [this, document]
                       {
                           if (d->activeDocument != document)
                               return;
                           setCurrentTask(BvTask::Geometry);
                           updateSceneView(true);
                       });
}

// The contents are applied with the loading flag set. The pages and products are then rebuilt from
// them, and no result step is selected (-1). activeDocumentChanged is emitted last, after
// everything is in place.
void BvApplicationManager::startUntitledDocument()
{
    setActiveDocument(BvDocument::create());
    d->activeDocument->setFilePath(untitled().toStdString());
    applyContents(BvDocumentContents());
    setModelDataToUi();
    rebuildAllProducts();
    d->documentData.setSelectedStep(-1);
    emit d->documentData.resultDisplayChanged();
    queueViewReset();
    emit m_qObject->activeDocumentChanged();
}

// Returns null only when the user keeps the current document. In that case nothing is created.
boost::shared_ptr<BvDocument> BvApplicationManager::newDocument()
{
    if (!releaseActiveDocument())
        return nullptr;
    startUntitledDocument();
    std::clog << QObject::tr("New file successfully created as \"%1\"")
                     .arg(QString::fromStdString(d->activeDocument->filePath()))
                     .toStdString();
    return d->activeDocument;
}

boost::shared_ptr<BvDocument> BvApplicationManager::openDocument(const std::string& requestedPath,
                                                                 bool useWorker, bool* readFailed)
{
    // readFailed becomes true only when a path was given, or chosen, and could not be read. A kept
    // document or a cancelled dialog leaves it false.
    if (readFailed)
        *readFailed = false;
    std::string path = requestedPath;
    if (path.empty())
    {
        // The question comes first, as always; the document goes only once a file has been chosen,
        // so Cancel in the file dialog keeps it as it was.
        if (!confirmCloseDocument())
            return nullptr;
        OvFileDialogManager::setContext(QStringLiteral("LD_Doc"));
        path = OvFileDialogManager::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open File"),
                                                    QString::fromStdString(BvDocument::openFileFilter()))
                   .toStdString();
        // Cancel in the file dialog returns the still-open document unchanged. With nothing open,
        // the empty path falls through to a silent untitled document.
        if (path.empty() && d->activeDocument)
            return d->activeDocument;
        // The close question has already been answered above, so the document is closed without
        // asking again.
        if (d->activeDocument)
            closeDocument(true);
    }
    else if (!releaseActiveDocument())
        return nullptr;
    const QString qPath = QString::fromStdString(path);
    BvDocumentContents contents;
    BvMeshResultsSnapshot results;
    // This default covers a missing file or an empty path. A read that throws replaces it with the
    // exception text.
    std::string reason = QObject::tr("The file does not exist.").toStdString();
    bool read = false;
    if (!path.empty() && QFile::exists(qPath))
    {
        // The lambda writes read, contents, reason and results through references to these locals,
        // and they are read only after runJob returns.
        auto work = [&] { read = readDocumentFile(path, contents, &reason, &results); };
        runJob(*this, useWorker, work);
    }
    if (!read)
    {
        // The old document is closed: the pages, the view and the title show the fresh one, never
        // what the closed document left in the data.
        startUntitledDocument();
        if (!path.empty())
        {
            std::cerr << "An error occurred while loading the specified file. A default file will be created";
            if (readFailed)
                *readFailed = true;
            BvPlainMessageBox::show(
                QMessageBox::Critical, QObject::tr("Open File"),
                QObject::tr("An error occurred while loading the specified file. A default file will be "
                            "created") +
                    QStringLiteral("\n\n") + qPath + QStringLiteral("\n\n") + QString::fromStdString(reason),
                QMessageBox::Ok);
        }
        return d->activeDocument;
    }

    // This runs before the contents are applied, because it rewrites out-of-range product indexes
    // to 0 inside contents.
    const QStringList missing = unavailableCulvertModels(contents);
    setActiveDocument(BvDocument::create());
    d->activeDocument->setFilePath(path);
    applyContents(contents);
    // With the new flag cleared, a later save writes straight to this path with no dialog.
    // clearModified comes after applyContents, so the freshly loaded file counts as unchanged.
    d->activeDocument->setNew(false);
    d->activeDocument->clearModified();
    // The file stays locked while it is open. writeDocument unlocks it around each write and locks
    // it again afterwards.
    d->activeDocument->lockFile();
    setModelDataToUi();
    rebuildAllProducts();
    // Stored results are rebuilt only if no model index was reset, since they were computed for
    // the original models.
    restoreResults(results, missing.isEmpty());
    if (!missing.isEmpty())
    {
        std::cerr << "Opening file - culvert models not available: " << missing.join(", ").toStdString()
                  << "\n";
        BvPlainMessageBox::show(
            QMessageBox::Warning, QObject::tr("Culvert models not available"),
            QObject::tr(
                "This file uses culvert models that are not available on this computer:\n\n%1\n\nThey "
                "have been set to the first model of their category. Check them before running the "
                "analysis, and do not save the file unless that is what you want.")
                    .arg(missing.join("\n")) +
                (results.history.empty() ? QString()
                                         : QObject::tr("\n\nThe analysis results saved in the file were "
                                                       "discarded: they belong to the original models.")),
            QMessageBox::Ok);
    }
    queueViewReset();
    std::clog << QObject::tr("File \"%1\" successfully loaded").arg(qPath).toStdString();
    // The opened file leaves the recent list; closeDocument adds it back when the document is
    // closed.
    if (d->recentFiles)
        d->recentFiles->remove(qPath);
    emit m_qObject->activeDocumentChanged();
    return d->activeDocument;
}

bool BvApplicationManager::saveDocument(bool useWorker)
{
    if (!d->activeDocument)
        return false;
    const std::string path = d->activeDocument->filePath();
    // A document never written to disk takes the Save As route. An empty choice from the dialog
    // makes saveDocumentAs fail, so false also means "cancelled".
    if (d->activeDocument->isNew())
    {
        OvFileDialogManager::setContext(QStringLiteral("LD_Doc"));
        const QString chosen =
            OvFileDialogManager::getSaveFileName(QApplication::activeWindow(), QObject::tr("Save File As"),
                                                 QString::fromStdString(d->activeDocument->saveFileFilter()));
        return saveDocumentAs(chosen.toStdString(), useWorker);
    }
    // A saved, unchanged document is reported as up to date and counts as success without writing.
    if (!d->activeDocument->isModified())
    {
        std::clog << QObject::tr("File \"%1\" is up-to-date").arg(QString::fromStdString(path)).toStdString();
        return true;
    }
    if (!writeDocument(d->documentData.contents(), useWorker))
    {
        reportSaveFailure(path);
        return false;
    }
    std::clog
        << QObject::tr("File \"%1\" successfully saved").arg(QString::fromStdString(path)).toStdString();
    return true;
}

bool BvApplicationManager::saveDocumentAs(const std::string& path, bool useWorker)
{
    if (!d->activeDocument)
        return false;
    if (path.empty())
    {
        std::cerr << "New file name is empty!";
        return false;
    }
    // The same path goes through saveDocument, which writes only if the document is modified.
    if (path == d->activeDocument->filePath())
        return saveDocument(useWorker);
    const std::string oldPath = d->activeDocument->filePath();
    // The new path is set first because writeDocument takes the target from the document. If the
    // write fails, the old path is put back and locked again.
    d->activeDocument->setFilePath(path);
    if (!writeDocument(d->documentData.contents(), useWorker))
    {
        reportSaveFailure(path);
        d->activeDocument->setFilePath(oldPath);
        d->activeDocument->lockFile();
        return false;
    }
    std::clog
        << QObject::tr("File successfully saved as \"%1\"").arg(QString::fromStdString(path)).toStdString();
    return true;
}

bool BvApplicationManager::writeDocument(const BvDocumentContents& contents, bool useWorker)
{
    // The shared pointer holds the document alive for the whole write, even if the active document
    // changes while the dialog's event loop runs.
    const boost::shared_ptr<BvDocument> document = d->activeDocument;
    if (!document)
        return false;
    // The lock is released before writing and taken again afterwards, whether or not the write
    // succeeded.
    document->unlockFile();
    const std::string path = document->filePath();
    bool written = false;
    // Captured on the GUI thread, which owns the analysis model, before the background write.
    BvMeshResultsSnapshot results = captureResults();
    std::string note;
    std::string leftOut;
    // When the rebuilt model would be too large to load again, the results are dropped and the
    // model alone is written. The reason is kept in leftOut.
    if (!results.history.empty() && !BvMeshResultsIO::fitsRebuild(results))
    {
        results = BvMeshResultsSnapshot();
        leftOut = "Results were not saved: their model would need more memory to open again than this "
                  "application allows; run the analysis again after opening.";
    }
    auto work = [&] { written = writeDocumentFile(path, contents, &results, &note); };
    runJob(*this, useWorker, work);
    // A note returned by the serializer takes precedence over the memory note. Either one is shown
    // only after a successful write.
    if (note.empty())
        note = leftOut;
    if (written && !note.empty())
    {
        std::cerr << note << "\n";
        BvPlainMessageBox::show(QMessageBox::Warning, QObject::tr("Results not saved"),
                                QString::fromStdString(note), QMessageBox::Ok);
    }
    if (written)
    {
        // Only a successful write clears the new and modified flags, so a failed save keeps
        // prompting on close.
        document->setNew(false);
        document->clearModified();
    }
    document->lockFile();
    return written;
}

BvMeshResultsSnapshot BvApplicationManager::captureResults() const
{
    // Returns an empty snapshot when there is no document, no mesh, or no analysis history, so
    // nothing is written for results.
    if (!d->activeDocument || !d->activeDocument->model().mesh ||
        d->activeDocument->model().mesh->history.empty())
        return BvMeshResultsSnapshot();
    return BvMeshResultsIO::capture(*d->activeDocument->model().mesh);
}

void BvApplicationManager::restoreResults(BvMeshResultsSnapshot& results, bool modelsAvailable)
{
    const bool held = !results.history.empty();
    const boost::shared_ptr<BvMesh> mesh = d->activeDocument->model().mesh;
    // On success the last step is selected. For example, a history of 5 steps selects index 4, and
    // the UI is refreshed to show it.
    if (held && modelsAvailable && BvMeshResultsIO::reconstruct(mesh, results))
    {
        d->documentData.setSelectedStep(static_cast<int>(mesh->history.size()) - 1);
        setModelDataToUi();
        return;
    }
    d->documentData.setSelectedStep(-1);
    const bool refused = !results.notLoadedReason.empty();
    // Stays silent when models were reset, since openDocument's own warning covers that case. Also
    // silent when the file held no results and no refusal reason was given.
    if (!modelsAvailable || (!held && !refused))
        return;
    if (refused)
        std::cerr << "Stored results not read: " << results.notLoadedReason << "\n";
    std::cerr << "The saved analysis results could not be restored (the model was loaded correctly).\n";
    BvPlainMessageBox::show(QMessageBox::Warning, QObject::tr("Results not loaded"),
                            QObject::tr("The model was loaded successfully, but the saved analysis results "
                                        "in this file could not be restored.\n\nSee the application log for "
                                        "details."),
                            QMessageBox::Ok);
}

// Exceptions become a false return, with the message passed out through reason, which may be null.
// Nothing here touches the UI, because it may run on the worker thread.
bool BvApplicationManager::readDocumentFile(const std::string& path, BvDocumentContents& contents,
                                            std::string* reason, BvMeshResultsSnapshot* results)
{
    try
    {
        BvDocumentSerializer::readFile(path, contents, results);
        return true;
    }
    catch (const std::exception& e)
    {
        std::cerr << "Opening file - EXCEPTION:\n" << e.what() << "\n";
        if (reason)
            *reason = e.what();
    }
    catch (...)
    {
        std::cerr << "Opening file - EXCEPTION:\nUnknown\n";
        if (reason)
            *reason = "Unknown";
    }
    return false;
}

// On success, note receives whatever text the serializer returns about content it left out. On
// failure, note is left untouched and the error goes only to the log.
bool BvApplicationManager::writeDocumentFile(const std::string& path, const BvDocumentContents& contents,
                                             const BvMeshResultsSnapshot* results, std::string* note)
{
    try
    {
        const std::string left = BvDocumentSerializer::writeFile(path, contents, results);
        if (note)
            *note = left;
        return true;
    }
    catch (const std::exception& e)
    {
        std::cerr << "Saving file - EXCEPTION:\n" << e.what() << "\n";
    }
    catch (...)
    {
        std::cerr << "Saving file - EXCEPTION:\nUnknown\n";
    }
    return false;
}

void BvApplicationManager::reportSaveFailure(const std::string& path)
{
    const QString qPath = QString::fromStdString(path);
    std::cerr << "Could not save file \"" << path << "\"";
    BvPlainMessageBox::show(
        QMessageBox::Critical, QObject::tr("Save failed"),
        QObject::tr("Could not save the file:\n%1\n\nIt may be open in another application, "
                    "or you may not have permission to write to that location.")
            .arg(qPath),
        QMessageBox::Ok);
}

// For each product row whose builder has a non-empty catalogue, an index at or past the catalogue
// size is listed and reset to 0. For example, with 3 codes, an index of 3 in the second row adds
// "Culvert 2 (name)". Rows with an unknown category or no catalogue are left alone.
QStringList BvApplicationManager::unavailableCulvertModels(BvDocumentContents& contents)
{
    QStringList missing;
    for (std::size_t i = 0; i < contents.products.size(); ++i)
    {
        BvProductData& row = contents.products[i];
        boost::shared_ptr<BvProductBuilder> builder;
        try
        {
            builder = BvProductBuilderFactory::instance().getBuilder(
                static_cast<BvProductType::Value>(row.category));
        }
        catch (const std::exception&)
        {
            continue; // an unknown product type has no catalogue to check against
        }
        if (!builder || builder->configurationCodes().isEmpty())
            continue;
        const auto codes = static_cast<std::uint64_t>(builder->configurationCodes().size());
        if (static_cast<std::uint64_t>(row.product_index) < codes)
            continue;
        missing << QObject::tr("Culvert %1 (%2)").arg(i + 1).arg(builder->displayName());
        row.product_index = 0;
    }
    return missing;
}

// Returns false when nothing is open or the user keeps the document. A running command is stopped
// as aborted before the document closes.
bool BvApplicationManager::closeDocument(bool noPrompt)
{
    if (!d->activeDocument)
        return false;
    if (!noPrompt && !confirmCloseDocument())
        return false;
    if (d->currentCommand)
        d->currentCommand->terminate(true);
    d->activeDocument->close();
    // The path is read before the reset, which is why the recent-file entry is added first.
    if (d->recentFiles)
        d->recentFiles->add(QString::fromStdString(d->activeDocument->filePath()));
    d->activeDocument.reset();
    emit m_qObject->activeDocumentChanged();
    return true;
}

// The question offers no Cancel: No discards the changes, and Yes followed by a failed or
// cancelled save stops the exit. An unmodified document closes without asking.
bool BvApplicationManager::prepareExit()
{
    if (!d->activeDocument)
        return true;
    if (d->activeDocument->isModified() &&
        askSaveChanges(QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes && !saveDocument(false))
        return false;
    closeDocument(true);
    return true;
}
