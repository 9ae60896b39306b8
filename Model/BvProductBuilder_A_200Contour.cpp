// The open arch's soil contour (display outline and finite-element outline), display shapes and domain.
#include "BvProductBuilder_A_200.h"

#include "BvBuilderPolylines.h"
#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductDomainBuilder.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvSoilBlock.h"
#include "HxShapeEdge.h"

void BvProductBuilder_A_200::buildContourEdges()
{
    BvProductBuilderPrivateA& p = data();
    // The single arc must yield exactly one piece; any other count throws.
    const std::vector<boost::shared_ptr<HxShapeEdge>> pieces = splitCentreline();
    if (pieces.size() != 1)
        throw BvException("Internal error in contour edge splitting, expected 1 edge", sourceFile(), __LINE__,
                          "buildContourEdges");
    // The beam line is taken before the piece is moved out by 3u. The finite-element outline keeps
    // the unmoved line, while the display contour uses the moved one.
    const boost::shared_ptr<HxShapeEdge> beam = BvGeometryUtils::joinEdges(pieces, false);
    BvGeometryUtils::offsetEdge(pieces.front(), 3.0 * p.lapOffsetUnit);
    boost::shared_ptr<HxShapeEdge> contour = makeEdge();
    contour->vertices() = pieces.front()->vertices();
    // The indices are 0..n-1, one per copied vertex.
    for (size_t i = 0; i < contour->vertices().size(); ++i)
        contour->indices().push_back(static_cast<std::int32_t>(i));
    p.contourEdges.push_back(contour);

    // The arch stands on the laying plane: no soil under it.
    const BvSoilBlock block(p.span, p.levelY, p.levelY + p.rise + p.soilHeight, p.slopeRight, p.slopeLeft,
                            p.widthRight, p.widthLeft, p.layingPlaneAngleRight, p.layingPlaneAngleLeft);
    checkSkyline(block, {beam});

    const double xR = block.xRight(), xL = block.xLeft(), yR = block.skylineRight(), yL = block.skylineLeft();
    const double bR = block.bottomRight(), bL = block.bottomLeft(), top = block.top();
    const double fine = p.minMeshSize, soil = p.soilMeshSize;
    using BvGeometryUtils::lineXy;
    const HxVertex c0 = contour->vertices().front(), c1 = contour->vertices().back();
    // Going counter-clockwise from the contour's right end, these are bottom right, right side,
    // right slope to the peak at x = 0, left slope, left side, and bottom left back to the
    // contour's start. All are at the fine size.
    for (const auto& line :
         {lineXy(c1.x, c1.y, xR, bR, fine), lineXy(xR, bR, xR, yR, fine), lineXy(xR, yR, 0.0, top, fine),
          lineXy(0.0, top, xL, yL, fine), lineXy(xL, yL, xL, bL, fine), lineXy(xL, bL, c0.x, c0.y, fine)})
        p.contourEdges.push_back(line);

    const HxVertex b0 = beam->vertices().front(), b1 = beam->vertices().back();
    // The bottom lines grade from fine at the feet to soil size, so the mesh is finest where the
    // arch meets the soil; the other four lines stay at soil size.
    const std::vector<boost::shared_ptr<HxShapeEdge>> outline{beam,
                                                              lineXy(b1.x, b1.y, xR, bR, fine, soil),
                                                              lineXy(xR, bR, xR, yR, soil),
                                                              lineXy(xR, yR, 0.0, top, soil),
                                                              lineXy(0.0, top, xL, yL, soil),
                                                              lineXy(xL, yL, xL, bL, soil),
                                                              lineXy(xL, bL, b0.x, b0.y, soil, fine)};
    // Joined open: the outline starts and ends at the beam's feet.
    p.soilBoundary = BvGeometryUtils::joinEdges(outline, false);
    // Outline positions 2, 5, 1 and 6 are the right side, left side, bottom right and bottom left.
    p.lateralBoundaryEdges = {outline[2], outline[5], outline[1], outline[6]};
    p.bottomBoundaryEdges = {outline[1], outline[6]};
}

void BvProductBuilder_A_200::buildFemMesh()
{
    BvProductBuilderPrivateA& p = data();
    // The domain is built from the unmoved centreline and the graded outline made in
    // buildContourEdges.
    p.mesherDomain = BvProductDomainBuilder::openArch(className(), index, p.centreline, p.soilBoundary,
                                                      p.lateralBoundaryEdges, p.bottomBoundaryEdges);
}

void BvProductBuilder_A_200::buildVisualShapes()
{
    BvProductBuilderPrivateA& p = data();
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    const int n = profile->pitchesPerPlate();
    // Plates are lengthened by half a lap length at their joints.
    const double L = profile->plateLength(), h = 0.5 * profile->lapLength();
    // Plates are lengthened only where they meet; the feet stay on the laying plane.
    const std::vector<boost::shared_ptr<HxShapeEdge>> rings[2] = {
        BvBuilderPolylines::extendedPlates(p.plateEdges, h, false),
        BvBuilderPolylines::extendedPlates(p.secondRingPlateEdges, h, false)};
    // Four copies are stacked along the length, each shifted by -kL. Even k uses ring 1 and odd k
    // ring 2, and the last two flags are false only for the first and last copies.
    for (int k = 0; k < 4; ++k)
        for (const boost::shared_ptr<HxShapeEdge>& plate : rings[k % 2])
            p.structureShapes.push_back(BvProfiles::extrudeProfile(
                profile, BvBuilderPolylines::shiftedPlate(plate, -k * L), n, false, k != 0, k != 3));
    // The soil is extruded over the same length as the four plate copies, 4L, with 4n steps,
    // around the closed display contour.
    addSoilBlock(p.contourEdges, {BvGeometryUtils::joinEdges(p.contourEdges, true)}, 4.0 * L, 4 * n);
    finishShapes();
}
