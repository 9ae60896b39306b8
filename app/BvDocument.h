#pragma once

#include "BvDocumentModel.h"
#include "OvUndoCommandStack.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

class BvDocumentViewFactory;
class HxSceneBase;

// The open document: its file and title, the modified and never-saved flags, the undo history, the
// 3D scene and the analysis model. The input model itself lives in the application manager's
// BvDocumentData. GUI thread only.
class BvDocument
{
public:
    // A fresh document (not modified, new, empty path and title); the scene and the result mesh
    // come from the installed BvDocumentViewFactory, null without one.
    static boost::shared_ptr<BvDocument> create();
    ~BvDocument();
    BvDocument(const BvDocument&) = delete;
    BvDocument& operator=(const BvDocument&) = delete;

    // UTF-8 path; "Untitled" for a document without a file.
    const std::string& filePath() const;
    // The file's complete base name, with "*" while the document holds unsaved changes. A fresh
    // document that nobody has changed is not marked: there is nothing to lose.
    const std::string& title() const;
    // The title without the mark, as questions about the document quote it.
    std::string name() const;
    void setFilePath(const std::string& path);

    bool isModified() const;
    void setModified();
    void clearModified();
    bool isNew() const;
    void setNew(bool isNew);

    BvDocumentModel& model();
    const boost::shared_ptr<HxSceneBase>& scene() const;
    OvUndoCommandStack& undoStack();

    // Stores the settings here and in the analysis model, validates them (message only) and lets
    // the panes re-read the data.
    void setModelData(const BvModelData& modelData);

    // Keeps an input stream open on the file while it is the document's file; a path that cannot be
    // opened is held as a failed stream without a message. unlockFile releases it.
    void lockFile();
    void unlockFile();
    bool isFileLocked() const;

    // Readies the scene for the document's end: its selection is cleared.
    void close();
    // Clears the scene's selection, when there is a scene.
    void unselectAll();

    // True for a path whose suffix is "bcx" or "Bvd", in any case.
    static bool isDocumentFile(const std::string& path);
    std::string saveFileFilter() const;
    static std::string openFileFilter();

private:
    BvDocument();
    void updateTitle();

    struct Private;
    std::unique_ptr<Private> d;
};
