/*
 * Tests building B-spline faces from control nets, with or without weights, and by interpolating
 * point grids. The results are checked against surfaces whose exact form is known: the bilinear
 * patch (u, v, uv), a rational quarter cylinder and a tilted plane. Further tests check degree
 * clamping with clamped uniform knots, and the exact refusal messages for malformed nets, grids
 * and weights. The last test checks that success leaves the caller's error string as it was.
 */
#include "HxOccNurbsTestSupport.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <cmath>
#include <limits>

using namespace HxOccNurbsTestSupport;

namespace
{
// The quarter of the unit cylinder between x = 1 and y = 1, z in [0, 1]: the quadratic rational arc
// with middle weight cos(45°) is exactly circular.
Grid quarterCylinderNet()
{
    // The middle pole is the corner (1, 1) where the end tangents at (1, 0) and (0, 1) meet; with
    // weight √0.5 on it, the quadratic is a circular arc.
    const gp_Pnt arc[3] = {gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)};
    // Row r picks the arc point and column c sets z to 0 or 1, so U runs around the arc and V
    // along the axis.
    return gridOf(3, 2, [&](int r, int c) { return Eigen::Vector3d(arc[r].X(), arc[r].Y(), double(c)); });
}

// Each V column repeats the arc weights, so every z-section is the same circular arc.
const HxOccNurbs::WeightGrid quarterCylinderWeights = {{1, 1}, {std::sqrt(0.5), std::sqrt(0.5)}, {1, 1}};
} // namespace

// The 2 × 2 net (0,0,0), (0,1,0), (1,0,0), (1,1,1) is the bilinear patch S(u, v) = (u, v, uv).
TEST(HxOccNurbs_fromPoles, bilinearNetIsTheHyperbolicParaboloid)
{
    const Grid net = {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 1}}};
    const boost::shared_ptr<HxOccShape> face = netFace(net, 1, 1);
    expectValidFace(face);
    const Handle(Geom_BSplineSurface) s = placedBSpline(face);
    ASSERT_FALSE(s.IsNull());
    // With degree 1 and one span in each direction, the surface is the bilinear blend of the four
    // corners, exactly (u, v, uv), so the tolerance only has to cover rounding.
    for (double u : {0.0, 0.25, 0.5, 1.0})
        for (double v : {0.0, 0.5, 0.75})
            EXPECT_LT(s->Value(u, v).Distance(gp_Pnt(u, v, u * v)), 1e-12) << u << ", " << v;
    ASSERT_EQ(s->NbUKnots(), 2);
    ASSERT_EQ(s->NbVKnots(), 2);
    EXPECT_EQ(s->UKnot(1), 0.0);
    EXPECT_EQ(s->UKnot(2), 1.0);
    // Two poles at degree 1 give knots {0, 1}, each of multiplicity p + 1 = 2.
    EXPECT_EQ(s->UMultiplicity(1), 2);
    EXPECT_EQ(s->VMultiplicity(2), 2);
    EXPECT_FALSE(s->IsURational() || s->IsVRational());
}

