#pragma once

#include "BvDocumentViewFactory.h"

// Gives every new document its BvScene and its BvModelMesh. The program's start-up installs the one
// instance with BvDocumentViewFactory::install(&BvSceneViewFactory::instance()); headless runs go
// without.
class BvSceneViewFactory : public BvDocumentViewFactory
{
public:
    static BvSceneViewFactory& instance();

    boost::shared_ptr<HxSceneBase> createScene(BvDocument* document) override;
    boost::shared_ptr<BvModelMesh> createModelMesh() override;
};
