/*
 * Tests of the NURBS edit operations on B-spline faces built by `netFace` from `gridOf` control
 * nets: moving or reweighting poles, raising degrees and random deformation. Each operation
 * returns a new shape or null. `editSurfacePoles` reports refusals in its error string, while
 * `increaseOrder` and `applyRandomDeformation` write one line to `std::cerr`, which `CerrCapture`
 * collects. Most tests copy the input's poles with `polesOf` before the call and compare
 * afterwards, showing the input left unchanged.
 */
#include "HxOccNurbsTestSupport.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <cstdlib>
#include <limits>

using namespace HxOccNurbsTestSupport;

namespace
{
// A 3 × 3 degree-1 net over [0, 2]² in z = 0: knots {0, 0.5, 1}, so S(0.5, 0.5) is pole (1, 1).
boost::shared_ptr<HxOccShape> flatDegreeOneFace()
{
    // Pole (r, c) sits at (r, c, 0), so the net spans [0, 2]² with integer poles.
    return netFace(gridOf(3, 3, [](int r, int c) { return Eigen::Vector3d(r, c, 0); }), 1, 1);
}

// A bicubic 4 × 4 net with some relief.
boost::shared_ptr<HxOccShape> bicubicFace()
{
    // Heights 0.3·sin(r + 2c) give each pole a different z, so degree changes and pole moves show
    // in the samples.
    return netFace(
        gridOf(4, 4, [](int r, int c) { return Eigen::Vector3d(r, c, 0.3 * std::sin(r + 2.0 * c)); }), 3, 3);
}

// Sets only the position and its flag; a default-built edit asks for neither, as the "neither"
// case below relies on.
HxOccNurbsPoleEdit moveTo(int i, int j, const Eigen::Vector3d& position)
{
    HxOccNurbsPoleEdit edit;
    edit.i = i;
    edit.j = j;
    edit.hasPosition = true;
    edit.position = position;
    return edit;
}

HxOccNurbsPoleEdit reweight(int i, int j, double weight)
{
    HxOccNurbsPoleEdit edit;
    edit.i = i;
    edit.j = j;
    edit.hasWeight = true;
    edit.weight = weight;
    return edit;
}

// Row by row in u, then v, so poles of two surfaces with the same net compare index by index.
std::vector<gp_Pnt> polesOf(const Handle(Geom_BSplineSurface) & s)
{
    std::vector<gp_Pnt> poles;
    for (int i = 1; i <= s->NbUPoles(); ++i)
        for (int j = 1; j <= s->NbVPoles(); ++j)
            poles.push_back(s->Pole(i, j));
    return poles;
}

// A tolerance of 0.0 demands exact equality of every pole.
void expectSamePoles(const std::vector<gp_Pnt>& a, const std::vector<gp_Pnt>& b, double tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_LE(a[k].Distance(b[k]), tolerance) << k;
}
} // namespace

// Degree 1: the surface at a knot is the pole there, so moving pole (1, 1) by 0.5 in z lifts
// S(0.5, 0.5) by exactly 0.5 and leaves the input alone.
TEST(HxOccNurbs_edit, relativeMoveLiftsTheSurfaceAtItsKnot)
{
    const boost::shared_ptr<HxOccShape> input = flatDegreeOneFace();
    const std::vector<gp_Pnt> before = polesOf(placedBSpline(input));
    std::string error;
    const boost::shared_ptr<HxOccShape> edited =
        HxOccNurbs::editSurfacePoles(input, {moveTo(1, 1, Eigen::Vector3d(0, 0, 0.5))}, true, error);
    expectValidFace(edited);
    // (0.25, 0.5) lies halfway between poles (0,1) = (0,1,0) and the lifted (1,1) = (1,1,0.5), so
    // degree 1 gives their midpoint (0.5, 1, 0.25).
    EXPECT_LT(placedBSpline(edited)->Value(0.5, 0.5).Distance(gp_Pnt(1, 1, 0.5)), 1e-15);
    EXPECT_LT(placedBSpline(edited)->Value(0.25, 0.5).Distance(gp_Pnt(0.5, 1, 0.25)), 1e-15);
    expectSamePoles(polesOf(placedBSpline(input)), before, 0.0);

    // A zero relative move still returns a new object, but with exactly the input's poles.
    const boost::shared_ptr<HxOccShape> unchanged =
        HxOccNurbs::editSurfacePoles(input, {moveTo(2, 0, Eigen::Vector3d::Zero())}, true, error);
    expectValidFace(unchanged);
    EXPECT_NE(unchanged, input);
    expectSamePoles(polesOf(placedBSpline(unchanged)), before, 0.0);
}

