#include "HxOccDiscretePointsGen.h"
#include "HxOccTestShapes.h"

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

TEST(HxOccDiscretePointsGen_settings, rejectNonPositiveAndKeepOrder)
{
    HxOccDiscretePointsGen generator;
    EXPECT_EQ(generator.avarageSize(), 1.0);
    EXPECT_EQ(generator.minNum(), 0);
    EXPECT_EQ(generator.maxNum(), 10);
    generator.setMinNum(20);
    EXPECT_EQ(generator.minNum(), 10);
    generator.setMaxNum(0);
    EXPECT_EQ(generator.maxNum(), 10);
    generator.setMaxNum(5);
    EXPECT_EQ(generator.maxNum(), 10);
    generator.setAvarageSize(-1);
    EXPECT_EQ(generator.avarageSize(), 1.0);
    generator.setAvarageSize(0.25);

    HxOccDiscretePointsGen other;
    other = generator;
    EXPECT_EQ(other.avarageSize(), 0.25);
    EXPECT_EQ(other.minNum(), 10);
}

// Straight edges along x, so arc length equals x. Points run from 5 % to 95 % of the length in
// count = min(truncated length / spacing, maxNum) intervals (one point in the middle for count 0).
TEST(HxOccDiscretePointsGen_edge, pointsAtEvenArcLengths)
{
    struct Case
    {
        double length;
        std::vector<double> expected;
    } cases[] = {
        {3.7, {0.185, 1.295, 2.405, 3.515}},
        {0.5, {0.25}},
        {100.0, {5, 14, 23, 32, 41, 50, 59, 68, 77, 86, 95}},
    };
    const HxOccDiscretePointsGen generator;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::vector<Eigen::Vector3d> points{Eigen::Vector3d(9, 9, 9)};
        std::vector<double> parameters{-1};
        generator.generate(segment(gp_Pnt(0, 0, 0), gp_Pnt(c.length, 0, 0)), points, parameters);
        ASSERT_EQ(points.size(), c.expected.size() + 1);
        ASSERT_EQ(parameters.size(), points.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_NEAR(points[i + 1].x(), c.expected[i], 1e-9);
            EXPECT_EQ(points[i + 1].y(), 0.0);
            EXPECT_NEAR(parameters[i + 1], c.expected[i], 1e-9);
        }
    }
}

TEST(HxOccDiscretePointsGen_edge, degeneratedEdgeGivesOnePoint)
{
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(2.0).Shape();
    for (TopExp_Explorer explorer(sphere, TopAbs_EDGE); explorer.More(); explorer.Next())
    {
        const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
        if (!BRep_Tool::Degenerated(edge))
            continue;
        std::vector<Eigen::Vector3d> points;
        HxOccDiscretePointsGen().generate(edge, points);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(std::abs(points[0].z()), 2.0, 1e-9);
        return;
    }
    FAIL() << "no degenerated edge";
}

TEST(HxOccDiscretePointsGen_edge, mismatchedParameterListAppendsNothing)
{
    std::vector<Eigen::Vector3d> points(2, Eigen::Vector3d::Zero());
    std::vector<double> parameters(1, 0.0);
    HxOccDiscretePointsGen().generate(segment(gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0)), points, parameters);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(parameters.size(), 1u);
}

TEST(HxOccDiscretePointsGen_computeOBB, rectangleAlignedWithItsParameters)
{
    HxOccDiscretePointsGen::OBB box;
    HxOccDiscretePointsGen().computeOBB(rectangleFace(1, 2, 4, 4), box);
    EXPECT_TRUE(box.axes.isApprox(Eigen::Matrix2d::Identity()));
    EXPECT_NEAR(box.size.x(), 3, 1e-12);
    EXPECT_NEAR(box.size.y(), 2, 1e-12);
    EXPECT_NEAR(box.origin.x(), 1, 1e-12);
    EXPECT_NEAR(box.origin.y(), 2, 1e-12);
    // The sides in space equal the parameter extents on the xy plane.
    EXPECT_NEAR(box.length.x(), 3, 1e-12);
    EXPECT_NEAR(box.length.y(), 2, 1e-12);

    // Four sides in box coordinates: every point on the box outline [0, 3] x [0, 2].
    ASSERT_EQ(box.boundaries.size(), 4u);
    for (const auto& side : box.boundaries)
    {
        ASSERT_GE(side.size(), 2u);
        const Eigen::Vector2d d = side.back() - side.front();
        EXPECT_NEAR(std::abs(d.x()) + std::abs(d.y()), std::abs(d.x()) > 0.5 ? 3.0 : 2.0, 1e-12);
        for (const Eigen::Vector2d& p : side)
        {
            const bool onOutline = std::abs(p.x()) < 1e-12 || std::abs(p.x() - 3) < 1e-12 ||
                                   std::abs(p.y()) < 1e-12 || std::abs(p.y() - 2) < 1e-12;
            EXPECT_TRUE(onOutline) << p.transpose();
        }
    }
}

