#pragma once

#include "OvWidgetsExport.h"

#include <QString>
#include <boost/shared_ptr.hpp>

// Answers the application's folder for the widget library; a host may put another folder in its
// place (for example when the library runs inside another program). Set the proxy before other
// threads ask: neither call takes a lock.
class OVWIDGETS_EXPORT OvAppProxy
{
public:
    // The folder answered in place of the application's own.
    struct Item
    {
        QString applicationDirPath;
    };

    // Created on first use, destroyed at process exit.
    static OvAppProxy& instance();

    OvAppProxy(const OvAppProxy&) = delete;
    OvAppProxy& operator=(const OvAppProxy&) = delete;

    // The item's folder when an item is set, otherwise QCoreApplication::applicationDirPath().
    QString applicationDirPath() const;
    // Shares the item; an empty pointer brings back the application's own folder.
    void setProxy(const boost::shared_ptr<Item>& item);

private:
    OvAppProxy() = default;

    boost::shared_ptr<Item> m_item;
};
