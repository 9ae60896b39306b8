/*
 * Tests BvMesherCohesiveBuilder::build. For a steel line element it finds the soil nodes within a
 * tolerance of the line's nodes and adds one steel-soil interface joining them. A linear domain
 * gets linear cohesive elements; a domain converted by BvMesherLinearToQuadratic gets quadratic
 * ones that also join the midside nodes. The tests cover the tolerance limit, error texts naming
 * the line element id, refusal of mixed or already filled domains, and domains with nothing to
 * join.
 */
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "MesherTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using MesherTest::nodeAt;

namespace
{
// A vertical steel line (nodes 0 and 1, id 7) beside one soil triangle whose left edge (nodes 2, 3)
// lies offset to the right of it. Offsets along x only, so the distance is the offset exactly.
BvMesherDomain steelBesideSoil(double offset)
{
    BvMesherDomain d;
    // Steel nodes 0 and 1 lie on x = 0. Soil nodes 2 and 3 lie on x = offset, and node 4 at (2, 1)
    // is the triangle's apex.
    d.nodes = {nodeAt(0, 0, 0), nodeAt(0, 2, 1), nodeAt(offset, 0, 2), nodeAt(offset, 2, 3), nodeAt(2, 1, 4)};
    BvMesherDomain::line_element line;
    line.node0 = 0;
    line.node1 = 1;
    line.id = 7;
    line.flags = BvMesherDomain::SteelLine;
    d.lineElements.push_back(line);
    BvMesherDomain::triangle_element t;
    t.node0 = 2;
    t.node1 = 4;
    // The order 2, 4, 3 is counter-clockwise: the cross product is (2 - offset) * 2 > 0 whenever
    // offset < 2.
    t.node2 = 3;
    t.id = 8;
    t.flags = BvMesherDomain::SoilTriangle;
    d.triangleElements.push_back(t);
    return d;
}

// The domain is taken by value; the caller's copy stays linear.
BvMesherDomain quadratic(BvMesherDomain d)
{
    std::string error;
    EXPECT_TRUE(BvMesherLinearToQuadratic::convert(error, d)) << error;
    return d;
}
} // namespace

TEST(BvMesherCohesiveBuilder_join, pairsEverySteelNodeWithTheSoilNodeAtItsPlace)
{
    // The distance equal to the tolerance is accepted.
    BvMesherDomain d = quadratic(steelBesideSoil(0.001));
    // "stale" shows that build clears the error text on success.
    std::string error = "stale";
    ASSERT_TRUE(BvMesherCohesiveBuilder::build(error, d, 0.001)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(d.cohesiveQuadraticElements.size(), 1u);
    const BvMesherDomain::cohesive_quadratic_element& c = d.cohesiveQuadraticElements[0];
    const BvMesherDomain::line_quadratic_element& line = d.lineQuadraticElements[0];
    EXPECT_EQ(c.a0, 0);
    EXPECT_EQ(c.a1, 1);
    // aMid is the steel line's midside node. bMid is the soil edge's own midside node, at the
    // midpoint of (0.001, 0) and (0.001, 2).
    EXPECT_EQ(c.aMid, line.mid);
    EXPECT_EQ(c.b0, 2);
    EXPECT_EQ(c.b1, 3);
    EXPECT_EQ(d.nodes[c.bMid].x, 0.001);
    EXPECT_EQ(d.nodes[c.bMid].y, 1.0);
    EXPECT_NE(c.bMid, c.aMid);
    // Interface ids start at 0; they do not continue the line's 7 or the triangle's 8.
    EXPECT_EQ(c.id, 0);
    EXPECT_EQ(c.stage, 0);
    EXPECT_EQ(c.flags, BvMesherDomain::SteelSoilInterface);
    EXPECT_TRUE(d.cohesiveElements.empty());
}

TEST(BvMesherCohesiveBuilder_join, linearDomainGetsLinearInterfaces)
{
    BvMesherDomain d = steelBesideSoil(0.0);
    std::string error;
    ASSERT_TRUE(BvMesherCohesiveBuilder::build(error, d, 0.001)) << error;
    ASSERT_EQ(d.cohesiveElements.size(), 1u);
    const BvMesherDomain::cohesive_element& c = d.cohesiveElements[0];
    EXPECT_EQ((std::vector<std::int64_t>{c.a0, c.a1, c.b0, c.b1}), (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(c.flags, BvMesherDomain::SteelSoilInterface);
    EXPECT_TRUE(d.cohesiveQuadraticElements.empty());
}

TEST(BvMesherCohesiveBuilder_join, steelNodeBeyondToleranceNamesItsLineElement)
{
    // The next double above 0.001, the smallest distance beyond the tolerance.
    const double beyond = std::nextafter(0.001, 1.0);
    struct Case
    {
        const char* name;
        BvMesherDomain domain;
        const char* error;
    };
    const Case cases[] = {
        {"linear", steelBesideSoil(beyond),
         "BvMesherCohesiveBuilder: no matching soil node found for arc node in line_element 7"},
        {"quadratic", quadratic(steelBesideSoil(beyond)),
         "BvMesherCohesiveBuilder: no matching soil node found for arc node in line_quadratic_element 7"},
    };
    for (Case c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(BvMesherCohesiveBuilder::build(error, c.domain, 0.001));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(c.domain.cohesiveElements.empty());
        EXPECT_TRUE(c.domain.cohesiveQuadraticElements.empty());
    }
}

TEST(BvMesherCohesiveBuilder_join, refusesAmbiguousOrFilledDomainsAndSkipsIncompleteOnes)
{
    BvMesherDomain both = quadratic(steelBesideSoil(0.0));
    // The linear elements are copied back into the converted domain, so both element sets are
    // non-empty.
    both.lineElements = steelBesideSoil(0.0).lineElements;
    both.triangleElements = steelBesideSoil(0.0).triangleElements;
    BvMesherDomain filled = steelBesideSoil(0.0);
    filled.cohesiveQuadraticElements.resize(1);
    BvMesherDomain linesOnly = steelBesideSoil(0.0);
    linesOnly.triangleElements.clear();
    BvMesherDomain trianglesOnly = quadratic(steelBesideSoil(0.0));
    trianglesOnly.lineQuadraticElements.clear();

    struct Case
    {
        const char* name;
        BvMesherDomain domain;
        bool result;
        const char* error;
    };
    const Case cases[] = {
        {"both paths active", both, false,
         "BvMesherCohesiveBuilder: both linear and quadratic element sets are non-empty; exactly one path "
         "must "
         "be active"},
        {"interfaces present", filled, false,
         "BvMesherCohesiveBuilder: cohesive element lists must be empty before build()"},
        {"lines without triangles", linesOnly, true, ""},
        {"triangles without lines", trianglesOnly, true, ""},
    };
    for (Case c : cases)
    {
        SCOPED_TRACE(c.name);
        // The prefilled size is recorded to show build neither clears nor adds to an existing
        // list.
        const size_t interfaces = c.domain.cohesiveQuadraticElements.size();
        std::string error = "stale";
        // "stale" shows the error text is also rewritten when nothing is joined and when the
        // domain is refused.
        EXPECT_EQ(BvMesherCohesiveBuilder::build(error, c.domain, 0.001), c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(c.domain.cohesiveElements.empty());
        EXPECT_EQ(c.domain.cohesiveQuadraticElements.size(), interfaces);
    }
}
