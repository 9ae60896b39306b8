#pragma once

#include "OvBaseExport.h"

#include <QSignalBlocker>
#include <boost/shared_ptr.hpp>
#include <vector>

class QObject;

// Blocks the signals of several objects until the last copy of the list goes; each object then
// gets back the blocking state it had before.
class OVBASE_EXPORT OvSignalBlockerList
{
public:
    OvSignalBlockerList();
    OvSignalBlockerList(const OvSignalBlockerList& other);
    OvSignalBlockerList(OvSignalBlockerList&& other) noexcept;
    OvSignalBlockerList& operator=(const OvSignalBlockerList& other);
    OvSignalBlockerList& operator=(OvSignalBlockerList&& other) noexcept;
    ~OvSignalBlockerList();

    // Blocks the object's signals now; a null object is ignored.
    OvSignalBlockerList& operator<<(QObject* object);

private:
    std::vector<boost::shared_ptr<QSignalBlocker>> m_blockers;
};
