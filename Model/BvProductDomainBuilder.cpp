#include "BvProductDomainBuilder.h"

#include "BvClearanceRefinement.h"
#include "BvException.h"
#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "BvMesherPointLocator.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

namespace
{
typedef BvProductDomainBuilder::Polyline Polyline;
typedef BvProductDomainBuilder::Polylines Polylines;
typedef BvMesherDomain Domain;

// Consecutive outline pieces must meet: joinEdges merges the first vertex of a piece into the last
// one of the piece before without comparing them, so a gap would silently move a boundary vertex.
const double joinTolerance = 1e-6;

thread_local BvProductDomainBuilder::StageSeconds lastSeconds;

// Adds the time from its construction to its destruction to a stage's seconds.
class StageTimer
{
public:
    explicit StageTimer(double& seconds) : m_seconds(seconds), m_start(std::chrono::steady_clock::now()) {}
    ~StageTimer()
    {
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    double& m_seconds;
    std::chrono::steady_clock::time_point m_start;
};

// The positions of a triangle range that one face contributed; empty for nothing meshed.
struct FootingMeshRange
{
    size_t nodeBegin = 0, nodeEnd = 0, triangleBegin = 0, triangleEnd = 0;
};

// One domain being built: the new domain, the running id counters and the failure text's head.
class DomainRun
{
public:
    DomainRun(const std::string& className, int index)
        : domain(boost::make_shared<Domain>()), m_className(className), m_index(index)
    {
        lastSeconds = BvProductDomainBuilder::StageSeconds();
    }

    [[noreturn]] void fail(const std::string& text) const
    {
        throw BvException(m_className + "::buildFemMesh: " + text, __FILE__, __LINE__, "buildFemMesh");
    }

    // One node per vertex (the last one dropped when it repeats the first within 1e-9 and the
    // ring is closed), then the steel line elements along them. Returns the node count.
    size_t addStructure(const Polyline& centreline, bool closed)
    {
        if (!centreline)
            fail("no structure centreline");
        const std::vector<HxVertex>& v = centreline->vertices();
        size_t n = v.size();
        if (closed && n > 1 && std::fabs(v.front().x - v.back().x) < 1e-9 &&
            std::fabs(v.front().y - v.back().y) < 1e-9 && std::fabs(v.front().z - v.back().z) < 1e-9)
            --n;
        if (n < (closed ? 3u : 2u))
            fail("the structure centreline has too few vertices");
        for (size_t i = 0; i < n; ++i)
        {
            Domain::node node;
            node.x = v[i].x;
            node.y = v[i].y;
            node.z = v[i].z;
            node.id = m_nextNode++;
            domain->nodes.push_back(node);
        }
        const size_t lines = closed ? n : n - 1;
        for (size_t i = 0; i < lines; ++i)
        {
            Domain::line_element line;
            line.node0 = static_cast<std::int64_t>(i);
            line.node1 = static_cast<std::int64_t>((i + 1) % n);
            line.id = m_nextElement++;
            line.flags = Domain::SteelLine;
            line.product = m_index;
            domain->lineElements.push_back(line);
        }
        return n;
    }

    // The pieces joined into one outline, after checking their number, that none is empty and that
    // each starts where the one before ends (the last one ending where the first starts).
    Polyline joinOutline(const Polylines& pieces, size_t expected, const char* what) const
    {
        if (pieces.size() != expected)
            fail(std::string(what) + ": expected " + std::to_string(expected) + " lines, got " +
                 std::to_string(pieces.size()));
        for (size_t k = 0; k < pieces.size(); ++k)
            if (!pieces[k] || pieces[k]->vertices().size() < 2)
                fail(std::string(what) + ": line " + std::to_string(k) + " is empty");
        for (size_t k = 0; k < pieces.size(); ++k)
        {
            const HxVertex& end = pieces[k]->vertices().back();
            const HxVertex& start = pieces[(k + 1) % pieces.size()]->vertices().front();
            if (std::hypot(end.x - start.x, end.y - start.y) > joinTolerance)
                fail(std::string(what) + ": line " + std::to_string(k) +
                     " does not end where the next begins");
        }
        const Polyline joined = BvGeometryUtils::joinEdges(pieces, false);
        if (!joined || joined->vertices().size() < 3)
            fail(std::string(what) + ": the lines could not be joined");
        return joined;
    }

