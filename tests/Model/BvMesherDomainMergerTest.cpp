#include "BvMesherDomainMerger.h"
#include "BvTestBlock.h"

#include <gtest/gtest.h>

namespace
{

// Each block here is one cell, 3 x 3 grid nodes: left side grid i = 0, right side i = 2.
const int nx = 1;

BvMesherDomainMerger::Part part(const boost::shared_ptr<BvMesherDomain>& d, double ox, double oy)
{
    BvMesherDomainMerger::Part p;
    p.domain = d;
    p.offsetX = ox;
    p.offsetY = oy;
    return p;
}

} // namespace

TEST(BvMesherDomainMerger, nothingToMergeGivesNoDomain)
{
    EXPECT_FALSE(BvMesherDomainMerger::merge({}));
}

TEST(BvMesherDomainMerger, oneProductIsAShiftedCopyWithItsOwnIds)
{
    auto block = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, true);
    block->lineElements.resize(1); // linear lists are not taken over
    for (size_t i = 0; i < block->nodes.size(); ++i)
        block->nodes[i].id = static_cast<int>(100 + i);
    block->triangleQuadraticElements[1].id = 77;

    const auto merged = BvMesherDomainMerger::merge({part(block, 2.0, 0.5)});

    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->nodes.size(), block->nodes.size());
    for (size_t i = 0; i < block->nodes.size(); ++i)
    {
        EXPECT_EQ(merged->nodes[i].x, block->nodes[i].x + 2.0);
        EXPECT_EQ(merged->nodes[i].y, block->nodes[i].y + 0.5);
        EXPECT_EQ(merged->nodes[i].id, block->nodes[i].id);
        EXPECT_EQ(merged->nodes[i].fixX, block->nodes[i].fixX);
    }
    EXPECT_EQ(merged->triangleQuadraticElements[1].id, 77);
    EXPECT_EQ(merged->triangleQuadraticElements[1].mid12, block->triangleQuadraticElements[1].mid12);
    EXPECT_EQ(merged->lineQuadraticElements.size(), 1u);
    EXPECT_EQ(merged->cohesiveQuadraticElements.size(), 1u);
    EXPECT_TRUE(merged->lineElements.empty());
}

TEST(BvMesherDomainMerger, touchingBlocksShareTheirCommonSide)
{
    // A over [0, 2], B over [-1, 1] placed at x = 3 (so [2, 4]), 1e-5 off along y: within 1e-4.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, false);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, 1, false);
    const auto merged = BvMesherDomainMerger::merge({part(a, 0.0, 0.0), part(b, 3.0, 1e-5)});

    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->nodes.size(), a->nodes.size() + b->nodes.size() - 3);
    for (size_t i = 0; i < merged->nodes.size(); ++i)
        EXPECT_EQ(merged->nodes[i].id, static_cast<int>(i));
    const auto node = [&](std::int64_t k) { return merged->nodes[static_cast<size_t>(k)]; };
    // The common side is A's right side: the bottom corner (fixY in both) keeps fixX, the others lose it.
    EXPECT_TRUE(node(BvTestBlock::gridNode(nx, 2, 0)).fixX);
    EXPECT_FALSE(node(BvTestBlock::gridNode(nx, 2, 1)).fixX);
    EXPECT_FALSE(node(BvTestBlock::gridNode(nx, 2, 2)).fixX);
    // B's triangles use A's side nodes; B's outer side keeps fixX.
    const BvMesherDomain::triangle_quadratic_element& firstOfB = merged->triangleQuadraticElements[2];
    EXPECT_EQ(firstOfB.node0, BvTestBlock::gridNode(nx, 2, 0));
    const BvMesherDomain::node outer = node(firstOfB.node1);
    EXPECT_DOUBLE_EQ(outer.x, 4.0);
    EXPECT_TRUE(outer.fixX);
    // Element ids run over the merged lists.
    for (size_t k = 0; k < merged->triangleQuadraticElements.size(); ++k)
        EXPECT_EQ(merged->triangleQuadraticElements[k].id, static_cast<int>(k));
}

TEST(BvMesherDomainMerger, fixXNodeWithoutPartnerIsAppendedWithItsFlags)
{
    // B's left side lands at x = 2 + 2e-4, farther than 1e-4 from A's right side.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, true);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, 1, true);
    const auto merged = BvMesherDomainMerger::merge({part(a, 0.0, 0.0), part(b, 3.0 + 2e-4, 0.0)});

    ASSERT_EQ(merged->nodes.size(), a->nodes.size() + b->nodes.size());
    const BvMesherDomain::node& leftOfB = merged->nodes[a->nodes.size() + BvTestBlock::gridNode(nx, 0, 1)];
    EXPECT_TRUE(leftOfB.fixX);
    EXPECT_TRUE(merged->nodes[BvTestBlock::gridNode(nx, 2, 1)].fixX);
    // Lines and interfaces are renumbered over the merged lists and refer to the appended nodes.
    ASSERT_EQ(merged->lineQuadraticElements.size(), 2u);
    EXPECT_EQ(merged->lineQuadraticElements[1].id, 1);
    EXPECT_EQ(merged->lineQuadraticElements[1].node0, a->lineQuadraticElements[0].node0 + a->nodes.size());
    EXPECT_EQ(merged->cohesiveQuadraticElements[1].id, 1);
}
