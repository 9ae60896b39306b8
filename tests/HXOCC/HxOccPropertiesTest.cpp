/*
 * Checks the face and edge property evaluators: parameter bounds, points, oriented normals and
 * tangents, copying and assignment, default-constructed and null inputs, and two awkward
 * geometries. The awkward cases are a surface that is only C0 and an edge that has only a curve on
 * a plane. In both, the tests expect point() to give the zero vector while the normal or tangent
 * is still computed.
 */
#include "HxOccEdgeProperties.h"
#include "HxOccFaceProperties.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GCE2d_MakeLine.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
// Passes when the Euclidean distance between the vectors is below the tolerance, and prints both
// as rows on failure.
void expectNearPoint(const Eigen::Vector3d& actual, const Eigen::Vector3d& expected, double tolerance = 1e-9)
{
    EXPECT_LT((actual - expected).norm(), tolerance) << actual.transpose() << " vs " << expected.transpose();
}

// A degree-1 B-spline surface folded along u = 1: flat for u in [0, 1], rising as z = u - 1 for
// u in [1, 2]; y = v for v in [0, 1]. It is only C0 in u.
TopoDS_Face foldedFace()
{
    // A 3 x 2 pole grid: index i walks x = {0, 1, 2} with z = {0, 0, 1}, and index j gives y = j.
    // So only the third u column lifts off the plane.
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    const double x[3] = {0, 1, 2}, z[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            poles(i + 1, j + 1) = gp_Pnt(x[i], j, z[i]);
    TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
    uKnots(1) = 0, uKnots(2) = 1, uKnots(3) = 2;
    vKnots(1) = 0, vKnots(2) = 1;
    TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
    // End multiplicity 2 is degree + 1, which clamps the degree-1 spline. Pole count checks: u 2 +
    // 1 + 2 = 5 = 3 poles + 1 + 1, and v 2 + 2 = 4 = 2 + 1 + 1. The interior u knot of
    // multiplicity 1 leaves continuity degree - 1 = 0, hence C0.
    uMults(1) = 2, uMults(2) = 1, uMults(3) = 2;
    vMults(1) = 2, vMults(2) = 2;
    Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1);
    // The face takes the surface's own parameter range [0, 2] x [0, 1] as its bounds.
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}
} // namespace

TEST(HxOccFaceProperties_planarRectangle, boundsPointAndOrientedNormal)
{
    const TopoDS_Face face = rectangleFace(0, 0, 2, 1);
    const HxOccFaceProperties forward(face);
    double uMin, uMax, vMin, vMax;
    forward.bounds(uMin, uMax, vMin, vMax);
    EXPECT_DOUBLE_EQ(uMin, 0);
    EXPECT_DOUBLE_EQ(uMax, 2);
    EXPECT_DOUBLE_EQ(vMin, 0);
    EXPECT_DOUBLE_EQ(vMax, 1);
    EXPECT_TRUE(forward.isPlanar());
    // With no arguments the point is taken at the middle of the bounds: u = (0 + 2) / 2 = 1, v =
    // (0 + 1) / 2 = 0.5.
    expectNearPoint(forward.point(), {1, 0.5, 0});
    expectNearPoint(forward.normal(), {0, 0, 1});
    // The same geometry with reversed orientation must flip the normal.
    expectNearPoint(HxOccFaceProperties(TopoDS::Face(face.Reversed())).normal(), {0, 0, -1});

    // Points are evaluated on the unbounded plane; normals at the clamped parameters.
    expectNearPoint(forward.point(-5, -5), {-5, -5, 0});
    // (-5, -5) lies outside the bounds, yet the plane's normal is the same everywhere.
    expectNearPoint(forward.normal(-5, -5), {0, 0, 1});

    const HxOccFaceProperties copy(forward);
    expectNearPoint(copy.point(), {1, 0.5, 0});
    HxOccFaceProperties assigned;
    assigned = copy;
    // Self-assignment must leave the object usable.
    assigned = assigned;
    expectNearPoint(assigned.normal(), {0, 0, 1});
}

