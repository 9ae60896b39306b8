#pragma once

#include <boost/shared_ptr.hpp>

class BvDocument;
class BvModelMesh;
class HxSceneBase;

// Makes the 3D scene and the coloured result mesh of a document. Those classes belong to the results
// layer, which implements this hook and installs it; without one (headless runs) a document has
// neither, and closing or undoing skips the selection reset.
class BvDocumentViewFactory
{
public:
    virtual ~BvDocumentViewFactory() = default;

    // The scene of document (lent; the scene may keep the pointer for its lifetime).
    virtual boost::shared_ptr<HxSceneBase> createScene(BvDocument* document) = 0;
    virtual boost::shared_ptr<BvModelMesh> createModelMesh() = 0;

    // The installed hook (lent, must outlive every document made while it is installed); null
    // uninstalls it.
    static void install(BvDocumentViewFactory* factory);
    static BvDocumentViewFactory* installed();
};
