/*
 * Tests turning OpenCASCADE shapes into visual HxShape meshes with
 * HxOccShapeGenerator::createVisualShape. The cases cover null input, vertex-only point sets,
 * triangulated faces with their normals, winding and texture coordinates, and how faces and edges
 * are split between solids and free lists. They also cover per-edge node records, relative and
 * absolute deflection, and the error path when meshing fails. Each test builds its own shapes,
 * wraps them in an HxOccShape with wrap, and checks the result through the small geometry helpers
 * in the unnamed namespace, so no state is shared between tests.
 */
#include "HxOccShapeGenerator.h"
#include "HxOccShape.h"
#include "HxOccTestShapes.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Eigen/Geometry>
#include <HxShape.h>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <boost/make_shared.hpp>
#include <gce_MakeCirc.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
using EdgeInfo = HxOccShapeGenerator::edge_on_face_info_t;

Eigen::Vector3d position(const HxVertex& v)
{
    // Copies only the coordinates, so the normal and texture fields of the vertex play no part in
    // position comparisons.
    return Eigen::Vector3d(v.x, v.y, v.z);
}

// The geometric normal of a triangle by its winding, times twice its area.
Eigen::Vector3d windingNormal(const HxShapeFace& face, const HxTriangle& t)
{
    const std::vector<HxVertex>& v = face.vertices();
    // Triangle indices are stored as signed ints and are cast to size_t before they index the
    // face's vertex list.
    const Eigen::Vector3d a = position(v[size_t(t.v0)]);
    // Right-hand rule on the edges leaving v0, so winding counterclockwise seen from +z gives
    // positive z; for (0,0,0), (1,0,0), (0,1,0) the result is (0,0,1), whose length 1 is twice the
    // area 0.5.
    return (position(v[size_t(t.v1)]) - a).cross(position(v[size_t(t.v2)]) - a);
}

double area(const HxShapeFace& face)
{
    double sum = 0.0;
    // Each triangle adds half its cross-product length, so a 2 by 1 rectangle sums to 2 however
    // the mesher splits it.
    for (const HxTriangle& t : face.triangles())
        sum += 0.5 * windingNormal(face, t).norm();
    return sum;
}

bool hasTriangulation(const TopoDS_Shape& shape)
{
    // Returns true at the first face that still stores a triangulation, so one meshed face is
    // enough.
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    {
        TopLoc_Location location;
        // The location is an output parameter that Triangulation requires; only the null check on
        // the result matters here.
        if (!BRep_Tool::Triangulation(TopoDS::Face(e.Current()), location).IsNull())
            return true;
    }
    return false;
}

// Each polyline vertex of the edge is the face vertex its record names.
void expectNodesOnFace(const EdgeInfo& info, const HxShapeEdge& edge, const HxShapeFace& face)
{
    // A failed ASSERT returns from this helper only, and it stops the loop below from reading past
    // nodeIndices.
    ASSERT_EQ(info.nodeIndices.size(), edge.vertices().size());
    for (size_t j = 0; j < edge.vertices().size(); ++j)
        EXPECT_EQ(position(face.vertices()[size_t(info.nodeIndices[j])]), position(edge.vertices()[j]));
}

TopoDS_Compound compound(std::initializer_list<TopoDS_Shape> shapes)
{
    BRep_Builder builder;
    TopoDS_Compound result;
    builder.MakeCompound(result);
    // Shapes are added in list order, and later tests rely on that order when they index faces and
    // edges.
    for (const TopoDS_Shape& s : shapes)
        builder.Add(result, s);
    return result;
}

TopoDS_Edge circleEdge(double radius)
{
    // A closed circle in a plane normal to z, centred at (10,0,0); with radius 30 it spans x from
    // -20 to 40.
    return BRepBuilderAPI_MakeEdge(gce_MakeCirc(gp_Pnt(10, 0, 0), gp::DZ(), radius).Value()).Edge();
}
} // namespace

