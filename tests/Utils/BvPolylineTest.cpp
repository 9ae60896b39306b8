/*
 * Checks the polyline builders of BvGeometryUtils. lineXy splits a segment into equal pieces or,
 * given a second length, into pieces that grow linearly; gradedSpacing computes those lengths.
 * arcXy samples a circular arc and marks break angles, joinEdges chains pieces into one polyline
 * while merging shared ends, offsetEdge moves vertices along their normals, and resampleEdge
 * respaces a polyline by arc length. The helpers build a plain polyline, list its segment lengths
 * and check the plain index list. Invalid arguments are expected to throw the given message,
 * checked through DocumentTest::expectBvException.
 */
#include "../Document/DocumentTestHelpers.h"
#include "BvGeometryUtils.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace BvGeometryUtils;

namespace
{
using EdgePtr = boost::shared_ptr<HxShapeEdge>;

// Polylines made here carry edge type 3 and the index list 0 .. n - 1.
void expectPlainIndices(const HxShapeEdge& edge)
{
    EXPECT_EQ(edge.edgeType(), 3);
    std::vector<std::int32_t> expected(edge.vertices().size());
    // iota fills 0, 1, ..., n-1 for the n vertices, so a closing index that repeats 0 would fail
    // this check.
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(edge.indices(), expected);
}

std::vector<double> segmentLengths(const HxShapeEdge& edge)
{
    std::vector<double> lengths;
    const auto& v = edge.vertices();
    for (size_t i = 1; i < v.size(); ++i)
        lengths.push_back(std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y));
    return lengths;
}

EdgePtr polyline(const std::vector<HxVertex>& vertices)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->vertices() = vertices;
    // Index i for vertex i, with no closing index.
    for (size_t i = 0; i < vertices.size(); ++i)
        edge->indices().push_back(static_cast<std::int32_t>(i));
    return edge;
}
} // namespace

TEST(BvLineXy, segmentCountIsNearestWholeNumberAtLeastOne)
{
    struct Case
    {
        double length, segment;
        size_t segments;
    };
    // 3.33 -> 3; 2.5 -> 3 (halves away from zero); 0.5 -> 1; a negative length asks for the minimum.
    const Case cases[] = {{1.0, 0.3, 3}, {1.0, 0.4, 3}, {1.0, 2.0, 1}, {1.0, 0.25, 4}, {2.0, -1.0, 1}};
    for (const Case& c : cases)
    {
        const auto edge = lineXy(0.0, 0.0, c.length, 0.0, c.segment);
        // n segments give n + 1 vertices, because both end points are kept.
        EXPECT_EQ(edge->vertices().size(), c.segments + 1) << c.length << " / " << c.segment;
        expectPlainIndices(*edge);
    }
}

TEST(BvLineXy, equalSegmentsWithLeftHandNormals)
{
    const auto edge = lineXy(1.0, 2.0, 4.0, 6.0, 1.0); // length 5, direction (0.6, 0.8)
    ASSERT_EQ(edge->vertices().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        const HxVertex& v = edge->vertices()[i];
        EXPECT_NEAR(v.x, 1.0 + 0.6 * i, 1e-12);
        EXPECT_NEAR(v.y, 2.0 + 0.8 * i, 1e-12);
        EXPECT_EQ(v.z, 0.0);
        // Vertex i lies i units along the unit direction (0.6, 0.8). The normal is that direction
        // turned 90 degrees to the left, (-0.8, 0.6).
        EXPECT_NEAR(v.nx, -0.8, 1e-15);
        EXPECT_NEAR(v.ny, 0.6, 1e-15);
        EXPECT_EQ(v.nz, 0.0);
        EXPECT_EQ(v.u, 0.0);
        EXPECT_EQ(v.v, 0.0);
    }
}

