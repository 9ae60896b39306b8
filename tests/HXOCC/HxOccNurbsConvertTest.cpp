#include "HxOccNurbsTestSupport.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <climits>
#include <functional>
#include <limits>

using namespace HxOccNurbsTestSupport;

namespace
{
bool allFacesAre(const TopoDS_Shape& shape, const Handle(Standard_Type) & type)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
    {
        if (BRep_Tool::Surface(TopoDS::Face(it.Current()))->DynamicType() != type)
            return false;
    }
    return true;
}

Handle(Geom_BSplineCurve) helixCurve(const boost::shared_ptr<HxOccShape>& edge)
{
    double first = 0.0;
    double last = 0.0;
    return Handle(Geom_BSplineCurve)::DownCast(BRep_Tool::Curve(TopoDS::Edge(edge->GetShape()), first, last));
}
} // namespace

// Reference: the 1 × 2 × 3 box keeps its volume, 6, through the exact rewriting of planes as
// B-splines; the input keeps its planes.
TEST(HxOccNurbs_convert, boxBecomesSixBSplineFaces)
{
    const boost::shared_ptr<HxOccShape> box = wrap(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    std::string error;
    const boost::shared_ptr<HxOccShape> converted = HxOccNurbs::convertToNurbs(box, error);
    ASSERT_TRUE(converted) << error;
    EXPECT_EQ(converted->GetShapeType(), TopAbs_SOLID);
    EXPECT_TRUE(HxOccTestMeasures::isValid(converted->GetShape()));
    EXPECT_EQ(HxOccTestMeasures::countOf(converted->GetShape(), TopAbs_FACE), 6);
    EXPECT_TRUE(allFacesAre(converted->GetShape(), STANDARD_TYPE(Geom_BSplineSurface)));
    EXPECT_NEAR(HxOccTestMeasures::volume(converted->GetShape()), 6.0, 1e-9);
    EXPECT_TRUE(allFacesAre(box->GetShape(), STANDARD_TYPE(Geom_Plane)));

    error = "kept";
    EXPECT_FALSE(HxOccNurbs::convertToNurbs(nullptr, error));
    EXPECT_EQ(error, "The input shape is null");
}

// An infinite surface is trimmed to the face's parameter box: the square [0, 4]² with a hole becomes
// the full square (area 16); the lateral face of the cylinder r = 1, h = 2 keeps its area 2π·1·2.
TEST(HxOccNurbs_convert, faceSurfaceSpansTheParameterBox)
{
    const boost::shared_ptr<HxOccShape> holed = wrap(HxOccTestShapes::squareWithHole());
    const boost::shared_ptr<HxOccShape> square = HxOccNurbs::toBSplineSurface(holed);
    expectValidFace(square);
    ASSERT_TRUE(square);
    EXPECT_FALSE(placedBSpline(square).IsNull());
    EXPECT_NEAR(HxOccTestMeasures::area(square->GetShape()), 16.0, 1e-9);

    TopoDS_Shape lateral;
    for (TopExp_Explorer it(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape(), TopAbs_FACE); it.More(); it.Next())
    {
        if (BRep_Tool::Surface(TopoDS::Face(it.Current()))->DynamicType() != STANDARD_TYPE(Geom_Plane))
            lateral = it.Current();
    }
    const boost::shared_ptr<HxOccShape> cylinder = HxOccNurbs::toBSplineSurface(wrap(lateral));
    expectValidFace(cylinder);
    ASSERT_TRUE(cylinder);
    // GProp's fixed-order rule is off by 3e-3 on the periodic rational conversion; the adaptive one
    // (relative precision 1e-12) integrates it to the stated tolerance.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(cylinder->GetShape(), props, 1e-12);
    EXPECT_NEAR(props.Mass(), 4.0 * M_PI, 1e-6);

    CerrCapture capture;
    EXPECT_FALSE(
        HxOccNurbs::toBSplineSurface(wrap(HxOccTestShapes::segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)))));
    EXPECT_EQ(capture.text(), "STD exception: The input shape is not a face\n");
}

// Reference: the helix of radius 2 and pitch 1 runs from (2, 0, 0) to (2, 0, 3) over three turns; the
// approximation tolerance is 1e-3, so every sample lies within it of radius 2.
TEST(HxOccNurbs_helix, threeTurnsOnRadiusTwo)
{
    const boost::shared_ptr<HxOccShape> helix = HxOccNurbs::makeHelix(2.0, 1.0, 3, 16);
    ASSERT_TRUE(helix);
    EXPECT_EQ(helix->GetShapeType(), TopAbs_EDGE);
    const Handle(Geom_BSplineCurve) curve = helixCurve(helix);
    ASSERT_FALSE(curve.IsNull());
    EXPECT_EQ(curve->Degree(), 3);
    EXPECT_LT(curve->StartPoint().Distance(gp_Pnt(2, 0, 0)), 1e-9);
    EXPECT_LT(curve->EndPoint().Distance(gp_Pnt(2, 0, 3)), 1e-9);
    for (int k = 0; k <= 300; ++k)
    {
        const double t =
            curve->FirstParameter() + (curve->LastParameter() - curve->FirstParameter()) * k / 300;
        const gp_Pnt p = curve->Value(t);
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 2.0, 1e-3) << t;
    }
    // Fewer points than a cubic needs lower the degree to the points available.
    EXPECT_EQ(helixCurve(HxOccNurbs::makeHelix(1.0, 1.0, 1, 2))->Degree(), 2);
    EXPECT_EQ(helixCurve(HxOccNurbs::makeHelix(1.0, 1.0, 1, 1))->Degree(), 1);
}

TEST(HxOccNurbs_helix, refusalsWriteOneLine)
{
    struct Case
    {
        double radius, pitch;
        int turns, pointsPerTurn;
        std::string line;
    };
    const Case cases[] = {
        {1, 1, -1, 8, "OCC exception: NCollection_Array1::Create"},
        {1, 1, INT_MIN, INT_MAX, "OCC exception: NCollection_Array1::Create"},
        {1, 1, 0, 8,
         "STD exception: The helix needs at least one turn and one point per turn, 0 turns of 8 points "
         "were given"},
        {1, 1, 3, 0,
         "STD exception: The helix needs at least one turn and one point per turn, 3 turns of 0 points "
         "were given"},
        {1, 1, 10000, 1001,
         "STD exception: The helix would need 10010000 points, more than the 10000000 allowed"},
        {1, 1, INT_MAX, INT_MAX,
         "STD exception: The helix would need 4611686014132420609 points, more than the 10000000 allowed"},
        {nanValue, 1, 1, 8, "STD exception: The helix radius must be finite, nan was given"},
        {1, -HUGE_VAL, 1, 8, "STD exception: The helix pitch must be finite, -inf was given"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CerrCapture capture;
        EXPECT_FALSE(HxOccNurbs::makeHelix(c.radius, c.pitch, c.turns, c.pointsPerTurn));
        EXPECT_EQ(capture.text(), c.line + "\n");
    }
}
