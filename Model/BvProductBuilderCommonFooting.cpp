// The soil contour and the finite-element domain of the products on concrete corners (K200 HPA,
// K200 LPA, K200 HPE): the centreline cut into three pieces at the corners, the corners' sides
// between them, the skyline checks including the corners' tops, and the soil block's lines.
#include "BvProductBuilderCommon.h"

#include "BvBuilderPolylines.h"
#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateFooting.h"
#include "BvProductDomainBuilder.h"
#include "BvSoilBlock.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <string>

namespace
{
typedef boost::shared_ptr<HxShapeEdge> Polyline;

const double degreesToRadians = 3.141592653589793 / 180.0;

void appendVertex(HxShapeEdge& edge, const HxVertex& vertex)
{
    edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
    edge.vertices().push_back(vertex);
}

Polyline copyOf(const Polyline& source)
{
    Polyline copy = BvProductBuilderCommon::makeEdge();
    for (const HxVertex& vertex : source->vertices())
        appendVertex(*copy, vertex);
    return copy;
}

// Moves an end vertex that the outward move pushed below the laying plane back onto it, along its
// end segment; an end at or above the plane, or a segment too flat to reach it, stays.
void bringEndToLevel(std::vector<HxVertex>& v, bool atStart, double levelY)
{
    if (v.size() < 2)
        return;
    HxVertex& end = atStart ? v.front() : v.back();
    const HxVertex& next = atStart ? v[1] : v[v.size() - 2];
    if (!(end.y < levelY && next.y > levelY))
        return;
    const double dx = next.x - end.x, dy = next.y - end.y, dz = next.z - end.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(std::fabs(dy / length) > 1e-6))
        return;
    const double t = (levelY - end.y) / dy;
    end.x += t * dx;
    end.z += t * dz;
    end.y = levelY;
}

// A line from (x0, y0) to exactly (x1, y1): plain at the segment length, or graded from first to
// last when last is given.
Polyline lineTo(double x0, double y0, double x1, double y1, double first, double last = 0.0)
{
    Polyline line = last > 0.0 ? BvGeometryUtils::lineXy(x0, y0, x1, y1, first, last)
                               : BvGeometryUtils::lineXy(x0, y0, x1, y1, first);
    line->vertices().back().x = x1;
    line->vertices().back().y = y1;
    return line;
}
} // namespace

