#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShapeEdge;

// Small polyline makers that the product builders' contour and display stages share: straight
// sides of the concrete corners and the soil outline, lap-lengthened and shifted plate copies.
struct BvBuilderPolylines
{
    typedef boost::shared_ptr<HxShapeEdge> Polyline;

    // n + 1 equally spaced vertices from (x0, y0) to exactly (x1, y1), n = max(1, round(length / h)),
    // each with the normal (nx, ny); edge type 3.
    static Polyline straightSide(double x0, double y0, double x1, double y1, double h, double nx, double ny);
    // New copies of the plates lengthened by h along their end segments: at every end, or (everyEnd
    // false) only where a plate meets its neighbour in the list.
    static std::vector<Polyline> extendedPlates(const std::vector<Polyline>& plates, double h, bool everyEnd);
    // A copy of the plate moved by dz along the culvert axis.
    static Polyline shiftedPlate(const Polyline& plate, double dz);
};
