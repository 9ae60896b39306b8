#include "HxOccFacePointSearch.h"
#include "HxOccShape.h"
#include "HxOccTestShapes.h"

#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
using Polylines = std::vector<std::vector<Eigen::Vector2d>>;

// The outline of [0, w] x [0, h] as four sides, counter-clockwise.
Polylines rectangleOutline(double w, double h)
{
    return {{{0, 0}, {w, 0}}, {{w, 0}, {w, h}}, {{w, h}, {0, h}}, {{0, h}, {0, 0}}};
}

void expectNear(const Eigen::Vector2d& actual, const Eigen::Vector2d& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12);
}

void expectNear(const Eigen::Vector3d& actual, const Eigen::Vector3d& expected, double tolerance = 1e-9)
{
    EXPECT_LT((actual - expected).norm(), tolerance) << actual.transpose() << " vs " << expected.transpose();
}
} // namespace

// The worked cases of the quadtree search, with hand-derived positions: a root split once into equal
// leaves that the outline does not reach; the first of tied leaves wins, and with it taken out the
// centroid of the remaining leaves decides.
TEST(HxOccFacePointSearch_find, squareAndWideRectangle)
{
    struct Case
    {
        const char* name;
        double w, h;
        Eigen::Vector2d first, second;
    } cases[] = {
        // Square: four leaves; the rest's centroid is (5/12, 5/12) of the side, nearest leaf (0.25, 0.25).
        {"square", 1.0, 1.0, {0.75, 0.75}, {0.25, 0.25}},
        // W = 2H: a wide split into two square leaves, right one first.
        {"wide", 2.0, 1.0, {1.5, 0.5}, {0.5, 0.5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const HxOccFacePointSearch::Result r =
            HxOccFacePointSearch::find(rectangleOutline(c.w, c.h), c.w, c.h);
        expectNear(r.first, c.first);
        ASSERT_TRUE(r.hasSecond);
        expectNear(r.second, c.second);
    }
}

TEST(HxOccFacePointSearch_find, unsplitRootGivesItsCentre)
{
    // One segment only: the root is never split and counts as inside.
    const Polylines one{{{0, 0}, {2, 1}}};
    const HxOccFacePointSearch::Result r = HxOccFacePointSearch::find(one, 2, 1);
    expectNear(r.first, {1, 0.5});
    ASSERT_TRUE(r.hasSecond);
    expectNear(r.second, {1, 0.5});

    // No boundary at all: the root is outside, no second point.
    const HxOccFacePointSearch::Result none = HxOccFacePointSearch::find({}, 2, 1);
    expectNear(none.first, {1, 0.5});
    EXPECT_FALSE(none.hasSecond);
}

TEST(HxOccFacePointSearch_find, splitTreeWithoutInsideLeafGivesOrigin)
{
    // Two segments outside the box split the root, but nothing encloses any leaf.
    const Polylines outside{{{-1, -1}, {-1, 3}}, {{-2, -1}, {-2, 3}}};
    const HxOccFacePointSearch::Result r = HxOccFacePointSearch::find(outside, 1, 1);
    expectNear(r.first, {0, 0});
    EXPECT_FALSE(r.hasSecond);
}

// Regression: the ray test dropped both segments meeting at a boundary point level with a leaf's
// centre, so the upper leaves of this square (left side split at 3/4 of its height) tested outside and
// the face point fell to (0.75, 0.25).
TEST(HxOccFacePointSearch_find, rayThroughBoundaryPointKeepsItsCrossing)
{
    const Polylines outline{
        {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0.75}}, {{0, 0.75}, {0, 0}}};
    const HxOccFacePointSearch::Result r = HxOccFacePointSearch::find(outline, 1, 1);
    expectNear(r.first, {0.75, 0.75});
    expectNear(r.second, {0.25, 0.25});

    // The same outline whose pieces do not quite meet at that point.
    const Polylines gapped{{{0, 0}, {1, 0}},
                           {{1, 0}, {1, 1}},
                           {{1, 1}, {0, 1}},
                           {{0, 1}, {0, 0.75 + 1e-9}},
                           {{0, 0.75 - 1e-9}, {0, 0}}};
    expectNear(HxOccFacePointSearch::find(gapped, 1, 1).first, {0.75, 0.75});
}

TEST(HxOccFacePointSearch_find, holeIsNotChosen)
{
    // The square [0, 4]^2 with the hole [1, 3]^2 around its centre: the winner lies in the ring.
    Polylines outline = rectangleOutline(4, 4);
    outline.push_back({{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}});
    const HxOccFacePointSearch::Result r = HxOccFacePointSearch::find(outline, 4, 4);
    const auto inRing = [](const Eigen::Vector2d& p)
    {
        const bool inSquare = p.x() > 0 && p.x() < 4 && p.y() > 0 && p.y() < 4;
        const bool inHole = p.x() > 1 && p.x() < 3 && p.y() > 1 && p.y() < 3;
        return inSquare && !inHole;
    };
    EXPECT_TRUE(inRing(r.first)) << r.first.transpose();
    EXPECT_TRUE(inRing(r.second)) << r.second.transpose();
}

TEST(HxOccTopologyMap_characteristicPoints, faceEdgeAndVertexPoints)
{
    const HxOccShape square(rectangleFace(0, 0, 1, 1));
    const HxOccTopologyMap& map = square.GetTopologyMap();
    expectNear(map.getFaceCharacteristicPoint(0), {0.75, 0.75, 0});
    for (int e = 0; e < 4; ++e)
    {
        // The middle of each side.
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(map.edges()(e + 1)), a, b);
        const gp_Pnt middle = BRep_Tool::Pnt(a).XYZ() * 0.5 + BRep_Tool::Pnt(b).XYZ() * 0.5;
        expectNear(map.getEdgeCharacteristicPoint(size_t(e)), {middle.X(), middle.Y(), middle.Z()});
    }
    const gp_Pnt v = BRep_Tool::Pnt(TopoDS::Vertex(map.vertices()(2)));
    expectNear(map.getVertexCharacteristicPoint(1), {v.X(), v.Y(), v.Z()});

    // The square with its left side split at y = 0.75 gets the same face point (see the search test).
    const HxOccShape split(xyFace(
        polygon({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0.75, 0)})));
    expectNear(split.GetTopologyMap().getFaceCharacteristicPoint(0), {0.75, 0.75, 0});
}

