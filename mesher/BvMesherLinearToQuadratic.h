#pragma once

#include "BvMesherDomain.h"

#include <string>

// Turns the linear lines and triangles of a domain into three-node lines and six-node triangles;
// every edge gets one midside node, shared by all elements on that edge.
class BvMesherLinearToQuadratic
{
public:
    // New midside nodes are appended with ids from the node count (stage 0, no fix flag). Lines are
    // converted first, so a triangle edge that is also a line element shares the line's midside
    // node. The linear lists are emptied. Fails, with the reason in error and the domain unchanged,
    // when quadratic or interface elements exist already or there is nothing to convert.
    static bool convert(std::string& error, BvMesherDomain& domain);
};
