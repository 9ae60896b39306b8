/*
 * Tests the PDF vector-page shape builder with small hand-made pages: helpers append segments
 * (verb 0, four coordinates) and cubics (verb 1, eight coordinates) with their group index, and
 * the build helper runs the builder and also applies the fuzz oracle's consistency check to each
 * result. Table-driven tests then cover each refusal message, the choice of snapping tolerance,
 * placement under rotation, scale and plane, snapping, the reasons primitives are dropped, the
 * built curve geometry, wire chaining, and per-group labels and shared vertices.
 */
#include "HxOccPdfShapeBuilder.h"
#include "HxOccPdfFuzzOracle.h"
#include "HxOccTestMeasures.h"

#include <BRep_Tool.hxx>
#include <Geom_BezierCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// A page with a 600 x 800 crop box, no rotation, user unit 1 and the given number of groups.
HxOccPdfVectorData page(int groups = 1)
{
    HxOccPdfVectorData data;
    // The crop box corners are (0, 0) and (600, 800); rotation and placement expectations below
    // are derived from these numbers.
    data.cropX0 = 0, data.cropY0 = 0, data.cropX1 = 600, data.cropY1 = 800;
    data.rotation = 0;
    data.userUnit = 1;
    // Groups are default-constructed; tests that need names or colours set them afterwards.
    data.groups.resize(static_cast<size_t>(groups));
    return data;
}

void segment(HxOccPdfVectorData& data, double x0, double y0, double x1, double y1, int group = 0)
{
    data.verbs.push_back(0);
    data.groupIndices.push_back(group);
    // Appends four coordinates, the count verb 0 uses; the builder checks that the coordinate
    // total matches the verbs.
    data.coordinates.insert(data.coordinates.end(), {x0, y0, x1, y1});
}

void cubic(HxOccPdfVectorData& data, std::initializer_list<double> points, int group = 0)
{
    data.verbs.push_back(1);
    data.groupIndices.push_back(group);
    // The caller passes the four points as eight coordinates; the list is appended as given.
    data.coordinates.insert(data.coordinates.end(), points);
}

// Scale 1 and an explicit tolerance of 0.01, everything else off.
HxOccPdfBuildOptions options(double tolerance = 0.01)
{
    HxOccPdfBuildOptions o;
    o.scale = 1;
    o.snapTolerance = tolerance;
    return o;
}

// The explorer visits every edge occurrence in every compound, including edges inside wires.
std::vector<TopoDS_Edge> edgesOf(const HxOccPdfBuildResult& result)
{
    std::vector<TopoDS_Edge> edges;
    for (const auto& shape : result.shapes)
        for (TopExp_Explorer it(shape->GetShape(), TopAbs_EDGE); it.More(); it.Next())
            edges.push_back(TopoDS::Edge(it.Current()));
    return edges;
}

std::vector<double> sortedLengths(const HxOccPdfBuildResult& result)
{
    std::vector<double> lengths;
    for (const TopoDS_Edge& edge : edgesOf(result))
        lengths.push_back(HxOccTestMeasures::length(edge));
    // Sorted so that tests can compare lengths without depending on the order in which edges are
    // emitted.
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// Builds and checks what every successful build must satisfy.
HxOccPdfBuildResult build(const HxOccPdfVectorData& data, const HxOccPdfBuildOptions& o,
                          bool expectBuilt = true)
{
    HxOccPdfBuildResult result;
    // The result is returned even when the build was refused, so callers can inspect the message
    // or the tolerance.
    const bool built = HxOccPdfShapeBuilder::Build(data, o, result);
    EXPECT_EQ(built, expectBuilt) << result.message;
    // Also applied to refusals, where it checks that a false answer comes with a non-empty
    // message.
    EXPECT_EQ(HxOccPdfFuzz::inconsistency(built, result), "");
    return result;
}
} // namespace

