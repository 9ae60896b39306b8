/*
 * Implements the document through a private struct holding its flags, path, cached title, held
 * file stream, undo stack, scene and analysis model. Each change of the path, the modified flag or
 * the new flag recomputes the cached title, so title() only returns a stored string. The
 * destructor releases any held file.
 */
#include "BvDocument.h"

#include "BvApplicationManager.h"
#include "BvDocumentViewFactory.h"
#include "HxManager.h"
#include "HxSceneBase.h"

#include <QFileInfo>
#include <QString>
#include <fstream>

struct BvDocument::Private
{
    bool modified = false;
    // Starts true: a document counts as never saved until setNew(false).
    bool isNew = true;
    std::unique_ptr<std::ifstream> heldFile;
    std::string filePath;
    std::string title;
    OvUndoCommandStack undoStack;
    boost::shared_ptr<HxSceneBase> scene;
    BvDocumentModel model;
};

BvDocument::BvDocument() : d(std::make_unique<Private>()) {}

BvDocument::~BvDocument()
{
    unlockFile();
}

boost::shared_ptr<BvDocument> BvDocument::create()
{
    // Built with new because the constructor is private and out of reach of make_shared.
    boost::shared_ptr<BvDocument> document(new BvDocument());
    if (BvDocumentViewFactory* factory = BvDocumentViewFactory::installed())
    {
        // The scene receives the raw document pointer; the shared pointer still owns the document.
        document->d->scene = factory->createScene(document.get());
        document->d->model.modelMesh = factory->createModelMesh();
    }
    return document;
}

const std::string& BvDocument::filePath() const
{
    return d->filePath;
}

const std::string& BvDocument::title() const
{
    return d->title;
}

std::string BvDocument::name() const
{
    return QFileInfo(QString::fromStdString(d->filePath)).completeBaseName().toStdString();
}

void BvDocument::setFilePath(const std::string& path)
{
    d->filePath = path;
    updateTitle();
}

bool BvDocument::isModified() const
{
    return d->modified;
}

void BvDocument::setModified()
{
    // The early returns keep repeated calls from recomputing the title.
    if (d->modified)
        return;
    d->modified = true;
    updateTitle();
}

void BvDocument::clearModified()
{
    if (!d->modified)
        return;
    d->modified = false;
    updateTitle();
}

bool BvDocument::isNew() const
{
    return d->isNew;
}

void BvDocument::setNew(bool isNew)
{
    if (d->isNew == isNew)
        return;
    d->isNew = isNew;
    updateTitle();
}

BvDocumentModel& BvDocument::model()
{
    return d->model;
}

const boost::shared_ptr<HxSceneBase>& BvDocument::scene() const
{
    return d->scene;
}

OvUndoCommandStack& BvDocument::undoStack()
{
    return d->undoStack;
}

void BvDocument::setModelData(const BvModelData& modelData)
{
    d->model.modelData = modelData;
    // The analysis model keeps its own copy of the settings, kept in step here whenever a mesh
    // exists.
    if (d->model.mesh)
        d->model.mesh->modelData = modelData;
    modelData.isValid(true);
    BvApplicationManager::instance().setModelDataToUi();
}

void BvDocument::lockFile()
{
    // Releasing first means a second lock never leaves the earlier stream open.
    unlockFile();
    d->heldFile = std::make_unique<std::ifstream>(d->filePath, std::ios::in);
}

void BvDocument::unlockFile()
{
    if (d->heldFile && d->heldFile->is_open())
        d->heldFile->close();
    d->heldFile.reset();
}

bool BvDocument::isFileLocked() const
{
    return d->heldFile && d->heldFile->is_open();
}

void BvDocument::close()
{
    HxManager::instance().makeBaseContextCurrent();
    unselectAll();
}

void BvDocument::unselectAll()
{
    if (d->scene)
        d->scene->unselectAll();
}

bool BvDocument::isDocumentFile(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
    // suffix() is the text after the last dot, so "a.b.BCX" matches while a bare "bcx" with no dot
    // has an empty suffix and does not.
    return suffix.compare(QLatin1String("bcx"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("Bvd"), Qt::CaseInsensitive) == 0;
}

std::string BvDocument::saveFileFilter() const
{
    return "Brenvale Culvert Analysis (*.bcx);;All files (*.*)";
}

std::string BvDocument::openFileFilter()
{
    return "Brenvale Culvert Analysis (*.bcx *.Bvd);;All files (*.*)";
}

void BvDocument::updateTitle()
{
    // For example, a modified document at "/x/pipe.v2.bcx" gets the title "pipe.v2*", since
    // completeBaseName drops only the last suffix.
    d->title = d->modified ? name() + "*" : name();
}
