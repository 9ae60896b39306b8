/*
 * Tests HxOccUtilsSurfaces::FaceFromPlanarCurves and Loft, along with the curve and surface
 * factories of HxOccFactory. Local helpers wrap circles centred on the z axis, axis-aligned square
 * wires and vertices as HxOccShape pointers. Areas are measured with BRepGProp, so results can be
 * checked against closed forms. Calls that fail must leave the output pointer empty. Some failures
 * must stay silent on stderr, while a non-planar wire must print its builder error case.
 */
#include "HxOccUtilsSurfaces.h"
#include "HxOccFactory.h"
#include "HxOccFactoryCurves.h"
#include "HxOccFactorySurfaces.h"
#include "HxOccShape.h"
#include "HxOccTestShapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <boost/make_shared.hpp>
#include <gce_MakeCirc.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
using ShapeList = std::vector<boost::shared_ptr<HxOccShape>>;

double area(const boost::shared_ptr<HxOccShape>& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape->GetShape(), props);
    return props.Mass();
}

// The circle lies in the plane at height z with normal +Z and is centred on the z axis.
boost::shared_ptr<HxOccShape> circle(double radius, double z = 0.0)
{
    return wrap(BRepBuilderAPI_MakeEdge(gce_MakeCirc(gp_Pnt(0, 0, z), gp::DZ(), radius).Value()).Edge());
}

// This is a closed square wire traced counter-clockwise from (x0, y0).
boost::shared_ptr<HxOccShape> square(double x0, double y0, double side)
{
    return wrap(polygon({gp_Pnt(x0, y0, 0), gp_Pnt(x0 + side, y0, 0), gp_Pnt(x0 + side, y0 + side, 0),
                         gp_Pnt(x0, y0 + side, 0)}));
}

boost::shared_ptr<HxOccShape> vertex(double x, double y, double z)
{
    return wrap(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex());
}
} // namespace

TEST(HxOccUtilsSurfaces_FaceFromPlanarCurves, discAndSquareWithHole)
{
    boost::shared_ptr<HxOccShape> face;
    ASSERT_TRUE(HxOccUtilsSurfaces::FaceFromPlanarCurves({circle(1.0)}, face));
    EXPECT_EQ(face->GetShapeType(), TopAbs_FACE);
    // A unit circle bounds a disc of area π·1² = π.
    EXPECT_NEAR(area(face), M_PI, 1e-9);

    // Outer square of side 4 and hole of side 1; empty pointers and null shapes among holes are skipped.
    ASSERT_TRUE(HxOccUtilsSurfaces::FaceFromPlanarCurves(
        {square(0, 0, 4), nullptr, square(1, 1, 1), wrap(TopoDS_Shape())}, face));
    // The outer square has area 4·4 = 16 and the hole 1·1 = 1, which leaves 15.
    EXPECT_NEAR(area(face), 15.0, 1e-9);
    // The face keeps two wires: the outer boundary and the hole.
    EXPECT_EQ(face->GetTopologyMap().wires().Extent(), 2);
    // The face point keeps clear of the hole.
    const Eigen::Vector3d p = face->GetTopologyMap().getFaceCharacteristicPoint(0);
    EXPECT_FALSE(p.x() > 1 && p.x() < 2 && p.y() > 1 && p.y() < 2) << p.transpose();
}

TEST(HxOccUtilsSurfaces_FaceFromPlanarCurves, unusableFirstEntryFailsSilently)
{
    // The cases are an empty list, a null first entry (even with a valid square after it), a
    // vertex, a face (not a curve) and a null shape.
    const ShapeList cases[] = {{},
                               {nullptr, square(0, 0, 1)},
                               {vertex(0, 0, 0)},
                               {wrap(rectangleFace(0, 0, 1, 1))},
                               {wrap(TopoDS_Shape())}};
    for (const ShapeList& curves : cases)
    {
        // The output starts as a real square, so EXPECT_FALSE(face) shows that a failing call also
        // resets the pointer.
        boost::shared_ptr<HxOccShape> face = square(0, 0, 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(HxOccUtilsSurfaces::FaceFromPlanarCurves(curves, face));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(face);
    }
}

TEST(HxOccUtilsSurfaces_FaceFromPlanarCurves, nonPlanarWireReportsTheCase)
{
    // The corner (1,1,1) lifts one point off z = 0, so the four points are not coplanar.
    const auto skew = wrap(polygon({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 1), gp_Pnt(0, 1, 0)}));
    boost::shared_ptr<HxOccShape> face;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(HxOccUtilsSurfaces::FaceFromPlanarCurves({skew}, face));
    // The printed case names the BRepBuilderAPI_NotPlanar face error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "   case BRepBuilderAPI_NotPlanar\n");
    EXPECT_FALSE(face);
}

