#include "HxOccDiscretePointsGen.h"
#include "HxOccTestShapes.h"

#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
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
