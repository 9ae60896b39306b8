/*
 * Tests the HxOccNurbs inspection calls: reading a face's B-spline data (surfaceData, surfaceInfo,
 * the text report), sorting shapes into B-spline faces and all-NURBS shapes, and building display
 * shapes for the control net and the surface. The fixtures net4x3Face and bezierFace give a known
 * B-spline face and a known Bézier face. Each test checks poles, knots, counts, colours and
 * messages against values worked out by hand from those nets. Standard error is captured wherever
 * refused inputs are reported there and not through an error string.
 */
#include "HxOccNurbsTestSupport.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GeomConvert_BSplineSurfaceToBezierSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <HxMaterial.h>
#include <HxShape.h>

using namespace HxOccNurbsTestSupport;

namespace
{
// 4 U poles × 3 V poles in z = 0, pole (u + 1, v + 1) at (u, 10 v, 0).
boost::shared_ptr<HxOccShape> net4x3Face()
{
    // Rows r run along U and columns c along V; at degree 2, 4 U poles give knots {0, 0.5, 1} with
    // multiplicities {3, 1, 3}, and 3 V poles give {0, 1} with {3, 3}, which
    // locatedFaceAndRepeatedReads checks.
    return netFace(gridOf(4, 3, [](int r, int c) { return Eigen::Vector3d(r, 10 * c, 0); }), 2, 2);
}

// The bilinear patch z = uv as a Bézier surface.
boost::shared_ptr<HxOccShape> bezierFace()
{
    const boost::shared_ptr<HxOccShape> bilinear =
        netFace({{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 1}}}, 1, 1);
    // A degree 1 net of 2 × 2 poles has a single span, so the conversion yields exactly one Bézier
    // patch and Patch(1, 1) is the whole surface.
    const Handle(Geom_BezierSurface) patch =
        GeomConvert_BSplineSurfaceToBezierSurface(placedBSpline(bilinear)).Patch(1, 1);
    return wrap(BRepBuilderAPI_MakeFace(patch, 1e-7).Face());
}
} // namespace

// A plane has no control net: every reading says so, the display shapes are refused with a line each.
TEST(HxOccNurbs_inspect, planarFaceIsNoBSpline)
{
    const boost::shared_ptr<HxOccShape> planar = wrap(HxOccTestShapes::rectangleFace(0, 0, 2, 3));
    HxOccNurbsSurfaceData data;
    // The flag starts true, so reading false afterwards proves surfaceData overwrote it, while
    // still returning true for a face that is merely not a B-spline.
    data.isBSpline = true;
    std::string error;
    EXPECT_TRUE(HxOccNurbs::surfaceData(planar, data, error));
    EXPECT_FALSE(data.isBSpline);
    const HxOccNurbsSurfaceInfo info = HxOccNurbs::surfaceInfo(planar);
    EXPECT_NEAR(info.area, 6.0, 1e-12);
    EXPECT_FALSE(info.isBSpline);
    // A zero sum here means every count and degree was left at zero.
    EXPECT_EQ(info.nbUPoles + info.nbVPoles + info.uDegree + info.vDegree + info.nbUKnots + info.nbVKnots, 0);
    EXPECT_EQ(HxOccNurbs::BSplineSurfaceInfo(planar), "Not a B-Spline Surface");
    EXPECT_FALSE(HxOccNurbs::isBSplineSurface(planar));
    // Each of the two refused display calls prints one line, and the capture lets the combined
    // text be compared exactly.
    CerrCapture capture;
    EXPECT_FALSE(HxOccNurbs::visualRepresentationControlPolygon(planar));
    EXPECT_FALSE(HxOccNurbs::visualRepresentationSurface(planar));
    EXPECT_EQ(capture.text(), "STD exception: The input face is not a B-Spline Surface\n"
                              "STD exception: The input face is not a B-Spline Surface\n");
}

TEST(HxOccNurbs_inspect, whichShapesAreAllNurbs)
{
    std::string error;
    // convertToNurbs turns the box's planar faces into B-spline surfaces, so the solid counts as
    // all-NURBS; isBSplineSurface still answers false because the shape is not a single face.
    const boost::shared_ptr<HxOccShape> splineBox =
        HxOccNurbs::convertToNurbs(wrap(BRepPrimAPI_MakeBox(1, 1, 1).Shape()), error);
    struct Case
    {
        const char* name;
        boost::shared_ptr<HxOccShape> shape;
        bool allNurbs, bspline;
    };
    // The Bézier face counts as NURBS but not as a B-spline surface; the planar box, the lone edge
    // and the null pointer are neither.
    const Case cases[] = {
        {"Bezier face", bezierFace(), true, false},
        {"B-spline face", net4x3Face(), true, true},
        {"all-B-spline solid", splineBox, true, false},
        {"planar box", wrap(BRepPrimAPI_MakeBox(1, 1, 1).Shape()), false, false},
        {"lone edge", wrap(HxOccTestShapes::segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0))), false, false},
        {"empty pointer", nullptr, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CerrCapture capture; // isBSplineSurface reports shapes that are not faces
        EXPECT_EQ(HxOccNurbs::isAllNurbs(c.shape), c.allNurbs);
        EXPECT_EQ(HxOccNurbs::isBSplineSurface(c.shape), c.bspline);
    }
}

