#pragma once

#include "BvMesherDomain.h"

#include <string>

// Joins the steel lines of a domain to the soil around them: one interface element per line
// element, pairing each steel node with the soil-triangle node at the same place.
class BvMesherCohesiveBuilder
{
public:
    // Works on the linear elements or on the quadratic ones, whichever set has both lines and
    // triangles (nothing to do, and true, when neither has). Interfaces get flags 0x20, stage 0 and
    // their list position as id. A steel node with no soil node within tolerance (m, distance equal
    // to it accepted) fails with the line element's id in error and leaves the interface list empty;
    // so do interfaces already present and both sets being active.
    static bool build(std::string& error, BvMesherDomain& domain, double tolerance);
};
