#pragma once

#include "HxEigenForward.h"
#include "HxExport.h"

#include <vector>

// Plane geometry helpers of the display library.
class HX_EXPORT HxGeomAlgo
{
public:
    // True when the point lies inside the region that the polygons bound: the first polygon is the
    // outer boundary, the others are holes. A polygon is closed implicitly (last point back to the
    // first). A boundary may also come as open pieces, one polyline per edge, whose ends meet: pieces
    // that join end to end form one loop and are not closed one by one; the loop holding the first
    // polyline is the outer boundary. Points exactly on a boundary may answer either way; a point
    // with a NaN coordinate, or an empty list, answers false. Needs <Eigen/Core> at the caller.
    static bool isInPolygon(const std::vector<std::vector<HxVector2d>>& polygons, const HxVector2d& point);
};