TEST(HxOccPdfShapeBuilder_refusals, everyMessage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each change starts from two segments, (0, 0)-(10, 0) in group 0 and (10, 0)-(10, 10) in
    // group 1, on a two-group page; coordinate 5 is thus the start y of the second segment.
    struct Case
    {
        const char* name;
        std::function<void(HxOccPdfVectorData&, HxOccPdfBuildOptions&)> change;
        std::string message;
    } cases[] = {
        {"three verbs, two group indices", [](auto& d, auto&) { d.verbs.push_back(0); },
         "the verbs (3) and the group indices (2) must have one entry per primitive"},
        {"unknown verb", [](auto& d, auto&) { d.verbs[1] = 2; }, "primitive 1 has an unknown verb (2)"},
        {"coordinates short", [](auto& d, auto&) { d.verbs[1] = 1, d.coordinates.resize(10); },
         "the verbs describe 12 coordinates but 10 are present"},
        {"negative group", [](auto& d, auto&) { d.groupIndices[0] = -1; },
         "primitive 0 belongs to group -1, which is not in a table of 2"},
        {"group beyond table", [](auto& d, auto&) { d.groupIndices[1] = 2; },
         "primitive 1 belongs to group 2, which is not in a table of 2"},
        {"rotation -90", [](auto& d, auto&) { d.rotation = -90; },
         "the page rotation must be 0, 90, 180 or 270, not -90"},
        {"rotation 360", [](auto& d, auto&) { d.rotation = 360; },
         "the page rotation must be 0, 90, 180 or 270, not 360"},
        {"crop box tested before unit", [](auto& d, auto&) { d.cropX1 = d.cropX0, d.userUnit = 0; },
         "the crop box has no area"},
        {"NaN crop box", [nan](auto& d, auto&) { d.cropY1 = nan; }, "the crop box has no area"},
        {"NaN user unit", [nan](auto& d, auto&) { d.userUnit = nan; }, "the user unit must be positive"},
        {"negative user unit", [](auto& d, auto&) { d.userUnit = -1; }, "the user unit must be positive"},
        {"no primitives",
         [](auto& d, auto&) { d.verbs.clear(), d.groupIndices.clear(), d.coordinates.clear(); },
         "the page has no vector geometry"},
        {"infinite coordinate", [inf](auto& d, auto&) { d.coordinates[5] = inf; },
         "primitive 1 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"coordinate too large for tolerance", [](auto& d, auto&) { d.coordinates[0] = 1e300; },
         "primitive 0 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"infinite user unit", [inf](auto& d, auto&) { d.userUnit = inf; },
         "primitive 0 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"NaN scale", [nan](auto&, auto& o) { o.scale = nan; },
         "primitive 0 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"infinite crop corner", [inf](auto& d, auto&) { d.cropX0 = -inf; },
         "primitive 0 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"NaN plane offset", [nan](auto&, auto& o) { o.planeOffset = nan; },
         "primitive 0 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"NaN in the selected group, next to an unselected one",
         [nan](auto& d, auto& o) { d.coordinates[5] = nan, o.selectedGroups = {1}; },
         "primitive 1 has a coordinate that is not finite or too large for the snapping tolerance"},
        {"only a group beyond the table selected", [](auto&, auto& o) { o.selectedGroups = {7}; },
         "no group was selected, so there is nothing to import"},
        {"minimum size above every primitive", [](auto&, auto& o) { o.minimumSize = 100; },
         "every primitive of the page collapsed: the snapping tolerance is probably too large for the scale"},
        {"tolerance swallowing the page", [](auto&, auto& o) { o.snapTolerance = 1e6; },
         "every primitive of the page collapsed: the snapping tolerance is probably too large for the scale"},
    };
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page(2);
        segment(data, 0, 0, 10, 0, 0);
        segment(data, 10, 0, 10, 10, 1);
        HxOccPdfBuildOptions o = options();
        c.change(data, o);
        HxOccPdfBuildResult result;
        EXPECT_FALSE(HxOccPdfShapeBuilder::Build(data, o, result)) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        // A refused page never carries shapes.
        EXPECT_TRUE(result.shapes.empty()) << c.name;
    }
}

