/*
 * Checks the face-building helpers of BvGeometryUtils. makeOccFace turns one closed polyline, or
 * an outline followed by hole contours, into an OpenCASCADE face, or returns null; some failures
 * write a one-line reason to std::cerr and others write nothing. makeVisualFace triangulates the
 * same input into an HxShape that the tests expect to be non-null even when no face results.
 * makeBackFaces copies a shape moved along -z with flipped normals, and appendShape shares parts
 * between shapes. The local helpers build contours, measure face area and capture std::cerr around
 * a call, so each test can assert both the result and the exact message.
 */
#include "BvGeometryUtils.h"
#include "HxOccShape.h"
#include "HxShape.h"
#include "VantrelTestSupport.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

using namespace BvGeometryUtils;

namespace
{
using EdgePtr = boost::shared_ptr<HxShapeEdge>;

// A closed polyline through the points (the first index repeated at the end).
EdgePtr contour(const std::vector<std::pair<double, double>>& points)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    for (const auto& p : points)
    {
        // Each point takes the next vertex index, so the index list is 0 .. n-1 followed by a
        // closing 0; three points give {0, 1, 2, 0}.
        edge->indices().push_back(static_cast<std::int32_t>(edge->vertices().size()));
        edge->vertices().emplace_back(p.first, p.second, 0.0);
    }
    // Repeating index 0 closes the polyline by index. The open-polyline test pops this entry to
    // get an open one.
    edge->indices().push_back(0);
    return edge;
}

