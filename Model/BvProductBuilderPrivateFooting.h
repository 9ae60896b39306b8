#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShapeEdge;

// The concrete corner outlines that the products on footings (K200 HPA, K200 LPA, K200 HPE) keep
// besides their group's record. Each list holds three sides in this order: the steel side (from
// the corner-arc point P1 to the top-arc point P2), the top side (from P2 leftwards, mirrored on the
// right) and the vertical side (down to P1); all raised by levelY.
struct BvProductBuilderPrivateFooting
{
    // This pass's triangles; the steel side lies 3 lapOffsetUnit outside the plates.
    std::vector<boost::shared_ptr<HxShapeEdge>> leftFootingEdges;
    // The mirror images in x = 0 of the left sides, new polylines in the same order.
    std::vector<boost::shared_ptr<HxShapeEdge>> rightFootingEdges;
    // The first pass's triangles (no lap offsets), every side resampled at minMeshSize.
    std::vector<boost::shared_ptr<HxShapeEdge>> referenceLeftFootingEdges;
    std::vector<boost::shared_ptr<HxShapeEdge>> referenceRightFootingEdges;

    // The first pass's three centreline pieces (left foot to corner, over the crown, corner to
    // right foot), unmoved; empty until the first contour step fills it.
    std::vector<boost::shared_ptr<HxShapeEdge>> referencePieces;
    // The first pass's structure contour: HPA and LPA the soil outline C0..C12, HPE the hole C0..C6;
    // the sheet pieces C0, C3 and C6 resampled at minMeshSize, the others copied.
    std::vector<boost::shared_ptr<HxShapeEdge>> referenceContourEdges;
    // HPE: copies of the first pass's block lines L0..L6.
    std::vector<boost::shared_ptr<HxShapeEdge>> referenceOuterContourEdges;
};