// Automatic tolerance: 1e-5 of the points' diagonal (300 x 400 -> 500), of the crop box diagonal
// (600 x 800 -> 1000) when the points span nothing, times |scale x user unit|; at least 1e-7.
TEST(HxOccPdfShapeBuilder_tolerance, explicitClampedOrAutomatic)
{
    struct Case
    {
        const char* name;
        // Zero and negative values ask for the automatic tolerance; positive values are taken as
        // given unless below 1e-7.
        double snapTolerance;
        double scale;
        bool zeroLength;
        double expected;
    } cases[] = {{"explicit", 0.25, 1, false, 0.25},
                 {"explicit raised", 1e-9, 1, false, 1e-7},
                 {"automatic", 0, 1, false, 0.005},
                 {"negative is automatic", -3, 1, false, 0.005},
                 {"scaled", 0, -2, false, 0.01},
                 {"crop diagonal", 0, 1, true, 0.01},
                 {"automatic raised", 0, 1e-9, false, 1e-7}};
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page();
        if (c.zeroLength)
            segment(data, 5, 5, 5, 5);
        else
        {
            segment(data, 100, 100, 400, 100);
            segment(data, 400, 100, 400, 500);
        }
        HxOccPdfBuildOptions o = options(c.snapTolerance);
        o.scale = c.scale;
        HxOccPdfBuildResult result;
        // The answer is not checked; only the reported tolerance is compared, whatever the build
        // decided.
        HxOccPdfShapeBuilder::Build(data, o, result);
        EXPECT_NEAR(result.snapTolerance, c.expected, 1e-15) << c.name;
    }
    // Spans near the largest double: squared they overflow, so the diagonal is taken without squaring;
    // the reference is sqrt(2) 1e308 x 1e-5.
    HxOccPdfVectorData huge = page();
    segment(huge, 0, 0, 1e308, 1e308);
    EXPECT_NEAR(HxOccPdfShapeBuilder::AutomaticSnapTolerance(huge, 1) / (std::sqrt(2.0) * 1e303), 1, 1e-12);
}

// The segment (100, 50) - (120, 50) on the 600 x 800 crop box: rotation 90 maps (x, y) to (y, 600 - x),
// 180 to (600 - x, 800 - y), 270 to (800 - y, x); the plane places (x, y) with the offset 2.
TEST(HxOccPdfShapeBuilder_placement, rotationScaleAndPlane)
{
    struct Case
    {
        int rotation;
        double scale;
        double userUnit;
        int plane;
        // Laid out as xMin, yMin, zMin, xMax, yMax, zMax.
        double box[6];
    } cases[] = {{0, 1, 1, 0, {100, 50, 2, 120, 50, 2}},     {90, 1, 1, 0, {50, 480, 2, 50, 500, 2}},
                 {180, 1, 1, 0, {480, 750, 2, 500, 750, 2}}, {270, 1, 1, 0, {750, 100, 2, 750, 120, 2}},
                 {0, 2, 1, 0, {200, 100, 2, 240, 100, 2}},   {0, 4, 0.5, 0, {200, 100, 2, 240, 100, 2}},
                 {0, 1, 1, 1, {100, 2, 50, 120, 2, 50}},     {0, 1, 1, 2, {2, 100, 50, 2, 120, 50}},
                 {0, 1, 1, 7, {100, 50, 2, 120, 50, 2}}};
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page();
        data.rotation = c.rotation;
        data.userUnit = c.userUnit;
        segment(data, 100, 50, 120, 50);
        HxOccPdfBuildOptions o = options();
        o.scale = c.scale;
        o.plane = c.plane;
        o.planeOffset = 2;
        const HxOccPdfBuildResult result = build(data, o);
        ASSERT_TRUE(result.hasBoundingBox);
        const double box[6] = {result.xMin, result.yMin, result.zMin, result.xMax, result.yMax, result.zMax};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(box[k], c.box[k], 1e-12)
                << "rotation " << c.rotation << " plane " << c.plane << " k " << k;
        // Length is 20 times scale times unit; for example 20 x 4 x 0.5 = 40.
        EXPECT_NEAR(sortedLengths(result).at(0), 20 * c.scale * c.userUnit, 1e-12);
    }
}

// Facing ends 0.9 tol apart share a vertex placed where the first point was drawn, so the second
// segment stretches to length 1 + ...; 1.1 tol apart they stay two vertices. tol = 0.01.
TEST(HxOccPdfShapeBuilder_snapping, mergesWithinTheTolerance)
{
    struct Case
    {
        double gap;
        std::uint64_t vertices;
        double secondLength;
    } cases[] = {{0.009, 3, 1.0}, {0.011, 4, 1.0 - 0.011}, {-0.009, 3, 1.0}};
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page();
        segment(data, 0, 0, 1, 0);
        segment(data, 1 + c.gap, 0, 2, 0);
        const HxOccPdfBuildResult result = build(data, options());
        EXPECT_EQ(result.vertexCount, c.vertices) << c.gap;
        const std::vector<double> lengths = sortedLengths(result);
        ASSERT_EQ(lengths.size(), 2u);
        // Sorted lengths put the shorter one first, 0.989 in the unmerged case and 1 otherwise.
        EXPECT_NEAR(lengths[0], std::min(1.0, c.secondLength), 1e-12) << c.gap;
        EXPECT_NEAR(lengths[1], 1.0, 1e-12) << c.gap;
    }
}

