#pragma once

#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"

#include <QCoreApplication>
#include <boost/shared_ptr.hpp>

// Builds every product of the cache's document from the event loop, as the program does after an
// open, and waits for the build: the merged domain, or null when the products did not build.
inline boost::shared_ptr<BvMesherDomain> buildAllProducts(BvProductBuildCache& cache)
{
    bool built = false;
    QObject::connect(&cache, &BvProductBuildCache::buildCompleted, [&built] { built = true; });
    cache.onMeshSizesChanged();
    for (int i = 0; i < 100 && !built; ++i)
        QCoreApplication::processEvents();
    return cache.mesherDomain();
}
