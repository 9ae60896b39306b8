/*
 * Returns an empty command list; derived providers supply their own through the virtual.
 */
#include "OvCommandProvider.h"

#include "OvCommand.h"

OvCommandProvider::~OvCommandProvider() = default;

std::vector<boost::shared_ptr<OvCommand>> OvCommandProvider::generateCommandCollection() const
{
    return {};
}