TEST(BvLineXy, refusesZeroLengthAndUnboundedCounts)
{
    DocumentTest::expectBvException([] { lineXy(1.0, 1.0, 1.0, 1.0, 0.1); }, "lineXy: zero-length line",
                                    "lineXy");
    // The graded overload refuses a zero-length line with the same message.
    DocumentTest::expectBvException([] { lineXy(1.0, 1.0, 1.0, 1.0, 0.1, 0.2); }, "lineXy: zero-length line",
                                    "lineXy");
    // A zero or NaN segment length would ask for a count no int holds.
    DocumentTest::expectBvException([] { lineXy(0.0, 0.0, 1.0, 0.0, 0.0); },
                                    "lineXy: segment count out of range", "lineXy");
    // NaN fails the range check just as a zero length does.
    DocumentTest::expectBvException([] { lineXy(0.0, 0.0, 1.0, 0.0, std::nan("")); },
                                    "lineXy: segment count out of range", "lineXy");
    // A graded first length far below the line falls back to equal segments of that length.
    DocumentTest::expectBvException([] { lineXy(0.0, 0.0, 1.0, 0.0, 1e-11, 0.5); },
                                    "lineXy: segment count out of range", "lineXy");
}

TEST(BvLineXyGraded, equalEndLengthsGiveTheEqualSegmentLine)
{
    // The two end lengths differ by a relative 5e-7, and the graded call must then return exactly
    // the equal-spacing vertices.
    const auto graded = lineXy(0.0, 0.0, 3.0, 4.0, 0.7, 0.7 * (1.0 + 5e-7));
    const auto plain = lineXy(0.0, 0.0, 3.0, 4.0, 0.7);
    EXPECT_EQ(graded->vertices(), plain->vertices());
    // A non-positive first length gives a single segment.
    EXPECT_EQ(lineXy(0.0, 0.0, 3.0, 4.0, 0.0, 0.5)->vertices().size(), 2u);
}

TEST(BvLineXyGraded, lengthsGrowLinearlyAndAddUpToTheLine)
{
    struct Case
    {
        double length, first, last;
        size_t segments; // max(2, trunc(2 L / (first + last)))
    };
    // Traces: 20 / 1.6 = 12.5 gives 12; 2 / 2.9 = 0.69 is raised to 2; 14 / 0.45 = 31.1 gives 31.
    const Case cases[] = {
        {10.0, 0.4, 1.2, 12}, {10.0, 1.2, 0.4, 12}, {1.0, 0.9, 2.0, 2}, {7.0, 0.1, 0.35, 31}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        const auto edge = lineXy(2.0, 1.0, 2.0, 1.0 + c.length, c.first, c.last);
        expectPlainIndices(*edge);
        const auto lengths = segmentLengths(*edge);
        ASSERT_EQ(lengths.size(), c.segments);
        EXPECT_NEAR(std::accumulate(lengths.begin(), lengths.end(), 0.0), c.length, 1e-12);
        // Only the ratio of the end lengths must match last / first. With 12 segments at a ratio
        // of 3, the sum 24 d = 10 gives a first length of 0.417, not 0.4.
        EXPECT_NEAR(lengths.back() / lengths.front(), c.last / c.first, 1e-9);
        const double step = lengths[1] - lengths[0];
        // Equal differences between neighbouring lengths make the sequence an arithmetic
        // progression.
        for (size_t i = 2; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i] - lengths[i - 1], step, 1e-12);
        EXPECT_NEAR(edge->vertices().back().y, 1.0 + c.length, 1e-12);
        for (const HxVertex& v : edge->vertices())
        {
            EXPECT_EQ(v.x, 2.0);
            // Going up the y axis, the left-hand normal is (-1, 0).
            EXPECT_EQ(v.nx, -1.0);
        }
    }
}

