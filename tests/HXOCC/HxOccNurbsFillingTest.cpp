#include "HxOccNurbsTestSupport.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <algorithm>
#include <array>
#include <limits>

using namespace HxOccNurbsTestSupport;
using HxOccTestShapes::segment;

namespace
{
using ShapeList = std::vector<boost::shared_ptr<HxOccShape>>;

const std::string chainAdvice =
    " apart, while OpenCascade requires them coincident within 1e-07. Weld the curve "
    "ends first (check_connectivity to find them, connect_coincident to weld them), or "
    "pass curves that really meet.";

// The four sides of the unit square in z = 0, counter-clockwise from the origin.
std::array<TopoDS_Edge, 4> unitSquareSides()
{
    return {segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), segment(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)),
            segment(gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)), segment(gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 0))};
}

ShapeList wrapAll(const std::vector<TopoDS_Shape>& shapes)
{
    ShapeList list;
    for (const TopoDS_Shape& s : shapes)
        list.push_back(wrap(s));
    return list;
}

std::vector<HxOccNurbsFillingConstraint> squareConstraints()
{
    std::vector<HxOccNurbsFillingConstraint> constraints;
    for (const TopoDS_Edge& e : unitSquareSides())
    {
        HxOccNurbsFillingConstraint c;
        c.edge = wrap(e);
        constraints.push_back(c);
    }
    return constraints;
}

// The collapsed edge at a pole of a sphere: it has curves on the sphere but no 3D curve.
TopoDS_Edge degeneratedEdge()
{
    for (TopExp_Explorer it(BRepPrimAPI_MakeSphere(1.0).Shape(), TopAbs_EDGE); it.More(); it.Next())
    {
        if (BRep_Tool::Degenerated(TopoDS::Edge(it.Current())))
            return TopoDS::Edge(it.Current());
    }
    return TopoDS_Edge();
}
} // namespace

