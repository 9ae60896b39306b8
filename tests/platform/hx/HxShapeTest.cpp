/*
 * Checks HxShape and its parts as plain data, with no rendering involved. A shape owns a point set
 * and lists of faces, edges, mesh edges and solids, and one part object can sit in several of
 * those lists; transform must then move it only once. commitChanges fixes the bounding box and
 * advances the revision numbers of the shape and its parts, so later edits stay invisible until
 * the next commit, while transforming a committed shape commits it again. Faces merge by appending
 * with shifted indices, edges copy deeply, and colours clamp to the unit range.
 */
#include "HxShape.h"
#include "HxMaterial.h"

#include <Eigen/Geometry>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// Right triangle with corners at (0, 0), (1, 0) and (0, 1) at height z, every normal +z.
boost::shared_ptr<HxShapeFace> makeTriangleFace(double z)
{
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices() = {HxVertex(0, 0, z, 0, 0, 1), HxVertex(1, 0, z, 0, 0, 1), HxVertex(0, 1, z, 0, 0, 1)};
    face->triangles() = {HxTriangle(0, 1, 2)};
    return face;
}

// Two-vertex edge along x at y = z = 0, with normals +y.
boost::shared_ptr<HxShapeEdge> makeLine(double x0, double x1)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->vertices() = {HxVertex(x0, 0, 0, 0, 1, 0), HxVertex(x1, 0, 0, 0, 1, 0)};
    edge->indices() = {0, 1};
    return edge;
}

Eigen::Matrix4d translation(double dx, double dy, double dz)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.block<3, 1>(0, 3) = Eigen::Vector3d(dx, dy, dz);
    return m;
}
} // namespace

TEST(HxShape, newShapeOwnsAnEmptyPointSetAndNothingElse)
{
    HxShape shape;
    ASSERT_TRUE(shape.vertices());
    EXPECT_TRUE(shape.vertices()->vertices().empty());
    EXPECT_TRUE(shape.faces().empty());
    EXPECT_TRUE(shape.edges().empty());
    EXPECT_TRUE(shape.meshEdges().empty());
    EXPECT_TRUE(shape.solids().empty());
    EXPECT_FALSE(shape.material());
    EXPECT_TRUE(shape.isEmpty());
    EXPECT_FALSE(shape.isCommitted());
    EXPECT_TRUE(shape.boundingBox().isEmpty());

    // The shape still has a point set after setVertices(nullptr), as the expectation below
    // requires.
    shape.setVertices(nullptr);
    EXPECT_TRUE(shape.vertices()) << "an empty point set replaces a null one";
}

TEST(HxShape, translationMovesEveryPartOnce)
{
    HxShape shape;
    auto face = makeTriangleFace(0.0);
    shape.faces().push_back(face);
    auto solid = boost::make_shared<HxShapeSolid>();
    solid->faces()[0] = face; // shared with the face list: must move once, not twice
    shape.solids().push_back(solid);
    shape.freeFaces().emplace_back(0, face);
    auto edge = makeLine(0.0, 1.0);
    shape.edges().push_back(edge);
    shape.freeEdges().emplace_back(0, edge);
    shape.meshEdges().push_back(makeLine(2.0, 3.0));
    // A null mesh edge, which transform has to skip.
    shape.meshEdges().push_back(nullptr);
    shape.vertices()->vertices().push_back(HxVertex(5, 5, 5, 0, 0, 1));
    shape.vertices()->indices().push_back(0);

    // Translation by (10, -2, 0.5): the face corner (1, 0, 0) becomes (11, -2, 0.5) only if the
    // shared face moves exactly once; moving it twice would give (21, -4, 1). A pure translation
    // leaves the normals unchanged.
    shape.transform(translation(10.0, -2.0, 0.5));

    EXPECT_EQ(face->vertices()[1], HxVertex(11, -2, 0.5, 0, 0, 1));
    EXPECT_EQ(edge->vertices()[0], HxVertex(10, -2, 0.5, 0, 1, 0));
    EXPECT_EQ(shape.meshEdges()[0]->vertices()[1], HxVertex(13, -2, 0.5, 0, 1, 0));
    EXPECT_EQ(shape.vertices()->vertices()[0], HxVertex(15, 3, 5.5, 0, 0, 1));
}

TEST(HxShape, rotationTurnsNormalsAndKeepsTheirLength)
{
    HxShape shape;
    shape.faces().push_back(makeTriangleFace(0.0));
    shape.faces()[0]->vertices()[0].ny = 0.0;
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    // A quarter turn about x, then a uniform scale of 2: normal (0, 0, 1) becomes (0, -1, 0).
    m.topLeftCorner<3, 3>() = 2.0 * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX()).toRotationMatrix();
    shape.transform(m);
    // Corner (0, 1, 0) turns to (0, 0, 1) and scales to (0, 0, 2); its normal turns to (0, -1, 0)
    // and must come back to length 1 instead of keeping the scale's length 2.
    const HxVertex& v = shape.faces()[0]->vertices()[2];
    EXPECT_NEAR(v.y, 0.0, 1e-12);
    EXPECT_NEAR(v.z, 2.0, 1e-12);
    EXPECT_NEAR(v.nx, 0.0, 1e-12);
    EXPECT_NEAR(v.ny, -1.0, 1e-12);
    EXPECT_NEAR(v.nz, 0.0, 1e-12);
}

