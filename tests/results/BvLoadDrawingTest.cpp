// Load shapes. References: the geometry of each case worked by hand
// from its polyline, loads and scale (written next to the case); positions to 1e-12 m, normals to
// 1e-12. Arrow heads: h = 0.3 d, w = h / 2, r = (sqrt 3 / 2) h for a shaft of length d.
#include "BvLoadDrawing.h"

#include "BvDocumentData.h"
#include "BvGenericDistributedLoad.h"
#include "BvGenericLineLoad.h"
#include "BvScenePalette.h"
#include "BvTrafficLoadScheme.h"
#include "HxBndBox.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"

#include <Eigen/Core>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using Point = std::array<double, 3>;
const double tol = 1e-12;
const double halfRoot3 = std::sqrt(3.0) / 2.0;

BvGenericDistributedLoad profile(std::vector<BvDistributedProfilePoint> points)
{
    BvGenericDistributedLoad load;
    load.points = std::move(points);
    return load;
}

BvGenericLineLoad lines(std::vector<BvLineLoadPoint> points)
{
    BvGenericLineLoad load;
    load.points = std::move(points);
    return load;
}

bool near(const HxVertex& v, const Point& p)
{
    return std::abs(v.x - p[0]) < tol && std::abs(v.y - p[1]) < tol && std::abs(v.z - p[2]) < tol;
}

// True when the edge holds the segment p-q (in that direction) as one of its index pairs.
bool hasSegment(const HxShapeEdge& edge, const Point& p, const Point& q)
{
    for (std::size_t i = 0; i + 1 < edge.indices().size(); i += 2)
    {
        if (near(edge.vertices()[edge.indices()[i]], p) && near(edge.vertices()[edge.indices()[i + 1]], q))
            return true;
    }
    return false;
}

// Quad k of the face: its four vertices in order, each with the normal, and its two triangles.
void expectQuad(const HxShapeFace& face, std::size_t k, const std::array<Point, 4>& corners,
                const Point& normal)
{
    ASSERT_LE(4 * k + 4, face.vertices().size());
    for (std::size_t c = 0; c < 4; ++c)
    {
        const HxVertex& v = face.vertices()[4 * k + c];
        EXPECT_TRUE(near(v, corners[c]))
            << "quad " << k << " corner " << c << ": " << v.x << " " << v.y << " " << v.z;
        EXPECT_NEAR(v.nx, normal[0], tol);
        EXPECT_NEAR(v.ny, normal[1], tol);
        EXPECT_NEAR(v.nz, normal[2], tol);
        EXPECT_EQ(v.u, 0.0);
        EXPECT_EQ(v.v, 0.0);
    }
    const auto n = static_cast<std::int32_t>(4 * k);
    EXPECT_EQ(face.triangles()[2 * k], HxTriangle(n, n + 1, n + 2));
    EXPECT_EQ(face.triangles()[2 * k + 1], HxTriangle(n, n + 2, n + 3));
}

// The one face and one segment edge of a load shape, with the counts of quads and segments.
struct Parts
{
    const HxShapeFace* face = nullptr;
    const HxShapeEdge* edge = nullptr;
};

Parts expectParts(const boost::shared_ptr<HxShape>& shape, std::size_t quads, std::size_t segments,
                  const boost::shared_ptr<HxMaterial>& material)
{
    Parts parts;
    EXPECT_TRUE(shape);
    if (!shape)
        return parts;
    EXPECT_EQ(shape->faces().size(), 1u);
    EXPECT_EQ(shape->edges().size(), 1u);
    if (shape->faces().size() != 1 || shape->edges().size() != 1)
        return parts;
    parts.face = shape->faces().front().get();
    parts.edge = shape->edges().front().get();
    EXPECT_EQ(parts.face->vertices().size(), 4 * quads);
    EXPECT_EQ(parts.face->triangles().size(), 2 * quads);
    EXPECT_EQ(parts.edge->vertices().size(), 2 * segments);
    EXPECT_EQ(parts.edge->indices().size(), 2 * segments);
    EXPECT_EQ(parts.edge->edgeType(), HxShapeEdge::Segments);
    for (const HxVertex& v : parts.edge->vertices())
        EXPECT_EQ(v.nz, 1.0);
    for (std::size_t i = 0; i < parts.edge->indices().size(); ++i)
        EXPECT_EQ(parts.edge->indices()[i], static_cast<std::int32_t>(i));
    EXPECT_EQ(shape->material(), material);
    EXPECT_TRUE(shape->isCommitted());
    return parts;
}

