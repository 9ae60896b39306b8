/*
 * Keeps the one process-wide notifier in a function-local static.
 */
#include "BvProductPresetNotifier.h"

BvProductPresetNotifier* BvProductPresetNotifier::instance()
{
    static BvProductPresetNotifier notifier;
    return &notifier;
}
