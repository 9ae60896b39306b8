#pragma once

#include "BvProductData.h"

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShape;
class HxShapeEdge;
struct BvMesherDomain;

// The state every product builder keeps: its copy of the product row, the corrected flag, the soil
// values spread from the row, the catalogue values all groups read, mesh sizes, offset and build
// results. Builders of a parameter group derive their own record from this one. Lengths in metres,
// angles in degrees.
struct BvProductBuilderPrivate
{
    virtual ~BvProductBuilderPrivate() = default;

    // The builder's copy of the row; corrected values are written here before a refusal.
    BvProductData row;
    // A corrected value was written into row.
    bool corrected = false;

    int productIndex = 0;
    double fineMeshSize = 0.06;
    double soilHeight = 0.0;
    double slopeRight = 0.0;
    double slopeLeft = 0.0;
    double widthRight = 0.0;
    double widthLeft = 0.0;
    double levelY = 0.0;
    double layingPlaneAngleRight = 0.0;
    double layingPlaneAngleLeft = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    bool built = false;

    // Catalogue values that every parameter group reads ("Luce max", "Area", "Sviluppo",
    // "Intervalli totali", "Piastre totali", the two interval lists, "Rt" / 1000, "at").
    double span = 0.0;
    double area = 0.0;
    double developedLength = 0.0;
    int intervalCount = 0;
    int plateCount = 0;
    std::vector<int> plateIntervals1;
    std::vector<int> plateIntervals2;
    double topRadius = 0.0;
    double topAngle = 0.0;

    double minMeshSize = 0.0;
    double soilMeshSize = 0.4;
    double lapOffsetUnit = 0.005;
    double intervalLength = 0.0;

    // Plate laying. One polyline per plate of ring 1 and of ring 2, in laying order, raised by levelY;
    // once built they carry their lap offsets (and ring 2 its extra offset). Ring 2 stays empty for
    // K70 C and for the footing arches with fewer than 3 plates.
    std::vector<boost::shared_ptr<HxShapeEdge>> plateEdges;
    std::vector<boost::shared_ptr<HxShapeEdge>> secondRingPlateEdges;
    // The sheet's line: ring 1's plates joined (open) before any lap offset, new polylines. The
    // footing products make it in their contour step instead; null until made.
    boost::shared_ptr<HxShapeEdge> centreline;

    // Soil contour of the closed products: the centreline moved outward by the gap (one closed
    // polyline, cut out of the display's soil face) and the block's seven lines L0..L6 (bottom under
    // the structure, bottom right, right side, right and left skyline slope, left side, bottom left),
    // counter-clockwise at the soil mesh size.
    std::vector<boost::shared_ptr<HxShapeEdge>> structureContourEdges;
    std::vector<boost::shared_ptr<HxShapeEdge>> soilContourEdges;

    // Display shapes of the sheet, of the concrete footings (footing products only) and of the soil.
    std::vector<boost::shared_ptr<HxShape>> structureShapes;
    std::vector<boost::shared_ptr<HxShape>> footingShapes;
    std::vector<boost::shared_ptr<HxShape>> soilShapes;
    // The product's finite-element domain in its own coordinates; null until built.
    boost::shared_ptr<BvMesherDomain> mesherDomain;
};