TEST(HxOccPdfShapeBuilder_dropping, collapsedDuplicateAndUnselected)
{
    struct Case
    {
        const char* name;
        std::function<void(HxOccPdfVectorData&, HxOccPdfBuildOptions&)> make;
        std::uint64_t edges, collapsed, duplicates, unselected, tooSmall, vertices;
        size_t shapes;
    } cases[] = {
        {"segment shorter than tol",
         [](auto& d, auto&) { segment(d, 0, 0, 1, 0), segment(d, 5, 5, 5.005, 5); }, 1, 1, 0, 0, 0, 2, 1},
        {"closed cubic reaching farther",
         [](auto& d, auto&) {
             // Both ends are at the origin, but the controls reach a distance of 1 from it, so the
             // curve is kept as one edge on one vertex.
             cubic(d, {0, 0, 1, 1, -1, 1, 0, 0});
         },
         1, 0, 0, 0, 0, 1, 1},
        {"closed cubic within tol",
         [](auto& d, auto&) {
             // Every control point lies within 0.005 of the origin, so this cubic collapses while
             // the segment survives.
             cubic(d, {0, 0, 0.005, 0, 0, 0.005, 0, 0}), segment(d, 0, 0, 1, 0);
         },
         1, 1, 0, 0, 0, 2, 1},
        {"reversed duplicate kept", [](auto& d, auto&) { segment(d, 0, 0, 1, 0), segment(d, 1, 0, 0, 0); }, 2,
         0, 0, 0, 0, 2, 1},
        {"reversed duplicate removed",
         [](auto& d, auto& o) { segment(d, 0, 0, 1, 0), segment(d, 1, 0, 0, 0), o.removeDuplicates = true; },
         1, 0, 1, 0, 0, 2, 1},
        {"reversed cubic removed",
         [](auto& d, auto& o) {
             // The second cubic is the first traced backwards, with its controls in reverse order,
             // so it counts as a duplicate.
             cubic(d, {0, 0, 1, 2, 3, 2, 4, 0}), cubic(d, {4, 0, 3, 2, 1, 2, 0, 0}),
                 o.removeDuplicates = true;
         },
         1, 0, 1, 0, 0, 2, 1},
        {"cubic with other control points kept",
         [](auto& d, auto& o) {
             // Same ends, but the controls are mirrored below the axis, so it is a different curve
             // and is kept.
             cubic(d, {0, 0, 1, 2, 3, 2, 4, 0}), cubic(d, {0, 0, 1, -2, 3, -2, 4, 0}),
                 o.removeDuplicates = true;
         },
         2, 0, 0, 0, 0, 2, 1},
        {"same segment in two groups, one compound",
         [](auto& d, auto& o) {
             d.groups.resize(2), segment(d, 0, 0, 1, 0, 0), segment(d, 0, 0, 1, 0, 1),
                 o.removeDuplicates = true;
         },
         1, 0, 1, 0, 0, 2, 1},
        {"same segment in two groups, split",
         [](auto& d, auto& o)
         {
             d.groups.resize(2), segment(d, 0, 0, 1, 0, 0), segment(d, 0, 0, 1, 0, 1);
             // Splitting by group keeps one copy per group, so nothing is counted as a duplicate
             // and two compounds come out.
             o.removeDuplicates = true, o.splitByGroup = true;
         },
         2, 0, 0, 0, 0, 2, 2},
        {"unselected group",
         [](auto& d, auto& o)
         {
             d.groups.resize(3), segment(d, 0, 0, 1, 0, 0), segment(d, 0, 1, 1, 1, 1),
                 segment(d, 0, 2, 1, 2, 2);
             // Only group 1 of the three exists among -4, 1 and 9, so groups 0 and 2 are
             // unselected.
             o.selectedGroups = {1, -4, 9};
         },
         1, 0, 0, 2, 0, 2, 1},
        // Regression: a coordinate that cannot be snapped in a group that is not selected refused the
        // whole page; with the automatic tolerance an infinite one also made the tolerance infinite.
        {"unselected groups with coordinates that cannot be snapped",
         [](auto& d, auto& o)
         {
             const double inf = std::numeric_limits<double>::infinity();
             d.groups.resize(3), segment(d, 0, 0, 1, 0, 0), segment(d, 0, 1, inf, 1, 1);
             cubic(d, {1e300, 0, 1, 1, 2, 2, 3, std::numeric_limits<double>::quiet_NaN()}, 2);
             segment(d, 1, 0, 1, 1, 0);
             // The infinite, 1e300 and NaN coordinates sit only in unselected groups 1 and 2;
             // group 0's two segments meet at (1, 0), giving 2 edges and 3 vertices.
             o.selectedGroups = {0};
         },
         2, 0, 0, 2, 0, 3, 1},
        {"the same with the automatic tolerance",
         [](auto& d, auto& o)
         {
             const double inf = std::numeric_limits<double>::infinity();
             d.groups.resize(2), segment(d, 0, 0, 1, 0, 0), segment(d, -inf, 1, inf, 1, 1);
             segment(d, 1, 0, 1, 1, 0);
             // The infinite span of the unselected group must not enter the automatic tolerance,
             // which is computed from the points.
             o.selectedGroups = {0}, o.snapTolerance = 0;
         },
         2, 0, 0, 1, 0, 3, 1},
        {"below minimum size, ends still attract",
         [](auto& d, auto& o) { segment(d, 0, 0, 0.5, 0), segment(d, 0.505, 0, 2, 0), o.minimumSize = 1; }, 1,
         0, 0, 0, 1, 2, 1},
    };
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page();
        HxOccPdfBuildOptions o = options();
        c.make(data, o);
        const HxOccPdfBuildResult result = build(data, o);
        EXPECT_EQ(result.edgeCount, c.edges) << c.name;
        EXPECT_EQ(result.collapsedCount, c.collapsed) << c.name;
        EXPECT_EQ(result.duplicateCount, c.duplicates) << c.name;
        EXPECT_EQ(result.unselectedCount, c.unselected) << c.name;
        EXPECT_EQ(result.tooSmallCount, c.tooSmall) << c.name;
        EXPECT_EQ(result.vertexCount, c.vertices) << c.name;
        EXPECT_EQ(result.shapes.size(), c.shapes) << c.name;
    }
}