    // Meshes the face bounded by contours (outer boundary first, then holes) and appends its
    // nodes and linear triangles with the given flags.
    FootingMeshRange meshFace(const Polylines& contours, std::int32_t flags, const char* what)
    {
        const boost::shared_ptr<HxOccShape> shape = BvGeometryUtils::makeOccFace(contours);
        if (!shape || shape->GetShape().IsNull())
            fail(std::string("the ") + what + " face could not be made");
        const TopoDS_Face face = TopoDS::Face(shape->GetShape());
        std::vector<Domain::node> nodes;
        std::vector<Domain::triangle_element> triangles;
        BvFaceMesher mesher;
        mesher.setFace(face);
        bool meshed = false;
        {
            StageTimer timer(lastSeconds.meshing);
            meshed = mesher.mesh(nodes, triangles, m_nextNode, m_nextElement);
        }
        if (!meshed)
            fail(std::string("the ") + what + " face could not be meshed");
        FootingMeshRange range;
        range.nodeBegin = domain->nodes.size();
        range.triangleBegin = domain->triangleElements.size();
        const std::int64_t shift = static_cast<std::int64_t>(range.nodeBegin);
        domain->nodes.insert(domain->nodes.end(), nodes.begin(), nodes.end());
        for (Domain::triangle_element t : triangles)
        {
            t.node0 += shift;
            t.node1 += shift;
            t.node2 += shift;
            t.flags = flags;
            domain->triangleElements.push_back(t);
        }
        range.nodeEnd = domain->nodes.size();
        range.triangleEnd = domain->triangleElements.size();
        return range;
    }

    // Footing products number every face's triangles by their list position.
    void renumberFromPositions()
    {
        m_nextNode = static_cast<int>(domain->nodes.size());
        m_nextElement = static_cast<int>(domain->triangleElements.size());
    }

    void convert()
    {
        StageTimer timer(lastSeconds.conversion);
        std::string error;
        if (!BvMesherLinearToQuadratic::convert(error, *domain))
            fail("quadratic conversion failed: " + error);
    }

    // Joins every sheet element to the soil face it lies on (the products without concrete corners).
    void tieInterfaces()
    {
        StageTimer timer(lastSeconds.interfaces);
        std::string error;
        if (!BvMesherCohesiveBuilder::build(error, *domain, BvProductDomainBuilder::interfaceTolerance))
            fail("cohesive build failed: " + error);
    }

    void setFixities(size_t firstSoilNode, const Polylines& fixX, const Polylines& fixY)
    {
        StageTimer timer(lastSeconds.flags);
        if (!BvMesherBoundaryFlags::apply(*domain, firstSoilNode, fixX, fixY,
                                          BvProductDomainBuilder::interfaceTolerance))
            fail("the nodes of the block's sides and bottom could not all be found");
    }

    void pinEnds(size_t structureNodes)
    {
        StageTimer timer(lastSeconds.flags);
        for (size_t i : {size_t(0), structureNodes - 1})
        {
            Domain::node& node = domain->nodes[i];
            node.fixX = true;
            node.fixY = true;
            node.constraintTag = 2;
        }
    }

    // Every sheet element must be joined to what surrounds it by exactly one interface.
    void requireOneInterfacePerLine() const
    {
        StageTimer timer(lastSeconds.interfaces);
        std::map<std::pair<std::int64_t, std::int64_t>, int> count;
        for (const Domain::cohesive_quadratic_element& c : domain->cohesiveQuadraticElements)
            ++count[{std::min(c.a0, c.a1), std::max(c.a0, c.a1)}];
        for (const Domain::line_quadratic_element& l : domain->lineQuadraticElements)
        {
            const int k = count[{std::min(l.node0, l.node1), std::max(l.node0, l.node1)}];
            if (k != 1)
                fail("line element " + std::to_string(l.id) + " has " + std::to_string(k) +
                     " interfaces instead of one");
        }
    }