// Positions are given in placed coordinates: on a face translated by (10, 0, 0) an absolute edit puts
// the placed surface point at that knot on the requested point.
TEST(HxOccNurbs_edit, absoluteMoveOnALocatedFace)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(10, 0, 0));
    const boost::shared_ptr<HxOccShape> located =
        wrap(flatDegreeOneFace()->GetShape().Moved(TopLoc_Location(shift)));
    std::string error;
    const boost::shared_ptr<HxOccShape> edited =
        HxOccNurbs::editSurfacePoles(located, {moveTo(1, 1, Eigen::Vector3d(11.2, 0.9, 0.7))}, false, error);
    expectValidFace(edited);
    ASSERT_TRUE(edited) << error;
    EXPECT_LT(placedBSpline(edited)->Value(0.5, 0.5).Distance(gp_Pnt(11.2, 0.9, 0.7)), 1e-12);
}

// A weight change shows in the control net read back.
TEST(HxOccNurbs_edit, weightEditShowsInTheSurfaceData)
{
    std::string error;
    const boost::shared_ptr<HxOccShape> edited =
        HxOccNurbs::editSurfacePoles(flatDegreeOneFace(), {reweight(2, 1, 3.5)}, true, error);
    expectValidFace(edited);
    HxOccNurbsSurfaceData data;
    ASSERT_TRUE(HxOccNurbs::surfaceData(edited, data, error)) << error;
    // Weights are indexed [i][j] from 0; only pole (2, 1) changed, and its neighbour keeps weight
    // 1.
    EXPECT_EQ(data.weights[2][1], 3.5);
    EXPECT_EQ(data.weights[1][1], 1.0);
}

