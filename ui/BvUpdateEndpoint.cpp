/*
 * Keeps one process-wide endpoint in a function-local static, built from the build's host on first
 * use. current() returns a copy of it, and setCurrent() overwrites it.
 */
#include "BvUpdateEndpoint.h"

namespace
{
BvUpdateEndpoint& installedEndpoint()
{
    static BvUpdateEndpoint endpoint = BvUpdateEndpoint::buildDefault();
    return endpoint;
}
} // namespace

BvUpdateEndpoint BvUpdateEndpoint::buildDefault()
{
    BvUpdateEndpoint endpoint;
    endpoint.host = QStringLiteral(VANTREL_UPDATE_HOST);
    return endpoint;
}

BvUpdateEndpoint BvUpdateEndpoint::current()
{
    return installedEndpoint();
}

void BvUpdateEndpoint::setCurrent(const BvUpdateEndpoint& endpoint)
{
    installedEndpoint() = endpoint;
}