// Clamped uniform knots: distinct knots (k - 1) / (n - p), end multiplicities p + 1; degrees clamped
// to [1, poles - 1].
TEST(HxOccNurbs_fromPoles, degreesAreClampedAndKnotsUniform)
{
    struct Case
    {
        const char* name;
        int rows, columns, uAsked, vAsked, uDegree, vDegree;
        std::vector<double> uKnots;
        std::vector<int> uMults;
    };
    // Worked cases: 4 poles at degree 2 give n − p = 2, so knots {0, 0.5, 1}; 3 U poles asked for
    // degree 5 clamp to 2, giving one span {0, 1} with multiplicity 3; an asked degree of −4 or 0
    // clamps to 1, so 5 poles give 4 spans in quarters.
    const Case cases[] = {
        {"4x4 degree 2", 4, 4, 2, 2, 2, 2, {0, 0.5, 1}, {3, 1, 3}},
        {"3x4 asked 5", 3, 4, 5, 5, 2, 3, {0, 1}, {3, 3}},
        {"3x4 asked 0", 3, 4, 0, 0, 1, 1, {0, 0.5, 1}, {2, 1, 2}},
        {"5x3 asked -4 and 1", 5, 3, -4, 1, 1, 1, {0, 0.25, 0.5, 0.75, 1}, {2, 1, 1, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Grid net =
            gridOf(c.rows, c.columns, [](int r, int col) { return Eigen::Vector3d(r, col, r * col); });
        const boost::shared_ptr<HxOccShape> face = netFace(net, c.uAsked, c.vAsked);
        expectValidFace(face);
        const Handle(Geom_BSplineSurface) s = placedBSpline(face);
        EXPECT_EQ(s->UDegree(), c.uDegree);
        EXPECT_EQ(s->VDegree(), c.vDegree);
        ASSERT_EQ(size_t(s->NbUKnots()), c.uKnots.size());
        for (int k = 1; k <= s->NbUKnots(); ++k)
        {
            EXPECT_DOUBLE_EQ(s->UKnot(k), c.uKnots[size_t(k - 1)]);
            EXPECT_EQ(s->UMultiplicity(k), c.uMults[size_t(k - 1)]);
        }
    }
}

// Reference: the rational quadratic with middle weight √2/2 is an exact quarter circle, so every
// surface point lies at radius 1 and the face's area is the quarter cylinder's, π/2 · 1 · 1.
TEST(HxOccNurbs_fromPoles, rationalNetIsAnExactQuarterCylinder)
{
    std::string error;
    const boost::shared_ptr<HxOccShape> face =
        HxOccNurbs::makeBSplineSurfaceFromPoles(quarterCylinderNet(), quarterCylinderWeights, 2, 1, error);
    expectValidFace(face);
    const Handle(Geom_BSplineSurface) s = placedBSpline(face);
    EXPECT_TRUE(s->IsURational() || s->IsVRational());
    // Steps of 0.125 sample the whole U range [0, 1]. V is degree 1 between z = 0 and z = 1, so v
    // = 0.3 lies at height 0.3.
    for (double u = 0.0; u <= 1.0; u += 0.125)
    {
        const gp_Pnt p = s->Value(u, 0.3);
        // hypot gives the distance from the z axis, which is 1 everywhere on the unit cylinder.
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 1.0, 1e-12) << u;
        EXPECT_NEAR(p.Z(), 0.3, 1e-12);
    }
    EXPECT_NEAR(HxOccTestMeasures::area(face->GetShape()), M_PI / 2, 1e-9);
}

// Unit weights cancel in the rational form, so the surface equals the non-rational one.
TEST(HxOccNurbs_fromPoles, unitWeightsGiveTheSameGeometry)
{
    // sin(r + 2c) gives an uneven net, so any effect of the weights would show. Degrees 3 and 2
    // are the largest that 4 × 3 poles allow.
    const Grid net = gridOf(4, 3, [](int r, int c) { return Eigen::Vector3d(r, c, std::sin(r + 2.0 * c)); });
    std::string error;
    const boost::shared_ptr<HxOccShape> weighted = HxOccNurbs::makeBSplineSurfaceFromPoles(
        net, HxOccNurbs::WeightGrid(4, std::vector<double>(3, 1.0)), 3, 2, error);
    const boost::shared_ptr<HxOccShape> plain = netFace(net, 3, 2);
    expectValidFace(weighted);
    for (double u : {0.0, 0.3, 0.7, 1.0})
        for (double v : {0.0, 0.4, 1.0})
            EXPECT_LT(placedBSpline(weighted)->Value(u, v).Distance(placedBSpline(plain)->Value(u, v)),
                      1e-14);
}

// Interpolation is affine invariant: through points of the plane z = 2x + 3y the surface is that plane,
// and the face over [0, 2.8] × [0, 5.2] has area 2.8 · 5.2 · |(−2, −3, 1)| = 2.8 · 5.2 · √14.
TEST(HxOccNurbs_interpolating, gridOnAPlaneGivesThatPlane)
{
    // Spacings 0.7 and 1.3 over indices 0 to 4 give the extents 2.8 and 5.2.
    const Grid points = gridOf(
        5, 5, [](int r, int c) { return Eigen::Vector3d(0.7 * r, 1.3 * c, 2 * 0.7 * r + 3 * 1.3 * c); });
    std::string error;
    const boost::shared_ptr<HxOccShape> face =
        HxOccNurbs::makeBSplineSurfaceInterpolating(points, Approx_ChordLength, error);
    expectValidFace(face);
    const Handle(Geom_BSplineSurface) s = placedBSpline(face);
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    // The 9 × 9 samples span the full parameter bounds, ends included.
    for (int i = 0; i <= 8; ++i)
    {
        for (int j = 0; j <= 8; ++j)
        {
            const gp_Pnt p = s->Value(u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8);
            EXPECT_NEAR(p.Z(), 2 * p.X() + 3 * p.Y(), 1e-12);
        }
    }
    // The surface passes through every grid point (projection distance, bounded by the projector's
    // own precision).
    for (const auto& row : points)
        for (const Eigen::Vector3d& p : row)
            EXPECT_LT(GeomAPI_ProjectPointOnSurf(point(p), s).LowerDistance(), 1e-9);
    // The plane z = 2x + 3y has normal (−2, −3, 1) of length √14, so its area is the area of its
    // xy shadow times √14.
    const double expected = 2.8 * 5.2 * std::sqrt(14.0);
    EXPECT_NEAR(HxOccTestMeasures::area(face->GetShape()), expected, 1e-9 * expected);

    // With only 2 points in each direction, interpolation drops to degree 1 both ways.
    const boost::shared_ptr<HxOccShape> bilinear = HxOccNurbs::makeBSplineSurfaceInterpolating(
        {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 1}}}, Approx_ChordLength, error);
    expectValidFace(bilinear);
    EXPECT_EQ(placedBSpline(bilinear)->UDegree(), 1);
    EXPECT_EQ(placedBSpline(bilinear)->VDegree(), 1);
}