// Reference: a stretch-style patch over the unit square's four sides is the square itself, area 1,
// whatever order and direction the sides come in.
TEST(HxOccNurbs_coons, unitSquareInEveryOrderAndDirection)
{
    const std::array<TopoDS_Edge, 4> sides = unitSquareSides();
    std::array<int, 4> order = {0, 1, 2, 3};
    do
    {
        for (int flips = 0; flips < 16; ++flips)
        {
            std::vector<TopoDS_Shape> curves;
            for (int k = 0; k < 4; ++k)
            {
                const TopoDS_Edge& e = sides[size_t(order[size_t(k)])];
                curves.push_back((flips >> k) & 1 ? e.Reversed() : TopoDS_Shape(e));
            }
            std::string error;
            SCOPED_TRACE(testing::Message()
                         << order[0] << order[1] << order[2] << order[3] << " flips " << flips);
            const boost::shared_ptr<HxOccShape> face =
                HxOccNurbs::makeCoonsPatch(wrapAll(curves), GeomFill_StretchStyle, error);
            expectValidFace(face);
            if (face)
            {
                EXPECT_NEAR(HxOccTestMeasures::area(face->GetShape()), 1.0, 1e-9);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Straight sides are too simple for the Coons style; OpenCASCADE's refusal comes with the hint.
TEST(HxOccNurbs_coons, coonsStyleOnSegmentsGivesTheHint)
{
    const std::array<TopoDS_Edge, 4> sides = unitSquareSides();
    std::string error;
    EXPECT_FALSE(HxOccNurbs::makeCoonsPatch(wrapAll({sides[0], sides[1], sides[2], sides[3]}),
                                            GeomFill_CoonsStyle, error));
    EXPECT_EQ(error,
              "OpenCascade error: GeomFill_BSplineCurves: invalid filling style. The coons style needs at "
              "least 4 control points per direction once the curves are unified: a boundary of straight "
              "segments (degree 1, 2 poles) is too simple for it, so use the stretch style instead.");
}

// Every refusal before OpenCASCADE is asked, and the chain rule: four curves must close, three must
// chain, two only in the curved style.
TEST(HxOccNurbs_coons, boundaryRefusalsAndChainRule)
{
    const std::array<TopoDS_Edge, 4> s = unitSquareSides();
    const TopoDS_Shape square = HxOccTestShapes::rectangleFace(0, 0, 1, 1);
    const TopoDS_Wire threeEdges = BRepBuilderAPI_MakeWire(s[0], s[1], s[2]).Wire();
    const TopoDS_Edge farSegment = segment(gp_Pnt(5, 0, 0), gp_Pnt(5, 1, 0));
    const TopoDS_Edge openSide = segment(gp_Pnt(0, 1, 0), gp_Pnt(0, 0.5, 0));
    struct Case
    {
        const char* name;
        ShapeList curves;
        GeomFill_FillingStyle style;
        std::string message; // empty: accepted
    };
    const Case cases[] = {
        {"one curve", wrapAll({s[0]}), GeomFill_StretchStyle,
         "A Coons patch is built on 2, 3 or 4 boundary curves, 1 given"},
        {"five curves", wrapAll({s[0], s[1], s[2], s[3], s[0]}), GeomFill_StretchStyle,
         "A Coons patch is built on 2, 3 or 4 boundary curves, 5 given"},
        {"empty second", {wrap(s[0]), nullptr}, GeomFill_StretchStyle, "Boundary curve 1 is null"},
        {"null second",
         {wrap(s[0]), wrap(TopoDS_Shape())},
         GeomFill_StretchStyle,
         "Boundary curve 1 is null"},
        {"face first", wrapAll({square, s[1]}), GeomFill_StretchStyle,
         "Boundary curve 0 cannot be used: it is not an edge"},
        {"wire of three", wrapAll({s[0], s[1], threeEdges}), GeomFill_StretchStyle,
         "Boundary curve 2 cannot be used: it is a wire of 3 edges; a boundary curve must be a single edge "
         "(explode the wire, or use create_filled_face which takes any number of edges)"},
        {"degenerated", wrapAll({s[0], degeneratedEdge()}), GeomFill_StretchStyle,
         "Boundary curve 1 cannot be used: the edge carries no 3D curve (a degenerated edge has none)"},
        {"loop open by 0.5", wrapAll({s[0], s[1], s[2], openSide}), GeomFill_StretchStyle,
         "The boundary curves do not form a connected chain: the nearest free ends are 0.5" + chainAdvice},
        {"wire of one edge", wrapAll({BRepBuilderAPI_MakeWire(s[0]).Wire(), s[1], s[2], s[3]}),
         GeomFill_StretchStyle, ""},
        {"two apart, stretch", wrapAll({s[0], farSegment}), GeomFill_StretchStyle, ""},
        {"two apart, curved", wrapAll({s[0], farSegment}), GeomFill_CurvedStyle,
         "The boundary curves do not form a connected chain: the nearest free ends are 4" + chainAdvice},
        {"two joined, curved", wrapAll({s[0], s[1].Reversed()}), GeomFill_CurvedStyle, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        const boost::shared_ptr<HxOccShape> face = HxOccNurbs::makeCoonsPatch(c.curves, c.style, error);
        if (c.message.empty())
        {
            expectValidFace(face);
        }
        else
        {
            EXPECT_FALSE(face);
        }
        EXPECT_EQ(error, c.message);
    }
    // Three sides of the square make an open chain (walked on from the first curve's end), which is not
    // refused as unconnected.
    std::string error;
    HxOccNurbs::makeCoonsPatch(wrapAll({s[0], s[2], s[1]}), GeomFill_StretchStyle, error);
    EXPECT_EQ(error.find("The boundary curves do not form"), std::string::npos) << error;
}

// Reference: the plate over the flat unit square is the square (area 1); the solver's own G0 figure
// must stay within the tolerance asked for; a point constraint pulls the face through that point.
TEST(HxOccNurbs_filling, unitSquareWithAndWithoutAPoint)
{
    const HxOccNurbsFillingParams params;
    HxOccNurbsFillingResult result;
    result.g0Error = -1.0;
    std::string error;
    const boost::shared_ptr<HxOccShape> flat =
        HxOccNurbs::makeFilledFace(squareConstraints(), {}, params, result, error);
    expectValidFace(flat);
    ASSERT_TRUE(flat) << error;
    EXPECT_NEAR(HxOccTestMeasures::area(flat->GetShape()), 1.0, 1e-6);
    EXPECT_GE(result.g0Error, 0.0);
    EXPECT_LE(result.g0Error, params.tol3d);

    const gp_Pnt lifted(0.5, 0.5, 0.2);
    const boost::shared_ptr<HxOccShape> dome = HxOccNurbs::makeFilledFace(
        squareConstraints(), {Eigen::Vector3d(0.5, 0.5, 0.2)}, params, result, error);
    expectValidFace(dome);
    ASSERT_TRUE(dome) << error;
    BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(lifted).Vertex(), dome->GetShape());
    ASSERT_TRUE(distance.IsDone());
    EXPECT_LE(distance.Value(), params.tol3d);
}

// A side held tangent to the neighbouring square x in [1, 2] writes the angle figure; a tangency
// without its support face counts as a plain boundary edge.
TEST(HxOccNurbs_filling, tangentConstraintsWriteTheAngleError)
{
    std::vector<HxOccNurbsFillingConstraint> constraints = squareConstraints();
    const boost::shared_ptr<HxOccShape> neighbour = wrap(HxOccTestShapes::rectangleFace(1, 0, 2, 1));
    constraints[1].continuity = 1;
    constraints[1].supportFace = neighbour;
    constraints[3].continuity = 2; // no support face: used as a plain edge
    HxOccNurbsFillingResult result;
    result.g1Error = -1.0;
    std::string error;
    const boost::shared_ptr<HxOccShape> face =
        HxOccNurbs::makeFilledFace(constraints, {}, HxOccNurbsFillingParams(), result, error);
    expectValidFace(face);
    EXPECT_GE(result.g1Error, 0.0) << error;
    EXPECT_LE(result.g1Error, HxOccNurbsFillingParams().tolAng);
}

// Refusals leave no face, one message, and the caller's figures as they were.
TEST(HxOccNurbs_filling, refusalsKeepTheCallersFigures)
{
    HxOccNurbsFillingParams degreeZero;
    degreeZero.degree = 0;
    std::vector<HxOccNurbsFillingConstraint> wireFirst = squareConstraints();
    wireFirst[0].edge = wrap(BRepBuilderAPI_MakeWire(unitSquareSides()[0]).Wire());
    std::vector<HxOccNurbsFillingConstraint> emptySecond = squareConstraints();
    emptySecond[1].edge.reset();
    struct Case
    {
        std::vector<HxOccNurbsFillingConstraint> constraints;
        std::vector<Eigen::Vector3d> points;
        HxOccNurbsFillingParams params;
        std::string message;
    };
    const Case cases[] = {
        {{squareConstraints()[0]}, {}, {}, "A filled face needs at least 2 boundary edges, 1 given"},
        {wireFirst, {}, {}, "Boundary constraint 0 is not an edge"},
        {emptySecond, {}, {}, "Boundary constraint 1 is not an edge"},
        {squareConstraints(),
         {Eigen::Vector3d(0.5, 0.5, 0), Eigen::Vector3d(0.2, nanValue, 0)},
         {},
         "Point 1 of the filled face holds a non-finite coordinate"},
        {squareConstraints(),
         {},
         degreeZero,
         "OpenCascade error: GeomPlate : the degree resolution must be upper of 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        HxOccNurbsFillingResult result;
        result.g0Error = 7.0;
        result.g1Error = 8.0;
        std::string error;
        EXPECT_FALSE(HxOccNurbs::makeFilledFace(c.constraints, c.points, c.params, result, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(result.g0Error, 7.0);
        EXPECT_EQ(result.g1Error, 8.0);
    }
}
