/*
 * Tests that turn mesher domains into display shapes. Hand-built domains and BvTestBlock blocks go
 * through BvMeshShapeMaker::make, and the tests check the count, order, vertices, indices and
 * shared materials of the shapes that come back. Stage colours are checked both through the face
 * normals and directly through stageColour. BvSurfaceShapeMaker is checked in two steps: cutStrip
 * clips a skyline to a block's x range, and make extrudes the strips into stacked layers.
 */
#include "BvMeshShapeMaker.h"
#include "BvMesherDomain.h"
#include "BvScenePalette.h"
#include "BvSurfaceShapeMaker.h"
#include "BvTestBlock.h"
#include "HxMaterial.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// A node with only position and fixity set; every other member keeps the default of
// BvMesherDomain::node.
BvMesherDomain::node node(double x, double y, bool fixX, bool fixY)
{
    BvMesherDomain::node n;
    n.x = x;
    n.y = y;
    n.fixX = fixX;
    n.fixY = fixY;
    return n;
}

} // namespace

TEST(BvMeshShapeMaker, steelOnlyDomainGivesTheLinesAndThreePointSets)
{
    BvMesherDomain d;
    // One node for each fixity combination: both, x only, y only and none; the free node at (5, 5)
    // belongs to no element.
    d.nodes = {node(0, 0, true, true), node(2, 0, true, false), node(1, 0, false, true),
               node(5, 5, false, false)};
    // A steel line from node 0 to node 1 with midside node 2, so the expected indices 0, 2, 2, 1
    // draw it as two segments through the midside.
    d.lineQuadraticElements.push_back({0, 1, 2, 0, 1, BvMesherDomain::SteelLine, 0});

    const std::vector<boost::shared_ptr<HxShape>> shapes = BvMeshShapeMaker::make(d);
    // The line shape comes first, then one single-point shape per fixed kind; the free node gives
    // none, hence four shapes.
    ASSERT_EQ(shapes.size(), 4u);
    const HxShapeEdge& steel = *shapes[0]->edges().at(0);
    EXPECT_EQ(steel.edgeType(), HxShapeEdge::Segments);
    EXPECT_EQ(steel.indices(), (std::vector<std::int32_t>{0, 2, 2, 1}));
    EXPECT_EQ(steel.vertices().at(2), HxVertex(1, 0, 0, 0, 0, 1));
    EXPECT_TRUE(shapes[0]->isCommitted());

    // Red: both directions; green: x only; blue: y only; the free node in none.
    const struct
    {
        double x;
        HxColor3 colour;
    } points[] = {{0, HxColor3(1, 0, 0)}, {2, HxColor3(0, 0.8f, 0)}, {1, HxColor3(0, 0, 1)}};
    for (size_t k = 0; k < 3; ++k)
    {
        const HxShape& s = *shapes[1 + k];
        ASSERT_EQ(s.vertices()->vertices().size(), 1u) << k;
        EXPECT_EQ(s.vertices()->vertices()[0].x, points[k].x);
        EXPECT_EQ(s.vertices()->indices(), std::vector<std::int32_t>{0});
        EXPECT_EQ(s.material()->pointColor, points[k].colour);
        const auto& options = s.material()->visibilityOptionsOverride();
        EXPECT_EQ(*options, HxMaterialVisibilityOptions(false, false, false, true));
        EXPECT_EQ(options, shapes[1]->material()->visibilityOptionsOverride()); // one shared object
    }
}

TEST(BvMeshShapeMaker, trianglesAreColouredByStage)
{
    auto d = BvTestBlock::make(0, 2, 0, 1, 1, 1, true); // two triangles, a line and an interface
    d->triangleQuadraticElements[0].stage = 2;
    d->triangleQuadraticElements[1].stage = 3;
    const std::vector<boost::shared_ptr<HxShape>> shapes = BvMeshShapeMaker::make(*d);
    ASSERT_EQ(shapes.size(), 8u);
    const HxShapeFace& face = *shapes[1]->faces().at(0);
    // Twelve vertices are 2 elements × 6 nodes, and eight triangles are 2 × 4, since each
    // quadratic triangle is split into four.
    ASSERT_EQ(face.vertices().size(), 12u);
    ASSERT_EQ(face.triangles().size(), 8u);
    // The second element's vertices start at 6, so its local triangle (0, 3, 5) becomes (6, 9,
    // 11).
    EXPECT_EQ(face.triangles()[4], HxTriangle(6, 9, 11)); // (0, 3, 5) of the second element
    // The stage colour travels in the normals (faceColorsFromNormals is set): vertex 0 belongs to
    // the stage-2 element and vertex 6 to the stage-3 one.
    EXPECT_DOUBLE_EQ(face.vertices()[0].nx, 183.0 / 255.0);
    EXPECT_DOUBLE_EQ(face.vertices()[0].ny, 121.0 / 255.0);
    EXPECT_DOUBLE_EQ(face.vertices()[6].ny, 200.0 / 255.0);
    EXPECT_TRUE(shapes[1]->material()->faceColorsFromNormals);
    EXPECT_TRUE(shapes[1]->material()->lineColorsFromNormals);
    EXPECT_EQ(shapes[2]->material(), shapes[1]->material());
    // Edge indices are 2 elements × 6 half-edges × 2 endpoints, which is 24.
    EXPECT_EQ(shapes[2]->meshEdges().at(0)->indices().size(), 2u * 6u * 2u);
    EXPECT_EQ(shapes[3]->faces().at(0)->triangles().size(), 4u);
    EXPECT_EQ(shapes[4]->material(), shapes[3]->material());

    // Colours repeat: stages 0 and 1 share one grey, and stages 2 and 6 give the same colour.
    const struct
    {
        int stage;
        double r, g, b;
    } colours[] = {{0, 0.9, 0.9, 0.9},
                   {1, 0.9, 0.9, 0.9},
                   {2, 183 / 255.0, 121 / 255.0, 100 / 255.0},
                   {5, 1.0, 200 / 255.0, 158 / 255.0},
                   {6, 183 / 255.0, 121 / 255.0, 100 / 255.0}};
    for (const auto& c : colours)
    {
        double r, g, b;
        BvMeshShapeMaker::stageColour(c.stage, r, g, b);
        EXPECT_DOUBLE_EQ(r, c.r) << c.stage;
        EXPECT_DOUBLE_EQ(g, c.g) << c.stage;
        EXPECT_DOUBLE_EQ(b, c.b) << c.stage;
    }
}

