/*
 * Tests HxOccShapeTree, which turns a wrapped shape's topology into a tree of HxOccShapeTreeNode
 * values. Each node's text is its shape type plus a zero-based position in the shape's topology
 * map. A recursive helper groups node texts by depth so the box test can check every level and the
 * sub-shapes that repeat. A table fixes the text produced for each type and index, and other tests
 * cover null input and copy, assignment and move. The last test builds, copies and walks a
 * 10,000-level compound on a 128 KB thread stack, then takes it apart one level at a time.
 */
#include "HxOccShapeTree.h"
#include "HxOccManifoldUtils.h"
#include "HxOccTestShapes.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pthread.h>

using namespace HxOccTestShapes;

namespace
{
// Node texts per depth, in tree order.
void collect(const HxOccShapeTreeNode& node, int depth, std::map<int, std::vector<QString>>& byDepth)
{
    // The parent is pushed before its children, so each depth's vector lists that level's nodes
    // left to right across the whole tree.
    byDepth[depth].push_back(node.toQString());
    for (const HxOccShapeTreeNode& child : node.children)
        collect(child, depth + 1, byDepth);
}

// Runs work on a thread with a 128 KB stack.
void runOnSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // ASSERT_EQ returns from this helper on failure, so work never runs when the stack size is
    // refused.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 128 * 1024), 0);
    pthread_t thread;
    // A lambda with no captures converts to the plain function pointer pthread_create expects; it
    // casts the argument back to the std::function and calls it.
    auto run = [](void* argument) -> void*
    {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The const_cast only fits pthread_create's void* parameter; run reads the function through a
    // const pointer and never changes it.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    // Joining before returning keeps the caller's work object alive while the thread uses it, and
    // its EXPECT results are recorded before the test goes on.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// OpenCASCADE releases nested shapes recursively; empties the compounds from the outside in first.
void releaseNested(TopoDS_Shape& shape)
{
    BRep_Builder builder;
    // Each pass detaches the single child of the current compound and steps down to it; the loop
    // ends at the first non-compound (the box) or at an empty compound.
    while (shape.ShapeType() == TopAbs_COMPOUND)
    {
        TopoDS_Iterator it(shape);
        if (!it.More())
            break;
        // The child gets its own handle before removal, so taking it out of the compound does not
        // destroy it.
        const TopoDS_Shape inner = it.Value();
        // BRep_Builder::Remove raises TopoDS_FrozenShape on a shape that is not free, so the
        // compound is unfrozen first.
        shape.Free(true);
        builder.Remove(shape, inner);
        // This assignment drops the last handle to the now empty outer compound, whose release
        // then has no child to descend into.
        shape = inner;
    }
}
} // namespace

TEST(HxOccShapeTree_box, hasEveryLevelWithSharedIndices)
{
    const HxOccShapeTree tree(wrap(unitBox()));
    std::map<int, std::vector<QString>> byDepth;
    collect(tree.root, 0, byDepth);
    EXPECT_EQ(byDepth[0], std::vector<QString>{"Solid [0]"});
    EXPECT_EQ(byDepth[1], std::vector<QString>{"Shell [0]"});
    // Each box face has one wire of four edges with two vertices each: 6 faces, 6 wires, 6 × 4 =
    // 24 edges and 24 × 2 = 48 vertices.
    const std::vector<size_t> counts{1, 1, 6, 6, 24, 48};
    for (int depth = 0; depth < 6; ++depth)
        EXPECT_EQ(byDepth[depth].size(), counts[depth]) << depth;
    // count is used here because operator[] would insert an empty depth 6 and hide its absence.
    EXPECT_EQ(byDepth.count(6), 0u);

    // 24 edge nodes name the 12 edges twice each (every edge bounds two faces); 48 vertex nodes name the
    // 8 vertices six times each (three edges, each under two faces).
    std::map<QString, int> edgeUses, vertexUses;
    // A node's text includes its map index, so equal texts mean the same map entry, and counting
    // texts counts the uses of each shared sub-shape.
    for (const QString& text : byDepth[4])
        ++edgeUses[text];
    for (const QString& text : byDepth[5])
        ++vertexUses[text];
    EXPECT_EQ(edgeUses.size(), 12u);
    for (const auto& [text, uses] : edgeUses)
        EXPECT_EQ(uses, 2) << text.toStdString();
    EXPECT_EQ(vertexUses.size(), 8u);
    for (const auto& [text, uses] : vertexUses)
        EXPECT_EQ(uses, 6) << text.toStdString();
    // The faces appear under the shell in map order, so the f-th child reads Face [f].
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(tree.root.children[0].children[f].toQString(), QString("Face [%1]").arg(f));
}

TEST(HxOccShapeTree_compound, namesMembersByTheirMapPosition)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, rectangleFace(0, 0, 1, 1));
    const TopoDS_Edge loose = segment(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0));
    builder.Add(compound, loose);
    const auto shape = wrap(compound);
    const HxOccShapeTree tree(shape);

    // FindIndex is one-based; subtracting one gives the zero-based position that node texts show.
    const int edgePosition = shape->GetTopologyMap().edges().FindIndex(loose) - 1;
    EXPECT_EQ(edgePosition, 4); // after the square's four edges
    // The compound is entry 1 of the compound map and reads [0]. Its children keep the order in
    // which they were added to the compound.
    EXPECT_EQ(tree.root.toQString(), "Compound [0]");
    ASSERT_EQ(tree.root.children.size(), 2u);
    EXPECT_EQ(tree.root.children[0].toQString(), "Face [0]");
    EXPECT_EQ(tree.root.children[1].toQString(), QString("Edge [%1]").arg(edgePosition));
}