// A cubic drawn from (0, 0) to (4, 0) with control points (1, 2), (3, 2), after a segment that created
// the node (4.005, 0): the curve runs from that node (lower index) to (0, 0), its end poles are the node
// positions and its inner poles the drawn ones, in reversed order.
TEST(HxOccPdfShapeBuilder_geometry, cubicPolesAreMergedEndsAndDrawnControls)
{
    HxOccPdfVectorData data = page();
    // The segment comes first, so its start (4.005, 0) exists as a node before the cubic's end (4,
    // 0) arrives 0.005 away and snaps onto it.
    segment(data, 4.005, 0, 6, 0);
    cubic(data, {0, 0, 1, 2, 3, 2, 4, 0});
    const HxOccPdfBuildResult result = build(data, options());
    // Nodes are (4.005, 0), (6, 0) and (0, 0).
    EXPECT_EQ(result.vertexCount, 3u);
    int cubics = 0;
    for (const TopoDS_Edge& edge : edgesOf(result))
    {
        double first, last;
        const Handle(Geom_BezierCurve) curve =
            Handle(Geom_BezierCurve)::DownCast(BRep_Tool::Curve(edge, first, last));
        if (curve.IsNull())
            continue;
        ++cubics;
        ASSERT_EQ(curve->NbPoles(), 4);
        const gp_Pnt expected[4] = {gp_Pnt(4.005, 0, 0), gp_Pnt(3, 2, 0), gp_Pnt(1, 2, 0), gp_Pnt(0, 0, 0)};
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(curve->Pole(i + 1).Distance(expected[i]), 1e-15) << "pole " << i + 1;
    }
    EXPECT_EQ(cubics, 1);
}

