// The laying part of every product builder's build: plates on arcs, ring closure, the centreline,
// the two passes of the products on footings and their concrete corner outlines.
#include "BvProductBuilderCommon.h"

#include "BvBuilderPolylines.h"
#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateFooting.h"
#include "BvScopedValue.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <string>

namespace
{
// Converts degrees to radians. placePlates uses it to turn an arc's sweep into its length.
const double degreesToRadians = 3.141592653589793 / 180.0;

// This is the planar distance and ignores z. Every join and closure check against joinTolerance
// uses it.
double distance(const HxVertex& a, const HxVertex& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Pushes the next index together with the vertex, so the index list stays 0..n-1 in vertex order
// while a polyline is built point by point.
void appendVertex(HxShapeEdge& edge, const HxVertex& vertex)
{
    edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
    edge.vertices().push_back(vertex);
}
} // namespace

// Returns an empty polyline edge, which drawFootingEdges then fills through appendVertex.
boost::shared_ptr<HxShapeEdge> BvProductBuilderCommon::makeEdge()
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->edgeType() = HxShapeEdge::Polyline;
    return edge;
}

// The outputs are cleared before any stage runs, and built is set only after every stage returns.
// An exception from any stage therefore leaves built false, because resetBuildOutputs has already
// cleared it.
void BvProductBuilderCommon::build()
{
    resetBuildOutputs();
    layStructure();
    buildVisualShapes();
    buildFemMesh();
    d->built = true;
}

// Empties every output list so that the stages append to clean lists. Footing records, found
// through the dynamic_cast, also empty the reference lists that layInTwoPasses refills; other
// records skip that block.
void BvProductBuilderCommon::resetBuildOutputs()
{
    d->built = false;
    d->plateEdges.clear();
    d->secondRingPlateEdges.clear();
    d->centreline.reset();
    d->structureContourEdges.clear();
    d->soilContourEdges.clear();
    d->structureShapes.clear();
    d->footingShapes.clear();
    d->soilShapes.clear();
    d->mesherDomain.reset();
    if (auto* footing = dynamic_cast<BvProductBuilderPrivateFooting*>(d.get()))
    {
        footing->leftFootingEdges.clear();
        footing->rightFootingEdges.clear();
        footing->referenceLeftFootingEdges.clear();
        footing->referenceRightFootingEdges.clear();
        footing->referencePieces.clear();
        footing->referenceContourEdges.clear();
        footing->referenceOuterContourEdges.clear();
    }
}

// The order matters. The centreline is joined from the plates before applyLapOffsets moves them,
// the contour is built before the offsets too, and the second ring comes last.
void BvProductBuilderCommon::layStructure()
{
    layRing();
    joinCentreline();
    buildContourEdges();
    applyLapOffsets();
    laySecondRing();
}

