/*
 * Tests BvMesherLinearToQuadratic::convert. It replaces the linear line and triangle elements with
 * quadratic ones, adding one midside node per distinct edge: an edge shared by a line and a
 * triangle, or by two triangles, gets a single node. New nodes sit at the midpoint of all three
 * coordinates and are numbered after the existing ones, with the line edges first. Element
 * attributes are copied across. The refusal cases must leave every list at its old size.
 */
#include "BvMesherLinearToQuadratic.h"
#include "MesherTestHelpers.h"

#include <gtest/gtest.h>

using MesherTest::nodeAt;

namespace
{
BvMesherDomain::triangle_element triangle(std::int64_t a, std::int64_t b, std::int64_t c, int id)
{
    BvMesherDomain::triangle_element t;
    t.node0 = a;
    t.node1 = b;
    t.node2 = c;
    t.id = id;
    return t;
}

// A steel line 0-1 along the bottom of two soil triangles 0-1-2 and 1-3-2 (the square of side 2).
BvMesherDomain lineUnderTwoTriangles()
{
    BvMesherDomain d;
    d.nodes = {nodeAt(0, 0, 0), nodeAt(2, 0, 1), nodeAt(0, 2, 2), nodeAt(2, 2, 3)};
    BvMesherDomain::line_element line;
    // The line is reversed against the triangle's edge 0-1, to show that edges are matched
    // regardless of direction.
    line.node0 = 1; // the line runs against the triangle's edge 0-1
    line.node1 = 0;
    line.id = 0;
    line.stage = 3;
    line.flags = BvMesherDomain::SteelLine;
    line.product = 2;
    d.lineElements.push_back(line);
    d.triangleElements = {triangle(0, 1, 2, 1), triangle(1, 3, 2, 2)};
    // The second triangle gets attributes different from the defaults, so the test can see they
    // are copied.
    d.triangleElements[1].stage = 4;
    d.triangleElements[1].flags = BvMesherDomain::ConcreteTriangle;
    d.triangleElements[1].product = 1;
    d.triangleElements[1].side = 0;
    return d;
}

void expectNodeAt(const BvMesherDomain& d, std::int64_t index, double x, double y)
{
    // The index is checked before it is used, so a bad index fails the test instead of reading
    // outside the list.
    ASSERT_LT(index, static_cast<std::int64_t>(d.nodes.size()));
    EXPECT_EQ(d.nodes[index].x, x);
    EXPECT_EQ(d.nodes[index].y, y);
}
} // namespace

