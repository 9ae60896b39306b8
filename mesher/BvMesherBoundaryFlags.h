#pragma once

#include "BvMesherDomain.h"

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <vector>

class HxShapeEdge;

// Fixes the soil nodes on the model's outer boundary: the nodes at the vertices of given polylines,
// and at the midpoints between consecutive vertices (the midside nodes of a quadratic mesh).
class BvMesherBoundaryFlags
{
public:
    // Sets fixX on the nodes found along fixXLines and fixY on those along fixYLines, searching
    // only nodes from index firstNode on (the steel nodes before it are never flagged), within
    // tolerance (m). Null polylines are skipped. False without a node, or when some lookup found
    // nothing (then with one message on std::cerr); the flags set stay set either way.
    static bool apply(BvMesherDomain& domain, std::size_t firstNode,
                      const std::vector<boost::shared_ptr<HxShapeEdge>>& fixXLines,
                      const std::vector<boost::shared_ptr<HxShapeEdge>>& fixYLines, double tolerance);
};
