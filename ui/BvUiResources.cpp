#include "BvUiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerUiResources()
{
    Q_INIT_RESOURCE(style);
    Q_INIT_RESOURCE(toolbar);
    Q_INIT_RESOURCE(resources);
}

void BvUiResources::init()
{
    static const bool registered = (registerUiResources(), true);
    (void)registered;
}
