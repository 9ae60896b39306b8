/*
 * Unit tests for three small value types. The graphics counts add entry by entry. The error
 * statistics keep maxima, sums and a point count. The graphics context reads optional per-node
 * tables and falls back to fixed values for a node that has no entry.
 */
#include "BvGraphicsContext.h"
#include "BvImplexErrorStats.h"
#include "BvMesh.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

TEST(BvGraphicsCounts_add, addsEntryByEntry)
{
    BvGraphicsCounts total;
    total += BvGraphicsCounts{0, 3, 4, 0, 0, 6, 4};
    total += BvGraphicsCounts{0, 0, 0, 6, 12, 6, 4};
    // Entrywise sums of the two operands: 3+0, 4+0, 0+6, 0+12, 6+6 and 4+4.
    EXPECT_EQ(total, (BvGraphicsCounts{0, 3, 4, 6, 12, 12, 8}));
    EXPECT_NE(total, BvGraphicsCounts());
}

TEST(BvImplexErrorStats_addPoint, keepsMaximaSumsAndCount)
{
    BvImplexErrorStats stats;
    stats.addPoint(0.2, 1.0);
    stats.addPoint(0.1, 3.0);
    // Each maximum is tracked on its own: maxError comes from the first point and maxReference
    // from the second.
    EXPECT_EQ(stats.maxError, 0.2);
    EXPECT_EQ(stats.maxReference, 3.0);
    // The approximate comparison is needed because 0.2 + 0.1 is not exactly 0.3 in binary floating
    // point.
    EXPECT_DOUBLE_EQ(stats.sumError, 0.3);
    EXPECT_EQ(stats.sumReference, 4.0);
    EXPECT_EQ(stats.count, 2);
}

TEST(BvGraphicsContext_lookup, readsNodeTablesAndFallsBackWhenAbsent)
{
    const auto mesh = BvMesh::create();
    const double xyz[3] = {1.0, 2.0, 0.0};
    const BvNode first(0, xyz, mesh);
    const BvNode second(1, xyz, mesh);

    BvGraphicsContext context;
    // With no tables set, the deformed position is the node's own coordinates.
    EXPECT_EQ(context.deformedPosition(second), (std::array<double, 3>{1.0, 2.0, 0.0}));
    EXPECT_EQ(context.texCoord(second), (std::array<double, 2>{0.5, -0.5}));
    EXPECT_EQ(context.value(second), 0.0);

    // Tables for node 0 only: node 1 lies beyond them and gets the fallbacks.
    const std::vector<double> deformation{0.1, -0.2, 0.0};
    const std::vector<double> texCoords{0.25, 0.0};
    const std::vector<double> values{7.5};
    // The context stores only pointers, so these local vectors must outlive every lookup made
    // through it.
    context.deformation = &deformation;
    context.texCoords = &texCoords;
    context.values = &values;
    // The node coordinates plus node 0's deformation entries: 1.0 + 0.1 and 2.0 - 0.2.
    EXPECT_EQ(context.deformedPosition(first), (std::array<double, 3>{1.1, 1.8, 0.0}));
    EXPECT_EQ(context.texCoord(first), (std::array<double, 2>{0.25, 0.0}));
    EXPECT_EQ(context.value(first), 7.5);
    EXPECT_EQ(context.deformedPosition(second), (std::array<double, 3>{1.0, 2.0, 0.0}));
    EXPECT_EQ(context.texCoord(second), (std::array<double, 2>{0.5, -0.5}));
    EXPECT_EQ(context.value(second), 0.0);
}
