/*
 * Tests HxOccShape, the wrapper that keeps an OpenCASCADE shape together with zero-based indexed
 * lists of its vertices, edges, faces, solids and wires. The tests check neutral answers for a
 * null shape and parent and child index queries, returning empty sets for unsupported or
 * out-of-range input. They also cover lookup by find, per-face properties, the two ways of
 * applying a matrix, and per-face and per-edge reversed flags. The expected indices come from the
 * one-based topology maps minus one, and the vertexAt helper maps points to vertex positions.
 */
#include "HxOccShape.h"
#include "HxOccTestShapes.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Standard_NullObject.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
// Position of the vertex at p in the box's vertex list.
int vertexAt(const HxOccShape& box, const gp_Pnt& p)
{
    // The topology maps are one-based; the loop returns i - 1 so the result matches the wrapper's
    // zero-based indices, and -1 when no vertex lies within 1e-9.
    const TopTools_IndexedMapOfShape& vertices = box.GetTopologyMap().vertices();
    for (int i = 1; i <= vertices.Extent(); ++i)
        if (BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).Distance(p) < 1e-9)
            return i - 1;
    return -1;
}
} // namespace

TEST(HxOccShape_null, answersNeutrally)
{
    // A wrapped null shape and a default-constructed wrapper are both null.
    const auto null = wrap(TopoDS_Shape());
    EXPECT_TRUE(null->IsNull());
    EXPECT_TRUE(HxOccShape().IsNull());
    const HxOccTopologyMap& map = null->GetTopologyMap();
    // A null shape has empty topology lists, so the sum of their sizes is 0.
    EXPECT_EQ(map.vertices().Extent() + map.edges().Extent() + map.faces().Extent() + map.solids().Extent(),
              0);
    EXPECT_FALSE(null->isVertexVisible(0));
    EXPECT_FALSE(null->isFaceVisible(0));
    EXPECT_FALSE(null->isSolidVisible(0));
    EXPECT_EQ(null->find(wrap(unitBox())), -1);
    EXPECT_FALSE(null->getFaceProperties(0).isPlanar());
    // Only the shape type query throws on a null shape; the calls above return neutral values
    // instead.
    EXPECT_THROW(null->GetShapeType(), Standard_NullObject);
}