TEST(HxOccTopologyMap_characteristicPoints, solidTakesSecondPointOfItsFirstFace)
{
    // On a unit-square face the first and second points lie 0.5 apart along both box axes, so the
    // solid's point lies on the first face, sqrt(0.5) from that face's own point.
    const HxOccShape box(unitBox());
    const HxOccTopologyMap& map = box.GetTopologyMap();
    const Eigen::Vector3d facePoint = map.getFaceCharacteristicPoint(0);
    const Eigen::Vector3d solidPoint = map.getSolidCharacteristicPoint(0);
    EXPECT_NEAR((solidPoint - facePoint).norm(), std::sqrt(0.5), 1e-9);
    const Eigen::Vector3d normal = box.getFaceProperties(0).normal();
    EXPECT_NEAR(normal.dot(solidPoint - facePoint), 0.0, 1e-12);
}

TEST(HxOccTopologyMap_characteristicPoints, degeneratedEdgeGivesItsStartPoint)
{
    // A sphere's poles are degenerated edges.
    const HxOccShape sphere(BRepPrimAPI_MakeSphere(2.0).Shape());
    const HxOccTopologyMap& map = sphere.GetTopologyMap();
    int degenerated = 0;
    for (int e = 1; e <= map.edges().Extent(); ++e)
    {
        const TopoDS_Edge& edge = TopoDS::Edge(map.edges()(e));
        if (!BRep_Tool::Degenerated(edge))
            continue;
        ++degenerated;
        const Eigen::Vector3d p = map.getEdgeCharacteristicPoint(size_t(e - 1));
        EXPECT_NEAR(std::abs(p.z()), 2.0, 1e-9);
        EXPECT_NEAR(p.head<2>().norm(), 0.0, 1e-9);
    }
    EXPECT_EQ(degenerated, 2);
}

TEST(HxOccTopologyMap_characteristicPoints, gettersOutOfRangeGiveZero)
{
    const HxOccShape box(unitBox());
    const HxOccTopologyMap& map = box.GetTopologyMap();
    EXPECT_EQ(map.getVertexCharacteristicPoint(8), Eigen::Vector3d::Zero());
    EXPECT_EQ(map.getEdgeCharacteristicPoint(12), Eigen::Vector3d::Zero());
    EXPECT_EQ(map.getFaceCharacteristicPoint(6), Eigen::Vector3d::Zero());
    EXPECT_EQ(map.getSolidCharacteristicPoint(1), Eigen::Vector3d::Zero());
    EXPECT_EQ(map.getSolidCharacteristicPoint(size_t(-1)), Eigen::Vector3d::Zero());
}
