#pragma once

#include "HXOCCExport.h"

#include <boost/shared_ptr.hpp>

class HxOccShape;

// Makes simple curves in model space, each wrapped in a new HxOccShape. Reached through
// HxOccFactory::curves().
class HXOCC_EXPORT HxOccFactoryCurves
{
public:
    // The straight edge from (x0, y0, 0) to (x1, y1, 0); equal points raise StdFail_NotDone.
    boost::shared_ptr<HxOccShape> line(double x0, double y0, double x1, double y1) const;
    // The closed wire (x, y), (x + width, y), (x + width, y + height), (x, y + height) in z = 0.
    boost::shared_ptr<HxOccShape> rectangle(double x, double y, double width, double height) const;
    // The closed ellipse with radius |r1| along the x direction and |r2| across it (normal x x
    // direction); an empty pointer for a zero radius. A zero normal or x direction, or an x direction
    // along the normal, raises Standard_ConstructionError.
    boost::shared_ptr<HxOccShape> ellipse(double cx, double cy, double cz, double r1, double r2, double nx,
                                          double ny, double nz, double dx, double dy, double dz) const;
};
