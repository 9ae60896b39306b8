/*
 * Checks that BvCacheCulvertVerification, which takes each product row's top radius from the
 * builders held by a BvProductBuildCache, gives the same results as BvCulvertVerification called
 * with those radii passed by hand. The fixture fills a document with three copies of case A's row
 * and marks the middle row's build as failing through the shared fake-builder script. It then lets
 * the cache create its builders and sets the radii on the two that succeed. The tests compare
 * per-row capacities, a single point and a whole mesh evaluation between the cached path and the
 * direct one.
 */
#include "BvCacheCulvertVerification.h"
#include "../../Model/BvFakeProductBuilder.h"
#include "BvDocumentData.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "BvVerificationCases.h"

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
using namespace BvVerificationCases;

// Three rows of case A's sheet built by fake products; the middle one fails, the others get the
// top radii 3.0 and 2.5 m.
class BvCacheCulvertVerificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BvDocumentContents contents = caseA();
        contents.products = {caseARow(), caseARow(), caseARow()};
        // Each row gets its own position as index, so the three otherwise equal rows stay
        // distinct.
        for (size_t k = 0; k < 3; ++k)
            contents.products[k].index = static_cast<int64_t>(k);
        // The failure is written into the shared script before the cache receives the creation
        // function and before the document receives its contents.
        script->rows[1].build = BvFakeProductBuilder::Failure::Std;
        cache.setBuilderCreation(BvFakeProductBuilder::creation(script));
        document.setContents(contents);
        testing::internal::CaptureStderr();
        // Pumps the Qt event queue with stderr captured and discarded; builder(0) and builder(2)
        // are dereferenced straight after, so the builders must exist by the end of this loop.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        testing::internal::GetCapturedStderr();
        // Row 1 gets no radius, and topRadii reports it as 0.0.
        cache.builder(0)->topRadius = caseATopRadius;
        cache.builder(2)->topRadius = 2.5;
    }

    boost::shared_ptr<BvFakeProductBuilder::Script> script =
        boost::make_shared<BvFakeProductBuilder::Script>();
    BvDocumentData document;
    BvProductBuildCache cache{&document};
};

} // namespace

TEST_F(BvCacheCulvertVerificationTest, topRadiusComesFromTheBuiltProduct)
{
    // The failed build of row 1 yields 0.0 between the two radii that were set.
    ASSERT_EQ(BvCacheCulvertVerification::topRadii(cache), (std::vector<double>{3.0, 0.0, 2.5}));
    const double expected[] = {3.0, 0.0, 2.5, 0.0, 0.0}; // rows 3 and -1 have no builder
    const int rows[] = {0, 1, 2, 3, -1};
    for (size_t k = 0; k < 5; ++k)
    {
        // Each row's capacities through the cache must match the direct call with the radius
        // listed in expected, including the out-of-range rows 3 and -1, which get 0.0.
        const BvSectionCapacities viaCache = BvCacheCulvertVerification::capacities(rows[k], document, cache);
        const BvSectionCapacities direct = BvCulvertVerification::capacities(rows[k], document, expected[k]);
        EXPECT_EQ(viaCache.topRadius, direct.topRadius) << rows[k];
        EXPECT_EQ(viaCache.NcrEl, direct.NcrEl) << rows[k];
        EXPECT_EQ(viaCache.plasticValid, direct.plasticValid) << rows[k];
    }
    BvVerificationDetail viaCache, direct;
    EXPECT_EQ(
        BvCacheCulvertVerification::evaluatePoint(2, caseAPoint.N, caseAPoint.M, 1e8, document, cache,
                                                  viaCache),
        BvCulvertVerification::evaluatePoint(2, caseAPoint.N, caseAPoint.M, 1e8, document, 2.5, direct));
    EXPECT_EQ(viaCache.Ncr, direct.Ncr);
    // A positive Ncr shows that row 2's radius of 2.5 reached the buckling calculation, so the two
    // paths don't merely agree on an empty result.
    EXPECT_GT(direct.Ncr, 0.0);
}

TEST_F(BvCacheCulvertVerificationTest, evaluateUsesTheRadiusOfEachNodesProduct)
{
    // Two sheet elements, of products 0 and 2, on nodes 0 1 2 and 2 3 4.
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    for (int id = 0; id < 5; ++id)
    {
        const double xyz[3] = {double(id), 0.0, 0.0};
        mesh->addNode(boost::make_shared<BvNode>(id, xyz, mesh));
    }
    for (int product : {0, 2})
    {
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (int n = product; n < product + 3; ++n)
            nodes.push_back(mesh->node(n));
        auto element = boost::make_shared<BvElement>(product + 1, nodes, mesh);
        element->flags = BvElement::SteelRegion;
        element->productIndex = product;
        mesh->addElement(element);
    }
    BvHistoryRecord record;
    record.hasBeamForces.assign(5, true);
    for (int i = 0; i < 5; ++i)
        record.beamForces.insert(record.beamForces.end(), {caseAPoint.N - 20e3 * i, caseAPoint.M, 0.0});

    std::vector<BvCulvertVerification::UsageFactors> viaCache, direct;
    std::vector<bool> validViaCache, validDirect;
    BvCacheCulvertVerification::evaluate(*mesh, record, document, cache, viaCache, validViaCache);
    // The direct call lists the radii by product index, with 0.0 for the failed row 1.
    BvCulvertVerification::evaluate(*mesh, record, document, {3.0, 0.0, 2.5}, direct, validDirect);
    EXPECT_EQ(validViaCache, validDirect);
    EXPECT_EQ(viaCache, direct);
    // Product 2's own radius matters: with row 0's radius its nodes would read otherwise.
    std::vector<BvCulvertVerification::UsageFactors> sameRadius;
    BvCulvertVerification::evaluate(*mesh, record, document, {3.0, 0.0, 3.0}, sameRadius, validDirect);
    ASSERT_EQ(direct.size(), 5u);
    // Node 0 lies only on product 0's element, so its factors can't depend on product 2's radius,
    // while node 4 lies only on product 2's element.
    EXPECT_EQ(sameRadius[0], direct[0]);
    EXPECT_NE(sameRadius[4], direct[4]);
}