TEST(HxOccShape_children, ofBoxSubShapes)
{
    const HxOccShape box(unitBox());
    // The single solid owns every face 0 to 5, every edge and every vertex.
    EXPECT_EQ(box.getSubshapeChildren(0, HxSubShapeSolid, HxSubShapeFace), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(box.getSubshapeChildren(0, HxSubShapeSolid, HxSubShapeEdge).size(), 12u);
    EXPECT_EQ(box.getSubshapeChildren(0, HxSubShapeSolid, HxSubShapeVertex).size(), 8u);

    // Each edge's two vertices are its end points.
    const TopTools_IndexedMapOfShape& edges = box.GetTopologyMap().edges();
    for (int e = 0; e < edges.Extent(); ++e)
    {
        TopoDS_Vertex first, last;
        TopExp::Vertices(TopoDS::Edge(edges(e + 1)), first, last);
        // The two end points of a box edge are distinct vertices, so the set holds two indices.
        const std::set<int> expected{vertexAt(box, BRep_Tool::Pnt(first)),
                                     vertexAt(box, BRep_Tool::Pnt(last))};
        EXPECT_EQ(box.getSubshapeChildren(e, HxSubShapeEdge, HxSubShapeVertex), expected);
    }
    EXPECT_EQ(box.getSubshapeChildren(0, HxSubShapeFace, HxSubShapeEdge).size(), 4u);
}

TEST(HxOccShape_children, faceWithHoleHasEightEdges)
{
    const HxOccShape face(squareWithHole());
    // The outer square and the hole each add four edges and four vertices.
    EXPECT_EQ(face.getSubshapeChildren(0, HxSubShapeFace, HxSubShapeEdge).size(), 8u);
    EXPECT_EQ(face.getSubshapeChildren(0, HxSubShapeFace, HxSubShapeVertex).size(), 8u);
}

TEST(HxOccShape_parents, ofBoxSubShapes)
{
    const HxOccShape box(unitBox());
    // The three faces at the origin corner are the faces on the planes x = 0, y = 0 and z = 0.
    const int origin = vertexAt(box, gp_Pnt(0, 0, 0));
    const std::set<int> faces = box.getSubshapeParents(origin, HxSubShapeVertex, HxSubShapeFace);
    ASSERT_EQ(faces.size(), 3u);
    // Counts, per axis, the faces whose reference point is zero on that axis; a total of 3 with
    // one hit per axis means one face for each coordinate plane.
    int onPlane[3] = {0, 0, 0};
    for (int f : faces)
    {
        const Eigen::Vector3d p = box.getFaceProperties(f).point();
        for (int axis = 0; axis < 3; ++axis)
            onPlane[axis] += std::abs(p[axis]) < 1e-12;
    }
    EXPECT_EQ(onPlane[0] + onPlane[1] + onPlane[2], 3);
    EXPECT_TRUE(onPlane[0] == 1 && onPlane[1] == 1 && onPlane[2] == 1);

    // Three edges and the one solid meet at the origin corner, and each edge lies on two faces.
    EXPECT_EQ(box.getSubshapeParents(origin, HxSubShapeVertex, HxSubShapeEdge).size(), 3u);
    EXPECT_EQ(box.getSubshapeParents(origin, HxSubShapeVertex, HxSubShapeSolid), std::set<int>{0});
    EXPECT_EQ(box.getSubshapeParents(0, HxSubShapeEdge, HxSubShapeFace).size(), 2u);
    EXPECT_EQ(box.getSubshapeParents(5, HxSubShapeFace, HxSubShapeSolid), std::set<int>{0});
}

TEST(HxOccShape_children, unsupportedCombinationsAndIndicesGiveEmptySets)
{
    const HxOccShape box(unitBox());
    struct Case
    {
        int index;
        HxSubShapeType type, other;
    } cases[] = {{0, HxSubShapeEdge, HxSubShapeFace},    {0, HxSubShapeFace, HxSubShapeFace},
                 {-1, HxSubShapeSolid, HxSubShapeFace},  {1, HxSubShapeSolid, HxSubShapeFace},
                 {12, HxSubShapeEdge, HxSubShapeVertex}, {0, HxSubShapeSolid, HxSubShapeType(3)}};
    // Rejected cases: a wrong query direction (edge to face), the same level (face to face), solid
    // indices -1 and 1 with only solid 0, edge 12 with edges 0 to 11, and a type cast from 3.
    for (const Case& c : cases)
        EXPECT_TRUE(box.getSubshapeChildren(c.index, c.type, c.other).empty()) << c.index << " " << c.type;
    // Face to edge is downward, vertex 8 is past the 8 vertices 0 to 7, and solid to solid is the
    // same level.
    EXPECT_TRUE(box.getSubshapeParents(0, HxSubShapeFace, HxSubShapeEdge).empty());
    EXPECT_TRUE(box.getSubshapeParents(8, HxSubShapeVertex, HxSubShapeFace).empty());
    EXPECT_TRUE(box.getSubshapeParents(0, HxSubShapeSolid, HxSubShapeSolid).empty());
}

TEST(HxOccShape_find, ignoresOrientationButNotLocation)
{
    const HxOccShape box(unitBox());
    // One-based map entry 3 is face position 2; edges()(7) and vertices()(8) likewise give 6 and
    // 7, and the whole shape gives solid 0.
    const TopoDS_Shape face = box.GetTopologyMap().faces()(3);
    EXPECT_EQ(box.find(wrap(face)), 2);
    EXPECT_EQ(box.find(wrap(face.Reversed())), 2);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 5));
    // Moving the face changes its location, so IsSame fails and find gives -1.
    EXPECT_EQ(box.find(wrap(face.Moved(TopLoc_Location(shift)))), -1);
    EXPECT_EQ(box.find(wrap(box.GetTopologyMap().edges()(7))), 6);
    EXPECT_EQ(box.find(wrap(box.GetTopologyMap().vertices()(8))), 7);
    EXPECT_EQ(box.find(wrap(box.GetShape())), 0);
    // Wires are not searched, a null pointer gives -1, and a separately built box is a different
    // shape even though its geometry is equal.
    EXPECT_EQ(box.find(wrap(box.GetTopologyMap().wires()(1))), -1);
    EXPECT_EQ(box.find(boost::shared_ptr<HxOccShape>()), -1);
    EXPECT_EQ(box.find(wrap(unitBox())), -1);
}