TEST(HxOccShapeTree_texts, table)
{
    struct Case
    {
        int type;
        int index;
        const char* text;
    };
    // Types 0 to 7 follow TopAbs_ShapeEnum from COMPOUND to VERTEX; 8 (TopAbs_SHAPE), 9 and 15 all
    // read Invalid. The printed index is the stored one minus one, so 12 reads 11 and 0 reads -1.
    const std::vector<Case> cases{
        {0, 1, "Compound [0]"}, {1, 2, "CompSolid [1]"}, {2, 1, "Solid [0]"},    {3, 1, "Shell [0]"},
        {4, 3, "Face [2]"},     {5, 1, "Wire [0]"},      {6, 12, "Edge [11]"},   {7, 0, "Vertex [-1]"},
        {8, 8, "Invalid [7]"},  {9, 4, "Invalid [3]"},   {15, 1, "Invalid [0]"},
    };
    for (const Case& c : cases)
    {
        HxOccShapeTreeNode node;
        node.type = static_cast<TopAbs_ShapeEnum>(c.type);
        node.index = c.index;
        EXPECT_EQ(node.toQString(), c.text);
    }
}

TEST(HxOccShapeTree_empty, rootReadsInvalid)
{
    // A null pointer and a pointer to a null TopoDS_Shape must behave the same.
    for (const auto& shape : {boost::shared_ptr<HxOccShape>(), wrap(TopoDS_Shape())})
    {
        const HxOccShapeTree tree(shape);
        EXPECT_EQ(tree.root.toQString(), "Invalid [7]");
        EXPECT_TRUE(tree.root.children.empty());
    }
}

TEST(HxOccShapeTree_copy, isIndependentAndMoveTakesChildren)
{
    const HxOccShapeTree tree(wrap(unitBox()));
    HxOccShapeTree copy(tree);
    // The copy gets a second root child and loses the shell's faces; the original must keep one
    // child with six faces, which shows the copy shares no nodes.
    copy.root.addChild();
    copy.root.children[0].children.clear();
    EXPECT_EQ(tree.root.children.size(), 1u);
    EXPECT_EQ(tree.root.children[0].children.size(), 6u);

    HxOccShapeTree assigned(boost::shared_ptr<HxOccShape>{});
    assigned = tree;
    // Self-assignment must leave the six faces in place.
    assigned = assigned;
    EXPECT_EQ(assigned.root.children[0].children.size(), 6u);

    HxOccShapeTree moved(std::move(assigned));
    EXPECT_EQ(moved.root.toQString(), "Solid [0]");
    EXPECT_EQ(moved.root.children.size(), 1u);
    // A move takes the children but leaves the source root's own type and index as they were.
    EXPECT_TRUE(assigned.root.children.empty());
    EXPECT_EQ(assigned.root.toQString(), "Solid [0]");
}

TEST(HxOccShapeTree_deepNesting, buildsCopiesAndDestroysWithoutRecursion)
{
    // Regression: one call per level overflowed the stack for deeply nested compounds. 10,000 levels on
    // a 128 KB stack need well over ten times that stack for any walk that recurses per level, while
    // OpenCASCADE's explorers (quadratic in the depth) still wrap the shape in under a second.
    const int depth = 10000;
    BRep_Builder builder;
    TopoDS_Shape nested = unitBox();
    // Each pass wraps the previous shape in a new compound, so the box ends up under 10,000
    // compounds.
    for (int level = 0; level < depth; ++level)
    {
        TopoDS_Compound outer;
        builder.MakeCompound(outer);
        builder.Add(outer, nested);
        nested = outer;
    }
    // Wrapping happens before the small-stack thread starts, so only the lambda's work runs with
    // the 128 KB limit.
    auto shape = wrap(nested);
    runOnSmallStack(
        [&]
        {
            // The manifold check walks the same nested shape, so it runs under the same stack
            // limit.
            EXPECT_TRUE(HxOccManifoldUtils::isManifold(nested));
            const HxOccShapeTree tree(shape);
            const HxOccShapeTree copy(tree);
            // The walk goes down through the copy in a loop rather than recursively, so reaching
            // the box costs no stack per level.
            const HxOccShapeTreeNode* node = &copy.root;
            EXPECT_EQ(node->toQString(), "Compound [0]");
            for (int level = 0; level < depth; ++level)
            {
                ASSERT_EQ(node->children.size(), 1u);
                node = &node->children[0];
            }
            // Compounds nested in a compound are not in the compound map.
            EXPECT_EQ(copy.root.children[0].toQString(), "Compound [-1]");
            // After 10,000 steps the node is the box solid, which is entry 1 of the solid map.
            EXPECT_EQ(node->toQString(), "Solid [0]");
        });
    // The wrapper is released first, and releaseNested then empties the chain through nested one
    // level at a time.
    shape.reset();
    releaseNested(nested);
}
