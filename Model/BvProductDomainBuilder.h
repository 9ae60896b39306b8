#pragma once

#include "BvMesherDomain.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class HxShapeEdge;

// Turns a product's structure centreline and soil outline (plain polylines in the product's own
// coordinates) into its finite-element domain: steel line elements, soil triangles meshed with the
// outline's vertices as boundary nodes, concrete corners for the footing products, interfaces,
// boundary fixities and pinned arch ends. Every failure raises BvException (function
// "buildFemMesh") headed "<className>::buildFemMesh: ", so a product never builds without a domain.
class BvProductDomainBuilder
{
public:
    typedef boost::shared_ptr<HxShapeEdge> Polyline;
    typedef std::vector<Polyline> Polylines;

    // A closed product. centreline: the ring, clockwise, a last vertex within 1e-9 of the first is
    // dropped; soilLines: the seven block lines L0..L6 (bottom under the structure, bottom right,
    // right side, the two skyline slopes, left side, bottom left), counter-clockwise.
    static boost::shared_ptr<BvMesherDomain> closedRing(const std::string& className, int index,
                                                        const Polyline& centreline,
                                                        const Polylines& soilLines);

    // The open arch: centreline open along the sheet; soilBoundary: the closed outline starting
    // with the unmoved beam line; lateralLines get fixX, bottomLines fixY; both ends pinned.
    static boost::shared_ptr<BvMesherDomain>
    openArch(const std::string& className, int index, const Polyline& centreline,
             const Polyline& soilBoundary, const Polylines& lateralLines, const Polylines& bottomLines);

    // A product on two concrete corners. Open (HPA, LPA): soilOutline C0..C12 (13 lines) bounds the
    // soil, innerOutline empty, pinned ends. Closed (HPE): soilOutline is the block L0..L6 (7 lines),
    // innerOutline C0..C6 the hole, the centreline's last vertex is dropped, no pins. The corners'
    // sides share their vertices with the sheet and the soil outline.
    struct Footing
    {
        bool closed = false;
        Polyline centreline;
        Polylines soilOutline;
        Polylines innerOutline;
        Polylines leftCorner;
        Polylines rightCorner;
    };
    static boost::shared_ptr<BvMesherDomain> footing(const std::string& className, int index,
                                                     const Footing& input);

    // Wall-clock seconds of the stages of the calling thread's last domain: meshing the faces (the
    // face mesher's validity check included), the quadratic conversion, the interfaces and the
    // boundary flags. For the benchmarks.
    struct StageSeconds
    {
        double meshing = 0.0, conversion = 0.0, interfaces = 0.0, flags = 0.0;
    };
    static const StageSeconds& lastStageSeconds();

    // Largest distance (m) between a sheet or concrete node and the node that faces it across an
    // interface; the outlines share vertices, so this only absorbs rounding.
    static constexpr double interfaceTolerance = 0.001;

private:
    BvProductDomainBuilder() = delete;
};