TEST(HxOccShape_getFaceProperties, outOfRangeGivesEmptyProperties)
{
    const HxOccShape box(unitBox());
    EXPECT_TRUE(box.getFaceProperties(0).isPlanar());
    // For -1 and 6, just outside faces 0 to 5, the properties report zero bounds, a zero normal
    // and a non-planar face.
    for (int index : {-1, 6})
    {
        double b[4] = {1, 1, 1, 1};
        const HxOccFaceProperties empty = box.getFaceProperties(index);
        empty.bounds(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(b[0] + b[1] + b[2] + b[3], 0.0);
        EXPECT_FALSE(empty.isPlanar());
        EXPECT_EQ(empty.normal(), Eigen::Vector3d::Zero());
    }
}

TEST(HxOccShape_transformation, setTransformationReadsColumnThreeAndAccumulates)
{
    HxOccShape box(unitBox());
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    // The translation goes in rows 0 to 2 of column 3.
    m.block<3, 1>(0, 3) = Eigen::Vector3d(1, 2, 3);
    box.setTransformation(m);
    EXPECT_TRUE(lowerCorner(box.GetShape()).IsEqual(gp_Pnt(1, 2, 3), 1e-9));
    box.setTransformation(m);
    // The second call moves the already moved box again, (1,2,3) plus (1,2,3) gives (2,4,6), and
    // the rebuilt topology still has 6 faces.
    EXPECT_TRUE(lowerCorner(box.GetShape()).IsEqual(gp_Pnt(2, 4, 6), 1e-9));
    EXPECT_EQ(box.GetTopologyMap().faces().Extent(), 6);
}

TEST(HxOccShape_transformation, transformedCopyReadsTheTransposedMatrix)
{
    const HxOccShape box(unitBox());
    Eigen::Matrix4d columnTranslation = Eigen::Matrix4d::Identity();
    columnTranslation.block<3, 1>(0, 3) = Eigen::Vector3d(1, 2, 3);
    // The copy ignores a translation in column 3 and reads the transposed layout, with the
    // translation in row 3.
    const auto unmoved = box.GetTransformedCopy(columnTranslation);
    EXPECT_TRUE(lowerCorner(unmoved->GetShape()).IsEqual(gp_Pnt(0, 0, 0), 1e-9));

    const auto moved = box.GetTransformedCopy(columnTranslation.transpose());
    EXPECT_TRUE(lowerCorner(moved->GetShape()).IsEqual(gp_Pnt(1, 2, 3), 1e-9));
    // Making the copy leaves the source box where it was.
    EXPECT_TRUE(lowerCorner(box.GetShape()).IsEqual(gp_Pnt(0, 0, 0), 1e-9));

    // A quarter turn about z: setTransformation turns x into y, the copy turns x into -y.
    Eigen::Matrix4d turn = Eigen::Matrix4d::Identity();
    // For column vectors this is a quarter turn taking x to y: the unit box moves to x in [-1, 0]
    // as in place, while the copy turns the other way, to y in [-1, 0].
    turn.block<2, 2>(0, 0) << 0, -1, 1, 0;
    const auto copy = box.GetTransformedCopy(turn);
    EXPECT_TRUE(lowerCorner(copy->GetShape()).IsEqual(gp_Pnt(0, -1, 0), 1e-9));
    HxOccShape inPlace(unitBox());
    inPlace.setTransformation(turn);
    EXPECT_TRUE(lowerCorner(inPlace.GetShape()).IsEqual(gp_Pnt(-1, 0, 0), 1e-9));
}

TEST(HxOccShape_transformation, rebuildResetsVisibilityAndReversedFlags)
{
    HxOccShape box(unitBox());
    box.setEdgeVisible(false);
    box.setFaceReversedFlag(2, true);
    box.toggleEdgeReversedFlag(4);
    EXPECT_TRUE(box.GetTopologyMap().faceReversedFlags()[2]);
    EXPECT_TRUE(box.GetTopologyMap().edgeReversedFlags()[4]);
    // Even the identity rebuilds the topology, so every edge becomes visible again and all
    // reversed flags go back to false.
    box.setTransformation(Eigen::Matrix4d::Identity());
    for (size_t i = 0; i < 12; ++i)
    {
        EXPECT_TRUE(box.isEdgeVisible(i));
        EXPECT_FALSE(box.GetTopologyMap().edgeReversedFlags()[i]);
    }
    EXPECT_FALSE(box.GetTopologyMap().faceReversedFlags()[2]);
}

TEST(HxOccShape_reversedFlags, toggleAndIgnoreOutOfRange)
{
    HxOccShape box(unitBox());
    box.toggleFaceReversedFlag(1);
    box.toggleFaceReversedFlag(1);
    // Face 1 toggled twice ends false and face 5 ends true; face 6 and edge 12 are out of range
    // and leave the flag vectors at 6 and 12 entries.
    box.toggleFaceReversedFlag(5);
    box.setFaceReversedFlag(6, true);
    box.toggleEdgeReversedFlag(12);
    const std::vector<bool> expected{false, false, false, false, false, true};
    EXPECT_EQ(box.GetTopologyMap().faceReversedFlags(), expected);
    EXPECT_EQ(box.GetTopologyMap().edgeReversedFlags(), std::vector<bool>(12, false));
}
