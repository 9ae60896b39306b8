#pragma once

#include "OvWidgetsExport.h"

// Registers the library's types that travel through queued signals with Qt's metatype system.
// Call from one thread; a second call only says so on Qt's debug output.
class OVWIDGETS_EXPORT OvWidgetsQMetaTypeRegister
{
public:
    static void registerMetaType();
};