TEST(HxOccDiscretePointsGen_computeOBB, turnedSquareFindsItsAngle)
{
    // A square of side 2 turned by 30 degrees: the smallest box has area 4 and sides 2.
    const double a = 30.0 * M_PI / 180.0;
    const gp_Pnt c[4] = {gp_Pnt(0, 0, 0), gp_Pnt(2 * std::cos(a), 2 * std::sin(a), 0),
                         gp_Pnt(2 * std::cos(a) - 2 * std::sin(a), 2 * std::sin(a) + 2 * std::cos(a), 0),
                         gp_Pnt(-2 * std::sin(a), 2 * std::cos(a), 0)};
    HxOccDiscretePointsGen::OBB box;
    HxOccDiscretePointsGen().computeOBB(xyFace(polygon({c[0], c[1], c[2], c[3]})), box);
    // The search refines the angle to about 2 pi / 8 / 4^7 = 5e-5 rad.
    EXPECT_NEAR(box.size.x() * box.size.y(), 4.0, 1e-3);
    EXPECT_NEAR(box.length.x(), 2.0, 1e-3);
    EXPECT_NEAR(box.length.y(), 2.0, 1e-3);
    EXPECT_NEAR(std::abs(box.axes.col(0).dot(Eigen::Vector2d(std::cos(a), std::sin(a)))) *
                    std::abs(box.axes.col(0).dot(Eigen::Vector2d(-std::sin(a), std::cos(a)))),
                0.0, 1e-4);
}

TEST(HxOccDiscretePointsGen_face, squareGridOfSideTwo)
{
    // Defaults on a 2 x 2 square: spacing 1, two intervals per side, grid at 5 %, 50 % and 95 %.
    std::vector<Eigen::Vector3d> points{Eigen::Vector3d(7, 7, 7)};
    std::vector<Eigen::Vector2d> uv{Eigen::Vector2d(7, 7)};
    HxOccDiscretePointsGen().generate(rectangleFace(0, 0, 2, 2), points, uv);
    ASSERT_EQ(points.size(), 10u);
    ASSERT_EQ(uv.size(), 10u);
    const double at[3] = {0.1, 1.0, 1.9};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            const size_t k = size_t(1 + 3 * j + i);
            EXPECT_NEAR((points[k] - Eigen::Vector3d(at[i], at[j], 0)).norm(), 0.0, 1e-12) << k;
            EXPECT_NEAR((uv[k] - Eigen::Vector2d(at[i], at[j])).norm(), 0.0, 1e-12) << k;
        }
}

TEST(HxOccDiscretePointsGen_face, pointsInHoleAreDropped)
{
    // The hole [0.09, 1.91]^2 swallows every grid point of the 2 x 2 square.
    BRepBuilderAPI_MakeFace maker(rectangleFace(0, 0, 2, 2));
    maker.Add(polygon(
        {gp_Pnt(0.09, 0.09, 0), gp_Pnt(0.09, 1.91, 0), gp_Pnt(1.91, 1.91, 0), gp_Pnt(1.91, 0.09, 0)}));
    std::vector<Eigen::Vector3d> points;
    HxOccDiscretePointsGen().generate(maker.Face(), points);
    EXPECT_TRUE(points.empty());

    // A smaller hole keeps the eight points around it.
    BRepBuilderAPI_MakeFace ring(rectangleFace(0, 0, 2, 2));
    ring.Add(polygon({gp_Pnt(0.8, 0.8, 0), gp_Pnt(0.8, 1.2, 0), gp_Pnt(1.2, 1.2, 0), gp_Pnt(1.2, 0.8, 0)}));
    HxOccDiscretePointsGen().generate(ring.Face(), points);
    EXPECT_EQ(points.size(), 8u);
}

TEST(HxOccDiscretePointsGen_face, thinningKeepsSpacingOnCone)
{
    // The lateral face of a cone narrowing from radius 2 to 0.2 over height 2: the grid is laid out
    // by the box sides measured at the base (2 pi 2 and the slant sqrt(1.8^2 + 2^2)), so towards the
    // tip the grid points crowd and are thinned. Spacing w = min(4 pi / 10, slant / 2) = 0.4 pi.
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(2.0, 0.2, 2.0).Shape();
    TopoDS_Face lateral;
    for (TopExp_Explorer e(cone, TopAbs_FACE); e.More(); e.Next())
        if (BRep_Tool::Surface(TopoDS::Face(e.Current()))->IsKind(STANDARD_TYPE(Geom_ConicalSurface)))
            lateral = TopoDS::Face(e.Current());
    ASSERT_FALSE(lateral.IsNull());
    std::vector<Eigen::Vector3d> points;
    HxOccDiscretePointsGen().generate(lateral, points);
    const double minDistance = 0.8 * 0.4 * M_PI;
    for (size_t a = 0; a < points.size(); ++a)
        for (size_t b = a + 1; b < points.size(); ++b)
            EXPECT_GE((points[a] - points[b]).norm(), minDistance) << a << " " << b;
    // The base row (radius 1.91, 11 points 0.9 x 2 pi / 10 apart, chord 1.07) survives whole; the
    // rows above lose points.
    EXPECT_GT(points.size(), 11u);
    EXPECT_LT(points.size(), 33u);
}
