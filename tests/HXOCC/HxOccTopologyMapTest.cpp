/*
 * Tests the HxOccTopologyMap that an HxOccShape builds: per-type index maps, per-element lists,
 * characteristic sizes, the info text and visibility. It also tests lookups in
 * HxOccIndexedMapOfShape and point merging in uniquePoints2d. A Counts table pairs a factory
 * function with the expected number of distinct sub-shapes of each type. Three factories provide a
 * box, a square face with a hole, and a compound of a face and a free edge. Extent counts each
 * distinct sub-shape once, however many times it occurs.
 */
#include "HxOccIndexedMapOfShape.h"
#include "HxOccShape.h"
#include "HxOccTestShapes.h"
#include "HxOccUniquePoints2d.h"

#include <BRep_Builder.hxx>
#include <Standard_OutOfRange.hxx>
#include <TopExp.hxx>
#include <TopoDS_Compound.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;

namespace
{
// One table row: a label for SCOPED_TRACE, a factory, and the expected distinct counts of each
// type in TopAbs order.
struct Counts
{
    const char* name;
    TopoDS_Shape (*make)();
    int compounds, compSolids, solids, shells, faces, wires, edges, vertices;
};

TopoDS_Shape makeBox()
{
    return unitBox();
}

TopoDS_Shape makeFaceWithHole()
{
    return squareWithHole();
}

TopoDS_Shape makeFaceAndFreeEdge()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // The free edge is added before the face, yet the type test below expects it after the face's
    // edges in the edge map.
    builder.Add(compound, segment(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0)));
    builder.Add(compound, rectangleFace(0, 0, 1, 1));
    return compound;
}
} // namespace

TEST(HxOccTopologyMap_counts, perKindOfSubShape)
{
    // The holed face has 2 wires with 4 + 4 = 8 edges and 8 vertices. The compound case has the
    // square's 4 edges plus the segment, so 5 edges, and 4 + 2 = 6 vertices.
    const Counts cases[] = {
        {"box", makeBox, 0, 0, 1, 1, 6, 6, 12, 8},
        {"face with hole", makeFaceWithHole, 0, 0, 0, 0, 1, 2, 8, 8},
        {"face and free edge", makeFaceAndFreeEdge, 1, 0, 0, 0, 1, 1, 5, 6},
    };
    for (const Counts& c : cases)
    {
        SCOPED_TRACE(c.name);
        const HxOccShape shape(c.make());
        const HxOccTopologyMap& map = shape.GetTopologyMap();
        EXPECT_EQ(map.compounds().Extent(), c.compounds);
        EXPECT_EQ(map.compSolids().Extent(), c.compSolids);
        EXPECT_EQ(map.solids().Extent(), c.solids);
        EXPECT_EQ(map.shells().Extent(), c.shells);
        EXPECT_EQ(map.faces().Extent(), c.faces);
        EXPECT_EQ(map.wires().Extent(), c.wires);
        EXPECT_EQ(map.edges().Extent(), c.edges);
        EXPECT_EQ(map.vertices().Extent(), c.vertices);
        // Every per-element list follows its map.
        EXPECT_EQ(map.edgeTypes().size(), size_t(c.edges));
        EXPECT_EQ(map.faceTypes().size(), size_t(c.faces));
        EXPECT_EQ(map.solidDS().size(), size_t(c.solids));
        EXPECT_EQ(map.edgeCharacteristicLength().size(), size_t(c.edges));
        EXPECT_EQ(map.faceCharacteristicLength().size(), size_t(c.faces));
        EXPECT_EQ(map.edgeReversedFlags().size(), size_t(c.edges));
        EXPECT_EQ(map.faceReversedFlags().size(), size_t(c.faces));
    }
}