TEST(BvSurfaceShapeMaker, stripsCutTheSkylineAtTheBlockEnds)
{
    const std::vector<std::pair<double, double>> skyline = {{0, 0}, {2, 2}, {4, 2}, {6, 0}};
    const struct
    {
        double x0, x1;
        std::vector<std::pair<double, double>> points; // hand-interpolated
    } cases[] = {{1, 5, {{1, 1}, {2, 2}, {4, 2}, {5, 1}}},
                 {2, 4, {{2, 2}, {4, 2}}},
                 {-1, 3, {{-1, 0}, {0, 0}, {2, 2}, {3, 2}}}};
    // cutStrip interpolates at x0 and x1 and keeps the skyline points between them: x0 = 1 on the
    // rise from (0, 0) to (2, 2) gives y = 1, and x0 = -1, left of the skyline, stays at the first
    // height 0.
    for (const auto& c : cases)
    {
        const BvSurfaceStrip strip = BvSurfaceShapeMaker::cutStrip(skyline, c.x0, c.x1, -4.8);
        EXPECT_EQ(strip.points, c.points) << c.x0;
        EXPECT_EQ(strip.zFront, 0.0);
        // zFront is always 0 and zBack is the depth passed in.
        EXPECT_EQ(strip.zBack, -4.8);
    }
}

TEST(BvSurfaceShapeMaker, twoLayersOverThreePoints)
{
    const BvSurfaceStrip strip = BvSurfaceShapeMaker::cutStrip({{0, 0}, {1, 1}, {2, 1}}, 0, 2, -4.8);
    const std::vector<boost::shared_ptr<HxShape>> shapes = BvSurfaceShapeMaker::make({strip}, {0.1, 0.2});
    // One shape per layer thickness, stacked from the surface up.
    ASSERT_EQ(shapes.size(), 2u);
    // First layer: 2 front, 2 back, 2 top, 2 bottom and 2 end quads; the second has no bottom.
    const HxShapeFace& lowest = *shapes[0]->faces().at(0);
    // Ten quads of 4 vertices and 2 triangles each; the upper layer drops the 2 bottom quads,
    // leaving 8 × 4 = 32 vertices.
    EXPECT_EQ(lowest.vertices().size(), 40u);
    EXPECT_EQ(lowest.triangles().size(), 20u);
    EXPECT_EQ(shapes[1]->faces().at(0)->vertices().size(), 32u);
    EXPECT_EQ(shapes[0]->material(), BvScenePalette::instance().surfaceMaterial);
    // Front quad of the first segment: bottom at the surface + 1e-6, top 0.1 higher.
    EXPECT_DOUBLE_EQ(lowest.vertices()[0].y, 1e-6);
    EXPECT_DOUBLE_EQ(lowest.vertices()[3].y, 0.1 + 1e-6);
    // Top of the first segment (slope 1): normal (-1, 1) / sqrt 2; its bottom the reverse.
    const HxVertex& top = lowest.vertices()[16];
    EXPECT_NEAR(top.nx, -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(top.ny, std::sqrt(0.5), 1e-15);
    const HxVertex& bottom = lowest.vertices()[24];
    EXPECT_NEAR(bottom.nx, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(bottom.ny, -std::sqrt(0.5), 1e-15);
    // The second layer sits on the first: 0.1 to 0.3 above the surface.
    EXPECT_DOUBLE_EQ(shapes[1]->faces().at(0)->vertices()[0].y, 0.1 + 1e-6);
    // Outline: 4 lines per segment and 4 at each end, two vertices each.
    EXPECT_EQ(shapes[0]->edges().at(0)->vertices().size(), 2u * (4 * 2 + 4 * 2));
}