// Degree 1 with knots {0, 1} of multiplicity 2: flat sequences 0, 0, 1, 1.
TEST(HxOccNurbs_inspect, surfaceInfoText)
{
    const boost::shared_ptr<HxOccShape> bilinear =
        netFace({{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 1}}}, 1, 1);
    // The Order lines print the degree (1 here), and each knot list keeps a trailing separator
    // before the closing bracket.
    EXPECT_EQ(HxOccNurbs::BSplineSurfaceInfo(bilinear), "NURBS Surface:\n"
                                                        "U-Order: 1\n"
                                                        "V-Order: 1\n"
                                                        "# U-Poles: 2\n"
                                                        "# V-Poles: 2\n"
                                                        "# U-Knots: 4\n"
                                                        "# V-Knots: 4\n"
                                                        "U-Knots: [0, 0, 1, 1, ]\n"
                                                        "V-Knots: [0, 0, 1, 1, ]\n");
    // A null pointer and a null shape give the same text, which differs from the text for a shape
    // that is not a face.
    EXPECT_EQ(HxOccNurbs::BSplineSurfaceInfo(nullptr), "Null Shape");
    EXPECT_EQ(HxOccNurbs::BSplineSurfaceInfo(wrap(TopoDS_Shape())), "Null Shape");
    EXPECT_EQ(
        HxOccNurbs::BSplineSurfaceInfo(wrap(HxOccTestShapes::segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)))),
        "Not a Face");
}

// Reference: the rational quarter cylinder (radius 1, height 1) has area π/2.
TEST(HxOccNurbs_inspect, surfaceInfoOfTheQuarterCylinder)
{
    // Three U rows follow the arc (1,0) → corner (1,1) → (0,1), with two V columns at z = 0 and z
    // = 1; only the middle row carries weight √0.5.
    const HxOccNurbs::Grid net = {{{1, 0, 0}, {1, 0, 1}}, {{1, 1, 0}, {1, 1, 1}}, {{0, 1, 0}, {0, 1, 1}}};
    const HxOccNurbs::WeightGrid weights = {{1, 1}, {std::sqrt(0.5), std::sqrt(0.5)}, {1, 1}};
    std::string error;
    const HxOccNurbsSurfaceInfo info =
        HxOccNurbs::surfaceInfo(HxOccNurbs::makeBSplineSurfaceFromPoles(net, weights, 2, 1, error));
    EXPECT_TRUE(info.isBSpline);
    EXPECT_EQ(info.uDegree, 2);
    EXPECT_EQ(info.vDegree, 1);
    EXPECT_EQ(info.nbUPoles, 3);
    EXPECT_EQ(info.nbVPoles, 2);
    // nbUKnots counts distinct knots: 3 poles at degree 2 leave one span, so there are 2 knots,
    // each of multiplicity 3.
    EXPECT_EQ(info.nbUKnots, 2);
    EXPECT_TRUE(info.isRational);
    EXPECT_FALSE(info.isUPeriodic || info.isVPeriodic);
    EXPECT_NEAR(info.area, M_PI / 2, 1e-9);
    EXPECT_LT(info.areaError, 1e-6);
}

