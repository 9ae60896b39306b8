/*
 * Moves QObjects to the thread of the QCoreApplication instance, either quietly or with a report
 * on std::cerr. Both variants skip null objects, objects already on that thread, and any call made
 * while no application object exists.
 */
#include "OvQObjectThreadAffinityUtils.h"

#include <QCoreApplication>
#include <QThread>
#include <iostream>

namespace
{
QThread* applicationThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    // This is null before the application object is built.
    return app ? app->thread() : nullptr;
}
} // namespace

void OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(QObject* object)
{
    QThread* target = applicationThread();
    if (object && target && object->thread() != target)
        object->moveToThread(target);
}

void OvQObjectThreadAffinityUtils::ensureQObjectOnMainThreadVerbose(QObject* object, const char* function,
                                                                    const char* file, int line)
{
    QThread* target = applicationThread();
    if (!object || !target || object->thread() == target)
        return;
    std::cerr << "QObject Thread Affinity : moving to main thread\n"
              << "     function " << function << ", file \"" << file << "\", line " << line << "\n";
    object->moveToThread(target);
    // moveToThread leaves the object where it is when the object has a parent, so this check
    // reports that case.
    if (object->thread() != target)
        std::cerr << "     UNABLE TO MOVE TO MAIN THREAD\n";
}