// Counter-clockwise square with its lower-left corner at (x0, y0); square(0, 0, 4) has area 16.
EdgePtr square(double x0, double y0, double side)
{
    return contour({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

double area(const HxOccShape& shape)
{
    GProp_GProps props;
    // Surface properties integrate over the face, so Mass() is its area with any holes excluded.
    // The hole test relies on this.
    BRepGProp::SurfaceProperties(shape.GetShape(), props);
    return props.Mass();
}

// Calls make with std::cerr captured; returns what was written.
template <typename Make> std::string captureErrors(Make make)
{
    // The capture is made before make runs and read after it, so only output written during the
    // call is returned.
    VantrelTest::StreamCapture capture(std::cerr);
    make();
    return capture.text();
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // Comparing the first prefix.size() characters gives 0 only when text begins with prefix; a
    // shorter text compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

TEST(BvMakeOccFace, closedPolylineGivesAFaceWithExactlyItsVertices)
{
    // Right triangle with legs 2 and 1: area 0.5 * 2 * 1 = 1. Its three segments become three face
    // edges.
    const auto triangle = makeOccFace(contour({{0, 0}, {2, 0}, {0, 1}}));
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->GetShapeType(), TopAbs_FACE);
    EXPECT_EQ(triangle->GetTopologyMap().edges().Extent(), 3);
    EXPECT_NEAR(area(*triangle), 1.0, 1e-12);

    // The boundary is not remeshed: a square drawn with 8 points keeps 8 vertices and 8 edges.
    const auto eight = makeOccFace(joinEdges(
        {lineXy(0, 0, 2, 0, 1.0), lineXy(2, 0, 2, 2, 1.0), lineXy(2, 2, 0, 2, 1.0), lineXy(0, 2, 0, 0, 1.0)},
        true));
    // Each side of length 2 split into pieces of 1.0 has 2 segments. The closed join then holds 4
    // * 2 = 8 distinct vertices, because the repeated start is dropped.
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->GetTopologyMap().vertices().Extent(), 8);
    EXPECT_EQ(eight->GetTopologyMap().edges().Extent(), 8);
    EXPECT_NEAR(area(*eight), 4.0, 1e-12);
}

TEST(BvMakeOccFace, duplicateVertexIsRefusedWithTheMessageAndNoFace)
{
    boost::shared_ptr<HxOccShape> face;
    const std::string errors = captureErrors(
        [&] {
            // Points 2 and 3 coincide, giving a zero-length segment that the face builder rejects.
            face = makeOccFace(contour({{0, 0}, {1, 0}, {1, 0}, {0, 1}}));
        });
    EXPECT_FALSE(face);
    // The message must be the fixed prefix followed by a non-empty reason, all on one line with no
    // trailing newline.
    EXPECT_TRUE(startsWith(errors, "makeOccFace: BRepBuilderAPI_MakeFace failed: ")) << errors;
    EXPECT_GT(errors.size(), std::string("makeOccFace: BRepBuilderAPI_MakeFace failed: ").size());
    EXPECT_EQ(errors.find('\n'), std::string::npos);
}

TEST(BvMakeOccFace, unusablePolylinesGiveNoFace)
{
    auto twoIndices = boost::make_shared<HxShapeEdge>();
    twoIndices->vertices() = {HxVertex(0, 0, 0), HxVertex(1, 0, 0), HxVertex(0, 1, 0)};
    // Three vertices but only two indices make a single segment, which cannot bound a face. Unlike
    // the duplicate-vertex case, this must fail with nothing written.
    twoIndices->indices() = {0, 1};
    boost::shared_ptr<HxOccShape> face;
    EXPECT_EQ(captureErrors([&] { face = makeOccFace(twoIndices); }), "");
    EXPECT_FALSE(face);
    // A null edge pointer also gives a null face.
    EXPECT_FALSE(makeOccFace(EdgePtr()));

    // An index beyond the vertex list is reported, not read.
    auto badIndex = contour({{0, 0}, {1, 0}, {0, 1}});
    // Index 7 lies past the three vertices. The expected output is the generic exception text, not
    // a builder reason.
    badIndex->indices() = {0, 1, 7, 0};
    EXPECT_EQ(captureErrors([&] { face = makeOccFace(badIndex); }), "makeOccFace: unexpected exception");
    EXPECT_FALSE(face);
}

// Regression: an open polyline used to give an invalid face (its wire not closed) that looked made.
TEST(BvMakeOccFace, openPolylineIsRefused)
{
    auto open = contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Popping the closing 0 leaves indices {0, 1, 2, 3}: four points that never return to the
    // start.
    open->indices().pop_back();
    boost::shared_ptr<HxOccShape> face;
    EXPECT_EQ(captureErrors([&] { face = makeOccFace(open); }),
              "makeOccFace: BRepBuilderAPI_MakeFace failed: the polyline is not closed");
    EXPECT_FALSE(face);
    EXPECT_EQ(captureErrors(
                  [&] {
                      // Through the outline-plus-holes overload, the same open contour is reported
                      // under the shorter "BRepBuilderAPI failed" prefix.
                      face = makeOccFace(std::vector<EdgePtr>{square(0, 0, 4), open});
                  }),
              "makeOccFace: BRepBuilderAPI failed: the polyline is not closed");
    EXPECT_FALSE(face);

    // Closed by position only: the last point lands on the first, which makes a closed wire.
    open->vertices().emplace_back(0.0, 0.0, 0.0);
    // Vertex 4 is a separate vertex placed at (0, 0), and the indices become {0, 1, 2, 3, 4}.
    // Coincident ends are enough for the face, whose area is the unit square's 1.
    open->indices().push_back(4);
    face = makeOccFace(open);
    ASSERT_TRUE(face);
    EXPECT_NEAR(area(*face), 1.0, 1e-12);
}

TEST(BvMakeOccFaceWithHoles, firstContourIsTheOutlineAndTheOthersHoles)
{
    const auto face =
        makeOccFace(std::vector<EdgePtr>{square(0, 0, 4), square(1, 1, 1), square(2.5, 2.5, 1)});
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetShapeType(), TopAbs_FACE);
    EXPECT_NEAR(area(*face), 16.0 - 2.0, 1e-9);
}

TEST(BvMakeOccFaceWithHoles, anyUnusableContourGivesNoFaceSilently)
{
    auto twoIndices = boost::make_shared<HxShapeEdge>();
    twoIndices->vertices() = {HxVertex(1, 1, 0), HxVertex(2, 1, 0)};
    twoIndices->indices() = {0, 1};
    const std::vector<std::vector<EdgePtr>> lists = {
        {}, {square(0, 0, 4), twoIndices}, {square(0, 0, 4), EdgePtr()}};
    for (const auto& list : lists)
    {
        boost::shared_ptr<HxOccShape> face;
        EXPECT_EQ(captureErrors([&] { face = makeOccFace(list); }), "");
        EXPECT_FALSE(face);
    }
    boost::shared_ptr<HxOccShape> face;
    const std::string errors = captureErrors(
        [&] {
            // A lone contour with a duplicate vertex goes through the list overload and is
            // reported under that overload's prefix.
            face = makeOccFace(std::vector<EdgePtr>{contour({{0, 0}, {1, 0}, {1, 0}, {0, 1}})});
        });
    EXPECT_FALSE(face);
    EXPECT_TRUE(startsWith(errors, "makeOccFace: BRepBuilderAPI failed: ")) << errors;
}

TEST(BvMakeVisualFace, triangulatesTheFaceOrGivesAnEmptyShape)
{
    // A 4 x 4 square with a 1 x 1 hole: the triangles cover 15 square units in the z = 0 plane.
    const auto shape = makeVisualFace(std::vector<EdgePtr>{square(0, 0, 4), square(1, 1, 1)});
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->isCommitted());
    ASSERT_EQ(shape->faces().size(), 1u);
    const auto& face = *shape->faces()[0];
    ASSERT_FALSE(face.triangles().empty());
    double covered = 0.0;
    for (const HxTriangle& t : face.triangles())
    {
        const HxVertex& a = face.vertices().at(t.v0);
        const HxVertex& b = face.vertices().at(t.v1);
        const HxVertex& c = face.vertices().at(t.v2);
        // A triangle's area is half the absolute 2D cross product of two of its edge vectors. The
        // sum must be 16 - 1 = 15, so the triangles cover the holed face exactly once.
        covered += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    EXPECT_NEAR(covered, 15.0, 1e-9);
    for (const HxVertex& v : face.vertices())
        EXPECT_EQ(v.z, 0.0);
    // The two four-segment contours give 4 + 4 = 8 edges in the shape.
    EXPECT_EQ(shape->edges().size(), 8u);
    // The single-contour overload also yields one face.
    EXPECT_EQ(makeVisualFace(square(0, 0, 2))->faces().size(), 1u);

    // No face: an empty shape, not a null pointer.
    boost::shared_ptr<HxShape> none;
    // The duplicate-vertex contour fails. Its std::cerr output is captured only to keep the log
    // quiet and is not checked.
    captureErrors([&] { none = makeVisualFace(contour({{0, 0}, {1, 0}, {1, 0}, {0, 1}})); });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->faces().empty());
    // An empty contour list also gives a non-null shape.
    ASSERT_TRUE(makeVisualFace(std::vector<EdgePtr>{}));
}