// The net as points and segments: rows along U first, then columns along V; blue lines, (1, 0, 0.5)
// points of size 8.
TEST(HxOccNurbs_inspect, controlPolygonOfA4x3Net)
{
    const boost::shared_ptr<HxShape> shape = HxOccNurbs::visualRepresentationControlPolygon(net4x3Face());
    ASSERT_TRUE(shape);
    const std::vector<HxVertex>& points = shape->vertices()->vertices();
    // The 12 = 4 × 3 poles are stored with U varying fastest: vertex v·4 + u is pole (u, 10v, 0).
    ASSERT_EQ(points.size(), 12u);
    for (int v = 0; v < 3; ++v)
    {
        for (int u = 0; u < 4; ++u)
        {
            EXPECT_EQ(points[size_t(v * 4 + u)], HxVertex(u, 10 * v, 0));
            EXPECT_EQ(shape->vertices()->indices()[size_t(v * 4 + u)], v * 4 + u);
        }
    }
    ASSERT_EQ(shape->edges().size(), 1u);
    const HxShapeEdge& edge = *shape->edges()[0];
    EXPECT_EQ(edge.edgeType(), HxShapeEdge::Segments);
    EXPECT_EQ(edge.vertices(), points);
    // First the 3 rows at fixed v, each giving segments u → u+1 (9 pairs), then the 4 columns at
    // fixed u, each giving segments v → v+1 (8 pairs): 17 segments, 34 indices.
    const std::vector<std::int32_t> expected = {0,  1, 1, 2, 2, 3, 4, 5, 5, 6, 6, 7, 8,  9, 9, 10, 10,
                                                11, 0, 4, 4, 8, 1, 5, 5, 9, 2, 6, 6, 10, 3, 7, 7,  11};
    EXPECT_EQ(edge.indices(), expected);
    EXPECT_TRUE(shape->isCommitted());
    ASSERT_TRUE(shape->material());
    EXPECT_EQ(shape->material()->edgeColor, HxColor3(0, 0, 1));
    EXPECT_EQ(shape->material()->pointColor, HxColor3(1, 0, 0.5f));
    EXPECT_EQ(shape->material()->pointSize, 8.0f);
}

// The control net is drawn as stored, while the data reads the placed poles; reading twice keeps one net.
TEST(HxOccNurbs_inspect, locatedFaceAndRepeatedReads)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 5));
    // Moved only attaches a translation of 5 along z; the stored surface keeps its original poles.
    const boost::shared_ptr<HxOccShape> located =
        wrap(net4x3Face()->GetShape().Moved(TopLoc_Location(shift)));
    const boost::shared_ptr<HxShape> shape = HxOccNurbs::visualRepresentationControlPolygon(located);
    ASSERT_TRUE(shape);
    // Vertex 5 is pole u = 1, v = 1, and it is drawn at z = 0, so the display ignores the face's
    // location.
    EXPECT_EQ(shape->vertices()->vertices()[5], HxVertex(1, 10, 0));

    HxOccNurbsSurfaceData data;
    std::string error;
    ASSERT_TRUE(HxOccNurbs::surfaceData(located, data, error)) << error;
    // The second read into the same data must replace the poles, not add to them, so the sizes
    // below stay at 4 rows of 3.
    ASSERT_TRUE(HxOccNurbs::surfaceData(located, data, error)) << error;
    ASSERT_EQ(data.poles.size(), 4u);
    ASSERT_EQ(data.poles[1].size(), 3u);
    // surfaceData applies the location, so stored pole (1, 10, 0) reads as (1, 10, 5).
    EXPECT_EQ(data.poles[1][1], Eigen::Vector3d(1, 10, 5));
    EXPECT_EQ(data.weights, HxOccNurbs::WeightGrid(4, std::vector<double>(3, 1.0)));
    EXPECT_EQ(data.uKnots, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(data.uMultiplicities, (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(data.vKnots, (std::vector<double>{0, 1}));
    EXPECT_EQ(data.vMultiplicities, (std::vector<int>{3, 3}));

    // A failed read sets the error but leaves the data from the last successful read in place.
    EXPECT_FALSE(HxOccNurbs::surfaceData(nullptr, data, error));
    EXPECT_EQ(error, "The input shape is null");
    EXPECT_EQ(data.poles.size(), 4u);
}

// The surface display shape is opaque; the face comes back without a mesh and with its geometry.
TEST(HxOccNurbs_inspect, surfaceDisplayShape)
{
    const boost::shared_ptr<HxOccShape> face = net4x3Face();
    // Row 2's poles are read before drawing, so the later comparison shows that building the
    // display shape leaves the face's geometry unchanged.
    const std::vector<Eigen::Vector3d> before = [&]
    {
        HxOccNurbsSurfaceData data;
        std::string error;
        HxOccNurbs::surfaceData(face, data, error);
        return data.poles[2];
    }();
    const boost::shared_ptr<HxShape> shape = HxOccNurbs::visualRepresentationSurface(face);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->isEmpty());
    ASSERT_TRUE(shape->material());
    EXPECT_EQ(shape->material()->transparency, 1.0f);
    TopLoc_Location location;
    // No triangulation stays on the face after the surface display shape is built.
    EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(face->GetShape()), location).IsNull());
    HxOccNurbsSurfaceData data;
    std::string error;
    ASSERT_TRUE(HxOccNurbs::surfaceData(face, data, error));
    EXPECT_EQ(data.poles[2], before);
}