TEST(HxOccUtilsSurfaces_Loft, sectionRules)
{
    boost::shared_ptr<HxOccShape> result;
    // A loft needs at least one real curve and two sections: two vertices alone, a single circle,
    // and a circle with a null entry all fail.
    EXPECT_FALSE(
        HxOccUtilsSurfaces::Loft({vertex(0, 0, 0), vertex(0, 0, 1)}, result, false, Approx_ChordLength));
    EXPECT_FALSE(HxOccUtilsSurfaces::Loft({circle(1)}, result, false, Approx_ChordLength));
    EXPECT_FALSE(HxOccUtilsSurfaces::Loft({circle(1), nullptr}, result, false, Approx_ChordLength));
    EXPECT_FALSE(result);

    // Two circles give a cylinder wall of area 2 pi r h.
    ASSERT_TRUE(HxOccUtilsSurfaces::Loft({circle(1, 0), circle(1, 2)}, result, true, Approx_ChordLength));
    EXPECT_NEAR(area(result), 4 * M_PI, 1e-6);

    // A vertex, a circle and a vertex make a closed surface; middle vertices are skipped.
    ASSERT_TRUE(HxOccUtilsSurfaces::Loft({vertex(0, 0, -1), vertex(5, 5, 5), circle(1, 0), vertex(0, 0, 1)},
                                         result, true, Approx_ChordLength));
    // Two cones of radius 1 and height 1: lateral area 2 pi r sqrt(2).
    EXPECT_NEAR(area(result), 2 * M_PI * std::sqrt(2.0), 1e-6);
}

TEST(HxOccFactory_curves, lineRectangleAndEllipse)
{
    // The line from (0,0) to (3,4) has length √(9 + 16) = 5.
    const auto line = HxOccFactory::curves().line(0, 0, 3, 4);
    EXPECT_EQ(line->GetShapeType(), TopAbs_EDGE);
    EXPECT_NEAR(line->GetTopologyMap().edgeCharacteristicLength()[0], 5.0, 1e-12);

    // The rectangle at (1,2) with width 3 and height 4 has its far corner at (4,6), and its
    // corners are expected counter-clockwise from (1,2).
    const auto rect = HxOccFactory::curves().rectangle(1, 2, 3, 4);
    EXPECT_EQ(rect->GetShapeType(), TopAbs_WIRE);
    std::vector<gp_Pnt> corners;
    for (TopExp_Explorer e(rect->GetShape(), TopAbs_EDGE); e.More(); e.Next())
        corners.push_back(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(e.Current()), true)));
    const gp_Pnt expected[4] = {gp_Pnt(1, 2, 0), gp_Pnt(4, 2, 0), gp_Pnt(4, 6, 0), gp_Pnt(1, 6, 0)};
    ASSERT_EQ(corners.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(corners[size_t(i)].IsEqual(expected[i], 1e-12)) << i;

    // A zero first radius makes ellipse return an empty pointer.
    EXPECT_FALSE(HxOccFactory::curves().ellipse(0, 0, 0, 0, 3, 0, 0, 1, 1, 0, 0));
}

TEST(HxOccFactory_curves, ellipseKeepsFirstRadiusAlongXDirection)
{
    struct Case
    {
        double r1, r2;
        double major;
        gp_Dir majorAxis;
    } cases[] = {{2, 3, 3, gp_Dir(0, -1, 0)}, {-2, 1, 2, gp_Dir(1, 0, 0)}};
    for (const Case& c : cases)
    {
        const auto edge = HxOccFactory::curves().ellipse(0, 0, 0, c.r1, c.r2, 0, 0, 1, 1, 0, 0);
        ASSERT_TRUE(edge);
        const gp_Elips e = BRepAdaptor_Curve(TopoDS::Edge(edge->GetShape())).Ellipse();
        EXPECT_NEAR(e.MajorRadius(), c.major, 1e-12);
        EXPECT_TRUE(e.XAxis().Direction().IsEqual(c.majorAxis, 1e-12));
        // Radius |r1| along x, |r2| along y.
        const double along = std::abs(c.r1), across = std::abs(c.r2);
        Bnd_Box box;
        // A non-triangulated bounding box can grow by tolerances, which is why the extents are
        // checked to 1e-6 rather than 1e-12.
        BRepBndLib::Add(edge->GetShape(), box, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x1 - x0, 2 * along, 1e-6);
        EXPECT_NEAR(y1 - y0, 2 * across, 1e-6);
    }
}

TEST(HxOccFactory_surfaces, rectangleAndFaceFromCurves)
{
    const auto face = HxOccFactory::surfaces().rectangle(1, 2, 3, 4);
    EXPECT_EQ(face->GetShapeType(), TopAbs_FACE);
    // The face is 3 by 4, so its area is 12.
    EXPECT_NEAR(area(face), 12.0, 1e-12);
    EXPECT_FALSE(HxOccFactory::surfaces().faceFromPlanarCurves({}));
    EXPECT_FALSE(HxOccFactory::surfaces().faceFromPlanarCurves({vertex(0, 0, 0)}));
    // A side-2 square gives area 4; an empty list or a vertex-only list gives an empty pointer.
    EXPECT_NEAR(area(HxOccFactory::surfaces().faceFromPlanarCurves({square(0, 0, 2)})), 4.0, 1e-12);
}
