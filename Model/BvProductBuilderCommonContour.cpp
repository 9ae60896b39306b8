// The soil contour and the finite-element domain of the closed products (R family, E, C): the
// centreline split at its marks, the structure contour moved out by the gap, the skyline checks and
// the block's lines, then the domain meshed from the centreline and the block.
#include "BvProductBuilderCommon.h"

#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateFooting.h"
#include "BvProductDomainBuilder.h"
#include "BvSoilBlock.h"
#include "HxShapeEdge.h"

#include <string>

// Default for the open and footing products: no closed contour, so buildContourEdges returns at
// once and buildFemMesh throws unless a group overrides them.
bool BvProductBuilderCommon::closedContour(ClosedContour&) const
{
    return false;
}

std::vector<boost::shared_ptr<HxShapeEdge>> BvProductBuilderCommon::splitCentreline() const
{
    const boost::shared_ptr<HxShapeEdge> joined = BvGeometryUtils::joinEdges(d->plateEdges, false);
    std::vector<boost::shared_ptr<HxShapeEdge>> pieces;
    // Joining failed: no pieces, which both callers refuse through their piece-count check.
    if (!joined)
        return pieces;
    boost::shared_ptr<HxShapeEdge> current = makeEdge();
    auto append = [](HxShapeEdge& edge, const HxVertex& v)
    {
        edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
        edge.vertices().push_back(v);
    };
    for (const HxVertex& v : joined->vertices())
    {
        const bool mark = v.u == 1.0;
        // current is null between a closing mark and the next opening one, so those vertices are
        // dropped.
        if (current)
        {
            append(*current, v);
            if (mark)
            {
                pieces.push_back(current);
                current.reset();
            }
        }
        else if (mark)
        {
            current = makeEdge();
            append(*current, v);
        }
    }
    // The last opened piece runs to the end of the line without a closing mark.
    if (current)
        pieces.push_back(current);
    return pieces;
}

// The closed products' contour step. The centreline must split into exactly one piece, so zero or
// one split mark.
void BvProductBuilderCommon::buildContourEdges()
{
    ClosedContour group;
    if (!closedContour(group))
        return;
    BvProductBuilderPrivate& p = *d;
    const auto fail = [this](const std::string& message)
    { throw BvException(message, sourceFile(), __LINE__, "buildContourEdges"); };

    const std::vector<boost::shared_ptr<HxShapeEdge>> pieces = splitCentreline();
    if (pieces.size() != 1)
        fail("Internal error in contour edge splitting, expected 1 edge");
    // Moves the piece outward by gapUnits lap units; for example 3.5 units with lapOffsetUnit 0.02
    // give 0.07 m.
    BvGeometryUtils::offsetEdge(pieces.front(), group.gapUnits * p.lapOffsetUnit);
    boost::shared_ptr<HxShapeEdge> contour = makeEdge();
    // A fresh edge with its own indices 0..n-1, independent of the piece's indexing.
    contour->vertices() = pieces.front()->vertices();
    for (size_t i = 0; i < contour->vertices().size(); ++i)
        contour->indices().push_back(static_cast<std::int32_t>(i));
    // Closes the contour exactly on its first point (position only; u and any other vertex data
    // stay), so joinEdges can treat it as a closed loop for the display face.
    if (!contour->vertices().empty())
    {
        HxVertex& last = contour->vertices().back();
        const HxVertex& first = contour->vertices().front();
        last.x = first.x;
        last.y = first.y;
        last.z = first.z;
    }
    p.structureContourEdges.push_back(contour);

    // The block's top is the skyline at the axis: levelY plus the soil under the structure, the
    // structure's height and the soil above it.
    const BvSoilBlock block(p.span, p.levelY, p.levelY + group.bottomDepth + group.height + p.soilHeight,
                            p.slopeRight, p.slopeLeft, p.widthRight, p.widthLeft, p.layingPlaneAngleRight,
                            p.layingPlaneAngleLeft);
    // The block's lines are taken only after the skyline checks pass, so a refused row leaves
    // soilContourEdges as the reset left them.
    checkSkyline(block, {p.centreline});
    p.soilContourEdges = block.lines(p.soilMeshSize);
}

void BvProductBuilderCommon::checkSkyline(const BvSoilBlock& block,
                                          const std::vector<boost::shared_ptr<HxShapeEdge>>& structure,
                                          const BvProductBuilderPrivateFooting* corners)
{
    BvProductBuilderPrivate& p = *d;
    // For example, minMeshSize 0.1 m gives a 0.03 m threshold.
    const double threshold = 0.3 * p.minMeshSize;
    // A skyline end below the threshold, or too close to the block's bottom, is mended by levelling
    // that slope in the row copy.
    const BvSoilBlock::Side low = block.lowEnd(threshold);
    // End checks come first and are the repairable ones: the row copy's slope is zeroed and
    // corrected set, so parametersCorrected reports it to the caller.
    if (low != BvSoilBlock::None)
    {
        (low == BvSoilBlock::Right ? p.row.soil_slope_right : p.row.soil_slope_left) = 0.0;
        p.corrected = true;
        throw BvException(low == BvSoilBlock::Right ? "The soil skyline is too low at the right end."
                                                    : "The soil skyline is too low at the left end.",
                          sourceFile(), __LINE__, "buildContourEdges");
    }
    // Only the footing products pass corners; their tops must also stay under the skyline.
    if (corners)
    {
        const BvSoilBlock::Side low = block.lowCorner(corners->leftFootingEdges, corners->rightFootingEdges,
                                                      p.lapOffsetUnit, threshold);
        if (low != BvSoilBlock::None)
        {
            (low == BvSoilBlock::Right ? p.row.soil_slope_right : p.row.soil_slope_left) = 0.0;
            p.corrected = true;
            throw BvException(
                std::string("The soil skyline is too low to contain the concrete triangle corner on the ") +
                    (low == BvSoilBlock::Right ? "right" : "left") + " side. Increase soil height or slope.",
                sourceFile(), __LINE__, "buildContourEdges");
        }
    }
    // A skyline through the sheet would make a soil face that crosses the structure.
    std::vector<boost::shared_ptr<HxShapeEdge>> solid = structure;
    if (corners)
    {
        solid.insert(solid.end(), corners->leftFootingEdges.begin(), corners->leftFootingEdges.end());
        solid.insert(solid.end(), corners->rightFootingEdges.begin(), corners->rightFootingEdges.end());
    }
    // Unlike the two checks above, a crossing is only refused: no row value is changed and
    // corrected stays as it was.
    const BvSoilBlock::Side cut = block.cutSide(solid, threshold);
    if (cut != BvSoilBlock::None)
        throw BvException(cut == BvSoilBlock::Right ? "The soil skyline cuts the structure on the right side."
                                                    : "The soil skyline cuts the structure on the left side.",
                          sourceFile(), __LINE__, "buildContourEdges");
}

void BvProductBuilderCommon::buildFemMesh()
{
    ClosedContour group;
    if (!closedContour(group))
        throw BvException(std::string(className()) +
                              "::buildFemMesh: no finite-element domain for this product",
                          sourceFile(), __LINE__, "buildFemMesh");
    // Meshes from the centreline and L0..L6 only; structureContourEdges serves the display.
    d->mesherDomain =
        BvProductDomainBuilder::closedRing(className(), index, d->centreline, d->soilContourEdges);
}
