#pragma once

#include "OvBaseExport.h"

// Registers the library's types with Qt's metatype system. Call once at start-up from one thread.
class OVBASE_EXPORT OvBaseQMetaTypeRegister
{
public:
    static void registerMetaType();
};
