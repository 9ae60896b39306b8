#include "BvMesherDomain.h"

#include <gtest/gtest.h>

// Writers rely on these defaults: a record filled only where it matters means "no product, no side,
// no top layer, no support label".
TEST(BvMesherDomain, newRecordsCarryTheNeutralDefaults)
{
    const BvMesherDomain domain;
    EXPECT_TRUE(domain.nodes.empty() && domain.lineElements.empty() && domain.triangleElements.empty() &&
                domain.cohesiveElements.empty() && domain.lineQuadraticElements.empty() &&
                domain.triangleQuadraticElements.empty() && domain.cohesiveQuadraticElements.empty());

    const BvMesherDomain::node node;
    EXPECT_EQ(node.x + node.y + node.z, 0.0);
    EXPECT_EQ(node.id, 0);
    EXPECT_EQ(node.stage, 0);
    EXPECT_FALSE(node.fixX || node.fixY || node.fixRotation);
    EXPECT_EQ(node.constraintTag, -1);

    const BvMesherDomain::triangle_element triangle;
    EXPECT_EQ(triangle.node0 + triangle.node1 + triangle.node2, 0);
    EXPECT_EQ(triangle.id + triangle.stage + triangle.flags, 0);
    EXPECT_EQ(triangle.product, -1);
    EXPECT_EQ(triangle.side, -1);
    EXPECT_EQ(BvMesherDomain::triangle_quadratic_element().topLayer, -1);
}