TEST(HxOccShapeGenerator_createVisualShape, emptyOrNullShapeGivesNothingSilently)
{
    // Stderr is captured so the test can show that null input is rejected without the message the
    // mesh failure test expects.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(HxOccShapeGenerator::createVisualShape(nullptr, 0.1, true, nullptr));
    EXPECT_FALSE(HxOccShapeGenerator::createVisualShape(wrap(TopoDS_Shape()), 0.1, true, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(HxOccShapeGenerator_createVisualShape, verticesOnlyGivePointSet)
{
    // Two lone vertices give neither faces nor edges, only a committed point set.
    const auto shape = wrap(compound({BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(),
                                      BRepBuilderAPI_MakeVertex(gp_Pnt(4, 5, 6)).Vertex()}));
    const boost::shared_ptr<HxShape> visual =
        HxOccShapeGenerator::createVisualShape(shape, 0.1, true, nullptr);
    ASSERT_TRUE(visual);
    EXPECT_TRUE(visual->isCommitted());
    EXPECT_TRUE(visual->faces().empty());
    EXPECT_TRUE(visual->edges().empty());
    // Each expected entry holds the point's coordinates followed by 0, 0, 1.
    const std::vector<HxVertex> expected{HxVertex(1, 2, 3, 0, 0, 1), HxVertex(4, 5, 6, 0, 0, 1)};
    EXPECT_EQ(visual->vertices()->vertices(), expected);
    // The point indices follow the order in which the vertices were added to the compound.
    EXPECT_EQ(visual->vertices()->indices(), (std::vector<std::int32_t>{0, 1}));
}

TEST(HxOccShapeGenerator_createVisualShape, forwardAndReversedPlanarFace)
{
    const TopoDS_Face face = rectangleFace(0, 0, 2, 1);
    // The third argument marks the deflection as relative, as the deflection test below shows.
    const auto forward = HxOccShapeGenerator::createVisualShape(wrap(face), 0.05, true, nullptr);
    const auto reversed = HxOccShapeGenerator::createVisualShape(wrap(face.Reversed()), 0.05, true, nullptr);
    ASSERT_TRUE(forward && reversed);
    ASSERT_EQ(forward->faces().size(), 1u);
    const HxShapeFace& f = *forward->faces()[0];
    const HxShapeFace& r = *reversed->faces()[0];
    ASSERT_GE(f.triangles().size(), 2u);
    // A planar triangulation covers the rectangle exactly, so its area matches 2 to within
    // rounding.
    EXPECT_NEAR(area(f), 2.0, 1e-12);

    // The mesher gives the same triangulation both times; the reversed face turns normals and winding.
    ASSERT_EQ(f.vertices().size(), r.vertices().size());
    // The loops below compare entries index by index, which holds only if both results list
    // vertices and triangles in the same order.
    ASSERT_EQ(f.triangles().size(), r.triangles().size());
    for (size_t i = 0; i < f.vertices().size(); ++i)
    {
        const HxVertex& v = f.vertices()[i];
        EXPECT_EQ(Eigen::Vector3d(v.nx, v.ny, v.nz), Eigen::Vector3d(0, 0, 1));
        // Reversing the face flips the vertex normals to -z.
        EXPECT_EQ(r.vertices()[i].nz, -1.0);
        // Texture coordinates are the surface parameters: x and y on the standard plane.
        EXPECT_NEAR(v.u, v.x, 1e-12);
        EXPECT_NEAR(v.v, v.y, 1e-12);
    }
    for (size_t i = 0; i < f.triangles().size(); ++i)
    {
        const HxTriangle& t = f.triangles()[i];
        // The reversed face lists each triangle as v2, v1, v0, which flips the sign of its winding
        // normal.
        EXPECT_EQ(r.triangles()[i], HxTriangle(t.v2, t.v1, t.v0));
        // Forward winding agrees with the +z vertex normals.
        EXPECT_GT(windingNormal(f, t).z(), 0.0);
    }
}

TEST(HxOccShapeGenerator_createVisualShape, reversedFlagTurnsNormalsOnly)
{
    const auto shape = wrap(rectangleFace(0, 0, 2, 1));
    // Unlike face.Reversed(), the wrapper's reversed flag flips the vertex normals while the
    // winding stays counterclockwise seen from +z.
    shape->setFaceReversedFlag(0, true);
    const auto visual = HxOccShapeGenerator::createVisualShape(shape, 0.05, true, nullptr);
    ASSERT_TRUE(visual);
    const HxShapeFace& face = *visual->faces()[0];
    for (const HxVertex& v : face.vertices())
        EXPECT_EQ(v.nz, -1.0);
    for (const HxTriangle& t : face.triangles())
        EXPECT_GT(windingNormal(face, t).z(), 0.0);
}

TEST(HxOccShapeGenerator_createVisualShape, boxFacesSolidAndEdges)
{
    const auto box = wrap(unitBox());
    const auto visual = HxOccShapeGenerator::createVisualShape(box, 0.01, true, nullptr);
    ASSERT_TRUE(visual);
    ASSERT_EQ(visual->faces().size(), 6u);
    // All six faces belong to the solid, so none are listed as free.
    EXPECT_TRUE(visual->freeFaces().empty());
    ASSERT_EQ(visual->solids().size(), 1u);
    const HxShapeSolid::FaceMap& solidFaces = visual->solids()[0]->faces();
    ASSERT_EQ(solidFaces.size(), 6u);
    // FaceMap keys are positions into visual->faces(), and each maps to the same face pointer
    // stored there.
    for (const auto& [position, face] : solidFaces)
        EXPECT_EQ(face, visual->faces()[size_t(position)]);
    EXPECT_EQ(visual->edges().size(), 12u);
    EXPECT_TRUE(visual->freeEdges().empty());
    // Corners shared by three faces are counted once, giving the box's 8 vertices.
    EXPECT_EQ(visual->vertices()->vertices().size(), 8u);

    // Outward normals and matching winding on every face of the closed box.
    const Eigen::Vector3d centre(0.5, 0.5, 0.5);
    for (const auto& face : visual->faces())
        for (const HxTriangle& t : face->triangles())
        {
            const HxVertex& v = face->vertices()[size_t(t.v0)];
            const Eigen::Vector3d outward = position(v) - centre;
            // A positive dot product with the vector from the centre to a vertex means the normal
            // points outward.
            EXPECT_GT(Eigen::Vector3d(v.nx, v.ny, v.nz).dot(outward), 0.0);
            EXPECT_GT(windingNormal(*face, t).dot(outward), 0.0);
        }
    // The test expects no triangulation to be left on the input box after generation.
    EXPECT_FALSE(hasTriangulation(box->GetShape()));
}

TEST(HxOccShapeGenerator_createVisualShape, faceWithHoleIsFreeAndCoversItsArea)
{
    const auto visual = HxOccShapeGenerator::createVisualShape(wrap(squareWithHole()), 0.05, true, nullptr);
    ASSERT_TRUE(visual);
    ASSERT_EQ(visual->faces().size(), 1u);
    ASSERT_EQ(visual->freeFaces().size(), 1u);
    // Free faces are pairs of a position in faces() and the face itself.
    EXPECT_EQ(visual->freeFaces()[0].first, 0u);
    EXPECT_EQ(visual->freeFaces()[0].second, visual->faces()[0]);
    EXPECT_NEAR(area(*visual->faces()[0]), 15.0, 1e-12);
    // The outer loop and the hole each contribute four edges.
    EXPECT_EQ(visual->edges().size(), 8u);
}

TEST(HxOccShapeGenerator_edgeInfo, edgesKnowTheirFaceAndNodes)
{
    // A unit square face and a free circle: face edges on face 0, the free edge on none.
    const auto shape = wrap(compound({rectangleFace(0, 0, 1, 1), circleEdge(1.0)}));
    // The vector starts with 9 entries and a stale record at 7, so the checks show that it is
    // resized to 5 and rewritten.
    std::vector<EdgeInfo> info(9);
    info[7].nodeIndices = {42};
    const auto visual = HxOccShapeGenerator::createVisualShape(shape, 0.01, true, &info);
    ASSERT_TRUE(visual);
    // Four square edges plus the circle give 5 records.
    ASSERT_EQ(info.size(), 5u);
    ASSERT_EQ(visual->edges().size(), 5u);
    ASSERT_EQ(visual->freeEdges().size(), 1u);
    EXPECT_EQ(visual->freeEdges()[0].first, 4u);
    // An edge on no face gets faceIndex -1 and no node indices.
    EXPECT_EQ(info[4].faceIndex, -1);
    EXPECT_TRUE(info[4].nodeIndices.empty());
    // The circle is sampled as its own polyline, here into more than 8 points.
    EXPECT_GT(visual->edges()[4]->vertices().size(), 8u);

    const HxShapeFace& face = *visual->faces()[0];
    // The square's four edges come first and all lie on face 0.
    for (size_t e = 0; e < 4; ++e)
    {
        EXPECT_EQ(info[e].faceIndex, 0);
        expectNodesOnFace(info[e], *visual->edges()[e], face);
    }
}

TEST(HxOccShapeGenerator_edgeInfo, sharedEdgePointsIntoOneOfItsFaces)
{
    const auto box = wrap(unitBox());
    std::vector<EdgeInfo> info;
    const auto visual = HxOccShapeGenerator::createVisualShape(box, 0.01, true, &info);
    ASSERT_TRUE(visual);
    ASSERT_EQ(info.size(), 12u);
    for (size_t e = 0; e < 12; ++e)
    {
        // A box edge has two parent faces, and its record must name one of them.
        const std::set<int> faces = box->getSubshapeParents(int(e), HxSubShapeEdge, HxSubShapeFace);
        EXPECT_EQ(faces.count(info[e].faceIndex), 1u) << e;
        // Node indices must resolve in whichever face the record names.
        expectNodesOnFace(info[e], *visual->edges()[e], *visual->faces()[size_t(info[e].faceIndex)]);
    }
}

TEST(HxOccShapeGenerator_deflection, relativeUsesLargestExtentAndIgnoresSign)
{
    // A free circle sampled at the shape's deflection: relative 0.1 and -0.1 and the absolute value
    // 0.1 x the largest bounding-box extent (as BRepBndLib reports it) give the same polyline.
    const TopoDS_Shape shape = compound({BRepPrimAPI_MakeBox(2, 5, 1).Shape(), circleEdge(30.0)});
    Bnd_Box box;
    // The false argument tells BRepBndLib not to use triangulations; the box may include tolerance
    // padding, which is why the check below allows 1e-3.
    BRepBndLib::Add(shape, box, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Box 2 by 5 by 1 and circle x in [-20, 40]: the largest extent is 60 along x, so the absolute
    // deflection is 6.
    const double absolute = 0.1 * std::max({x1 - x0, y1 - y0, z1 - z0});
    EXPECT_NEAR(absolute, 6.0, 1e-3); // the circle around (10, 0, 0) widens the box to 60 along x

    auto circlePoints = [&](double deflection, bool relative)
    {
        const auto visual =
            HxOccShapeGenerator::createVisualShape(wrap(shape), deflection, relative, nullptr);
        // at(0) throws if there is no free edge; the box edges lie on faces, so the circle is the
        // only free edge.
        return visual->freeEdges().at(0).second->vertices();
    };
    const std::vector<HxVertex> reference = circlePoints(absolute, false);
    // Relative 0.1 times 60 equals absolute 6, and a negative relative value gives the same
    // polyline.
    EXPECT_EQ(circlePoints(0.1, true), reference);
    EXPECT_EQ(circlePoints(-0.1, true), reference);
    // A finer deflection than the angular limit's sagitta (30 (1 - cos 0.25) = 0.93) adds points.
    EXPECT_GT(circlePoints(0.01, true).size(), reference.size());
}

TEST(HxOccShapeGenerator_failure, meshFailureReportsAndRemovesTriangulation)
{
    const auto shape = wrap(unitBox());
    // The box is meshed first so that it carries a triangulation before the call.
    BRepMesh_IncrementalMesh(shape->GetShape(), 0.1);
    ASSERT_TRUE(hasTriangulation(shape->GetShape()));
    testing::internal::CaptureStderr();
    // An absolute deflection of 0 makes meshing fail; the test expects an empty result, one stderr
    // line and the earlier triangulation removed.
    EXPECT_FALSE(HxOccShapeGenerator::createVisualShape(shape, 0.0, false, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "BRepMesh Failed.\n");
    EXPECT_FALSE(hasTriangulation(shape->GetShape()));
}