TEST(HxShape, commitFreezesBoundingBoxAndAdvancesRevisions)
{
    HxShape shape;
    auto face = makeTriangleFace(1.0);
    shape.faces().push_back(face);
    shape.edges().push_back(makeLine(-4.0, 0.0));
    // A face at z = 1 over [0, 1] x [0, 1] and an edge from x = -4 to 0 give a box from x = -4 to
    // 1, with y up to 1 and z up to 1.
    shape.commitChanges();

    ASSERT_TRUE(shape.isCommitted());
    EXPECT_TRUE(face->isCommitted());
    EXPECT_TRUE(shape.vertices()->isCommitted());
    EXPECT_DOUBLE_EQ(shape.boundingBox().minCoord(0), -4.0);
    EXPECT_DOUBLE_EQ(shape.boundingBox().maxCoord(1), 1.0);
    EXPECT_DOUBLE_EQ(shape.boundingBox().maxCoord(2), 1.0);

    // Editing after the commit changes neither the box nor the revision until the next commit.
    const auto shapeRevision = shape.revision();
    const auto faceRevision = face->revision();
    // Writing a coordinate directly does not change the face revision; only commitChanges does.
    face->vertices()[0].x = 100.0;
    EXPECT_EQ(face->revision(), faceRevision);
    EXPECT_DOUBLE_EQ(shape.boundingBox().maxCoord(0), 1.0);
    shape.commitChanges();
    EXPECT_GT(shape.revision(), shapeRevision);
    EXPECT_GT(face->revision(), faceRevision);
    EXPECT_DOUBLE_EQ(shape.boundingBox().maxCoord(0), 100.0);

    // Moving a committed shape commits it again: the box follows without another commit.
    shape.transform(translation(0.0, 0.0, -1.0));
    // Moving down by 1 brings the top of the box from 1 to 0.
    EXPECT_DOUBLE_EQ(shape.boundingBox().maxCoord(2), 0.0);
}

TEST(HxShapeFace, reverseNormalsAndMerge)
{
    HxShapeFace face = *makeTriangleFace(0.0);
    face.reverseNormals();
    EXPECT_EQ(face.vertices()[0].nz, -1.0);
    EXPECT_EQ(face.triangles()[0], HxTriangle(0, 1, 2)) << "the winding stays";

    // Merging appends the other face's vertices and offsets its triangle indices by the old vertex
    // count: with 3 vertices already present, (0, 1, 2) arrives as (3, 4, 5).
    face.merge(*makeTriangleFace(2.0));
    ASSERT_EQ(face.vertices().size(), 6u);
    EXPECT_EQ(face.triangles()[1], HxTriangle(3, 4, 5));
    // Merging with itself doubles the face: the six vertices are copied once with an offset of 6,
    // so the second triangle (3, 4, 5) reappears as the fourth, (9, 10, 11).
    face.merge(face);
    EXPECT_EQ(face.vertices().size(), 12u);
    EXPECT_EQ(face.triangles()[3], HxTriangle(9, 10, 11));
}

TEST(HxShapeEdge, defaultsToPolylineAndCopiesAreIndependent)
{
    HxShapeEdge edge;
    EXPECT_EQ(edge.edgeType(), HxShapeEdge::Polyline);
    edge.edgeType() = HxShapeEdge::Segments;
    edge.vertices() = makeLine(0.0, 1.0)->vertices();
    edge.indices() = {0, 1};

    // The copy must own its vertices and indices: every change to it, including a translation by 1
    // that takes its first x from 7 to 8, leaves the original as it was.
    HxShapeEdge copy(edge);
    copy.vertices()[0].x = 7.0;
    copy.indices().push_back(1);
    copy.edgeType() = HxShapeEdge::Polyline;
    copy.transform(translation(1.0, 0.0, 0.0));
    EXPECT_EQ(edge.vertices()[0].x, 0.0);
    EXPECT_EQ(edge.vertices()[1].x, 1.0);
    EXPECT_EQ(edge.indices().size(), 2u);
    EXPECT_EQ(edge.edgeType(), HxShapeEdge::Segments);
    EXPECT_EQ(copy.vertices()[0].x, 8.0);
}

TEST(HxColor3, clampsEachComponentToUnitRange)
{
    // Out-of-range components clamp to 0 or 1, and NaN becomes 0.
    const HxColor3 c(-0.5f, 1.5f, 0.25f);
    EXPECT_EQ(c.r(), 0.0f);
    EXPECT_EQ(c.g(), 1.0f);
    EXPECT_EQ(c.b(), 0.25f);
    EXPECT_EQ(HxColor3(std::numeric_limits<float>::quiet_NaN(), 0, 0).r(), 0.0f);
}
