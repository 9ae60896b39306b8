#pragma once

#include "OvBaseExport.h"

#include <boost/shared_ptr.hpp>
#include <vector>

class OvCommand;

// Lets a module hand a host a set of command prototypes.
class OVBASE_EXPORT OvCommandProvider
{
public:
    OvCommandProvider() = default;
    OvCommandProvider(const OvCommandProvider&) = default;
    OvCommandProvider& operator=(const OvCommandProvider&) = default;
    virtual ~OvCommandProvider();

    virtual std::vector<boost::shared_ptr<OvCommand>> generateCommandCollection() const;
};
