#pragma once

#include "HxExport.h"

// Registers the library's value types with Qt's metatype system, so they can travel in queued signals
// and QVariants. Call once at start-up from one thread; later calls register nothing.
class HX_EXPORT HxQMetaTypeRegister
{
public:
    static void registerMetaType();
};
