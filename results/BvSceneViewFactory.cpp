/*
 * A singleton factory that gives each document a BvScene bound to it and a fresh BvModelMesh, both
 * created with make_shared.
 */
#include "BvSceneViewFactory.h"

#include "BvModelMesh.h"
#include "BvScene.h"

#include <boost/make_shared.hpp>

BvSceneViewFactory& BvSceneViewFactory::instance()
{
    // A function-local static, built on first use, gives one instance per process.
    static BvSceneViewFactory factory;
    return factory;
}

boost::shared_ptr<HxSceneBase> BvSceneViewFactory::createScene(BvDocument* document)
{
    return boost::make_shared<BvScene>(document);
}

boost::shared_ptr<BvModelMesh> BvSceneViewFactory::createModelMesh()
{
    return boost::make_shared<BvModelMesh>();
}
