/*
 * Registers HxColor3 and HxBndBox with Qt's metatypes once, behind a static flag, and logs their
 * ids; later calls only log.
 */
#include "HxQMetaTypeRegister.h"

#include "HxBndBox.h"
#include "HxColor3.h"

#include <QDebug>

void HxQMetaTypeRegister::registerMetaType()
{
    static bool registered = false;
    if (registered)
    {
        qDebug().noquote() << "Hx already registered qmetatypes";
        return;
    }
    registered = true;
    const int colorId = qRegisterMetaType<HxColor3>("HxColor3");
    const int boxId = qRegisterMetaType<HxBndBox>("HxBndBox");
    qDebug().noquote().nospace() << "HxColor3 - metatype id = " << colorId << "\n"
                                 << "HxBndBox - metatype id = " << boxId << "\n";
}
