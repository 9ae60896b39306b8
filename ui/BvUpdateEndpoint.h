#pragma once

#include <QString>

// Where and when the update check asks: the build's update host over https, the delay before the
// request leaves and the time the answer may take. Process-wide; tests point it at a loopback server.
struct BvUpdateEndpoint
{
    QString host;           // the build's update host (VANTREL_UPDATE_HOST)
    int port = -1;          // -1: the https default
    int sendDelayMs = 2000; // from BvUpdateCheck::start to the request
    int timeoutMs = 15000;  // from the request to the abort of a reply that has not finished

    // The build's endpoint with the standard delays.
    static BvUpdateEndpoint buildDefault();
    // The endpoint in use: the one set last, else buildDefault(). GUI thread only.
    static BvUpdateEndpoint current();
    // Replaces the endpoint for all later checks. GUI thread only.
    static void setCurrent(const BvUpdateEndpoint& endpoint);
};
