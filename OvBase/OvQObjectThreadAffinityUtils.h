#pragma once

#include "OvBaseExport.h"

class QObject;

// Moves objects to the thread of the application object (the GUI thread).
class OVBASE_EXPORT OvQObjectThreadAffinityUtils
{
public:
    // Ignores a null object, and does nothing while no application object exists. The calling
    // thread must be allowed to move the object (no parent, lives in the calling thread).
    static void ensureQObjectOnMainThread(QObject* object);
    // The same, and reports a needed move on the error stream with the caller's location.
    static void ensureQObjectOnMainThreadVerbose(QObject* object, const char* function, const char* file, int line);
};