// Every refusal in its order; the input's poles stay as they were, also when a later request fails
// after an acceptable one.
TEST(HxOccNurbs_edit, refusalsChangeNothing)
{
    // A 4 × 5 net, so valid indices are i in [0, 3] and j in [0, 4], as the range messages state.
    const boost::shared_ptr<HxOccShape> net4x5 =
        netFace(gridOf(4, 5, [](int r, int c) { return Eigen::Vector3d(r, c, 0); }), 2, 2);
    const std::vector<gp_Pnt> before = polesOf(placedBSpline(net4x5));
    const HxOccNurbsPoleEdit fine = moveTo(0, 0, Eigen::Vector3d(0, 0, 1));
    HxOccNurbsPoleEdit neither;
    neither.i = 1;
    neither.j = 1;
    struct Case
    {
        boost::shared_ptr<HxOccShape> shape;
        std::vector<HxOccNurbsPoleEdit> edits;
        std::string message;
    };
    // Several cases put the acceptable `fine` edit before a bad one, and the poles of `net4x5` are
    // checked after each, so no partial edit may remain.
    const Case cases[] = {
        {nullptr, {}, "The input shape is null"},
        {wrap(TopoDS_Shape()), {fine}, "The input shape is null"},
        {net4x5, {}, "No pole was given to edit"},
        {wrap(BRepPrimAPI_MakeBox(1, 1, 1).Shape()),
         {fine},
         "Editing the poles needs a shape holding exactly one face, this one holds 6"},
        {wrap(HxOccTestShapes::rectangleFace(0, 0, 1, 1)),
         {fine},
         "The face is not a B-Spline surface: it has no control points to move. Run convert_to_nurbs on it "
         "first."},
        {net4x5,
         {fine, moveTo(4, 0, Eigen::Vector3d::Zero())},
         "Pole (4, 0) is outside the control net: i must be in [0, 3] and j in [0, 4]"},
        {net4x5,
         {moveTo(-1, 2, Eigen::Vector3d::Zero())},
         "Pole (-1, 2) is outside the control net: i must be in [0, 3] and j in [0, 4]"},
        {net4x5,
         {moveTo(0, 5, Eigen::Vector3d::Zero())},
         "Pole (0, 5) is outside the control net: i must be in [0, 3] and j in [0, 4]"},
        {net4x5, {neither}, "Pole (1, 1) asks for neither a position nor a weight"},
        {net4x5,
         {fine, moveTo(1, 2, Eigen::Vector3d(0, nanValue, 0))},
         "Pole (1, 2) has a non-finite position"},
        {net4x5, {reweight(2, 3, 0)}, "The weight of pole (2, 3) must be strictly positive, 0 was given"},
        {net4x5, {reweight(2, 3, -1)}, "The weight of pole (2, 3) must be strictly positive, -1 was given"},
        {net4x5,
         {reweight(2, 3, 1e-310)},
         "The weight of pole (2, 3) must be strictly positive, 1e-310 was given"},
        {net4x5,
         {reweight(2, 3, nanValue)},
         "The weight of pole (2, 3) must be strictly positive, nan was given"},
        {net4x5, {reweight(2, 3, infValue)}, "The weight of pole (2, 3) must be finite, inf was given"},
        {net4x5,
         {reweight(2, 3, 2), moveTo(2, 3, Eigen::Vector3d(1, 1, 1))},
         "Pole (2, 3) appears more than once"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(HxOccNurbs::editSurfacePoles(c.shape, c.edits, true, error));
        EXPECT_EQ(error, c.message);
        expectSamePoles(polesOf(placedBSpline(net4x5)), before, 0.0);
    }
}

// Already of the requested degrees: the same object back. Raising is exact (degree elevation keeps
// the geometry), so samples agree to round-off.
TEST(HxOccNurbs_increaseOrder, sameObjectOrExactElevation)
{
    const boost::shared_ptr<HxOccShape> bicubic = bicubicFace();
    // Requests at or below the current degrees return the same pointer; 2.9 and 1 both fall there.
    EXPECT_EQ(HxOccNurbs::increaseOrder(bicubic, 3, 3), bicubic);
    EXPECT_EQ(HxOccNurbs::increaseOrder(bicubic, 2.9, 1), bicubic);
    // 4.7 is taken as U degree 4, as the check below shows.
    const boost::shared_ptr<HxOccShape> raised = HxOccNurbs::increaseOrder(bicubic, 4.7, 3);
    expectValidFace(raised);
    ASSERT_TRUE(raised);
    EXPECT_EQ(placedBSpline(raised)->UDegree(), 4);
    EXPECT_EQ(placedBSpline(raised)->VDegree(), 3);
    for (double u : {0.0, 0.2, 0.5, 0.9, 1.0})
        for (double v : {0.0, 0.35, 0.8, 1.0})
            EXPECT_LT(placedBSpline(raised)->Value(u, v).Distance(placedBSpline(bicubic)->Value(u, v)),
                      1e-12);
}

// Refusals of both degree and deformation operations: one line on std::cerr, no result.
TEST(HxOccNurbs_increaseOrder, refusalsWriteOneLine)
{
    const boost::shared_ptr<HxOccShape> bicubic = bicubicFace();
    const boost::shared_ptr<HxOccShape> edge =
        wrap(HxOccTestShapes::segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    const boost::shared_ptr<HxOccShape> planar = wrap(HxOccTestShapes::rectangleFace(0, 0, 1, 1));
    struct Case
    {
        std::function<boost::shared_ptr<HxOccShape>()> call;
        std::string line;
    };
    // 26 passes the finite-int check but exceeds what `Geom_BSplineSurface` accepts, so the
    // refusal comes from OpenCASCADE; 1e300 falls outside the int range and is refused first.
    const Case cases[] = {
        {[&] { return HxOccNurbs::increaseOrder(edge, 4, 4); },
         "STD exception: The input shape is not a face"},
        {[&] { return HxOccNurbs::increaseOrder(nullptr, 4, 4); }, "STD exception: The input shape is null"},
        {[&] { return HxOccNurbs::increaseOrder(planar, 4, 4); },
         "STD exception: The input face is not a B-Spline Surface"},
        {[&] { return HxOccNurbs::increaseOrder(bicubic, 26, 3); },
         "OCC exception: Geom_BSplineSurface::IncreaseDegree: bad U degree value"},
        {[&] { return HxOccNurbs::increaseOrder(bicubic, nanValue, 3); },
         "STD exception: The requested U degree must be a finite number in the int range, nan was given"},
        {[&] { return HxOccNurbs::increaseOrder(bicubic, 3, 1e300); },
         "STD exception: The requested V degree must be a finite number in the int range, 1e+300 was given"},
        {[&] { return HxOccNurbs::increaseOrder(bicubic, infValue, 3); },
         "STD exception: The requested U degree must be a finite number in the int range, inf was given"},
        {[&] { return HxOccNurbs::applyRandomDeformation(edge, 1); },
         "STD exception: The input shape is not a face"},
        {[&] { return HxOccNurbs::applyRandomDeformation(nullptr, 1); },
         "STD exception: The input shape is null"},
        {[&] { return HxOccNurbs::applyRandomDeformation(planar, 1); },
         "STD exception: The input face is not a B-Spline Surface"},
        {[&] { return HxOccNurbs::applyRandomDeformation(bicubic, nanValue); },
         "STD exception: The deformation amplitude must be finite, nan was given"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CerrCapture capture;
        EXPECT_FALSE(c.call());
        EXPECT_EQ(capture.text(), c.line + "\n");
    }
}

// Each offset component is (draw / RAND_MAX − 0.5) · amplitude, so within ±amplitude / 2.
TEST(HxOccNurbs_randomDeformation, offsetsStayWithinHalfTheAmplitude)
{
    const boost::shared_ptr<HxOccShape> input = bicubicFace();
    const std::vector<gp_Pnt> before = polesOf(placedBSpline(input));
    // Zero amplitude must leave every pole exactly in place.
    const boost::shared_ptr<HxOccShape> still = HxOccNurbs::applyRandomDeformation(input, 0.0);
    expectValidFace(still);
    expectSamePoles(polesOf(placedBSpline(still)), before, 0.0);

    // Seeding `std::rand` makes the draws repeatable from run to run.
    std::srand(12345);
    const boost::shared_ptr<HxOccShape> moved = HxOccNurbs::applyRandomDeformation(input, 2.0);
    expectValidFace(moved);
    const std::vector<gp_Pnt> after = polesOf(placedBSpline(moved));
    double largest = 0.0;
    for (size_t k = 0; k < before.size(); ++k)
    {
        const gp_XYZ d = after[k].XYZ() - before[k].XYZ();
        largest = std::max({largest, std::abs(d.X()), std::abs(d.Y()), std::abs(d.Z())});
    }
    // Each component offset lies within ±amplitude / 2 = ±1.
    EXPECT_LE(largest, 1.0);
    EXPECT_GT(largest, 0.1); // 48 draws that all stay this small would be a broken generator mapping
    // The input's own poles must still be as before.
    expectSamePoles(polesOf(placedBSpline(input)), before, 0.0);
}

// Only the face's own edges are rebuilt: a free edge sharing the moved corner vertex is left ending
// where the corner was, which OpenCASCADE's check rejects, so the edit is refused.
TEST(HxOccNurbs_edit, editThatInvalidatesTheShapeIsRefused)
{
    // Corner (0,0,0) is the surface point at pole (0,0), since the face is degree 1.
    const boost::shared_ptr<HxOccShape> face = flatDegreeOneFace();
    TopoDS_Vertex corner;
    for (TopExp_Explorer it(face->GetShape(), TopAbs_VERTEX); it.More(); it.Next())
    {
        if (BRep_Tool::Pnt(TopoDS::Vertex(it.Current())).Distance(gp_Pnt(0, 0, 0)) < 1e-12)
            corner = TopoDS::Vertex(it.Current());
    }
    ASSERT_FALSE(corner.IsNull());
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, face->GetShape());
    // The free edge runs from the face's corner vertex to (-1,0,0), sharing that vertex with the
    // face.
    builder.Add(compound,
                BRepBuilderAPI_MakeEdge(corner, BRepBuilderAPI_MakeVertex(gp_Pnt(-1, 0, 0))).Edge());
    // The compound is valid before the edit, so the later refusal comes from the edit alone.
    ASSERT_TRUE(HxOccTestMeasures::isValid(compound));
    std::string error;
    // Lifting pole (0,0) moves the corner to z = 1 while the free edge, not rebuilt, still ends
    // where the corner was.
    EXPECT_FALSE(
        HxOccNurbs::editSurfacePoles(wrap(compound), {moveTo(0, 0, Eigen::Vector3d(0, 0, 1))}, true, error));
    EXPECT_EQ(error,
              "Moving the poles left the face invalid, so nothing was changed. The displacement is probably "
              "large enough to fold the surface over itself or to push the boundary off it.");
}
