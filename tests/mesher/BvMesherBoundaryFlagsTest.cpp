/*
 * Tests BvMesherBoundaryFlags::apply. It sets fixX on nodes lying on one list of polylines and
 * fixY on nodes lying on a second list, searching only nodes from a given index onward, within a
 * tolerance. Polyline vertices and edge midpoints are both flagged. The domain puts a steel node
 * first, at the same place as a soil corner, so the start index shows that node is skipped. A
 * missed lookup makes apply return false and write one message, while flags already set stay.
 */
#include "BvMesherBoundaryFlags.h"
#include "BvMesherLinearToQuadratic.h"
#include "MesherTestHelpers.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace MesherTest;

namespace
{
// Expected exactly once per apply call, however many points miss.
const char* const missedMessage =
    "BvMesherBoundaryFlags: some boundary nodes were not found within tolerance\n";

// One steel node at the origin (index 0), then a quadratic soil rectangle 2 x 1 whose corner
// (0, 0) is another node at the same place.
BvMesherDomain soilRectangle()
{
    BvMesherDomain d;
    d.nodes = {nodeAt(0, 0, 0), nodeAt(0, 0, 1), nodeAt(2, 0, 2), nodeAt(2, 1, 3), nodeAt(0, 1, 4)};
    BvMesherDomain::triangle_element t;
    t.node0 = 1;
    t.node1 = 2;
    t.node2 = 3;
    d.triangleElements.push_back(t);
    t.node1 = 3;
    t.node2 = 4;
    d.triangleElements.push_back(t);
    std::string error;
    // The conversion adds midside nodes, such as (1, 0) and (0, 0.5), so the edge midpoints exist
    // to be flagged.
    EXPECT_TRUE(BvMesherLinearToQuadratic::convert(error, d)) << error;
    return d;
}

// The member pointer picks fixX or fixY. Sorting makes the result independent of node order.
std::vector<Xy> flagged(const BvMesherDomain& d, bool BvMesherDomain::node::*flag)
{
    std::vector<Xy> at;
    for (const BvMesherDomain::node& n : d.nodes)
        if (n.*flag)
            at.emplace_back(n.x, n.y);
    std::sort(at.begin(), at.end());
    return at;
}
} // namespace

TEST(BvMesherBoundaryFlags, flagsVerticesAndMidpointsOfTheSoilNodesOnly)
{
    BvMesherDomain d = soilRectangle();
    VantrelTest::StreamCapture capture(std::cerr);
    // Searching starts at index 1, past the steel node. The fixX list holds a null entry between
    // two polylines, and it is passed over.
    const bool found =
        BvMesherBoundaryFlags::apply(d, 1, {polyline({{0, 1}, {0, 0}}), nullptr, polyline({{2, 0}, {2, 1}})},
                                     {polyline({{0, 0}, {2, 0}})}, 0.001);
    EXPECT_TRUE(found);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(flagged(d, &BvMesherDomain::node::fixX),
              (std::vector<Xy>{{0, 0}, {0, 0.5}, {0, 1}, {2, 0}, {2, 0.5}, {2, 1}}));
    EXPECT_EQ(flagged(d, &BvMesherDomain::node::fixY), (std::vector<Xy>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(d.nodes[0].fixX || d.nodes[0].fixY); // the steel node at (0, 0)
    EXPECT_TRUE(d.nodes[1].fixX && d.nodes[1].fixY);
    for (const BvMesherDomain::node& n : d.nodes)
        EXPECT_FALSE(n.fixRotation);
}

TEST(BvMesherBoundaryFlags, polylineOfOneVertexFlagsOneNode)
{
    BvMesherDomain d = soilRectangle();
    // A polyline with a single vertex flags only that point; there is no edge, so no midpoint is
    // flagged.
    EXPECT_TRUE(BvMesherBoundaryFlags::apply(d, 1, {polyline({{2, 1}})}, {}, 0.001));
    EXPECT_EQ(flagged(d, &BvMesherDomain::node::fixX), (std::vector<Xy>{{2, 1}}));
    EXPECT_TRUE(flagged(d, &BvMesherDomain::node::fixY).empty());
}

TEST(BvMesherBoundaryFlags, missedLookupsAreReportedOnceAndFoundFlagsStay)
{
    struct Case
    {
        const char* name;
        BvMesherDomain domain;
        size_t firstNode;
        std::vector<Xy> fixY;
        const char* message;
    };
    // When the start index is at or past the node count, nothing can be found and the message is
    // written. An empty domain returns false without it.
    const Case cases[] = {
        {"no node at all", BvMesherDomain(), 0, {}, ""},
        {"first node at the node count", soilRectangle(), soilRectangle().nodes.size(), {}, missedMessage},
        {"first node beyond the node count", soilRectangle(), 100, {}, missedMessage},
        // The vertex (3, 0) and the midpoint (2.5, 0) miss; (2, 0) is still flagged.
        {"polyline running off the mesh", soilRectangle(), 1, {{2, 0}}, missedMessage},
    };
    // Each case is a copy, so apply changes only that copy.
    for (Case c : cases)
    {
        SCOPED_TRACE(c.name);
        VantrelTest::StreamCapture capture(std::cerr);
        EXPECT_FALSE(
            BvMesherBoundaryFlags::apply(c.domain, c.firstNode, {}, {polyline({{2, 0}, {3, 0}})}, 0.001));
        EXPECT_EQ(capture.text(), c.message);
        EXPECT_EQ(flagged(c.domain, &BvMesherDomain::node::fixY), c.fixY);
    }
}