// Takes plates from plateIndex onwards while their accumulated length exceeds the arc by at most
// 0.9 L, then splits the arc's angle evenly over those plates' intervals, so the plates fill the
// arc exactly. For example, with an arc of 2.0 m, L of 0.235 and intervals {3,3,3}, the totals are
// 0.705, 1.41 and 2.115. Since 0.115 ≤ 0.2115, all three plates fit and each gets 3 of 9 equal
// steps.
size_t BvProductBuilderCommon::placePlates(int& plateIndex, const BvLayingArc& arc)
{
    BvProductBuilderPrivate& p = *d;
    const double L = p.intervalLength;
    // The value is absolute, so clockwise arcs (endDeg below startDeg) still get a positive
    // length.
    const double arcLength =
        std::fabs(arc.startDeg * degreesToRadians - arc.endDeg * degreesToRadians) * arc.radius;
    // Bounded by the list size too, so a plateCount larger than the list never reads past its end.
    const int plates = std::min(p.plateCount, static_cast<int>(p.plateIntervals1.size()));
    double total = 0.0;
    int count = 0;
    long long intervals = 0;
    for (int i = plateIndex; i >= 0 && i < plates; ++i)
    {
        total += p.plateIntervals1[i] * L;
        // The first plate that overshoots stops the loop and is left for the next arc.
        if (total - arcLength > 0.9 * L)
            break;
        ++count;
        intervals += p.plateIntervals1[i];
    }
    if (count == 0)
        throw BvException("Arc length too small to fit any plate", sourceFile(), __LINE__, "placePlates");
    // The parameter checks refuse non-positive counts; the angle is shared by their sum.
    if (intervals <= 0)
        throw BvException("Plate interval counts must be positive", sourceFile(), __LINE__, "placePlates");

    // The step is signed, so plates follow the arc's own direction. Because the step sums exactly
    // over the taken intervals, the last plate ends on endDeg up to rounding.
    const double step = (arc.endDeg - arc.startDeg) / static_cast<double>(intervals);
    double a = arc.startDeg;
    for (int j = 0; j < count; ++j)
    {
        const double b = a + p.plateIntervals1[plateIndex + j] * step;
        p.plateEdges.push_back(BvGeometryUtils::arcXy(arc.radius, arc.centreX, arc.centreY, a, b,
                                                      arc.breakDeg, p.minMeshSize, true));
        a = b;
    }
    // Advances the cursor shared across arcs, so the next arc starts with the next unlaid plate.
    plateIndex += count;
    return static_cast<size_t>(count);
}

// Lays the arcs in order with one plate cursor. After each arc it checks that the arc's first
// plate starts within joinTolerance of the previous arc's last vertex. When perArc is given, it
// receives the plateEdges indices of each arc's plates.
void BvProductBuilderCommon::layArcs(const std::vector<BvLayingArc>& arcs,
                                     std::vector<std::vector<size_t>>* perArc)
{
    BvProductBuilderPrivate& p = *d;
    if (perArc)
        perArc->assign(arcs.size(), {});
    int plateIndex = 0;
    for (size_t k = 0; k < arcs.size(); ++k)
    {
        const size_t first = p.plateEdges.size();
        // Read before placePlates appends, so this is the end of the previous arc. The default
        // vertex is never compared, because the check requires first > 0.
        const HxVertex previousEnd = first > 0 ? p.plateEdges.back()->vertices().back() : HxVertex();
        const size_t laid = placePlates(plateIndex, arcs[k]);
        // The comparison is negated so that a NaN distance also fails.
        if (first > 0 && !(distance(previousEnd, p.plateEdges[first]->vertices().front()) <= joinTolerance))
            arcsDoNotJoin();
        if (perArc)
            for (size_t j = 0; j < laid; ++j)
                (*perArc)[k].push_back(first + j);
    }
}

// Checks that the ring's last vertex meets its first within joinTolerance. With moveLastVertex,
// the last vertex is snapped onto the first so the ring closes exactly. An empty ring is ignored.
void BvProductBuilderCommon::closeRing(bool moveLastVertex)
{
    BvProductBuilderPrivate& p = *d;
    if (p.plateEdges.empty())
        return;
    const HxVertex& start = p.plateEdges.front()->vertices().front();
    HxVertex& end = p.plateEdges.back()->vertices().back();
    if (!(distance(start, end) <= joinTolerance))
        arcsDoNotJoin();
    if (!moveLastVertex)
        return;
    end.x = start.x;
    end.y = start.y;
    end.z = start.z;
}

// Both ends of the sheet must lie within joinTolerance of y = 0, not of levelY, so this applies to
// plates not yet raised. With setToZero, those ends are snapped to exactly 0.
void BvProductBuilderCommon::checkFeet(bool setToZero)
{
    BvProductBuilderPrivate& p = *d;
    if (p.plateEdges.empty())
        return;
    for (HxVertex* foot :
         {&p.plateEdges.front()->vertices().front(), &p.plateEdges.back()->vertices().back()})
    {
        if (!(std::fabs(foot->y) <= joinTolerance))
            arcsDoNotJoin();
        if (setToZero)
            foot->y = 0.0;
    }
}

