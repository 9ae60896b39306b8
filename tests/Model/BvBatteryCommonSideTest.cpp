#include "BuilderFixtures.h"
#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvHeadlessAnalysis.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvProductType.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

namespace
{
const double fineSize = 0.19;    // just under the K100 plate interval (0.2 m)
const double soilSize = 1.2;     // coarse: a few elements over the soil
const double narrowWidth = 0.25; // 0.5 m between the two sheets

// Two products side by side, 0.25 m of soil between each sheet and the common side, level soil
// surfaces whose covers make the two soil tops meet at 1 m over the higher product.
struct NarrowBattery
{
    NarrowBattery(BvProductType::Value left, BvProductType::Value right)
    {
        document.setProductDataCount(2);
        document.setNumLayers(2);
        document.setMeshSizeFine(fineSize);
        document.setMeshSizeSoil(soilSize);
        BvDocumentContents contents = document.contents();
        contents.analysisSettings.numSteps = 1;
        document.setContents(contents);
        std::vector<BvProductData> rows;
        for (const BvProductType::Value type : {left, right})
        {
            BvProductData row = document.productData(rows.size());
            row.category = type;
            row.profile = 1; // K100
            row.product_index = 0;
            row.soil_width_left = row.soil_width_right = narrowWidth;
            rows.push_back(row);
        }
        BuilderTest::levelSoilTops(rows, 1.0, fineSize, soilSize);
        for (const BvProductData& row : rows)
            document.setProductData(row);
        cache = std::make_unique<BvProductBuildCache>(&document);
        bool completed = false;
        const QMetaObject::Connection done = QObject::connect(
            cache.get(), &BvProductBuildCache::buildCompleted, [&completed] { completed = true; });
        cache->onMeshSizesChanged();
        for (int i = 0; i < 100 && !completed; ++i)
            QCoreApplication::processEvents();
        QObject::disconnect(done);
        // Build errors are posted after the build; let them arrive.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    BvDocumentData document;
    std::unique_ptr<BvProductBuildCache> cache;
};
} // namespace

// Regression: each product splits the side segments near its own sheet, so with a narrow soil
// strip the two halves of the common side were divided differently; the unshared nodes kept fixX
// and the soil of the two products stood on either side of a frictionless wall.
TEST(BvBatteryCommonSide, narrowSoilBetweenDifferentSheetsIsOneBodyThatCarriesItsLoad)
{
    VantrelTest::StreamCapture notes(std::cout);
    NarrowBattery battery(BvProductType::C_100, BvProductType::E_100);
    ASSERT_EQ(battery.cache->builderCount(), 2u);
    for (size_t k = 0; k < 2; ++k)
    {
        ASSERT_TRUE(battery.cache->builder(k)) << k;
        EXPECT_TRUE(battery.document.productBuildError(k).isEmpty())
            << battery.document.productBuildError(k).toStdString();
    }
    const boost::shared_ptr<BvMesherDomain> domain = battery.cache->mesherDomain();
    ASSERT_TRUE(domain);
    const BvMesherDomain& d = *domain;

    double left = d.nodes.front().x, right = left;
    for (const BvMesherDomain::node& n : d.nodes)
    {
        left = std::min(left, n.x);
        right = std::max(right, n.x);
    }
    double sL, joint, bottom, top, stL, stR;
    battery.cache->builder(0)->extents(sL, joint, bottom, top, stL, stR);

    // Below the surface only the model's two outer sides are held horizontally.
    for (const BvMesherDomain::node& n : d.nodes)
        EXPECT_FALSE(n.fixX && !n.fixY && std::abs(n.x - left) > 1e-6 && std::abs(n.x - right) > 1e-6)
            << "node " << n.id << " at (" << n.x << ", " << n.y << ") held horizontally inside the soil";

    // Every triangle edge on the common side is shared by a triangle of each product, with the
    // same midside node, and every node is used.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::int64_t>> sideEdges;
    std::vector<bool> used(d.nodes.size(), false);
    for (const BvMesherDomain::triangle_quadratic_element& t : d.triangleQuadraticElements)
    {
        const std::int64_t edges[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& e : edges)
            if (std::abs(d.nodes[e[0]].x - joint) < 1e-6 && std::abs(d.nodes[e[1]].x - joint) < 1e-6)
                sideEdges[{std::min(e[0], e[1]), std::max(e[0], e[1])}].push_back(e[2]);
        for (std::int64_t n : {t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20})
            used[n] = true;
    }
    for (const BvMesherDomain::line_quadratic_element& l : d.lineQuadraticElements)
        for (std::int64_t n : {l.node0, l.node1, l.mid})
            used[n] = true;
    EXPECT_GE(sideEdges.size(), 2u);
    for (const auto& [edge, mids] : sideEdges)
    {
        ASSERT_EQ(mids.size(), 2u) << "edge from y = " << d.nodes[edge.first].y << " to "
                                   << d.nodes[edge.second].y;
        EXPECT_EQ(mids[0], mids[1]);
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);

    // The joined soil carries the fill: the staged solve converges and the reactions balance the
    // loads of every stage (element forces cancel in the sums; the gaps measured are below 2e-15 of
    // the vertical load, held here to 1e-9 of it).
    const BvHeadlessAnalysis::Outcome outcome =
        BvHeadlessAnalysis::run(d, battery.document, battery.cache->skyline());
    ASSERT_TRUE(outcome.solved) << outcome.error;
    std::map<int, const BvHistoryRecord*> lastOfStage;
    for (const BvHistoryRecord& record : outcome.model->history)
        lastOfStage[record.stage] = &record;
    ASSERT_FALSE(lastOfStage.empty());
    for (const auto& [stage, record] : lastOfStage)
    {
        const BvEquilibriumCheck::Sums s = BvEquilibriumCheck::sums(*outcome.model, *record);
        EXPECT_LT(s.loadY, 0.0) << "stage " << stage;
        EXPECT_NEAR(s.reactionX + s.loadX, 0.0, 1e-9 * std::abs(s.loadY)) << "stage " << stage;
        EXPECT_NEAR(s.reactionY + s.loadY, 0.0, 1e-9 * std::abs(s.loadY)) << "stage " << stage;
    }
}
