/*
 * Holds the installed factory in one file-local pointer that install overwrites; nothing is owned.
 */
#include "BvDocumentViewFactory.h"

namespace
{
BvDocumentViewFactory* installedFactory = nullptr;
}

void BvDocumentViewFactory::install(BvDocumentViewFactory* factory)
{
    installedFactory = factory;
}

BvDocumentViewFactory* BvDocumentViewFactory::installed()
{
    return installedFactory;
}
