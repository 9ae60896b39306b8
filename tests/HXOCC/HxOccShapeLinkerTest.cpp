/*
 * Tests that HxOccShapeLinker gathers edges, faces or solids that share boundary entities into
 * wires, shells or compound solids, and passes unconnected ones through alone. It also runs a
 * table of shapes through HxOccManifoldUtils::isManifold. The helpers build the indexed maps the
 * linker reads, list sub-shapes and container members, and compare shape sequences with IsSame so
 * that orientation is ignored. The expected outputs depend on the input order set by mapOf.
 */
#include "HxOccShapeLinker.h"
#include "HxOccManifoldUtils.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;
using namespace HxOccTestMeasures;

namespace
{
TopTools_IndexedMapOfShape mapOf(std::initializer_list<TopoDS_Shape> shapes)
{
    // An indexed map keeps insertion order and drops a shape already present, so the order of the
    // list sets the linker's input order.
    TopTools_IndexedMapOfShape map;
    for (const TopoDS_Shape& shape : shapes)
        map.Add(shape);
    return map;
}

std::vector<TopoDS_Shape> subShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    std::vector<TopoDS_Shape> result;
    TopTools_IndexedMapOfShape map;
    // MapShapes lists each distinct sub-shape once; the one-based map is copied into a zero-based
    // vector.
    TopExp::MapShapes(shape, type, map);
    for (int i = 1; i <= map.Extent(); ++i)
        result.push_back(map(i));
    return result;
}

// Members of a group container, or the shape itself when it was returned alone.
std::vector<TopoDS_Shape> members(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> result;
    // Only direct children are visited, in their stored order.
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        result.push_back(it.Value());
    return result;
}

// Order matters: entry i must be IsSame with entry i, which compares the underlying shape and
// location but not orientation.
bool same(const std::vector<TopoDS_Shape>& actual, const std::vector<TopoDS_Shape>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].IsSame(expected[i]))
            return false;
    return true;
}

// Two unit squares meeting only at the shared vertex (1, 1).
std::pair<TopoDS_Face, TopoDS_Face> squaresSharingAVertex()
{
    // The same corner vertex object goes into both squares, so they share topology at (1, 1) but
    // share no edge.
    const TopoDS_Vertex corner = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 0)).Vertex();
    auto square = [&corner](double x0, double y0, bool cornerFirst)
    {
        BRepBuilderAPI_MakePolygon polygon;
        const gp_Pnt p[] = {gp_Pnt(x0, y0, 0), gp_Pnt(x0 + 1, y0, 0), gp_Pnt(x0 + 1, y0 + 1, 0),
                            gp_Pnt(x0, y0 + 1, 0)};
        for (int i = 0; i < 4; ++i)
        {
            // In the first square the corner is the third point (1, 1); in the second, built at
            // (1, 1), it is the first point.
            const bool isCorner = cornerFirst ? i == 0 : i == 2;
            polygon.Add(isCorner ? corner : BRepBuilderAPI_MakeVertex(p[i]).Vertex());
        }
        // Close adds the edge from the last point back to the first.
        polygon.Close();
        return xyFace(polygon.Wire());
    };
    return {square(0, 0, false), square(1, 1, true)};
}

} // namespace

TEST(HxOccShapeLinker_empty, givesNothing)
{
    const TopTools_IndexedMapOfShape empty;
    EXPECT_TRUE(HxOccShapeLinker::linkEdges(empty).empty());
    EXPECT_TRUE(HxOccShapeLinker::linkFaces(empty).empty());
    EXPECT_TRUE(HxOccShapeLinker::linkSolids(empty).empty());
}

TEST(HxOccShapeLinker_faces, groupThroughSharedEdgesOnly)
{
    const std::vector<TopoDS_Shape> boxFaces = subShapes(unitBox(), TopAbs_FACE);
    // Box faces 0 and 2 are adjacent (x = 0 and y = 0), the far square touches nothing.
    ASSERT_FALSE(subShapes(boxFaces[0], TopAbs_EDGE).empty());
    const TopoDS_Face far = rectangleFace(10, 10, 11, 11);
    // The two adjacent faces are expected as one shell holding them in input order, followed by
    // the far face returned as itself.
    const auto grouped = HxOccShapeLinker::linkFaces(mapOf({boxFaces[0], far, boxFaces[2]}));
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].ShapeType(), TopAbs_SHELL);
    EXPECT_TRUE(same(members(grouped[0]), {boxFaces[0], boxFaces[2]}));
    EXPECT_TRUE(grouped[1].IsSame(far));

    const auto [left, right] = squaresSharingAVertex();
    // Sharing only a vertex does not link faces, so both come back alone in input order.
    const auto apart = HxOccShapeLinker::linkFaces(mapOf({left, right}));
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(apart[0].IsSame(left));
    EXPECT_TRUE(apart[1].IsSame(right));

    const TopoDS_Vertex lone = BRepBuilderAPI_MakeVertex(gp_Pnt(7, 7, 7)).Vertex();
    // A vertex in a face map comes back as its own entry after the face.
    const auto withVertex = HxOccShapeLinker::linkFaces(mapOf({far, lone}));
    ASSERT_EQ(withVertex.size(), 2u);
    EXPECT_TRUE(withVertex[1].IsSame(lone));
}