TEST(BvMakeBackFaces, facesAndEdgesMoveBackWithTurnedNormals)
{
    auto front = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices() = {HxVertex(0, 0, 0, 0, 0, 1, 0.1, 0.2), HxVertex(1, 0, 0, 0, 0, 1),
                        HxVertex(0, 1, 0, 0.6, 0, 0.8)};
    face->triangles() = {HxTriangle(0, 1, 2)};
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->vertices() = {HxVertex(0, 0, 0, 0, 0, 1), HxVertex(1, 0, 0, 0, 0, 1)};
    edge->indices() = {0, 1};
    edge->edgeType() = HxShapeEdge::Segments;
    front->faces() = {face, nullptr};
    // A null face and a null edge sit beside real ones; the result must drop both and keep one of
    // each.
    front->edges() = {nullptr, edge};

    // Distance 2 moves every vertex to z = -2 and negates the normal's z, so (0, 0, 1) becomes (0,
    // 0, -1). The trailing values 0.1 and 0.2 carry over.
    const auto back = makeBackFaces(front, 2.0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isCommitted());
    ASSERT_EQ(back->faces().size(), 1u);
    ASSERT_EQ(back->edges().size(), 1u);
    // The back face is a new object, not the front face itself.
    EXPECT_NE(back->faces()[0], face);
    EXPECT_EQ(back->faces()[0]->vertices()[0], HxVertex(0, 0, -2, 0, 0, -1, 0.1, 0.2));
    EXPECT_EQ(back->faces()[0]->vertices()[2], HxVertex(0, 1, -2, 0.6, 0, -0.8));
    EXPECT_EQ(back->faces()[0]->triangles(), face->triangles());
    EXPECT_EQ(back->edges()[0]->vertices()[1], HxVertex(1, 0, -2, 0, 0, -1));
    EXPECT_EQ(back->edges()[0]->indices(), edge->indices());
    // The copy has type Polyline even though the source edge was Segments.
    EXPECT_EQ(back->edges()[0]->edgeType(), HxShapeEdge::Polyline);
    // The source is untouched.
    EXPECT_EQ(face->vertices()[0].z, 0.0);

    // A null source gives an empty shape, not a null pointer.
    const auto none = makeBackFaces(nullptr, 1.0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->faces().empty());
}

TEST(BvAppendShape, targetSharesTheSourceParts)
{
    auto a = boost::make_shared<HxShape>();
    a->edges().push_back(boost::make_shared<HxShapeEdge>());
    auto b = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices().emplace_back(1.0, 2.0, 3.0);
    b->faces().push_back(face);
    b->edges().push_back(boost::make_shared<HxShapeEdge>());

    appendShape(a, b);
    ASSERT_EQ(a->edges().size(), 2u);
    ASSERT_EQ(a->faces().size(), 1u);
    // Parts are shared by pointer, so a later change made through b shows through a.
    EXPECT_EQ(a->edges()[1], b->edges()[0]);
    b->faces()[0]->vertices()[0].x = 7.0;
    EXPECT_EQ(a->faces()[0]->vertices()[0].x, 7.0);
    EXPECT_FALSE(a->isCommitted());

    // A null source or a null target leaves the lists as they were.
    appendShape(a, nullptr);
    appendShape(nullptr, b);
    EXPECT_EQ(a->edges().size(), 2u);
    appendShape(a, a); // doubles its own lists
    EXPECT_EQ(a->edges().size(), 4u);
}