TEST(HxOccFaceProperties_empty, zerosEverywhere)
{
    const HxOccFaceProperties empty;
    const HxOccFaceProperties copy(empty);
    for (const HxOccFaceProperties* p : {&empty, &copy})
    {
        // The outputs start at 1, so a sum of 0 proves bounds() wrote zeros into all four.
        double b[4] = {1, 1, 1, 1};
        p->bounds(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(b[0] + b[1] + b[2] + b[3], 0.0);
        EXPECT_FALSE(p->isPlanar());
        EXPECT_EQ(p->point(), Eigen::Vector3d::Zero());
        EXPECT_EQ(p->normal(), Eigen::Vector3d::Zero());
    }
}

TEST(HxOccFaceProperties_c0Surface, noPointAndDifferenceNormal)
{
    const HxOccFaceProperties folded(foldedFace());
    EXPECT_FALSE(folded.isPlanar());
    // On a non-planar face point() gives the zero vector, even at a parameter inside the bounds.
    EXPECT_EQ(folded.point(0.5, 0.5), Eigen::Vector3d::Zero());
    // Flat part: the normal of the xy plane.
    expectNearPoint(folded.normal(0.5, 0.5), {0, 0, 1});
    // At the upper u bound the step goes backwards, over the rising part: normal of (1, 0, 1) x (0, 1, 0).
    expectNearPoint(folded.normal(2.0, 0.5), Eigen::Vector3d(-1, 0, 1).normalized());
}

TEST(HxOccEdgeProperties_straightEdge, pointAndOrientedTangent)
{
    const TopoDS_Edge edge = segment(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0));
    const HxOccEdgeProperties forward(edge);
    EXPECT_DOUBLE_EQ(forward.firstParameter(), 0);
    EXPECT_DOUBLE_EQ(forward.lastParameter(), 2);
    expectNearPoint(forward.point(), {1, 0, 0});
    expectNearPoint(forward.tangent(), {1, 0, 0});
    // A parameter outside [0, 2] still gives the line's direction.
    expectNearPoint(forward.tangent(7.0), {1, 0, 0});

    const HxOccEdgeProperties reversed(TopoDS::Edge(edge.Reversed()));
    // Reversal keeps the midpoint but flips the tangent.
    expectNearPoint(reversed.point(), {1, 0, 0});
    expectNearPoint(reversed.tangent(), {-1, 0, 0});
}

TEST(HxOccEdgeProperties_curveOnSurfaceOnly, noPointAndDifferenceTangent)
{
    // An edge that has only a curve on a plane: the diagonal direction (1, 1) of the xy plane.
    Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
    // The 2D line has unit direction (1, 1) / sqrt 2, so parameters 0 to 2 run along that diagonal
    // on the plane.
    const Handle(Geom2d_Line) line = GCE2d_MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1)).Value();
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(line, plane, 0.0, 2.0).Edge();
    const HxOccEdgeProperties properties(edge);
    // The edge has no 3D curve, and the point comes back as zero.
    EXPECT_EQ(properties.point(1.0), Eigen::Vector3d::Zero());
    expectNearPoint(properties.tangent(1.0), Eigen::Vector3d(1, 1, 0).normalized());
    // Parameter 99 lies far beyond [0, 2], and the tangent is unchanged.
    expectNearPoint(properties.tangent(99.0), Eigen::Vector3d(1, 1, 0).normalized());
}

TEST(HxOccEdgeProperties_nullEdge, isEmpty)
{
    // Braces keep the declaration from parsing as a function declaration.
    const HxOccEdgeProperties empty{TopoDS_Edge()};
    EXPECT_EQ(empty.firstParameter(), 0.0);
    EXPECT_EQ(empty.lastParameter(), 0.0);
    EXPECT_EQ(empty.point(), Eigen::Vector3d::Zero());
    EXPECT_EQ(empty.tangent(), Eigen::Vector3d::Zero());
}
