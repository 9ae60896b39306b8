/*
 * Registers OvCommandExitingArgs with Qt's metatype system so it can be carried by queued signal
 * connections; a static flag lets any later call only log.
 */
#include "OvBaseQMetaTypeRegister.h"

#include "OvCommandExitingArgs.h"

#include <QDebug>

void OvBaseQMetaTypeRegister::registerMetaType()
{
    static bool registered = false;
    if (registered)
    {
        qDebug().noquote() << "OvBase already registered qmetatypes";
        return;
    }
    registered = true;
    // The string name lets signals declared with OvCommandExitingArgs resolve to this type.
    const int id = qRegisterMetaType<OvCommandExitingArgs>("OvCommandExitingArgs");
    qDebug().noquote().nospace() << "OvCommandExitingArgs" << " - metatype id = " << id << "\n";
}