    boost::shared_ptr<Domain> domain;

private:
    std::string m_className;
    int m_index;
    int m_nextNode = 0;
    int m_nextElement = 0;
};

// A copy of the closed polyline running clockwise, as a hole of a face must.
Polyline clockwise(const Polyline& ring)
{
    const std::vector<HxVertex>& v = ring->vertices();
    double twiceArea = 0.0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const HxVertex& a = v[i];
        const HxVertex& b = v[(i + 1) % v.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea <= 0.0)
        return ring;
    auto reversed = boost::make_shared<HxShapeEdge>(*ring);
    std::reverse(reversed->vertices().begin(), reversed->vertices().end());
    return reversed;
}

// A closed polyline (first index repeated) through the vertices of an open one; a last vertex that
// repeats the first within the join tolerance is left out, so the ring has no zero-length edge.
Polyline closedCopy(const Polyline& line)
{
    auto closed = boost::make_shared<HxShapeEdge>(*line);
    std::vector<HxVertex>& v = closed->vertices();
    if (v.size() > 1 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) <= joinTolerance)
        v.pop_back();
    closed->indices().clear();
    for (size_t i = 0; i < v.size(); ++i)
        closed->indices().push_back(static_cast<std::int32_t>(i));
    closed->indices().push_back(0);
    return closed;
}

// The block lines of a closed product, split where they run close to the structure; a thin soil
// cover or width would otherwise leave the face mesher a strip it cannot fill.
Polylines refineNear(const Polylines& blockLines, const Polylines& structure)
{
    return BvClearanceRefinement::refine(blockLines, structure, BvClearanceRefinement::defaultRatio);
}

Polylines pick(const Polylines& lines, std::initializer_list<size_t> positions)
{
    Polylines picked;
    for (size_t k : positions)
        picked.push_back(lines[k]);
    return picked;
}

// A node locator over the nodes used by the quadratic triangles [first, last).
std::unique_ptr<BvMesherPointLocator> makeTriangleNodeLocator(const Domain& domain, size_t first, size_t last)
{
    std::unordered_set<std::int64_t> used;
    for (size_t k = first; k < last; ++k)
    {
        const Domain::triangle_quadratic_element& t = domain.triangleQuadraticElements[k];
        used.insert({t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20});
    }
    std::vector<std::int64_t> sorted(used.begin(), used.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Domain::node> nodes;
    nodes.reserve(sorted.size());
    for (std::int64_t i : sorted)
        nodes.push_back(domain.nodes[static_cast<size_t>(i)]);
    auto locator = std::make_unique<BvMesherPointLocator>();
    locator->build(nodes, BvProductDomainBuilder::interfaceTolerance);
    return locator;
}

// Appends the interface between the three nodes of side a (ends, midside) and the nodes found
// opposite them, when all three were found (no node: -1).
void appendInterface(Domain& domain, const std::array<std::int64_t, 3>& a, const std::array<int, 3>& b,
                     std::int32_t flags)
{
    if (b[0] < 0 || b[1] < 0 || b[2] < 0)
        return;
    Domain::cohesive_quadratic_element c;
    c.a0 = a[0];
    c.a1 = a[1];
    c.aMid = a[2];
    c.b0 = b[0];
    c.b1 = b[1];
    c.bMid = b[2];
    c.id = static_cast<std::int32_t>(domain.cohesiveQuadraticElements.size());
    c.flags = flags;
    domain.cohesiveQuadraticElements.push_back(c);
}

// Interfaces between the sheet and the nodes the locator holds, for each line element whose three
// nodes all have a counterpart.
void addLineInterfaces(Domain& domain, const BvMesherPointLocator& locator, std::int32_t flags)
{
    for (const Domain::line_quadratic_element& l : domain.lineQuadraticElements)
    {
        const int b0 = locator.nearest(domain.nodes[static_cast<size_t>(l.node0)]);
        const int b1 = locator.nearest(domain.nodes[static_cast<size_t>(l.node1)]);
        const int bMid = locator.nearest(domain.nodes[static_cast<size_t>(l.mid)]);
        appendInterface(domain, {l.node0, l.node1, l.mid}, {b0, b1, bMid}, flags);
    }
}

// Interfaces along the free edges of the concrete triangles [first, last) that face soil nodes,
// each with the concrete triangle on the right of its first two nodes.
void addConcreteSoilInterfaces(Domain& domain, size_t first, size_t last, const BvMesherPointLocator& soil,
                               std::int32_t flags)
{
    struct Edge
    {
        std::int64_t p1, p2, mid, opposite;
        int uses;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, Edge> edges;
    for (size_t k = first; k < last; ++k)
    {
        const Domain::triangle_quadratic_element& t = domain.triangleQuadraticElements[k];
        const Edge sides[3] = {{t.node0, t.node1, t.mid01, t.node2, 0},
                               {t.node1, t.node2, t.mid12, t.node0, 0},
                               {t.node2, t.node0, t.mid20, t.node1, 0}};
        for (const Edge& e : sides)
        {
            auto inserted = edges.emplace(std::make_pair(std::min(e.p1, e.p2), std::max(e.p1, e.p2)), e);
            ++inserted.first->second.uses;
        }
    }
    for (const auto& entry : edges)
    {
        const Edge& e = entry.second;
        if (e.uses != 1)
            continue;
        const Domain::node &p1 = domain.nodes[static_cast<size_t>(e.p1)],
                           &p2 = domain.nodes[static_cast<size_t>(e.p2)],
                           &o = domain.nodes[static_cast<size_t>(e.opposite)];
        const double mx = 0.5 * (p1.x + p2.x), my = 0.5 * (p1.y + p2.y);
        const bool oppositeOnLeft = (o.x - mx) * -(p2.y - p1.y) + (o.y - my) * (p2.x - p1.x) > 0.0;
        const std::int64_t a0 = oppositeOnLeft ? e.p2 : e.p1;
        const std::int64_t a1 = oppositeOnLeft ? e.p1 : e.p2;
        const int b0 = soil.nearest(domain.nodes[static_cast<size_t>(a0)]);
        const int b1 = soil.nearest(domain.nodes[static_cast<size_t>(a1)]);
        const int bMid = soil.nearest(domain.nodes[static_cast<size_t>(e.mid)]);
        appendInterface(domain, {a0, a1, e.mid}, {b0, b1, bMid}, flags);
    }
}
} // namespace

const BvProductDomainBuilder::StageSeconds& BvProductDomainBuilder::lastStageSeconds()
{
    return lastSeconds;
}

boost::shared_ptr<BvMesherDomain> BvProductDomainBuilder::closedRing(const std::string& className, int index,
                                                                     const Polyline& centreline,
                                                                     const Polylines& soilLines)
{
    DomainRun run(className, index);
    const size_t n = run.addStructure(centreline, true);
    const Polylines lines = refineNear(soilLines, {centreline});
    const Polyline outline = run.joinOutline(lines, 7, "soil contour");
    run.meshFace({closedCopy(outline), clockwise(closedCopy(centreline))}, BvMesherDomain::SoilTriangle,
                 "soil");
    run.convert();
    run.tieInterfaces();
    run.requireOneInterfacePerLine();
    run.setFixities(n, pick(lines, {2, 5, 0, 1, 6}), pick(lines, {0, 1, 6}));
    return run.domain;
}

boost::shared_ptr<BvMesherDomain> BvProductDomainBuilder::openArch(const std::string& className, int index,
                                                                   const Polyline& centreline,
                                                                   const Polyline& soilBoundary,
                                                                   const Polylines& lateralLines,
                                                                   const Polylines& bottomLines)
{
    DomainRun run(className, index);
    const size_t n = run.addStructure(centreline, false);
    if (!soilBoundary || soilBoundary->vertices().size() < 3)
        run.fail("no soil contour");
    run.meshFace({closedCopy(soilBoundary)}, BvMesherDomain::SoilTriangle, "soil");
    run.convert();
    run.tieInterfaces();
    run.requireOneInterfacePerLine();
    run.setFixities(n, lateralLines, bottomLines);
    run.pinEnds(n);
    return run.domain;
}

boost::shared_ptr<BvMesherDomain> BvProductDomainBuilder::footing(const std::string& className, int index,
                                                                  const Footing& input)
{
    DomainRun run(className, index);
    const size_t n = run.addStructure(input.centreline, input.closed);

    FootingMeshRange corners[2];
    const Polylines* cornerSides[2] = {&input.leftCorner, &input.rightCorner};
    const char* cornerNames[2] = {"left concrete corner", "right concrete corner"};
    for (int side = 0; side < 2; ++side)
    {
        const Polyline outline = run.joinOutline(*cornerSides[side], 3, cornerNames[side]);
        corners[side] =
            run.meshFace({closedCopy(outline)}, BvMesherDomain::ConcreteTriangle, cornerNames[side]);
        run.renumberFromPositions();
        for (size_t k = corners[side].triangleBegin; k < corners[side].triangleEnd; ++k)
        {
            BvMesherDomain::triangle_element& t = run.domain->triangleElements[k];
            t.stage = 1;
            t.product = index;
            t.side = side;
        }
    }

    const size_t firstSoilNode = run.domain->nodes.size();
    Polylines fixX, fixY;
    if (input.closed)
    {
        const Polylines lines = refineNear(input.soilOutline, input.innerOutline);
        const Polyline outer = run.joinOutline(lines, 7, "soil contour");
        const Polyline inner = run.joinOutline(input.innerOutline, 7, "structure contour");
        run.meshFace({closedCopy(outer), clockwise(closedCopy(inner))}, BvMesherDomain::SoilTriangle, "soil");
        fixX = pick(lines, {2, 5, 0, 1, 6});
        fixY = pick(lines, {0, 1, 6});
    }
    else
    {
        const Polyline outline = run.joinOutline(input.soilOutline, 13, "soil contour");
        run.meshFace({closedCopy(outline)}, BvMesherDomain::SoilTriangle, "soil");
        fixX = pick(input.soilOutline, {8, 11, 7, 12});
        fixY = pick(input.soilOutline, {7, 12});
    }
    run.convert();

    BvMesherDomain& domain = *run.domain;
    std::unique_ptr<StageTimer> interfaceTimer = std::make_unique<StageTimer>(lastSeconds.interfaces);
    const size_t soilBegin = corners[1].triangleEnd;
    const auto soil = makeTriangleNodeLocator(domain, soilBegin, domain.triangleQuadraticElements.size());
    const auto left = makeTriangleNodeLocator(domain, corners[0].triangleBegin, corners[0].triangleEnd);
    const auto right = makeTriangleNodeLocator(domain, corners[1].triangleBegin, corners[1].triangleEnd);
    addLineInterfaces(domain, *soil, BvMesherDomain::SteelSoilInterface);
    addLineInterfaces(domain, *left, BvMesherDomain::SteelConcreteInterface);
    addLineInterfaces(domain, *right, BvMesherDomain::SteelConcreteInterface);
    addConcreteSoilInterfaces(domain, corners[0].triangleBegin, corners[0].triangleEnd, *soil,
                              BvMesherDomain::ConcreteSoilInterface);
    addConcreteSoilInterfaces(domain, corners[1].triangleBegin, corners[1].triangleEnd, *soil,
                              BvMesherDomain::ConcreteSoilInterface);
    interfaceTimer.reset();
    run.requireOneInterfacePerLine();
    run.setFixities(firstSoilNode, fixX, fixY);
    if (!input.closed)
        run.pinEnds(n);
    return run.domain;
}