TEST(BvGradedSpacing, arithmeticProgressionWithTheGivenRatioAndSum)
{
    std::vector<double> lengths{9.0, 9.0};
    // With one segment, that segment is the whole length; the earlier two entries are replaced,
    // not appended to.
    gradedSpacing(3.0, 1, 4.0, lengths);
    EXPECT_EQ(lengths, std::vector<double>{3.0});

    gradedSpacing(10.0, 4, 4.0, lengths); // d, 2d, 3d, 4d with 10 d = 10
    ASSERT_EQ(lengths.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(lengths[i], i + 1.0, 1e-12);

    // Zero segments leave the vector empty.
    gradedSpacing(10.0, 0, 2.0, lengths);
    EXPECT_TRUE(lengths.empty());
}

TEST(BvArcXy, clockwiseArcMarksItsBreakVertex)
{
    // Radius 1, segments of 0.2: 45 degrees (0.785) gives 4 steps on each side of the break.
    const auto arc = arcXy(1.0, 2.0, 3.0, 90.0, 0.0, {45.0, 120.0, -10.0}, 0.2, true);
    expectPlainIndices(*arc);
    ASSERT_EQ(arc->vertices().size(), 9u);
    for (size_t i = 0; i < 9; ++i)
    {
        const HxVertex& v = arc->vertices()[i];
        const double angle = (90.0 - 11.25 * i) * M_PI / 180.0;
        EXPECT_NEAR(v.x, 2.0 + std::cos(angle), 1e-12);
        EXPECT_NEAR(v.y, 3.0 + std::sin(angle), 1e-12);
        EXPECT_NEAR(v.nx, std::cos(angle), 1e-12); // outward
        EXPECT_NEAR(v.ny, std::sin(angle), 1e-12);
        EXPECT_EQ(v.u, i == 4 ? 1.0 : 0.0);
        EXPECT_EQ(v.v, 0.0);
    }
}

TEST(BvArcXy, counterClockwiseArcDropsBreaksAndPointsInward)
{
    const auto arc = arcXy(2.0, 0.0, 0.0, 0.0, 90.0, {45.0}, 0.5, false); // pi -> 6.28 -> 6 steps
    ASSERT_EQ(arc->vertices().size(), 7u);
    for (size_t i = 0; i < 7; ++i)
    {
        const HxVertex& v = arc->vertices()[i];
        // Six steps over 90 degrees are 15 degrees each, counter-clockwise from 0.
        const double angle = 15.0 * i * M_PI / 180.0;
        EXPECT_NEAR(v.x, 2.0 * std::cos(angle), 1e-12);
        EXPECT_NEAR(v.y, 2.0 * std::sin(angle), 1e-12);
        // Normals point toward the centre, the reverse of the clockwise case. The 45-degree break
        // sets no u.
        EXPECT_NEAR(v.nx, -std::cos(angle), 1e-12);
        EXPECT_NEAR(v.ny, -std::sin(angle), 1e-12);
        EXPECT_EQ(v.u, 0.0);
    }
}

TEST(BvArcXy, refusesZeroRadius)
{
    DocumentTest::expectBvException([] { arcXy(0.0, 0.0, 0.0, 90.0, 0.0, {}, 0.1, true); },
                                    "arcXy: zero length tangent in arc", "arcXy");
    // A zero segment length fails on the segment count, as it does in lineXy.
    DocumentTest::expectBvException([] { arcXy(1.0, 0.0, 0.0, 90.0, 0.0, {}, 0.0, true); },
                                    "arcXy: segment count out of range", "arcXy");
}

TEST(BvJoinEdges, sharedEndsAppearOnceWithAveragedNormals)
{
    const auto a = lineXy(0.0, 0.0, 1.0, 0.0, 0.5); // normal (0, 1)
    const auto b = lineXy(1.0, 0.0, 1.0, 1.0, 0.5); // normal (-1, 0)
    // Each unit line in pieces of 0.5 has 3 vertices. The shared corner is kept once, so 3 + 3 - 1
    // = 5.
    const auto joined = joinEdges({a, b}, false);
    expectPlainIndices(*joined);
    ASSERT_EQ(joined->vertices().size(), 5u);
    const HxVertex& corner = joined->vertices()[2];
    EXPECT_EQ(corner.x, 1.0);
    EXPECT_EQ(corner.y, 0.0);
    // The corner normal is (0, 1) + (-1, 0) normalised, which is (-0.707, 0.707).
    EXPECT_NEAR(corner.nx, -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(corner.ny, std::sqrt(0.5), 1e-15);
    // Opposite normals sum to zero and stay unnormalised.
    const auto back = lineXy(1.0, 0.0, 0.0, 0.0, 0.5);
    // a's normal (0, 1) and back's normal (0, -1) cancel at the shared end.
    const HxVertex fold = joinEdges({a, back}, false)->vertices()[2];
    EXPECT_EQ(fold.nx, 0.0);
    EXPECT_EQ(fold.ny, 0.0);
}

TEST(BvJoinEdges, closedJoinDropsTheRepeatedStart)
{
    const auto square = joinEdges(
        {lineXy(0, 0, 1, 0, 1.0), lineXy(1, 0, 1, 1, 1.0), lineXy(1, 1, 0, 1, 1.0), lineXy(0, 1, 0, 0, 1.0)},
        true);
    // Four unit sides of one segment each give 4 vertices once the repeated start is dropped. The
    // index list closes with 0.
    ASSERT_EQ(square->vertices().size(), 4u);
    EXPECT_EQ(square->indices(), (std::vector<std::int32_t>{0, 1, 2, 3, 0}));
    // The start takes the normals of the first and the last side: inward along the diagonal.
    EXPECT_NEAR(square->vertices()[0].nx, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(square->vertices()[0].ny, std::sqrt(0.5), 1e-15);
    // An empty list gives a polyline without vertices, even when closed.
    EXPECT_TRUE(joinEdges({}, true)->vertices().empty());
}

// Regression: an empty entry in front used to swallow the first vertex of the next piece, and one at
// the end left a closed contour open.
TEST(BvJoinEdges, emptyEntriesNeitherDropTheStartNorOpenTheContour)
{
    const auto a = lineXy(0, 0, 1, 0, 1.0);
    // b is sqrt(2) long with pieces of 10, so it is a single segment; a and b together have 3
    // distinct vertices.
    const auto b = lineXy(1, 0, 0, 1, 10.0);
    const auto empty = boost::make_shared<HxShapeEdge>();
    // Null and empty entries before or between pieces are skipped.
    const auto open = joinEdges({nullptr, empty, a, nullptr, b}, false);
    ASSERT_EQ(open->vertices().size(), 3u);
    EXPECT_EQ(open->vertices()[0].x, 0.0);
    // Trailing null and empty entries must not stop the triangle from closing back to index 0.
    const auto closed = joinEdges({a, b, lineXy(0, 1, 0, 0, 1.0), nullptr, empty}, true);
    EXPECT_EQ(closed->indices(), (std::vector<std::int32_t>{0, 1, 2, 0}));
}

// Regression: a closed join of a single one-vertex piece merged that vertex into the first vertex of a
// still empty result (a crash), and a one-vertex piece at the end left a closed contour open.
TEST(BvJoinEdges, degenerateInputsKeepEveryVertexOnceAndCloseOnlyRealContours)
{
    const auto point = polyline({HxVertex(0, 0, 0, 0.6, 0.8, 0)});
    const auto empty = boost::make_shared<HxShapeEdge>();
    const auto triangle =
        std::vector<EdgePtr>{lineXy(0, 0, 1, 0, 1.0), lineXy(1, 0, 0, 1, 10.0), lineXy(0, 1, 0, 0, 1.0)};
    struct Case
    {
        const char* name;
        std::vector<EdgePtr> pieces;
        bool closed;
        size_t vertices;
        std::vector<std::int32_t> indices;
    };
    // A closed join of a single two-vertex segment is expected to keep one vertex with indices {0,
    // 0}. The lone point closing the triangle merges into its start, but in the open case it stays
    // as a fourth vertex.
    const Case cases[] = {
        {"no piece", {}, true, 0, {}},
        {"only null and empty pieces", {nullptr, empty, nullptr}, true, 0, {}},
        {"one vertex, closed", {point}, true, 1, {0}},
        {"one vertex between empty pieces, closed", {empty, point, nullptr}, true, 1, {0}},
        {"one vertex, open", {point}, false, 1, {0}},
        {"one segment, closed", {lineXy(0, 0, 1, 0, 1.0)}, true, 1, {0, 0}},
        {"triangle closed by a one-vertex piece",
         {triangle[0], triangle[1], triangle[2], point},
         true,
         3,
         {0, 1, 2, 0}},
        {"triangle ended by a one-vertex piece, open",
         {triangle[0], triangle[1], triangle[2], point},
         false,
         4,
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        const auto joined = joinEdges(c.pieces, c.closed);
        ASSERT_EQ(joined->vertices().size(), c.vertices) << c.name;
        EXPECT_EQ(joined->indices(), c.indices) << c.name;
    }
    // A lone vertex keeps its own normal: nothing was merged into it.
    const HxVertex lone = joinEdges({point}, true)->vertices().front();
    EXPECT_EQ(lone.nx, 0.6);
    EXPECT_EQ(lone.ny, 0.8);
}

TEST(BvOffsetEdge, squareMovesAlongItsNormals)
{
    // Counter-clockwise square: left-hand normals point inward; corners carry the diagonal.
    const auto square = joinEdges(
        {lineXy(0, 0, 2, 0, 1.0), lineXy(2, 0, 2, 2, 1.0), lineXy(2, 2, 0, 2, 1.0), lineXy(0, 2, 0, 0, 1.0)},
        true);
    // Copy taken before the offset, so the test can check that the normals are left unchanged.
    auto before = square->vertices();
    offsetEdge(square, 0.1);
    // A corner normal has length 1 along the diagonal, so each coordinate moves 0.1 * sqrt(0.5).
    const double c = 0.1 * std::sqrt(0.5);
    // Listed counter-clockwise from the corner at (0, 0). Mid-side vertices move 0.1 straight
    // inward.
    const double expected[8][2] = {{c, c},         {1, 0.1}, {2 - c, c}, {1.9, 1},
                                   {2 - c, 2 - c}, {1, 1.9}, {c, 2 - c}, {0.1, 1}};
    ASSERT_EQ(square->vertices().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        const HxVertex& v = square->vertices()[i];
        EXPECT_NEAR(v.x, expected[i][0], 1e-15) << i;
        EXPECT_NEAR(v.y, expected[i][1], 1e-15) << i;
        EXPECT_EQ(v.nx, before[i].nx);
        EXPECT_EQ(v.ny, before[i].ny);
    }
    offsetEdge(nullptr, 1.0); // nothing to move
}

TEST(BvResampleEdge, evenSpacingAlongTheArcLength)
{
    // An L of length 2; 0.45 gives round(4.44) = 4 pieces of 0.5.
    const auto source = polyline({HxVertex(0, 0, 0, 0, 1, 0, 0.0), HxVertex(1, 0, 0, -1, 0, 0, 1.0),
                                  HxVertex(1, 1, 0, -1, 0, 0, 3.0)});
    const auto result = resampleEdge(source, 0.45);
    expectPlainIndices(*result);
    ASSERT_EQ(result->vertices().size(), 5u);
    const double expected[5][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(result->vertices()[i].x, expected[i][0], 1e-15);
        EXPECT_NEAR(result->vertices()[i].y, expected[i][1], 1e-15);
    }
    // Halfway along the first side: normal between (0, 1) and (-1, 0), renormalised; u interpolated.
    EXPECT_NEAR(result->vertices()[1].nx, -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(result->vertices()[1].ny, std::sqrt(0.5), 1e-15);
    // u runs from 0 to 1 along the first side, so its midpoint gets 0.5.
    EXPECT_NEAR(result->vertices()[1].u, 0.5, 1e-15);
    // The end vertex is the source's last vertex, copied whole.
    EXPECT_EQ(result->vertices()[4], source->vertices()[2]);
}

TEST(BvResampleEdge, wideSpacingKeepsTheEndsAndUnusableInputGivesNothing)
{
    const auto source =
        polyline({HxVertex(0, 0, 0, 0, 1, 0, 0.5, 0.25), HxVertex(1, 0, 0), HxVertex(3, 0, 0)});
    const auto wide = resampleEdge(source, 10.0);
    // Spacing 10 on a length-3 polyline leaves only the two ends, each copied exactly from the
    // source.
    ASSERT_EQ(wide->vertices().size(), 2u);
    EXPECT_EQ(wide->vertices()[0], source->vertices()[0]);
    EXPECT_EQ(wide->vertices()[1], source->vertices()[2]);

    // Null, a single vertex, and two coincident vertices (zero length) each give an empty result.
    const EdgePtr unusable[] = {nullptr, polyline({HxVertex(1, 1, 0)}),
                                polyline({HxVertex(1, 1, 0), HxVertex(1, 1, 0)})};
    for (const auto& edge : unusable)
        EXPECT_TRUE(resampleEdge(edge, 0.1)->vertices().empty());
    // Zero or negative spacing also gives an empty edge, which still carries the type checked
    // below.
    EXPECT_TRUE(resampleEdge(source, 0.0)->vertices().empty());
    EXPECT_TRUE(resampleEdge(source, -1.0)->vertices().empty());
    EXPECT_EQ(resampleEdge(source, 0.0)->edgeType(), 3);
}