// Every refusal of a net, a grid or the weights, with the exact message and no result.
TEST(HxOccNurbs_fromPoles, badNetsAndWeightsAreRefused)
{
    const Grid net3x3 = gridOf(3, 3, [](int r, int c) { return Eigen::Vector3d(r, c, 0); });
    Grid withNan = net3x3;
    withNan[2][1].y() = nanValue;
    Grid withInf = net3x3;
    withInf[1][0].z() = -infValue;
    // Builds an all-ones 3 × 3 weight grid with one value replaced at (r, c).
    const auto weights = [](double w, int r, int c)
    {
        HxOccNurbs::WeightGrid grid(3, std::vector<double>(3, 1.0));
        grid[size_t(r)][size_t(c)] = w;
        return grid;
    };
    struct Case
    {
        bool interpolate;
        Grid grid;
        HxOccNurbs::WeightGrid weights;
        std::string message;
    };
    // NaN and −inf fail the strictly-positive test, while +inf passes it and is then refused as
    // not finite. Interpolation refusals say "point grid", and pole refusals say "control net".
    const Case cases[] = {
        {false, {}, {}, "The control net needs at least 2 rows, 0 given"},
        {false, {{{0, 0, 0}, {1, 0, 0}}}, {}, "The control net needs at least 2 rows, 1 given"},
        {false,
         {{{0, 0, 0}}, {{1, 0, 0}}},
         {},
         "The control net needs at least 2 points per row, row 0 has 1"},
        {true,
         {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {{0, 2, 0}, {1, 2, 0}}},
         {},
         "The point grid must be a rectangular grid: row 0 has 3 points, row 2 has 2"},
        {false, withNan, {}, "The control net holds a non-finite coordinate at row 2, column 1"},
        {true, withInf, {}, "The point grid holds a non-finite coordinate at row 1, column 0"},
        {false,
         net3x3,
         {{1, 1, 1}, {1, 1, 1}},
         "The weights must mirror the control net: 3 rows expected, 2 given"},
        {false,
         net3x3,
         {{1, 1, 1}, {1, 1}, {1, 1, 1}},
         "The weights must mirror the control net: row 1 has 2 values, 3 expected"},
        {false, net3x3, weights(0, 1, 2),
         "The weights must be strictly positive: found 0 at row 1, column 2"},
        {false, net3x3, weights(-0.5, 0, 1),
         "The weights must be strictly positive: found -0.5 at row 0, column 1"},
        {false, net3x3, weights(nanValue, 2, 2),
         "The weights must be strictly positive: found nan at row 2, column 2"},
        {false, net3x3, weights(-infValue, 1, 1),
         "The weights must be strictly positive: found -inf at row 1, column 1"},
        {false, net3x3, weights(infValue, 2, 0), "The weights must be finite: found inf at row 2, column 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The error starts non-empty, so each case proves the message replaces the old text.
        std::string error = "before";
        const boost::shared_ptr<HxOccShape> face =
            c.interpolate ? HxOccNurbs::makeBSplineSurfaceInterpolating(c.grid, Approx_ChordLength, error)
                          : HxOccNurbs::makeBSplineSurfaceFromPoles(c.grid, c.weights, 2, 2, error);
        EXPECT_FALSE(face);
        EXPECT_EQ(error, c.message);
    }
}

// Success never touches the caller's error text; only the returned pointer says it worked.
TEST(HxOccNurbs_fromPoles, successKeepsTheErrorText)
{
    std::string error = "left from an earlier call";
    const Grid net = gridOf(3, 3, [](int r, int c) { return Eigen::Vector3d(r, c, 0); });
    // Empty weights are accepted and give the unweighted net.
    EXPECT_TRUE(HxOccNurbs::makeBSplineSurfaceFromPoles(net, {}, 2, 2, error));
    EXPECT_TRUE(HxOccNurbs::makeBSplineSurfaceInterpolating(net, Approx_Centripetal, error));
    EXPECT_EQ(error, "left from an earlier call");
}
