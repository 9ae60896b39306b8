/*
 * Tests of `HxOccMakeWire::perform`, which takes tagged edge or wire items and fills three
 * vectors: built wires, items joined into them and items left unjoined. `Outputs` holds the three
 * vectors and forwards one call. The tests show that `wires` is replaced rather than appended to,
 * that a lone item or a null shape goes to `unjoined`, and that joined items come out
 * latest-joined first. A face among the items makes the call throw `Standard_TypeMismatch` with
 * all three vectors left as they were.
 */
#include "HxOccMakeWire.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace HxOccTestShapes;
using namespace HxOccTestMeasures;
using Item = HxOccMakeWire::item_t;

namespace
{
// A, B, C form a 3-4-5 triangle (AB 3, BC 4, CA 5); CD is 3 long; X and Y lie far from the rest
// and are 1 apart.
const gp_Pnt A(0, 0, 0), B(3, 0, 0), C(3, 4, 0), D(6, 4, 0), X(10, 10, 0), Y(11, 10, 0);

std::vector<int> tags(const std::vector<Item>& items)
{
    std::vector<int> result;
    for (const Item& item : items)
        result.push_back(item.tag);
    return result;
}

// Built without any connection check, so the wire may hold disjoint edges such as BC and XY.
TopoDS_Wire looseWire(std::initializer_list<TopoDS_Edge> edges)
{
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (const TopoDS_Edge& edge : edges)
        builder.Add(wire, edge);
    return wire;
}

struct Outputs
{
    std::vector<TopoDS_Shape> wires;
    std::vector<Item> joined;
    std::vector<Item> unjoined;

    void run(const std::vector<Item>& items) { HxOccMakeWire::perform(items, wires, joined, unjoined); }
};
} // namespace

TEST(HxOccMakeWire_triangle, closesInEveryInputOrder)
{
    // Sides 3, 4 and 5: the closed wire is 12 long whatever order the edges come in.
    std::vector<Item> items{{segment(A, B), 1, false}, {segment(B, C), 2, true}, {segment(C, A), 3, false}};
    // Starts sorted so that `next_permutation` visits all six orders before returning false.
    std::vector<int> order{0, 1, 2};
    do
    {
        std::vector<Item> permuted;
        for (int i : order)
            permuted.push_back(items[i]);
        Outputs out;
        out.run(permuted);
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
        ASSERT_EQ(out.wires.size(), 1u);
        EXPECT_TRUE(BRep_Tool::IsClosed(out.wires[0]));
        EXPECT_TRUE(isValid(out.wires[0]));
        EXPECT_NEAR(length(out.wires[0]), 12.0, 1e-9);
        EXPECT_EQ(out.joined.size(), 3u);
        EXPECT_TRUE(out.unjoined.empty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(HxOccMakeWire_grouping, table)
{
    struct Case
    {
        const char* name;
        std::vector<Item> items;
        size_t wires;
        std::vector<int> joined;
        std::vector<int> unjoined;
    };
    const TopoDS_Wire abc = polygon({A, B, C});
    const std::vector<Case> cases{
        {"empty", {}, 0, {}, {}},
        // The first pass adds BC after failing on CD, the second adds CD; the seed comes last.
        {"laterPassJoins", {{segment(A, B), 1}, {segment(C, D), 2}, {segment(B, C), 3}}, 1, {3, 2, 1}, {}},
        {"disjoint", {{segment(A, B), 1}, {segment(X, Y), 2}}, 0, {}, {1, 2}},
        {"lonelyWire", {{abc, 1}}, 0, {}, {1}},
        {"nullIsNotTried", {{segment(A, B), 1}, {TopoDS_Shape(), 2}, {segment(B, C), 3}}, 1, {3, 1}, {2}},
        {"wireItemJoins", {{segment(C, D), 1}, {polygon({A, B, C}), 2}}, 1, {2, 1}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Outputs out;
        // After the call `wires` must have exactly the case's count, e.g. 0 for "empty", so this
        // seed must be gone.
        out.wires.push_back(segment(X, Y)); // replaced, not appended to
        out.run(c.items);
        EXPECT_EQ(out.wires.size(), c.wires);
        for (const TopoDS_Shape& wire : out.wires)
            EXPECT_TRUE(isValid(wire));
        EXPECT_EQ(tags(out.joined), c.joined);
        EXPECT_EQ(tags(out.unjoined), c.unjoined);
    }
}

TEST(HxOccMakeWire_failure, faceRaisesAndKeepsOutputs)
{
    const TopoDS_Face face = rectangleFace(0, 0, 1, 1);
    // The face is met once as the first item and once later in the list; both must throw.
    const std::vector<std::vector<Item>> cases{
        {{face, 1}, {segment(A, B), 2}}, // as the seed
        {{segment(A, B), 1}, {face, 2}}, // in a pass
    };
    for (const std::vector<Item>& items : cases)
    {
        Outputs out;
        out.wires.push_back(segment(X, Y));
        out.joined.push_back({segment(A, B), 7});
        out.unjoined.push_back({segment(B, C), 8});
        EXPECT_THROW(out.run(items), Standard_TypeMismatch);
        // The seeded values survive the throw: one wire and tags 7 and 8.
        EXPECT_EQ(out.wires.size(), 1u);
        EXPECT_EQ(tags(out.joined), std::vector<int>{7});
        EXPECT_EQ(tags(out.unjoined), std::vector<int>{8});
    }
}

TEST(HxOccMakeWire_partialWireItem, leavesItsAttachedEdgesInTheWire)
{
    // The wire item {BC, XY} attaches BC in the first pass but fails on XY and stays pending; CX then
    // joins, and in the second pass the item attaches completely, adding BC a second time.
    Outputs out;
    out.run({{segment(A, B), 1}, {looseWire({segment(B, C), segment(X, Y)}), 2}, {segment(C, X), 3}});
    ASSERT_EQ(out.wires.size(), 1u);
    // Latest-joined first, as in "laterPassJoins": CX, then the wire item, then the seed AB.
    EXPECT_EQ(tags(out.joined), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(out.unjoined.empty());
    // AB 3, BC 4 twice, CX sqrt(7^2 + 6^2), XY 1.
    EXPECT_EQ(countOf(out.wires[0], TopAbs_EDGE), 5);
    EXPECT_NEAR(length(out.wires[0]), 12.0 + std::sqrt(85.0), 1e-9);
}