// Shifts every plate vertex up by levelY, moving the ring from product coordinates to its level.
void BvProductBuilderCommon::raisePlates()
{
    for (const boost::shared_ptr<HxShapeEdge>& plate : d->plateEdges)
        for (HxVertex& vertex : plate->vertices())
            vertex.y += d->levelY;
}

void BvProductBuilderCommon::joinCentreline()
{
    d->centreline = BvGeometryUtils::joinEdges(d->plateEdges, false);
}

// Every join failure reports "layRing" as its function, whichever method detected it.
void BvProductBuilderCommon::arcsDoNotJoin() const
{
    throw BvException(std::string("Arcs of the ") + configurationWord() + " configuration do not join",
                      sourceFile(), __LINE__, "layRing");
}

// The first pass, with lapOffsetUnit at 0, keeps reference copies of the footing sides, the
// structure pieces and the block lines in lists. Everything is then cleared, and the ring is laid
// again with the real offsets. structure and blockLines are read after buildContourEdges and
// cleared before the second pass, so they must be the lists those builds fill.
void BvProductBuilderCommon::layInTwoPasses(BvProductBuilderPrivateFooting& lists, bool feetOnLevel,
                                            std::vector<boost::shared_ptr<HxShapeEdge>>& structure,
                                            std::vector<boost::shared_ptr<HxShapeEdge>>* blockLines)
{
    BvProductBuilderPrivate& p = *d;
    {
        // The first pass lays the geometry without lap offsets that the domain is meshed on.
        BvScopedValue<double> noOffsets(p.lapOffsetUnit, 0.0);
        layRing();
        buildFootingEdges();
        const auto keepResampled = [this, &p](const std::vector<boost::shared_ptr<HxShapeEdge>>& sides,
                                              std::vector<boost::shared_ptr<HxShapeEdge>>& reference)
        {
            for (const boost::shared_ptr<HxShapeEdge>& side : sides)
            {
                boost::shared_ptr<HxShapeEdge> resampled = BvGeometryUtils::resampleEdge(side, p.minMeshSize);
                // An empty side would be skipped where the outlines are joined and leave the corner open.
                if (!resampled || resampled->vertices().size() < 2)
                    throw BvException("Concrete corner side could not be resampled", sourceFile(), __LINE__,
                                      "build");
                reference.push_back(resampled);
            }
        };
        // Throws if any side resamples to fewer than two vertices.
        keepResampled(lists.leftFootingEdges, lists.referenceLeftFootingEdges);
        keepResampled(lists.rightFootingEdges, lists.referenceRightFootingEdges);
        // Puts the sheet's two ends exactly on levelY before the contour is built from them.
        if (feetOnLevel && !p.plateEdges.empty())
        {
            p.plateEdges.front()->vertices().front().y = p.levelY;
            p.plateEdges.back()->vertices().back().y = p.levelY;
        }
        buildContourEdges();
        // The domain is meshed on the first pass's contour; its sheet pieces C0, C3 and C6 take the
        // centreline's vertices, so soil and sheet share their boundary nodes.
        for (size_t i = 0; i < structure.size(); ++i)
        {
            if (i == 0 || i == 3 || i == 6)
            {
                boost::shared_ptr<HxShapeEdge> resampled =
                    BvGeometryUtils::resampleEdge(structure[i], p.minMeshSize);
                if (resampled->vertices().size() < 2)
                    throw BvException("Structure contour piece could not be resampled", sourceFile(),
                                      __LINE__, "build");
                lists.referenceContourEdges.push_back(resampled);
            }
            else
                lists.referenceContourEdges.push_back(boost::make_shared<HxShapeEdge>(*structure[i]));
        }
        if (blockLines)
            for (const boost::shared_ptr<HxShapeEdge>& line : *blockLines)
                lists.referenceOuterContourEdges.push_back(boost::make_shared<HxShapeEdge>(*line));
    }
    // The second-pass builders append, so the first pass's outputs must be emptied first.
    p.plateEdges.clear();
    lists.leftFootingEdges.clear();
    lists.rightFootingEdges.clear();
    structure.clear();
    if (blockLines)
        blockLines->clear();

    // Same order as layStructure, with the footing edges added. The centreline is not joined again
    // here.
    layRing();
    buildFootingEdges();
    buildContourEdges();
    applyLapOffsets();
    laySecondRing();
}

