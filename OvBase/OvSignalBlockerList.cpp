/*
 * Holds each QSignalBlocker in a shared pointer, so the defaulted copy members share blockers
 * instead of blocking again. A blocker restores its object's earlier state only when the last list
 * holding it is destroyed.
 */
#include "OvSignalBlockerList.h"

#include <boost/make_shared.hpp>

OvSignalBlockerList::OvSignalBlockerList() = default;
OvSignalBlockerList::OvSignalBlockerList(const OvSignalBlockerList& other) = default;
OvSignalBlockerList::OvSignalBlockerList(OvSignalBlockerList&& other) noexcept = default;
OvSignalBlockerList& OvSignalBlockerList::operator=(const OvSignalBlockerList& other) = default;
OvSignalBlockerList& OvSignalBlockerList::operator=(OvSignalBlockerList&& other) noexcept = default;
OvSignalBlockerList::~OvSignalBlockerList() = default;

OvSignalBlockerList& OvSignalBlockerList::operator<<(QObject* object)
{
    if (object)
        m_blockers.push_back(boost::make_shared<QSignalBlocker>(object));
    return *this;
}
