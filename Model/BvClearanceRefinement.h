#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShapeEdge;

// Splits the segments of soil outline lines that lie close to the structure, so that the face mesher
// is never asked to span a thin soil strip with a boundary segment many times longer than the strip
// is wide (netgen then finds no acceptable triangle and gives up). Segments with room enough keep
// their vertices, so a thick soil block meshes as before.
class BvClearanceRefinement
{
public:
    // lines (open polylines clear of the obstacles) with every segment halved, recursively, while it
    // is longer than ratio x its distance (m) from the nearest segment of obstacles. Ends, order and
    // the vertices of lines stay; a new vertex lies on its segment and takes the normal of the
    // segment's first vertex. A line that needs no split is handed back itself, any other as a copy.
    static std::vector<boost::shared_ptr<HxShapeEdge>>
    refine(const std::vector<boost::shared_ptr<HxShapeEdge>>& lines,
           const std::vector<boost::shared_ptr<HxShapeEdge>>& obstacles, double ratio);

    // Segment length / clearance the domain builders allow: a triangle spanning the strip on such a
    // segment is no flatter than a right isosceles one.
    static constexpr double defaultRatio = 2.0;

private:
    BvClearanceRefinement() = delete;
};