TEST(BvMesherLinearToQuadratic, sharesOneMidsideNodePerEdge)
{
    BvMesherDomain d = lineUnderTwoTriangles();
    std::string error = "stale";
    ASSERT_TRUE(BvMesherLinearToQuadratic::convert(error, d));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(d.lineElements.empty());
    EXPECT_TRUE(d.triangleElements.empty());
    // Five edges: 0-1 (shared by the line and the first triangle), 1-2 (shared by both triangles),
    // 2-0, 1-3, 3-2.
    ASSERT_EQ(d.nodes.size(), 9u);
    for (size_t i = 0; i < d.nodes.size(); ++i)
    {
        // New nodes get ids equal to their positions, with stage 0 and constraint tag -1.
        EXPECT_EQ(d.nodes[i].id, static_cast<int>(i));
        EXPECT_EQ(d.nodes[i].stage, 0);
        EXPECT_EQ(d.nodes[i].constraintTag, -1);
    }

    ASSERT_EQ(d.lineQuadraticElements.size(), 1u);
    const BvMesherDomain::line_quadratic_element& line = d.lineQuadraticElements[0];
    EXPECT_EQ(line.node0, 1);
    EXPECT_EQ(line.node1, 0);
    // Index 4 is the first node after the four originals.
    EXPECT_EQ(line.mid, 4); // lines first: their midside nodes come first
    EXPECT_EQ(line.stage, 3);
    EXPECT_EQ(line.flags, BvMesherDomain::SteelLine);
    EXPECT_EQ(line.product, 2);
    expectNodeAt(d, line.mid, 1, 0);

    ASSERT_EQ(d.triangleQuadraticElements.size(), 2u);
    const BvMesherDomain::triangle_quadratic_element& a = d.triangleQuadraticElements[0];
    const BvMesherDomain::triangle_quadratic_element& b = d.triangleQuadraticElements[1];
    EXPECT_EQ(a.mid01, line.mid);
    // Both triangles refer to one node for their shared edge, so no duplicate is created there.
    EXPECT_EQ(b.mid20, a.mid12); // edge 1-2 of a is edge 2-1 of b
    expectNodeAt(d, a.mid12, 1, 1);
    expectNodeAt(d, a.mid20, 0, 1);
    expectNodeAt(d, b.mid01, 2, 1);
    expectNodeAt(d, b.mid12, 1, 2);
    EXPECT_EQ((std::vector<std::int64_t>{a.node0, a.node1, a.node2, b.node0, b.node1, b.node2}),
              (std::vector<std::int64_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.stage, 4);
    EXPECT_EQ(b.flags, BvMesherDomain::ConcreteTriangle);
    EXPECT_EQ(b.product, 1);
    EXPECT_EQ(b.side, 0);
    EXPECT_EQ(a.topLayer, -1);
    EXPECT_EQ(b.topLayer, -1);
}

TEST(BvMesherLinearToQuadratic, oneTriangleGainsThreeNodes)
{
    BvMesherDomain d;
    d.nodes = {nodeAt(0, 0, 0), nodeAt(1, 0, 1), nodeAt(0, 1, 2)};
    // Only node 1 has a nonzero z. The midpoint of edge 0-1 is at z = (0 + 2) / 2 = 1.
    d.nodes[1].z = 2.0;
    d.triangleElements = {triangle(0, 1, 2, 0)};
    std::string error;
    ASSERT_TRUE(BvMesherLinearToQuadratic::convert(error, d));
    ASSERT_EQ(d.nodes.size(), 6u);
    EXPECT_EQ(d.nodes[3].z, 1.0); // the midpoint of all three coordinates
}

TEST(BvMesherLinearToQuadratic, refusesDomainsItCannotConvert)
{
    struct Case
    {
        const char* name;
        BvMesherDomain domain;
        const char* error;
    };
    std::vector<Case> cases;
    BvMesherDomain converted = lineUnderTwoTriangles();
    std::string ignored;
    ASSERT_TRUE(BvMesherLinearToQuadratic::convert(ignored, converted));
    cases.push_back(
        {"converted twice", converted,
         "BvMesherLinearToQuadratic: quadratic elements already present; domain must be fully linear "
         "before conversion."});
    cases.push_back({"interfaces present", lineUnderTwoTriangles(),
                     "BvMesherLinearToQuadratic: cohesive elements must not exist before conversion; create "
                     "cohesive elements after converting to quadratic."});
    // The copy just pushed gets one cohesive element.
    cases.back().domain.cohesiveElements.resize(1);
    BvMesherDomain nodesOnly;
    nodesOnly.nodes = {nodeAt(0, 0, 0)};
    cases.push_back(
        {"nothing to convert", nodesOnly, "BvMesherLinearToQuadratic: no linear elements to convert."});

    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A snapshot is taken before the call so the sizes can be compared after a refusal.
        const BvMesherDomain before = c.domain;
        std::string error;
        EXPECT_FALSE(BvMesherLinearToQuadratic::convert(error, c.domain));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(c.domain.nodes.size(), before.nodes.size());
        EXPECT_EQ(c.domain.lineElements.size(), before.lineElements.size());
        EXPECT_EQ(c.domain.triangleElements.size(), before.triangleElements.size());
        EXPECT_EQ(c.domain.lineQuadraticElements.size(), before.lineQuadraticElements.size());
        EXPECT_EQ(c.domain.triangleQuadraticElements.size(), before.triangleQuadraticElements.size());
    }
}