TEST(HxOccShapeLinker_edges, chainsAndClosedEdges)
{
    // Four points without closing give an open chain of three unit edges.
    BRepBuilderAPI_MakePolygon chain(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0));
    const std::vector<TopoDS_Shape> chainEdges = subShapes(chain.Wire(), TopAbs_EDGE);
    ASSERT_EQ(chainEdges.size(), 3u);
    const TopoDS_Edge separate = segment(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0));
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 2.0)).Edge();
    const TopoDS_Vertex lone = BRepBuilderAPI_MakeVertex(gp_Pnt(7, 7, 7)).Vertex();

    // The lone vertex is not among the three results.
    const auto linked = HxOccShapeLinker::linkEdges(
        mapOf({chainEdges[0], circle, chainEdges[1], chainEdges[2], lone, separate}));
    // The closed circle is set aside first; then the chain (entries 1, 3, 4), then the separate edge.
    ASSERT_EQ(linked.size(), 3u);
    EXPECT_TRUE(linked[0].IsSame(circle));
    EXPECT_EQ(linked[1].ShapeType(), TopAbs_WIRE);
    EXPECT_TRUE(same(members(linked[1]), chainEdges));
    // Three unit edges give a wire of length 3.
    EXPECT_NEAR(length(linked[1]), 3.0, 1e-9);
    EXPECT_TRUE(linked[2].IsSame(separate));
}

TEST(HxOccShapeLinker_solids, rowBecomesOneCompoundSolid)
{
    const std::vector<TopoDS_Shape> row = solidsInARow();
    ASSERT_EQ(row.size(), 3u);
    // The three boxes share faces along the row, so they link into one compound solid whose
    // members keep input order and each stay valid.
    const auto linked = HxOccShapeLinker::linkSolids(mapOf({row[0], row[1], row[2]}));
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0].ShapeType(), TopAbs_COMPSOLID);
    EXPECT_TRUE(same(members(linked[0]), row));
    // Three unit boxes.
    EXPECT_NEAR(volume(linked[0]), 3.0, 1e-9);
    for (const TopoDS_Shape& solid : members(linked[0]))
        EXPECT_TRUE(isValid(solid));
}

TEST(HxOccManifoldUtils_isManifold, table)
{
    BRep_Builder builder;
    // Three faces on one edge: two adjacent box faces plus a fin standing outward on their common edge.
    const TopoDS_Shape box = unitBox();
    const std::vector<TopoDS_Shape> faces = subShapes(box, TopAbs_FACE);
    // The edge common to box faces 0 and 2 is found by comparing their edges with IsSame.
    TopoDS_Edge common;
    for (const TopoDS_Shape& e0 : subShapes(faces[0], TopAbs_EDGE))
        for (const TopoDS_Shape& e2 : subShapes(faces[2], TopAbs_EDGE))
            if (e0.IsSame(e2))
                common = TopoDS::Edge(e0);
    ASSERT_FALSE(common.IsNull());
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(common, v0, v1);
    // The fin is pushed away from the common edge along (-1, -1, 0), which places it outside the
    // box at x = 0 and y = 0.
    const gp_Vec out(-1, -1, 0);
    const TopoDS_Vertex w0 = BRepBuilderAPI_MakeVertex(BRep_Tool::Pnt(v0).Translated(out)).Vertex();
    const TopoDS_Vertex w1 = BRepBuilderAPI_MakeVertex(BRep_Tool::Pnt(v1).Translated(out)).Vertex();
    BRepBuilderAPI_MakeWire finWire(common, BRepBuilderAPI_MakeEdge(v1, w1).Edge(),
                                    BRepBuilderAPI_MakeEdge(w1, w0).Edge(),
                                    BRepBuilderAPI_MakeEdge(w0, v0).Edge());
    // The true argument asks for a planar face built from the wire.
    const TopoDS_Face fin = BRepBuilderAPI_MakeFace(finWire.Wire(), true).Face();
    TopoDS_Shell threeOnOneEdge;
    // BRep_Builder adds faces without checks, so the shell can hold three faces on one edge.
    builder.MakeShell(threeOnOneEdge);
    for (const TopoDS_Shape& face : {faces[0], faces[2], TopoDS_Shape(fin)})
        builder.Add(threeOnOneEdge, face);

    TopoDS_CompSolid compSolid;
    builder.MakeCompSolid(compSolid);
    builder.Add(compSolid, box);
    // A compound holding a compound solid is expected to be non-manifold, and an empty compound
    // manifold.
    TopoDS_Compound holdingCompSolid, empty;
    builder.MakeCompound(holdingCompSolid);
    builder.Add(holdingCompSolid, compSolid);
    builder.MakeCompound(empty);

    // A wire whose middle vertex ends three edges.
    const TopoDS_Vertex hub = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex();
    TopoDS_Wire star;
    builder.MakeWire(star);
    // All three edges start at the same hub vertex, so it ends three edges.
    for (const gp_Pnt& tip : {gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 1)})
        builder.Add(star, BRepBuilderAPI_MakeEdge(hub, BRepBuilderAPI_MakeVertex(tip).Vertex()).Edge());

    struct Case
    {
        const char* name;
        TopoDS_Shape shape;
        bool manifold;
    };
    const std::vector<Case> cases{
        {"threeFacesOnOneEdge", threeOnOneEdge, false},
        {"closedBoxShell", subShapes(box, TopAbs_SHELL)[0], true},
        {"compoundHoldingCompSolid", holdingCompSolid, false},
        {"emptyCompound", empty, true},
        {"null", TopoDS_Shape(), false},
        {"star wire", star, false},
        {"closed wire", polygon({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}), true},
        {"solid", box, true},
    };
    // The case name is streamed with each failure to show which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(HxOccManifoldUtils::isManifold(c.shape), c.manifold) << c.name;
}
