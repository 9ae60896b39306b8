#include "BvStageAssigner.h"
#include "BvMesherDomain.h"

#include <gtest/gtest.h>

namespace
{

// Base line at 0 and surface at 3 over [-10, 10].
const std::vector<BvSkylinePoint> flat = {{-10, 0, 3}, {10, 0, 3}};

BvMesherDomain::node at(double x, double y)
{
    BvMesherDomain::node n;
    n.x = x;
    n.y = y;
    return n;
}

// A six-node triangle on six new nodes whose corner centroid is (0, yc).
size_t triangle(BvMesherDomain& d, double yc, int flags, int stage)
{
    const auto first = static_cast<std::int64_t>(d.nodes.size());
    for (const BvMesherDomain::node& n : {at(-0.3, yc - 0.1), at(0.3, yc - 0.1), at(0.0, yc + 0.2),
                                          at(0.0, yc - 0.1), at(0.15, yc + 0.05), at(-0.15, yc + 0.05)})
        d.nodes.push_back(n);
    BvMesherDomain::triangle_quadratic_element t;
    t.node0 = first, t.node1 = first + 1, t.node2 = first + 2;
    t.mid01 = first + 3, t.mid12 = first + 4, t.mid20 = first + 5;
    t.flags = flags;
    t.stage = stage;
    d.triangleQuadraticElements.push_back(t);
    return d.triangleQuadraticElements.size() - 1;
}

} // namespace

TEST(BvStageAssigner, soilTrianglesTakeTheSliceOfTheirCentroid)
{
    // nL = 3 slices of height 1 between base 0 and surface 3; above the surface counts as the last.
    const struct
    {
        double yc;
        int stage;
    } cases[] = {{0.5, 2}, {1.5, 3}, {2.9, 4}, {3.2, 4}, {-0.1, 0}};
    for (const auto& c : cases)
    {
        BvMesherDomain d;
        triangle(d, c.yc, BvMesherDomain::SoilTriangle, 0);
        BvStageAssigner::assign(d, flat, 3);
        EXPECT_EQ(d.triangleQuadraticElements[0].stage, c.stage) << c.yc;
        for (const BvMesherDomain::node& n : d.nodes)
            EXPECT_EQ(n.stage, c.stage);
    }
}

TEST(BvStageAssigner, structureFootingsTopLayersNodesAndInterfaces)
{
    BvMesherDomain d;
    const size_t footing = triangle(d, 0.5, BvMesherDomain::ConcreteTriangle, 1);
    const size_t soil = triangle(d, 2.5, BvMesherDomain::SoilTriangle, 0); // stage 4 with nL = 3
    const size_t top = triangle(d, 3.5, BvMesherDomain::TopLayerTriangle, 0);
    // A steel line on three new nodes, and a lone node used by an interface only.
    const auto steel = static_cast<std::int64_t>(d.nodes.size());
    for (double x : {-1.0, 1.0, 0.0})
        d.nodes.push_back(at(x, 1.0));
    d.lineQuadraticElements.push_back({steel, steel + 1, steel + 2, 0, 0, BvMesherDomain::SteelLine, 0});
    const auto lone = static_cast<std::int64_t>(d.nodes.size());
    d.nodes.push_back(at(5.0, 1.0));
    d.nodes[lone].stage = 7;
    // Interfaces: steel against the stage-4 soil triangle's corners, and the lone node against itself.
    const std::int64_t s0 = d.triangleQuadraticElements[soil].node0;
    d.cohesiveQuadraticElements.push_back({steel, steel + 1, steel + 2, s0, s0 + 1, s0 + 3, 0, 0, 0x20});
    d.cohesiveQuadraticElements.push_back({lone, lone, lone, lone, lone, lone, 0, 9, 0x20});

    BvStageAssigner::assign(d, flat, 3);
    EXPECT_EQ(d.triangleQuadraticElements[footing].stage, 1);
    EXPECT_EQ(d.triangleQuadraticElements[soil].stage, 4);
    EXPECT_EQ(d.triangleQuadraticElements[top].stage, 5);
    EXPECT_EQ(d.lineQuadraticElements[0].stage, 1);
    EXPECT_EQ(d.nodes[steel].stage, 1);
    EXPECT_EQ(d.nodes[lone].stage, 0);
    EXPECT_EQ(d.cohesiveQuadraticElements[0].stage, 4);
    EXPECT_EQ(d.cohesiveQuadraticElements[1].stage, 0);

    // Fewer layers: the soil is re-sliced and the top layers move to the new last stage.
    BvStageAssigner::assign(d, flat, 1);
    EXPECT_EQ(d.triangleQuadraticElements[soil].stage, 2);
    EXPECT_EQ(d.triangleQuadraticElements[top].stage, 3);
    EXPECT_EQ(d.triangleQuadraticElements[footing].stage, 1);
}

TEST(BvStageAssigner, needsTwoSkylinePointsAndSurvivesAThinCover)
{
    BvMesherDomain d;
    triangle(d, 0.5, BvMesherDomain::SoilTriangle, 6);
    BvStageAssigner::assign(d, {{0, 0, 3}}, 3);
    EXPECT_EQ(d.triangleQuadraticElements[0].stage, 6);
    // Surface 1e-9 above the base: the centroid lies billions of slices up, still the last layer.
    BvStageAssigner::assign(d, {{-10, 0, 1e-9}, {10, 0, 1e-9}}, 3);
    EXPECT_EQ(d.triangleQuadraticElements[0].stage, 4);
    // No height between base and surface: the first layer.
    BvStageAssigner::assign(d, {{-10, 0, 0}, {10, 0, 0}}, 3);
    EXPECT_EQ(d.triangleQuadraticElements[0].stage, 2);
}
