/*
 * Checks the finite-element domains that BvProductDomainBuilder makes for three hand-drawn
 * variants and for three footing products built by their own builders. Each DomainFixture pairs a
 * build callable with the counts and geometry the checks need. Every test walks domainFixtures(),
 * builds each domain with std::cout captured, and checks one aspect: valid quadratic triangles
 * covering the outline, structure nodes and line elements first, interface elements, fixities,
 * and, for the closed ring, the text of each build error. The product fixtures are built once and
 * their callable returns that same domain each time; the hand-drawn ones mesh anew on every call.
 */
#include "BvProductDomainBuilder.h"

#include "BuilderFixtures.h"
#include "BvGeometryUtils.h"
#include "BvMesherDomain.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateFooting.h"
#include "HxShapeEdge.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The finite-element domains of the three product variants, made from hand-drawn outlines (a ring
// in a block, an arch standing on the block's bottom, an arch on two concrete corners) and by the
// footing products' builders from their fixture rows.
namespace
{
typedef BvProductDomainBuilder::Polyline Polyline;
typedef BvProductDomainBuilder::Polylines Polylines;
typedef std::pair<double, double> Xy;

// Mesh size along the structure and at the soil ends that meet it, and the coarser size for the
// rest of the soil outline.
const double fine = 0.1, soil = 0.4;
// Must come back on every steel line element and every concrete triangle, while soil triangles
// carry -1.
const int productIndex = 3;

Polyline line(Xy a, Xy b, double size = fine)
{
    return BvGeometryUtils::lineXy(a.first, a.second, b.first, b.second, size);
}

// Segment size changes from first at a to last at b, so the soil mesh can start fine where it
// meets the structure and coarsen outwards.
Polyline graded(Xy a, Xy b, double first, double last)
{
    return BvGeometryUtils::lineXy(a.first, a.second, b.first, b.second, first, last);
}

Polyline reversed(const Polyline& p)
{
    // Copies the edge, so the polyline passed in keeps its own vertex order.
    auto r = boost::make_shared<HxShapeEdge>(*p);
    std::reverse(r->vertices().begin(), r->vertices().end());
    return r;
}

std::vector<Xy> points(const Polylines& outline)
{
    std::vector<Xy> result;
    // Drops each polyline's last vertex: in a closed chain it is the next polyline's first, and on
    // a closed ring it repeats the first, so each corner appears once.
    for (const Polyline& p : outline)
        for (size_t k = 0; k + 1 < p->vertices().size(); ++k)
            result.emplace_back(p->vertices()[k].x, p->vertices()[k].y);
    return result;
}

// Shoelace area, positive counter-clockwise.
double signedArea(const std::vector<Xy>& p)
{
    double twice = 0.0;
    // The modulo closes the polygon from the last point back to the first; for the unit square
    // (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so twice is 2 and the area 1.
    for (size_t k = 0; k < p.size(); ++k)
        twice += p[k].first * p[(k + 1) % p.size()].second - p[(k + 1) % p.size()].first * p[k].second;
    return 0.5 * twice;
}

// One variant with everything its checks need to know about the drawing.
struct DomainFixture
{
    std::string name;
    // Returns the domain to check; for product fixtures it hands back an already built domain.
    std::function<boost::shared_ptr<BvMesherDomain>()> build;
    // How many leading nodes are the structure's, each counted once even on a closed centreline.
    size_t structureNodes = 0;
    size_t lineElements = 0;
    // Whether the structure's first and last nodes must be fixed in x and y.
    bool pinned = false;
    // Footing domains number soil triangles by position and allow 1e-9 between interface nodes
    // instead of requiring exact coincidence.
    bool footing = false;
    // The outline of the meshed region(s) and of the hole, for the area and the boundary nodes.
    std::vector<Xy> outline;
    std::vector<Xy> hole;
    // Concrete corners, meshed beside the soil outline.
    std::vector<std::vector<Xy>> corners;
    double blockHalfWidth = 0.0;
    // Bottom nodes beyond this |x| are the block's; nearer ones belong to the ring's bottom line or
    // are the arch's feet.
    double footX = 0.0;
    // The concrete-soil interfaces expected: the segments of the corners' vertical and top sides.
    size_t concreteSoilInterfaces = 0;
    // Expected interfaces between the structure line and the concrete corners, both corners
    // together.
    size_t steelConcreteInterfaces = 0;
};

// A ring of radius 1 around (0, 2), clockwise, in the block [-3, 3] x [0, 4..5].
DomainFixture ringFixture()
{
    DomainFixture f;
    f.name = "closed ring";
    const Polyline centreline = BvGeometryUtils::arcXy(1.0, 0.0, 2.0, 360.0, 0.0, {}, fine, true);
    // Seven lines, closed, starting on the bottom at (-1, 0); the top is a roof rising to (0, 5).
    const Polylines block{line({-1, 0}, {1, 0}, soil), line({1, 0}, {3, 0}, soil),
                          line({3, 0}, {3, 4}, soil),  line({3, 4}, {0, 5}, soil),
                          line({0, 5}, {-3, 4}, soil), line({-3, 4}, {-3, 0}, soil),
                          line({-3, 0}, {-1, 0}, soil)};
    f.structureNodes = centreline->vertices().size() - 1; // the last vertex repeats the first
    // Closed: the last line element runs from the last node back to node 0, so elements equal
    // nodes.
    f.lineElements = f.structureNodes;
    f.outline = points(block);
    // The ring's polygon is subtracted from the block's area and its vertices must appear as
    // nodes.
    f.hole = points({centreline});
    f.blockHalfWidth = 3.0;
    f.build = [=]() { return BvProductDomainBuilder::closedRing("Ring", productIndex, centreline, block); };
    return f;
}

// A half circle of radius 1.5 standing on the bottom, the soil above and beside it.
DomainFixture archFixture()
{
    DomainFixture f;
    f.name = "open arch";
    const Polyline beam = BvGeometryUtils::arcXy(1.5, 0.0, 0.0, 180.0, 0.0, {}, fine, true);
    const Xy start(beam->vertices().front().x, beam->vertices().front().y);
    const Xy end(beam->vertices().back().x, beam->vertices().back().y);
    // Runs from the beam's end round the outside to its start, graded so the soil is fine where it
    // touches the beam.
    const Polylines outer{graded(end, {4, 0}, fine, soil), line({4, 0}, {4, 3}, soil),
                          line({4, 3}, {0, 3.5}, soil),    line({0, 3.5}, {-4, 3}, soil),
                          line({-4, 3}, {-4, 0}, soil),    graded({-4, 0}, start, soil, fine)};
    Polylines all{beam};
    all.insert(all.end(), outer.begin(), outer.end());
    // Beam and outer lines joined into one boundary chain.
    const Polyline boundary = BvGeometryUtils::joinEdges(all, false);
    // An open beam repeats no vertex, so every vertex is a node and there is one line element
    // fewer.
    f.structureNodes = beam->vertices().size();
    f.lineElements = f.structureNodes - 1;
    f.pinned = true;
    f.outline = points(all);
    f.blockHalfWidth = 4.0;
    f.footX = 1.5;
    f.build = [=]()
    {
        // Passes both sides and both bottom pieces, then the two bottom pieces again on their own.
        return BvProductDomainBuilder::openArch("Arch", productIndex, beam, boundary,
                                                {outer[1], outer[4], outer[0], outer[5]},
                                                {outer[0], outer[5]});
    };
    return f;
}

// A polygonal arch from (-2, 0) to (2, 0) whose legs lean inwards; a concrete corner sits outside
// each leg between heights 0.5 and 1.5 (vertical and top side against the soil, the third side on
// the sheet).
DomainFixture footingFixture()
{
    DomainFixture f;
    f.name = "arch on concrete corners";
    // q lies straight above p1 at p2's height, so each corner is the triangle p1, q, p2 against
    // the leg segment p1 to p2; the right side mirrors it.
    const Xy a(-2, 0), p1(-1.75, 0.5), p2(-1.25, 1.5), q(-1.75, 1.5), b(-1, 2);
    const Xy ar(2, 0), p1r(1.75, 0.5), p2r(1.25, 1.5), qr(1.75, 1.5), br(1, 2);
    const Polyline s0 = line(a, p1), s1 = line(p1, p2), s2 = line(p2, b), s3 = line(b, br),
                   s4 = line(br, p2r), s5 = line(p2r, p1r), s6 = line(p1r, ar);
    const Polyline leftVertical = line(p1, q), leftTop = line(q, p2), rightTop = line(p2r, qr),
                   rightVertical = line(qr, p1r);
    BvProductDomainBuilder::Footing input;
    input.centreline = BvGeometryUtils::joinEdges({s0, s1, s2, s3, s4, s5, s6}, false);
    // The soil outline follows the centreline except on s1 and s5, where it goes round the
    // corners' vertical and top sides instead.
    input.soilOutline = {s0,
                         leftVertical,
                         leftTop,
                         BvGeometryUtils::joinEdges({s2, s3, s4}, false),
                         rightTop,
                         rightVertical,
                         s6,
                         graded(ar, {5, 0}, fine, soil),
                         line({5, 0}, {5, 4}, soil),
                         line({5, 4}, {0, 5}, soil),
                         line({0, 5}, {-5, 4}, soil),
                         line({-5, 4}, {-5, 0}, soil),
                         graded({-5, 0}, a, soil, fine)};
    // The leg segment reversed closes the corner as p1, q, p2 and back to p1.
    input.leftCorner = {leftVertical, leftTop, reversed(s1)};
    input.rightCorner = {rightTop, rightVertical, reversed(s5)};
    f.structureNodes = input.centreline->vertices().size();
    f.lineElements = f.structureNodes - 1;
    f.pinned = true;
    f.footing = true;
    f.outline = points(input.soilOutline);
    f.blockHalfWidth = 5.0;
    f.corners = {points(input.leftCorner), points(input.rightCorner)};
    f.footX = 2.0;
    // Each side gives vertices minus one segments, so the two sides of one corner give n1 + n2 -
    // 2, doubled for the two corners.
    f.concreteSoilInterfaces = 2 * (leftVertical->vertices().size() + leftTop->vertices().size() - 2);
    // One steel-concrete interface per segment of each leg under a corner, on both legs.
    f.steelConcreteInterfaces = 2 * (s1->vertices().size() - 1);
    f.build = [=]() { return BvProductDomainBuilder::footing("Footing", productIndex, input); };
    return f;
}

// A footing product built by its builder from the group's fixture row (levelY 0, cover 1, widths
// 2, level skyline and laying planes), the checks reading its first-pass outlines.
DomainFixture productFixture(BvProductType::Value type)
{
    BuilderTest::PresetFolder folder;
    BvProductData row = BuilderTest::rowAt(type, folder.install(type, {BuilderTest::rowOfType(type)}));
    // Soil height and widths are set here so blockHalfWidth below can be derived from them.
    row.soil_height = 1.0;
    row.soil_width_left = row.soil_width_right = 2.0;
    const boost::shared_ptr<BvProductBuilder> builder =
        BvProductBuilderFactory::instance().createBuilder(type);
    builder->index = productIndex;
    builder->setMeshSizes(0.06, 0.4);
    builder->setParameters(row);
    {
        // Build notes go to std::cout; capturing them keeps the test output quiet.
        VantrelTest::StreamCapture notes(std::cout);
        builder->build();
    }
    const BvProductBuilderPrivate& p = *builder->privateData();
    // A reference dynamic_cast throws std::bad_cast if the builder's private data is not the
    // footing kind.
    const auto& lists = dynamic_cast<const BvProductBuilderPrivateFooting&>(p);
    // Only HPE_200 is handled as a closed ring; the other two are arches.
    const bool closed = type == BvProductType::HPE_200;
    DomainFixture f;
    f.name = BvProductType::toString(type);
    // A closed centreline repeats its first vertex at the end, which is not a separate node.
    f.structureNodes = p.centreline->vertices().size() - (closed ? 1 : 0);
    f.lineElements = closed ? f.structureNodes : f.structureNodes - 1;
    f.pinned = !closed;
    f.footing = true;
    // For the ring the outer contour is the meshed outline and the reference contour is the hole;
    // for arches the reference contour is itself the outline.
    f.outline = points(closed ? lists.referenceOuterContourEdges : lists.referenceContourEdges);
    if (closed)
        f.hole = points(lists.referenceContourEdges);
    f.corners = {points(lists.referenceLeftFootingEdges), points(lists.referenceRightFootingEdges)};
    // Half span plus the soil width of 2 set on the row above.
    f.blockHalfWidth = p.span / 2.0 + 2.0;
    // The arches' bottom starts at their feet; the closed ring stands on soil.
    f.footX = closed ? 0.0 : -lists.referenceContourEdges.front()->vertices().front().x;
    const auto segments = [](const Polyline& side) { return side->vertices().size() - 1; };
    // Sides 1 and 2 of each footing are counted as concrete-soil, side 0 as steel-concrete, the
    // same on both footings.
    f.concreteSoilInterfaces =
        2 * (segments(lists.referenceLeftFootingEdges[1]) + segments(lists.referenceLeftFootingEdges[2]));
    f.steelConcreteInterfaces = 2 * segments(lists.referenceLeftFootingEdges[0]);
    const boost::shared_ptr<BvMesherDomain> domain = builder->mesherDomain();
    // The domain is built once here and the callable returns that same object on every call.
    f.build = [domain]() { return domain; };
    return f;
}

std::vector<DomainFixture> domainFixtures()
{
    // Static, so the three product builds run only once and every test shares their domains.
    static const std::vector<DomainFixture> products{productFixture(BvProductType::HPA_200),
                                                     productFixture(BvProductType::LPA_200),
                                                     productFixture(BvProductType::HPE_200)};
    std::vector<DomainFixture> all{ringFixture(), archFixture(), footingFixture()};
    all.insert(all.end(), products.begin(), products.end());
    return all;
}

boost::shared_ptr<BvMesherDomain> quietly(const std::function<boost::shared_ptr<BvMesherDomain>()>& build)
{
    VantrelTest::StreamCapture notes(std::cout);
    return build();
}

// Indices go through size_t and vector::at, so a negative or too large index throws
// std::out_of_range instead of reading past the nodes.
const BvMesherDomain::node& at(const BvMesherDomain& d, std::int64_t i)
{
    return d.nodes.at(static_cast<size_t>(i));
}

double twiceArea(const BvMesherDomain& d, const BvMesherDomain::triangle_quadratic_element& t)
{
    const auto &a = at(d, t.node0), &b = at(d, t.node1), &c = at(d, t.node2);
    // Cross product of the two edges from a; positive when a, b, c run counter-clockwise, e.g.
    // (0,0), (1,0), (0,1) gives 1, an area of 0.5.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool isMidpoint(const BvMesherDomain& d, std::int64_t m, std::int64_t p, std::int64_t q)
{
    // The midside node must sit on the exact midpoint within an absolute 1e-12.
    return std::fabs(at(d, m).x - 0.5 * (at(d, p).x + at(d, q).x)) < 1e-12 &&
           std::fabs(at(d, m).y - 0.5 * (at(d, p).y + at(d, q).y)) < 1e-12;
}
} // namespace

TEST(BvProductDomainBuilder_mesh, isValidConformingAndCoversTheOutline)
{
    for (const DomainFixture& f : domainFixtures())
    {
        SCOPED_TRACE(f.name);
        const boost::shared_ptr<BvMesherDomain> domain = quietly(f.build);
        ASSERT_TRUE(domain);
        const BvMesherDomain& d = *domain;
        // Only the quadratic element lists may be filled; any linear element left is a failure.
        EXPECT_TRUE(d.lineElements.empty() && d.triangleElements.empty() && d.cohesiveElements.empty());
        for (size_t i = 0; i < d.nodes.size(); ++i)
            ASSERT_EQ(d.nodes[i].id, static_cast<std::int32_t>(i));

        double area = 0.0;
        for (const auto& t : d.triangleQuadraticElements)
        {
            const double twice = twiceArea(d, t);
            // Every triangle must be counter-clockwise with positive area; the interface check
            // below relies on this orientation.
            EXPECT_GT(twice, 0.0) << "triangle " << t.id;
            area += 0.5 * twice;
            EXPECT_TRUE(isMidpoint(d, t.mid01, t.node0, t.node1) &&
                        isMidpoint(d, t.mid12, t.node1, t.node2) && isMidpoint(d, t.mid20, t.node2, t.node0))
                << "triangle " << t.id;
        }
        // Reference: the outline's shoelace area minus the hole's plus the corners'; the triangles
        // add up to it within round-off.
        double expected = std::fabs(signedArea(f.outline)) - std::fabs(signedArea(f.hole));
        for (const std::vector<Xy>& corner : f.corners)
            expected += std::fabs(signedArea(corner));
        // Relative tolerance, so large and small domains are held to the same round-off.
        EXPECT_NEAR(area, expected, 1e-12 * expected);

        // Outline and hole vertices are looked up by exact coordinates, so the mesher must keep
        // them unmoved.
        std::set<Xy> nodes;
        for (const auto& n : d.nodes)
            nodes.insert({n.x, n.y});
        for (const Xy& p : f.outline)
            EXPECT_TRUE(nodes.count(p)) << "outline vertex " << p.first << ", " << p.second;
        for (const Xy& p : f.hole)
            EXPECT_TRUE(nodes.count(p)) << "hole vertex " << p.first << ", " << p.second;
    }
}

TEST(BvProductDomainBuilder_mesh, structureComesFirstWithItsLineElements)
{
    for (const DomainFixture& f : domainFixtures())
    {
        SCOPED_TRACE(f.name);
        const boost::shared_ptr<BvMesherDomain> domain = quietly(f.build);
        ASSERT_TRUE(domain);
        const BvMesherDomain& d = *domain;
        ASSERT_EQ(d.lineQuadraticElements.size(), f.lineElements);
        for (size_t i = 0; i < f.lineElements; ++i)
        {
            const auto& l = d.lineQuadraticElements[i];
            EXPECT_EQ(l.node0, static_cast<std::int64_t>(i));
            // The modulo only wraps on a closed ring, where element n - 1 joins node n - 1 to node
            // 0; an open arch has n - 1 elements and never reaches it.
            EXPECT_EQ(l.node1, static_cast<std::int64_t>((i + 1) % f.structureNodes));
            EXPECT_TRUE(isMidpoint(d, l.mid, l.node0, l.node1));
            EXPECT_EQ(l.flags, BvMesherDomain::SteelLine);
            EXPECT_EQ(l.product, productIndex);
            EXPECT_EQ(l.stage, 0);
        }
        // The soil nodes come after the structure and never coincide with it except across an
        // interface; soil triangle ids continue after the line elements (footings: positions).
        size_t soilBegin = 0;
        // Concrete triangles may come before the soil ones, so the first soil triangle is searched
        // for.
        while (soilBegin < d.triangleQuadraticElements.size() &&
               d.triangleQuadraticElements[soilBegin].flags != BvMesherDomain::SoilTriangle)
            ++soilBegin;
        ASSERT_LT(soilBegin, d.triangleQuadraticElements.size());
        EXPECT_EQ(d.triangleQuadraticElements[soilBegin].id,
                  static_cast<std::int32_t>(f.footing ? soilBegin : f.lineElements));
        for (const auto& t : d.triangleQuadraticElements)
        {
            // No triangle uses a structure node, so steel and soil or concrete are joined only
            // through the interface elements.
            EXPECT_GE(std::min({t.node0, t.node1, t.node2}), static_cast<std::int64_t>(f.structureNodes));
            const bool concrete = t.flags == BvMesherDomain::ConcreteTriangle;
            EXPECT_TRUE(concrete || t.flags == BvMesherDomain::SoilTriangle);
            // Concrete triangles belong to stage 1 and the product, with side 0 or 1; soil
            // triangles are stage 0, product -1 and any other side.
            EXPECT_EQ(t.stage, concrete ? 1 : 0);
            EXPECT_EQ(t.product, concrete ? productIndex : -1);
            EXPECT_EQ(t.side == 0 || t.side == 1, concrete);
        }
    }
}

TEST(BvProductDomainBuilder_interfaces, joinEveryLineElementOnceToCoincidentNodes)
{
    for (const DomainFixture& f : domainFixtures())
    {
        SCOPED_TRACE(f.name);
        const boost::shared_ptr<BvMesherDomain> domain = quietly(f.build);
        ASSERT_TRUE(domain);
        const BvMesherDomain& d = *domain;
        std::map<std::int32_t, size_t> byFlags;
        std::map<std::pair<std::int64_t, std::int64_t>, int> perLine;
        // Hand-drawn interfaces must join nodes at identical coordinates; footing ones may differ
        // by 1e-9.
        const double tolerance = f.footing ? 1e-9 : 0.0;
        for (size_t i = 0; i < d.cohesiveQuadraticElements.size(); ++i)
        {
            const auto& c = d.cohesiveQuadraticElements[i];
            EXPECT_EQ(c.id, static_cast<std::int32_t>(i));
            EXPECT_EQ(c.stage, 0);
            ++byFlags[c.flags];
            const std::int64_t a[3] = {c.a0, c.a1, c.aMid}, b[3] = {c.b0, c.b1, c.bMid};
            for (int k = 0; k < 3; ++k)
            {
                // Both faces of an interface use separate nodes at the same place.
                EXPECT_NE(a[k], b[k]);
                EXPECT_LE(std::hypot(at(d, a[k]).x - at(d, b[k]).x, at(d, a[k]).y - at(d, b[k]).y),
                          tolerance);
            }
            if (c.flags == BvMesherDomain::ConcreteSoilInterface)
            {
                // The concrete triangle lies to the right of a0 -> a1: its third corner is right.
                bool found = false;
                // Looks for a triangle having a1 followed by a0 in its node order; since triangles
                // are counter-clockwise it lies left of a1 -> a0, that is right of a0 -> a1.
                for (const auto& t : d.triangleQuadraticElements)
                {
                    const std::int64_t n[3] = {t.node0, t.node1, t.node2};
                    for (int k = 0; k < 3; ++k)
                        if (n[k] == c.a1 && n[(k + 1) % 3] == c.a0)
                            found = true; // counter-clockwise triangle runs a1 -> a0: it is right
                }
                EXPECT_TRUE(found) << "interface " << c.id;
            }
            else
                ++perLine[{std::min(c.a0, c.a1), std::max(c.a0, c.a1)}];
        }
        for (const auto& l : d.lineQuadraticElements)
            EXPECT_EQ((perLine[{std::min(l.node0, l.node1), std::max(l.node0, l.node1)}]), 1)
                << "line " << l.id;
        // Every line element gets exactly one steel interface, against soil or against concrete.
        EXPECT_EQ(byFlags[BvMesherDomain::SteelSoilInterface] +
                      byFlags[BvMesherDomain::SteelConcreteInterface],
                  f.lineElements);
        EXPECT_EQ(byFlags[BvMesherDomain::SteelConcreteInterface], f.steelConcreteInterfaces);
        EXPECT_EQ(byFlags[BvMesherDomain::ConcreteSoilInterface], f.concreteSoilInterfaces);
    }
}

TEST(BvProductDomainBuilder_fixities, holdTheBlockAndPinTheArchEnds)
{
    for (const DomainFixture& f : domainFixtures())
    {
        SCOPED_TRACE(f.name);
        const boost::shared_ptr<BvMesherDomain> domain = quietly(f.build);
        ASSERT_TRUE(domain);
        const BvMesherDomain& d = *domain;
        for (size_t i = 0; i < d.nodes.size(); ++i)
        {
            const BvMesherDomain::node& n = d.nodes[i];
            EXPECT_EQ(n.stage, 0);
            EXPECT_FALSE(n.fixRotation);
            if (i < f.structureNodes)
            {
                // Only the two end nodes of a pinned structure are fixed, with constraint tag 2; a
                // closed ring has no fixed structure node.
                const bool end = f.pinned && (i == 0 || i + 1 == f.structureNodes);
                EXPECT_EQ(n.fixX, end) << "structure node " << i;
                EXPECT_EQ(n.fixY, end) << "structure node " << i;
                EXPECT_EQ(n.constraintTag, end ? 2 : -1);
                continue;
            }
            // Bottom at y = 0 from the feet outwards (all of it under the ring), sides at x = +-half
            // width; everything else (skyline, sheet, hole, concrete corners) is free.
            const bool onBottom = std::fabs(n.y) < 1e-12 && std::fabs(n.x) >= f.footX - 1e-12;
            const bool side = std::fabs(std::fabs(n.x) - f.blockHalfWidth) < 1e-12;
            // Sides are held in x only, the bottom in both x and y.
            EXPECT_EQ(n.fixX, onBottom || side) << "node " << i << " at " << n.x << ", " << n.y;
            EXPECT_EQ(n.fixY, onBottom) << "node " << i << " at " << n.x << ", " << n.y;
            EXPECT_EQ(n.constraintTag, -1);
        }
    }
}

TEST(BvProductDomainBuilder_failure, everyFailureIsABuildErrorNamingTheProduct)
{
    const Polyline ring = BvGeometryUtils::arcXy(1.0, 0.0, 2.0, 360.0, 0.0, {}, fine, true);
    auto block = [](double top)
    {
        return Polylines{line({-1, 0}, {1, 0}, soil),     line({1, 0}, {3, 0}, soil),
                         line({3, 0}, {3, top}, soil),    line({3, top}, {0, top}, soil),
                         line({0, top}, {-3, top}, soil), line({-3, top}, {-3, 0}, soil),
                         line({-3, 0}, {-1, 0}, soil)};
    };
    const Polylines full = block(5.0);
    Polylines gap = full;
    gap[3] = line({3, 5}, {0.1, 5}, soil);
    Polylines empty = full;
    empty[4] = boost::make_shared<HxShapeEdge>();
    struct Case
    {
        std::string name;
        Polyline centreline;
        Polylines lines;
        std::string message;
    };
    // Each message is prefixed with the product name passed in, "R", and the method.
    const std::string head = "R::buildFemMesh: ";
    const std::vector<Case> cases{
        {"no centreline", nullptr, full, head + "no structure centreline"},
        {"six contour lines", ring, Polylines(full.begin(), full.begin() + 6),
         head + "soil contour: expected 7 lines, got 6"},
        {"an empty contour line", ring, empty, head + "soil contour: line 4 is empty"},
        {"a gap in the contour", ring, gap, head + "soil contour: line 3 does not end where the next begins"},
        // Regression: a skyline through the structure crashed netgen.
        {"skyline cutting the ring", ring, block(2.5), head + "the soil face could not be meshed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both streams are captured so the failing builds print nothing.
        VantrelTest::StreamCapture errors(std::cerr);
        VantrelTest::StreamCapture notes(std::cout);
        // The message reported for the call must equal the expected text exactly.
        EXPECT_EQ(BuilderTest::messageOf(
                      [&] { BvProductDomainBuilder::closedRing("R", 0, c.centreline, c.lines); }),
                  c.message);
    }
}