// Builds the left concrete corner outline and mirrors it to the right. The steel line runs along
// the corner arc from a1 to its end, then along the top arc from its start to a2, and is offset by
// 3 lapOffsetUnit. Two straight sides from its end points close the outline, and both outlines are
// raised by levelY.
void BvProductBuilderCommon::drawFootingEdges(BvProductBuilderPrivateFooting& lists,
                                              const BvLayingArc& corner, const BvLayingArc& top, double a1,
                                              double a2)
{
    const BvProductBuilderPrivate& p = *d;
    const double h = p.minMeshSize;
    const std::vector<double> noBreaks;
    const boost::shared_ptr<HxShapeEdge> cornerPiece = BvGeometryUtils::arcXy(
        corner.radius, corner.centreX, corner.centreY, a1, corner.endDeg, noBreaks, h, true);
    const boost::shared_ptr<HxShapeEdge> topPiece =
        BvGeometryUtils::arcXy(top.radius, top.centreX, top.centreY, top.startDeg, a2, noBreaks, h, true);

    // The top piece's first vertex is the junction the corner piece already ends on.
    boost::shared_ptr<HxShapeEdge> steel = makeEdge();
    for (const HxVertex& vertex : cornerPiece->vertices())
        appendVertex(*steel, vertex);
    // Starts at 1 to skip the top piece's first vertex, which is the corner piece's last.
    for (size_t i = 1; i < topPiece->vertices().size(); ++i)
        appendVertex(*steel, topPiece->vertices()[i]);
    BvGeometryUtils::offsetEdge(steel, 3.0 * p.lapOffsetUnit);
    lists.leftFootingEdges.push_back(steel);

    // These end points are taken after the offset, so the straight sides meet the moved steel
    // line.
    const HxVertex p1 = steel->vertices().front();
    const HxVertex p2 = steel->vertices().back();
    // The outline closes as p2 → (p1.x, p2.y) → p1, a horizontal side followed by a vertical one.
    lists.leftFootingEdges.push_back(BvBuilderPolylines::straightSide(p2.x, p2.y, p1.x, p2.y, h, 0.0, -1.0));
    lists.leftFootingEdges.push_back(BvBuilderPolylines::straightSide(p1.x, p2.y, p1.x, p1.y, h, 1.0, 0.0));

    for (const boost::shared_ptr<HxShapeEdge>& side : lists.leftFootingEdges)
    {
        boost::shared_ptr<HxShapeEdge> mirror = makeEdge();
        // Negating x and nx reflects each side about x = 0. Vertex order is kept, so the mirrored
        // outline runs the opposite way round.
        for (HxVertex vertex : side->vertices())
        {
            vertex.x = -vertex.x;
            vertex.nx = -vertex.nx;
            appendVertex(*mirror, vertex);
        }
        lists.rightFootingEdges.push_back(mirror);
    }
    // The raise comes after mirroring. The mirrors were copied from unraised sides, so each vertex
    // is raised once.
    for (const auto* list : {&lists.leftFootingEdges, &lists.rightFootingEdges})
        for (const boost::shared_ptr<HxShapeEdge>& side : *list)
            for (HxVertex& vertex : side->vertices())
                vertex.y += p.levelY;
}
