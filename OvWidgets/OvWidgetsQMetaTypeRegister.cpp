/*
 * Registers the boost shared pointer to the auto-complete source with Qt's metatype system,
 * guarded by a static flag, and logs the id it got.
 */
#include "OvWidgetsQMetaTypeRegister.h"

#include "OvScintillaAutoCompleteSource.h"

#include <QDebug>

void OvWidgetsQMetaTypeRegister::registerMetaType()
{
    static bool registered = false;
    if (registered)
    {
        qDebug().noquote() << "OvWidgets already registered qmetatypes";
        return;
    }
    // The flag is set before registering, so every later call takes the early return.
    registered = true;
    static const int id = qRegisterMetaType<boost::shared_ptr<OvScintillaAutoCompleteSource>>(
        "boost::shared_ptr<OvScintillaAutoCompleteSource>");
    qDebug().noquote().nospace() << "ov_ptr<OvScintillaAutoCompleteSource>"
                                 << " - metatype id = " << id << "\n";
}