void BvProductBuilderCommon::buildFootingContour(BvProductBuilderPrivateFooting& lists, double top,
                                                 double baseSpan, std::vector<Polyline>& structure,
                                                 std::vector<Polyline>* blockLines)
{
    BvProductBuilderPrivate& p = *d;
    const auto fail = [this](const std::string& message)
    { throw BvException(message, sourceFile(), __LINE__, "buildContourEdges"); };
    const double h = p.minMeshSize;

    const std::vector<Polyline> pieces = splitCentreline();
    if (pieces.size() != 3)
        fail("Internal error in contour edge splitting, expected 3 edges");
    if (blockLines)
    {
        // A closed ring ends exactly on its start, in the domain's centreline as in its contour chain.
        HxVertex& end = pieces[2]->vertices().back();
        const HxVertex& start = pieces[0]->vertices().front();
        end.x = start.x;
        end.y = start.y;
        end.z = start.z;
    }
    if (lists.referencePieces.empty())
    {
        // First pass: the sheet's line for the domain runs through the corners' steel sides, so
        // sheet, corners and soil share their vertices.
        if (lists.referenceLeftFootingEdges.size() != 3 || lists.referenceRightFootingEdges.size() != 3)
            fail("Concrete corner outlines are missing");
        std::vector<Polyline> sheet;
        for (const Polyline& piece : pieces)
        {
            lists.referencePieces.push_back(copyOf(piece));
            sheet.push_back(BvGeometryUtils::resampleEdge(piece, h));
            if (sheet.back()->vertices().size() < 2)
                fail("Centreline piece could not be resampled");
        }
        Polyline rightSteel = makeEdge();
        const std::vector<HxVertex>& right = lists.referenceRightFootingEdges.front()->vertices();
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            appendVertex(*rightSteel, *it);
        p.centreline = BvGeometryUtils::joinEdges(
            {sheet[0], lists.referenceLeftFootingEdges.front(), sheet[1], rightSteel, sheet[2]}, false);
    }

    const double u = p.lapOffsetUnit;
    for (const Polyline& piece : pieces)
        BvGeometryUtils::offsetEdge(piece, 3.5 * u);
    const HxVertex a = pieces[0]->vertices().back(), b = pieces[1]->vertices().front();
    const HxVertex c = pieces[1]->vertices().back(), e = pieces[2]->vertices().front();
    const size_t first = structure.size();
    structure.push_back(copyOf(pieces[0]));
    structure.push_back(BvBuilderPolylines::straightSide(a.x, a.y, a.x, b.y, h, -1.0, 0.0));
    structure.push_back(BvBuilderPolylines::straightSide(a.x, b.y, b.x, b.y, h, 0.0, 1.0));
    structure.push_back(copyOf(pieces[1]));
    structure.push_back(BvBuilderPolylines::straightSide(c.x, c.y, e.x, c.y, h, 0.0, 1.0));
    structure.push_back(BvBuilderPolylines::straightSide(e.x, c.y, e.x, e.y, h, 1.0, 0.0));
    structure.push_back(copyOf(pieces[2]));
    std::vector<HxVertex>& start = structure[first]->vertices();
    std::vector<HxVertex>& end = structure.back()->vertices();

    BvSoilBlock block(p.span, p.levelY, top, p.slopeRight, p.slopeLeft, p.widthRight, p.widthLeft,
                      p.layingPlaneAngleRight, p.layingPlaneAngleLeft);
    if (blockLines)
    {
        end.back().x = start.front().x;
        end.back().y = start.front().y;
        end.back().z = start.front().z;
    }
    else
    {
        bringEndToLevel(start, true, p.levelY);
        bringEndToLevel(end, false, p.levelY);
        // The bottom beyond the feet follows the laying planes from the footing span on.
        const double halfBase = baseSpan / 2.0;
        block.setBottoms(end.back().y - std::tan(p.layingPlaneAngleRight * degreesToRadians) *
                                            (block.xRight() - halfBase),
                         start.front().y + std::tan(p.layingPlaneAngleLeft * degreesToRadians) *
                                               (halfBase + block.xLeft()));
    }
    checkSkyline(block, {p.centreline}, &lists);

    if (blockLines)
    {
        *blockLines = block.lines(p.soilMeshSize);
        return;
    }
    const double soil = p.soilMeshSize;
    const double xR = block.xRight(), xL = block.xLeft(), yR = block.skylineRight(), yL = block.skylineLeft();
    const HxVertex f = end.back(), g = start.front();
    structure.push_back(lineTo(f.x, f.y, xR, block.bottomRight(), h, soil));
    structure.push_back(BvBuilderPolylines::straightSide(xR, block.bottomRight(), xR, yR, soil, -1.0, 0.0));
    structure.push_back(lineTo(xR, yR, 0.0, top, soil));
    structure.push_back(lineTo(0.0, top, xL, yL, soil));
    structure.push_back(BvBuilderPolylines::straightSide(xL, yL, xL, block.bottomLeft(), soil, 1.0, 0.0));
    structure.push_back(lineTo(xL, block.bottomLeft(), g.x, g.y, soil, h));
}

void BvProductBuilderCommon::buildFootingDomain(const BvProductBuilderPrivateFooting& lists, bool closed)
{
    if (lists.referencePieces.empty())
        throw BvException(std::string(className()) + "::buildFemMesh: no structure centreline", sourceFile(),
                          __LINE__, "buildFemMesh");
    BvProductDomainBuilder::Footing input;
    input.closed = closed;
    input.centreline = d->centreline;
    input.soilOutline = closed ? lists.referenceOuterContourEdges : lists.referenceContourEdges;
    if (closed)
        input.innerOutline = lists.referenceContourEdges;
    input.leftCorner = lists.referenceLeftFootingEdges;
    input.rightCorner = lists.referenceRightFootingEdges;
    d->mesherDomain = BvProductDomainBuilder::footing(className(), index, input);
}