TEST(HxOccTopologyMap_types, boxEdgesBoundFacesAndFacesBoundTheSolid)
{
    const HxOccShape box(unitBox());
    const HxOccTopologyMap& map = box.GetTopologyMap();
    for (HxOccEdgeType type : map.edgeTypes())
        EXPECT_EQ(type, HxOccFaceEdge);
    for (HxOccFaceType type : map.faceTypes())
        EXPECT_EQ(type, HxOccSolidFace);
    // faceIndices hold the map's one-based face indices, so the box's solid lists 1 to 6.
    EXPECT_EQ(map.solidDS()[0].faceIndices, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(HxOccTopologyMap_types, freeFaceAndFreeEdgeComeLast)
{
    const HxOccShape shape(makeFaceAndFreeEdge());
    const HxOccTopologyMap& map = shape.GetTopologyMap();
    // The one face bounds no solid, so it is free and solidDS stays empty.
    EXPECT_EQ(map.faceTypes(), std::vector<HxOccFaceType>{HxOccFreeFace});
    const std::vector<HxOccEdgeType> expected{HxOccFaceEdge, HxOccFaceEdge, HxOccFaceEdge, HxOccFaceEdge,
                                              HxOccFreeEdge};
    // The edge map puts the square's four edges ahead of the free edge, whatever the order in
    // which they were added to the compound.
    EXPECT_EQ(map.edgeTypes(), expected);
    EXPECT_TRUE(map.solidDS().empty());
}

TEST(HxOccTopologyMap_characteristicSizes, edgeLengthsAndMeanBoxSides)
{
    // A 3 x 1 rectangle: edges of length 3 and 1, face box sides 3 and 1 with mean 2.
    const HxOccShape shape(rectangleFace(0, 0, 3, 1));
    const HxOccTopologyMap& map = shape.GetTopologyMap();
    // The edges are copied and sorted because the test does not fix their order in the map.
    std::vector<double> lengths = map.edgeCharacteristicLength();
    std::sort(lengths.begin(), lengths.end());
    const std::vector<double> expected{1, 1, 3, 3};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(lengths[i], expected[i], 1e-9);
    EXPECT_NEAR(map.faceCharacteristicLength()[0], 2.0, 1e-9);
}

TEST(HxOccTopologyMap_getInfo, listsCountsAndSolidFaces)
{
    const HxOccShape box(unitBox());
    // The solid ds line repeats the one-based face indices of solid 0.
    EXPECT_EQ(box.GetTopologyMap().getInfo(), "TOPOLOGY MAP:\n"
                                              "compounds: 0\n"
                                              "compsolids: 0\n"
                                              "solids: 1\n"
                                              "shells: 1\n"
                                              "faces: 6\n"
                                              "wires: 6\n"
                                              "edges: 12\n"
                                              "vertices: 8\n"
                                              "solid ds: \n"
                                              "  [0] = ( 1 2 3 4 5 6 )\n");
}

TEST(HxOccTopologyMap_visibility, stateFollowsBitsAndSolids)
{
    HxOccShape box(unitBox());
    HxOccTopologyMap& map = box.GetTopologyMapRef();
    // With all four flags false the state is AllHidden even though nothing is hidden.
    EXPECT_EQ(map.visibilityState(false, false, false, false), HxOccTopologyMap::AllHidden);
    EXPECT_EQ(map.visibilityState(true, true, true, true), HxOccTopologyMap::AllVisible);
    EXPECT_TRUE(map.isSolidVisible(0));

    // Face indices are zero-based here (0 to 5). Hiding one face makes the state PartlyVisible and
    // makes solid 0 count as not visible.
    map.setFaceVisible(3, false);
    EXPECT_EQ(map.visibilityState(true, true, true, true), HxOccTopologyMap::PartlyVisible);
    // With the last two flags cleared, the hidden face no longer affects the state.
    EXPECT_EQ(map.visibilityState(true, true, false, false), HxOccTopologyMap::AllVisible);
    EXPECT_FALSE(map.isSolidVisible(0));
    // Index 1 names no solid, so it reads false.
    EXPECT_FALSE(map.isSolidVisible(1));

    // The whole-map switch overrides the per-element bits and reports AllHidden.
    map.setVisible(false);
    EXPECT_EQ(map.visibilityState(true, true, true, true), HxOccTopologyMap::AllHidden);
}

TEST(HxOccTopologyMap_visibility, outOfRangeIsIgnoredAndReadsFalse)
{
    HxOccShape box(unitBox());
    // Index 12 is one past the box's 12 edges: the setter ignores it, the reader returns false,
    // and edges 0 to 11 stay visible.
    box.setEdgeVisible(12, false);
    EXPECT_FALSE(box.isEdgeVisible(12));
    for (size_t i = 0; i < 12; ++i)
        EXPECT_TRUE(box.isEdgeVisible(i));
    EXPECT_FALSE(box.isVertexVisible(8));
    EXPECT_FALSE(box.isFaceVisible(6));
}

TEST(HxOccIndexedMapOfShape_positions, lookUpHideAndRange)
{
    const HxOccShape box(unitBox());
    TopTools_IndexedMapOfShape three;
    for (int i = 1; i <= 3; ++i)
        three.Add(box.GetTopologyMap().vertices()(i));
    HxOccIndexedMapOfShape map;
    map.set(three);

    EXPECT_EQ(map.size(), 3u);
    // getIndex is zero-based and ignores orientation, so the reversed vertex finds the same
    // position.
    EXPECT_EQ(map.getIndex(three(1)), 0u);
    EXPECT_EQ(map.getIndex(three(1).Reversed()), 0u);
    // A vertex that is not in the map gives size(), which is 3 here.
    EXPECT_EQ(map.getIndex(box.GetTopologyMap().vertices()(4)), 3u);
    // Hiding the third shape clears bit 2; position 3 is out of range and reads false.
    map.hide(three(3));
    EXPECT_FALSE(map.isVisible(2));
    EXPECT_TRUE(map.isVisible(1));
    EXPECT_FALSE(map.isVisible(3));
    // getShape does not clamp an out-of-range position and throws Standard_OutOfRange.
    EXPECT_THROW(map.getShape(3), Standard_OutOfRange);

    // A copy keeps its own bits.
    HxOccIndexedMapOfShape copy(map);
    copy.showAll();
    EXPECT_TRUE(copy.isVisible(2));
    EXPECT_FALSE(map.isVisible(2));
}

TEST(HxOccUniquePoints2d_merge, sortsAndMapsEveryInputPoint)
{
    std::vector<size_t> indexMap;
    const std::vector<Eigen::Vector2d> points{{1, 0}, {0, 0}, {1, 1e-12}, {0, 5}};
    // (1, 1e-12) lies within 1e-10 of (1, 0) and merges with it. The kept points come back sorted
    // by x and then y: (0,0), (0,5), (1,0).
    const std::vector<Eigen::Vector2d> kept = uniquePoints2d(points, indexMap, 1e-10);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], Eigen::Vector2d(0, 0));
    EXPECT_EQ(kept[1], Eigen::Vector2d(0, 5));
    EXPECT_EQ(kept[2], Eigen::Vector2d(1, 0));
    // indexMap maps each input point to its kept position: (1,0)→2, (0,0)→0, (1,1e-12)→2, (0,5)→1.
    EXPECT_EQ(indexMap, (std::vector<size_t>{2, 0, 2, 1}));

    // Empty input gives no points and also empties the four-entry indexMap left by the previous
    // call.
    EXPECT_TRUE(uniquePoints2d({}, indexMap, 1e-10).empty());
    EXPECT_TRUE(indexMap.empty());
}