void expectEmpty(const boost::shared_ptr<HxShape>& shape)
{
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->faces().empty());
    EXPECT_TRUE(shape->edges().empty());
    EXPECT_FALSE(shape->material());
}

HxBndBox box(double minY, double maxY)
{
    HxBndBox b;
    b.add(0.0, minY, 0.0);
    b.add(1.0, maxY, 0.0);
    return b;
}

const boost::shared_ptr<HxMaterial>& redMaterial()
{
    return BvScenePalette::instance().redLineMaterial;
}

const boost::shared_ptr<HxMaterial>& blue()
{
    return BvScenePalette::instance().blueLineMaterial;
}
} // namespace

TEST(BvLoadDrawing, appendOperationsKeepSegmentsAndQuadsApart)
{
    HxShapeEdge edge;
    appendEdgeSegment(edge, HxVector3d(0, 0, 0), HxVector3d(1, 0, 0));
    appendEdgeSegment(edge, HxVector3d(1, 0, 0), HxVector3d(1, 1, 0));
    EXPECT_EQ(edge.vertices().size(), 4u);
    EXPECT_EQ(edge.indices(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    HxShapeFace face;
    appendFaceQuad(face, HxVector3d(0, 0, 0), HxVector3d(1, 0, 0), HxVector3d(1, 1, 0), HxVector3d(0, 1, 0),
                   HxVector3d(0, 0, 1));
    appendFaceQuad(face, HxVector3d(0, 0, 1), HxVector3d(1, 0, 1), HxVector3d(1, 1, 1), HxVector3d(0, 1, 1),
                   HxVector3d(0, 0, -1));
    expectQuad(face, 0, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, {0, 0, 1});
    expectQuad(face, 1, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}, {0, 0, -1});
}

TEST(BvLoadDrawing, distributedLoadEmptyCases)
{
    const BvPolylinePoints flat{{0.0, 0.0}, {4.0, 0.0}};
    struct Case
    {
        const char* name;
        BvGenericDistributedLoad load;
        BvPolylinePoints polyline;
        double scale;
    } cases[] = {
        {"no profile point", profile({}), flat, 1.0},
        {"polyline of one point", profile({{1.0, 10.0}}), {{0.0, 0.0}}, 1.0},
        {"scale zero", profile({{1.0, 10.0}}), flat, 0.0},
        {"profile right of the strip", profile({{5.0, 10.0}, {7.0, 10.0}}), flat, 1.0},
        {"profile left of the strip", profile({{-3.0, 10.0}, {-1.0, 10.0}}), flat, 1.0},
        {"profile ending at the strip's start", profile({{-3.0, 10.0}, {0.0, 10.0}}), flat, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectEmpty(makeDistributedLoadShape(c.load, 0.0, c.polyline, c.scale, 0.0, -2.0));
    }
}

TEST(BvLoadDrawing, oneProfilePointSpansTheStripWithArrowsAtBothEnds)
{
    // sigma 10 x scale 0.1 = 1 m above the ground (1, 1, 3 at the stations 0, 2, 4; station 2 is the
    // polyline's inner vertex). Quads: 2 intervals x (front, back), 2 top quads, 2 end caps = 8.
    // Segments: 2 intervals x 2 top outlines + 2 arrows x (2 shafts + 4 barbs + 2 across) = 20.
    const auto shape = makeDistributedLoadShape(profile({{7.0, 10.0}}), 0.0,
                                                {{0.0, 1.0}, {2.0, 1.0}, {4.0, 3.0}}, 0.1, 0.0, -2.0);
    const Parts p = expectParts(shape, 8, 20, redMaterial());
    ASSERT_TRUE(p.face && p.edge);
    const HxShapeFace& f = *p.face;
    expectQuad(f, 0, {{{0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}}}, {0, 0, 1});
    expectQuad(f, 1, {{{0, 2, -2}, {2, 2, -2}, {2, 1, -2}, {0, 1, -2}}}, {0, 0, -1});
    expectQuad(f, 2, {{{2, 1, 0}, {4, 3, 0}, {4, 4, 0}, {2, 2, 0}}}, {0, 0, 1});
    expectQuad(f, 4, {{{0, 2, 0}, {2, 2, 0}, {2, 2, -2}, {0, 2, -2}}}, {0, 1, 0});
    // Top from (2, 2) to (4, 4): normal (-2, 2, 0) / sqrt 8.
    expectQuad(f, 5, {{{2, 2, 0}, {4, 4, 0}, {4, 4, -2}, {2, 2, -2}}}, {-std::sqrt(0.5), std::sqrt(0.5), 0});
    expectQuad(f, 6, {{{0, 1, 0}, {0, 2, 0}, {0, 2, -2}, {0, 1, -2}}}, {-1, 0, 0});
    expectQuad(f, 7, {{{4, 3, -2}, {4, 4, -2}, {4, 4, 0}, {4, 3, 0}}}, {1, 0, 0});

    const HxShapeEdge& e = *p.edge;
    EXPECT_TRUE(hasSegment(e, {0, 2, 0}, {2, 2, 0}));
    EXPECT_TRUE(hasSegment(e, {2, 2, -2}, {4, 4, -2}));
    // Arrow at x = 0: shaft 1 m, head h = 0.3, w = 0.15, r = 0.3 sqrt(3) / 2; tip on the ground.
    const double r = 0.3 * halfRoot3;
    for (double z : {0.0, -2.0})
    {
        EXPECT_TRUE(hasSegment(e, {0, 1, z}, {0, 2, z}));
        EXPECT_TRUE(hasSegment(e, {0, 1, z}, {-0.15, 1 + r, z}));
        EXPECT_TRUE(hasSegment(e, {0, 1, z}, {0.15, 1 + r, z}));
        EXPECT_TRUE(hasSegment(e, {4, 3, z}, {4, 4, z}));
        EXPECT_TRUE(hasSegment(e, {4, 3, z}, {3.85, 3 + r, z}));
    }
    EXPECT_TRUE(hasSegment(e, {0, 2, 0}, {0, 2, -2}));
    EXPECT_TRUE(hasSegment(e, {0, 1, 0}, {0, 1, -2}));
    EXPECT_TRUE(hasSegment(e, {4, 4, 0}, {4, 4, -2}));
    EXPECT_TRUE(hasSegment(e, {4, 3, 0}, {4, 3, -2}));
}

TEST(BvLoadDrawing, profileIsClippedToTheStripAndArrowsStandOnItsPoints)
{
    // Origin 1: the points stand at x = 2 (sigma 10), 4 (sigma 30) and 10 (sigma 30); the strip runs
    // 0 .. 5 flat at 0, so lo = 2, hi = 5 and the stations are 2, 4 (a profile point inside), 5.
    // Scale 0.1: tops 1, 3, 3. Quads 2 x 2 + 2 top + 2 caps = 8; segments 4 outlines + arrows at 2
    // and 4 (10 lies outside) x 8 = 20.
    const auto shape = makeDistributedLoadShape(profile({{1.0, 10.0}, {3.0, 30.0}, {9.0, 30.0}}), 1.0,
                                                {{0.0, 0.0}, {5.0, 0.0}}, 0.1, 0.0, -1.0);
    const Parts p = expectParts(shape, 8, 20, redMaterial());
    ASSERT_TRUE(p.face && p.edge);
    expectQuad(*p.face, 0, {{{2, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2, 1, 0}}}, {0, 0, 1});
    expectQuad(*p.face, 2, {{{4, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0}}}, {0, 0, 1});
    // Top from (2, 1) to (4, 3): normal (-2, 2, 0) / sqrt 8.
    expectQuad(*p.face, 4, {{{2, 1, 0}, {4, 3, 0}, {4, 3, -1}, {2, 1, -1}}},
               {-std::sqrt(0.5), std::sqrt(0.5), 0});
    // Arrow at 4: shaft 3 m, h = 0.9, w = 0.45.
    const double r = 0.9 * halfRoot3;
    EXPECT_TRUE(hasSegment(*p.edge, {4, 0, -1}, {4, 3, -1}));
    EXPECT_TRUE(hasSegment(*p.edge, {4, 0, -1}, {4.45, r, -1}));
    EXPECT_FALSE(hasSegment(*p.edge, {5, 0, 0}, {5, 3, 0}));
}

TEST(BvLoadDrawing, negativeLoadsHangBelowTheGroundWithTheTipAtTheLowerEnd)
{
    // Distributed: sigma -10 x 0.1 = 1 m below the flat ground at 0: shaft 0 -> -1, tip at -1, barbs
    // at -1 - r. Line load: P -2 on width 1, scale 1: g' = 0.001, top = 0.001 - 2, d = 2.
    const double r1 = 0.3 * halfRoot3;
    const auto block =
        makeDistributedLoadShape(profile({{0.0, -10.0}}), 0.0, {{0.0, 0.0}, {1.0, 0.0}}, 0.1, 0.0, -1.0);
    // One interval: front, back, top and two caps = 5 quads; 2 outlines + 2 arrows x 8 = 18 segments.
    const Parts d = expectParts(block, 5, 18, redMaterial());
    ASSERT_TRUE(d.edge);
    EXPECT_TRUE(hasSegment(*d.edge, {0, 0, 0}, {0, -1, 0}));
    EXPECT_TRUE(hasSegment(*d.edge, {0, -1, 0}, {-0.15, -1 - r1, 0}));
    EXPECT_TRUE(hasSegment(*d.edge, {1, -1, -1}, {1.15, -1 - r1, -1}));
    expectQuad(*d.face, 0, {{{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}}}, {0, 0, 1});

    const double r2 = 0.6 * halfRoot3;
    const auto line =
        makeLineLoadShape(lines({{3.0, -2.0, 1.0}}), 0.0, {{0.0, 0.0}, {4.0, 0.0}}, 1.0, 0.0, -1.0);
    const Parts l = expectParts(line, 2, 8 + 4, blue());
    ASSERT_TRUE(l.edge);
    EXPECT_TRUE(hasSegment(*l.edge, {3, 0.001, 0}, {3, -1.999, 0}));
    EXPECT_TRUE(hasSegment(*l.edge, {3, -1.999, 0}, {2.7, -1.999 - r2, 0}));
    EXPECT_TRUE(hasSegment(*l.edge, {3, -1.999, -1}, {3.3, -1.999 - r2, -1}));
}

TEST(BvLoadDrawing, lineLoadsGetArrowSheetAndFootprintClippedToTheStrip)
{
    // Strip (0, 0) (2, 1) (4, 1), scale 0.5, depth 0 .. -1.
    // Load at 1 (P 4, width 2): ground 0.5 + 0.001, top + 0.5 x 4 / 2 = 1.501; footprint 0 .. 2
    // (the vertex at 2 is not strictly inside): 8 arrow segments, sheet, 1 quad, 4 outline segments.
    // Load at -1 (width 4): centre off the strip, footprint 0 .. 1 only: 1 quad, 4 segments.
    // Width 0, footprint wholly outside (9.5 .. 10.5) and P = 0: skipped.
    const auto shape = makeLineLoadShape(
        lines({{1.0, 4.0, 2.0}, {-1.0, 2.0, 4.0}, {2.0, 5.0, 0.0}, {10.0, 5.0, 1.0}, {3.0, 0.0, 1.0}}), 0.0,
        {{0.0, 0.0}, {2.0, 1.0}, {4.0, 1.0}}, 0.5, 0.0, -1.0);
    const Parts p = expectParts(shape, 3, 16, blue());
    ASSERT_TRUE(p.face && p.edge);
    const double g = 0.501;
    const double r = 0.3 * halfRoot3;
    expectQuad(*p.face, 0, {{{1, g, 0}, {1, 1.501, 0}, {1, 1.501, -1}, {1, g, -1}}}, {1, 0, 0});
    expectQuad(*p.face, 1, {{{0, 0.001, -1}, {2, 1.001, -1}, {2, 1.001, 0}, {0, 0.001, 0}}}, {0, 1, 0});
    expectQuad(*p.face, 2, {{{0, 0.001, -1}, {1, 0.501, -1}, {1, 0.501, 0}, {0, 0.001, 0}}}, {0, 1, 0});
    const HxShapeEdge& e = *p.edge;
    EXPECT_TRUE(hasSegment(e, {1, g, 0}, {1, 1.501, 0}));
    EXPECT_TRUE(hasSegment(e, {1, g, -1}, {0.85, g + r, -1}));
    EXPECT_TRUE(hasSegment(e, {1, 1.501, 0}, {1, 1.501, -1}));
    EXPECT_TRUE(hasSegment(e, {0, 0.001, 0}, {2, 1.001, 0}));
    EXPECT_TRUE(hasSegment(e, {0, 0.001, -1}, {2, 1.001, -1}));
    EXPECT_TRUE(hasSegment(e, {0, 0.001, 0}, {0, 0.001, -1}));
    EXPECT_TRUE(hasSegment(e, {2, 1.001, 0}, {2, 1.001, -1}));
    EXPECT_TRUE(hasSegment(e, {1, 0.501, 0}, {1, 0.501, -1}));
    EXPECT_FALSE(hasSegment(e, {-1, 0.001, 0}, {-1, 1.001, 0}));
}

TEST(BvLoadDrawing, tandemWheelsWithClippedContactPatches)
{
    // Flat ground at 0 over 0 .. 4, scale 0.01, contact width 0.4. Wheel at 1 (z 0.5, Q 100): shaft
    // 0.001 -> 1.001, patch 0.8 .. 1.2 x 0.3 .. 0.7. Q = 0 skipped. Wheel at 3.9 (z 0, Q 50): shaft
    // to 0.501, patch clipped to 3.7 .. 4. Wheel at 5: off the ground, skipped.
    const auto shape =
        makeTandemLoadShape({{1.0, 0.5, 100.0}, {3.0, -0.5, 0.0}, {3.9, 0.0, 50.0}, {5.0, 0.0, 10.0}}, 0.0,
                            {{0.0, 0.0}, {4.0, 0.0}}, 0.01, 0.4);
    const Parts p = expectParts(shape, 2, 14, blue());
    ASSERT_TRUE(p.face && p.edge);
    expectQuad(*p.face, 0, {{{0.8, 0.001, 0.3}, {1.2, 0.001, 0.3}, {1.2, 0.001, 0.7}, {0.8, 0.001, 0.7}}},
               {0, 1, 0});
    expectQuad(*p.face, 1, {{{3.7, 0.001, -0.2}, {4, 0.001, -0.2}, {4, 0.001, 0.2}, {3.7, 0.001, 0.2}}},
               {0, 1, 0});
    const double r = 0.3 * halfRoot3;
    EXPECT_TRUE(hasSegment(*p.edge, {1, 0.001, 0.5}, {1, 1.001, 0.5}));
    EXPECT_TRUE(hasSegment(*p.edge, {1, 0.001, 0.5}, {0.85, 0.001 + r, 0.5}));
    EXPECT_TRUE(hasSegment(*p.edge, {3.9, 0.001, 0}, {3.9, 0.501, 0}));
    EXPECT_TRUE(hasSegment(*p.edge, {4, 0.001, 0.2}, {3.7, 0.001, 0.2}));

    expectEmpty(makeTandemLoadShape({}, 0.0, {{0.0, 0.0}, {4.0, 0.0}}, 1.0, 0.4));
    expectEmpty(makeTandemLoadShape({{1.0, 0.0, 1.0}}, 0.0, {{0.0, 0.0}, {4.0, 0.0}}, 0.0, 0.4));
}

TEST(BvLoadDrawing, loadListFollowsTheStripsAndTheLargestIntensity)
{
    const BvPolylinePoints skyline{{-1.0, 1.0}, {3.0, 1.0}, {6.0, 1.0}};
    std::vector<BvSurfaceStrip> strips(2);
    strips[0] = {-1.0, 3.0, 0.0, -2.0, {{-1.0, 1.0}, {3.0, 1.0}}};
    strips[1] = {3.0, 6.0, 0.0, -1.0, {{3.0, 1.0}, {6.0, 1.0}}};

    BvDocumentData data;
    // No surface or no box: nothing.
    EXPECT_TRUE(makeLoadShapes({{0.0, 0.0}}, strips, 0.0, -2.0, data, box(0.0, 10.0)).empty());
    EXPECT_TRUE(makeLoadShapes(skyline, strips, 0.0, -2.0, data, HxBndBox()).empty());
    // No loads: no shapes at all.
    EXPECT_TRUE(makeLoadShapes(skyline, strips, 0.0, -2.0, data, box(0.0, 10.0)).empty());

    // All loads zero: scale 0, one empty shape per strip and kind.
    data.addDistributedProfilePoint({1.0, 0.0});
    data.addLineLoadPoint({1.0, 0.0, 1.0});
    auto shapes = makeLoadShapes(skyline, strips, 0.0, -2.0, data, box(0.0, 10.0));
    ASSERT_EQ(shapes.size(), 4u);
    for (const auto& shape : shapes)
        expectEmpty(shape);

    // Box height 10 -> load height 2. Intensities: sigma 10; 30 / 2 = 15; the width-0 load (1e6 / 0)
    // does not count: scale = 2 / 15. One top layer of 0.3 m raises the ground from 1 to 1.3.
    data.setDistributedProfilePoint(0, {1.0, 10.0});
    data.setLineLoadPoint(0, {5.0, 30.0, 2.0});
    data.addLineLoadPoint({2.0, 1e6, 0.0});
    data.setTopLayerCount(1);
    BvTopLayer layer;
    layer.height = 0.3;
    data.setTopLayer(0, layer);
    shapes = makeLoadShapes(skyline, strips, 0.0, -2.0, data, box(0.0, 10.0));
    ASSERT_EQ(shapes.size(), 4u);
    const double scale = 2.0 / 15.0;
    // Strip 0, distributed block (one point: the whole strip): front quad from ground 1.3 up by 10 x scale.
    ASSERT_EQ(shapes[0]->faces().size(), 1u);
    expectQuad(*shapes[0]->faces()[0], 0,
               {{{-1, 1.3, 0}, {3, 1.3, 0}, {3, 1.3 + 10 * scale, 0}, {-1, 1.3 + 10 * scale, 0}}}, {0, 0, 1});
    // Strip 1 line loads: the load at origin + 5 = 4 stands on 1.301 and reaches 1.301 + 15 x scale = 3.301.
    ASSERT_EQ(shapes[3]->edges().size(), 1u);
    EXPECT_TRUE(hasSegment(*shapes[3]->edges()[0], {4, 1.301, 0}, {4, 1.301 + 2.0, 0}));
    // Strip 1's block uses the strip's own depth.
    expectQuad(*shapes[2]->faces()[0], 1,
               {{{3, 1.3 + 10 * scale, -1}, {6, 1.3 + 10 * scale, -1}, {6, 1.3, -1}, {3, 1.3, -1}}},
               {0, 0, -1});
}

TEST(BvLoadDrawing, tandemRenderModeReplacesTheLineLoadsAndCentresTheWheels)
{
    const BvPolylinePoints skyline{{0.0, 0.0}, {20.0, 0.0}};
    const std::vector<BvSurfaceStrip> strips{{0.0, 20.0, 0.0, -4.0, skyline}};
    BvDocumentData data;
    data.setTrafficScheme(BvTrafficLoadScheme::LM1);
    data.setTrafficLoadRenderMode(1);
    data.addLineLoadPoint({5.0, 30.0, 2.0});
    const BvRoadTandem road = data.roadTandemWheels();
    ASSERT_FALSE(road.wheels.empty());
    double sMin = road.wheels.front().s, sMax = sMin;
    for (const auto& wheel : road.wheels)
    {
        sMin = std::min(sMin, wheel.s);
        sMax = std::max(sMax, wheel.s);
    }

    // Depth 0 .. -4: the wheels' middle moves to z = -2; the patches reach half the contact width
    // further out.
    const auto shapes = makeLoadShapes(skyline, strips, 0.0, -4.0, data, box(0.0, 10.0));
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(shapes[0]->edges().size(), 1u);
    double zLo = 1e9, zHi = -1e9;
    for (const HxVertex& v : shapes[0]->edges()[0]->vertices())
    {
        zLo = std::min(zLo, v.z);
        zHi = std::max(zHi, v.z);
    }
    const double reach = 0.5 * (sMax - sMin) + 0.5 * road.contactWidth;
    EXPECT_NEAR(zLo, -2.0 - reach, 1e-12);
    EXPECT_NEAR(zHi, -2.0 + reach, 1e-12);
    EXPECT_EQ(shapes[0]->material(), blue());

    // A top layer of 0.25 m lifts the contact patches to 0.25 + 0.001.
    data.setTopLayerCount(1);
    BvTopLayer layer;
    layer.height = 0.25;
    data.setTopLayer(0, layer);
    const auto raised = makeLoadShapes(skyline, strips, 0.0, -4.0, data, box(0.0, 10.0));
    ASSERT_EQ(raised.size(), 1u);
    ASSERT_EQ(raised[0]->faces().size(), 1u);
    ASSERT_FALSE(raised[0]->faces()[0]->vertices().empty());
    for (const HxVertex& v : raised[0]->faces()[0]->vertices())
        EXPECT_NEAR(v.y, 0.251, 1e-12);
}