// A 3 x 4 rectangle with its diagonal: lengths 3, 3, 4, 4 and 5.
TEST(HxOccPdfShapeBuilder_geometry, segmentLengthsAreTheDrawnOnes)
{
    HxOccPdfVectorData data = page();
    segment(data, 0, 0, 3, 0);
    segment(data, 3, 0, 3, 4);
    segment(data, 3, 4, 0, 4);
    segment(data, 0, 4, 0, 0);
    // The diagonal is sqrt(3² + 4²) = 5.
    segment(data, 0, 0, 3, 4);
    const std::vector<double> lengths = sortedLengths(build(data, options()));
    const double expected[] = {3, 3, 4, 4, 5};
    ASSERT_EQ(lengths.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(lengths[i], expected[i], 1e-12);
}

TEST(HxOccPdfShapeBuilder_wires, chainsConnectedEdges)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<double, 4>> segments;
        std::uint64_t wires, loose;
        bool closed;
    } cases[] = {
        {"rectangle", {{0, 0, 3, 0}, {3, 0, 3, 4}, {0, 4, 3, 4}, {0, 4, 0, 0}}, 1, 0, true},
        {"three-edge star", {{0, 0, 1, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}, 0, 3, false},
        {"L", {{0, 0, 2, 0}, {2, 0, 2, 1}}, 1, 0, false},
        {"rectangle with a tail",
         {{0, 0, 3, 0}, {3, 0, 3, 4}, {3, 4, 0, 4}, {0, 4, 0, 0}, {3, 4, 5, 6}},
         1,
         1,
         true},
    };
    for (const Case& c : cases)
    {
        HxOccPdfVectorData data = page();
        for (const auto& s : c.segments)
            segment(data, s[0], s[1], s[2], s[3]);
        HxOccPdfBuildOptions o = options();
        o.makeWires = true;
        const HxOccPdfBuildResult result = build(data, o);
        EXPECT_EQ(result.wireCount, c.wires) << c.name;
        EXPECT_EQ(result.looseEdgeCount, c.loose) << c.name;
        ASSERT_EQ(result.shapes.size(), 1u);
        // Every wire in the single compound must match the case's closedness.
        for (TopExp_Explorer it(result.shapes[0]->GetShape(), TopAbs_WIRE); it.More(); it.Next())
            EXPECT_EQ(BRep_Tool::IsClosed(it.Current()), c.closed) << c.name;
    }
}

// Groups: "walls"; no name and colour (300, -5, 128), clamped to #FF0080; a group whose only primitive
// collapsed. Both kept groups share the corner (1, 0).
TEST(HxOccPdfShapeBuilder_groups, labelsShapeGroupsAndSharedVertices)
{
    HxOccPdfVectorData data = page(3);
    data.groups[0].name = "walls";
    data.groups[1].red = 300, data.groups[1].green = -5, data.groups[1].blue = 128;
    segment(data, 0, 0, 1, 0, 0);
    segment(data, 1, 0, 1, 1, 1);
    // This segment is 0.001 long, below tol 0.01, so group 2 produces no shape and no label.
    segment(data, 7, 7, 7, 7.001, 2);
    HxOccPdfBuildOptions o = options();
    o.splitByGroup = true;
    const HxOccPdfBuildResult split = build(data, o);
    EXPECT_EQ(split.labels, (std::vector<std::string>{"walls", "#FF0080"}));
    // Each shape records the index of the group it came from, so group 2 is skipped without
    // leaving a gap.
    EXPECT_EQ(split.shapeGroups, (std::vector<int>{0, 1}));
    EXPECT_EQ(split.sharedVertexCount, 1u);
    ASSERT_EQ(split.shapes.size(), 2u);
    TopTools_IndexedMapOfShape first, second;
    TopExp::MapShapes(split.shapes[0]->GetShape(), TopAbs_VERTEX, first);
    TopExp::MapShapes(split.shapes[1]->GetShape(), TopAbs_VERTEX, second);
    int common = 0;
    // The vertex maps are 1-based; a vertex counts as common when the very same vertex appears in
    // both compounds, here (1, 0).
    for (int i = 1; i <= first.Extent(); ++i)
        common += second.Contains(first(i)) ? 1 : 0;
    EXPECT_EQ(common, 1);

    o.splitByGroup = false;
    const HxOccPdfBuildResult whole = build(data, o);
    EXPECT_EQ(whole.labels, (std::vector<std::string>{"PDF page"}));
    // Without splitting there is one compound for the whole page, labelled "PDF page" and given
    // group -1.
    EXPECT_EQ(whole.shapeGroups, (std::vector<int>{-1}));
    EXPECT_EQ(whole.sharedVertexCount, 0u);
}
