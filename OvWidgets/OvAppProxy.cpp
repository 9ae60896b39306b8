/*
 * Function-local static singleton; a set item's folder takes precedence, otherwise Qt's
 * application folder is read anew on each call.
 */
#include "OvAppProxy.h"

#include <QCoreApplication>

OvAppProxy& OvAppProxy::instance()
{
    static OvAppProxy proxy;
    return proxy;
}

QString OvAppProxy::applicationDirPath() const
{
    return m_item ? m_item->applicationDirPath : QCoreApplication::applicationDirPath();
}

void OvAppProxy::setProxy(const boost::shared_ptr<Item>& item)
{
    m_item = item;
}
