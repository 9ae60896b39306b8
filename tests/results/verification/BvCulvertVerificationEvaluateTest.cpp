/*
 * Tests BvCulvertVerification::evaluate, which gives each mesh node a product row through the
 * sheet elements that hold it and reads the node's axial force and moment from the record's beam
 * forces, three values per node. It writes, per node, usage factors, a valid flag and a bitmask of
 * the checks it computed. The fixture builds six nodes with one shared node, one node of a product
 * without a row and one soil element, and gives each node different forces, with node 1 flagged as
 * having none. Expected values are rebuilt node by node from capacities and usageFactors, so the
 * tests cover the mapping and bookkeeping rather than the formulas.
 */
#include "BvCulvertVerification.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvVerificationCases.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace
{
using namespace BvVerificationCases;
using Usage = BvCulvertVerification::UsageFactors;

// Six nodes: sheet elements of product 0 (nodes 0 1 2, id 1) and product 1 (nodes 2 3 4, id 2)
// share node 2; a sheet element of product 7, which is no product row, holds node 5 (id 3); a
// later soil element of product 0 also holds node 5 and must not count (id 4).
class BvCulvertVerificationEvaluate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BvDocumentContents contents = caseA();
        contents.products = {caseARow(), caseBRow()};
        document.setContents(contents);

        for (int id = 0; id < 6; ++id)
        {
            const double xyz[3] = {double(id), 0.0, 0.0};
            mesh->addNode(boost::make_shared<BvNode>(id, xyz, mesh));
        }
        addElement(1, {0, 1, 2}, BvElement::SteelRegion, 0);
        addElement(2, {2, 3, 4}, BvElement::SteelRegion, 1);
        addElement(3, {5}, BvElement::SteelRegion, 7);
        addElement(4, {5}, BvElement::SoilRegion, 0);

        // There are 18 slots, 3 for each of the 6 nodes: slot 3i holds N, slot 3i+1 holds M and
        // the third stays 0.
        record.beamForces.assign(18, 0.0);
        record.hasBeamForces.assign(6, true);
        for (int i = 0; i < 6; ++i)
        {
            // Node 0 gets exactly caseAPoint's N and M; each further node adds 10 kN/m to N and
            // takes 500 N·m/m off M, so no two nodes share their factors.
            record.beamForces[3 * i] = caseAPoint.N + 10e3 * i;
            record.beamForces[3 * i + 1] = caseAPoint.M - 500.0 * i;
        }
        // Node 1 is declared to have no beam forces and must come out invalid.
        record.hasBeamForces[1] = false;
    }

    void addElement(int id, const std::vector<int>& nodes, int flags, int product)
    {
        std::vector<boost::shared_ptr<BvNode>> list;
        for (int n : nodes)
            list.push_back(mesh->node(n));
        auto element = boost::make_shared<BvElement>(id, list, mesh);
        element->flags = flags;
        element->productIndex = product;
        mesh->addElement(element);
    }

    // The usage factors of node i computed directly from its product's capacities.
    Usage direct(int i, int product, double topRadius, double sigma, bool sls) const
    {
        const BvSectionCapacities cap = BvCulvertVerification::capacities(product, document, topRadius);
        Usage usage{};
        BvCulvertVerification::usageFactors(cap, record.beamForces[3 * i], record.beamForces[3 * i + 1],
                                            sigma, sls, usage);
        return usage;
    }

    BvDocumentData document;
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    BvHistoryRecord record;
    // The outputs start with one entry each that is not the default (valid true, computed 0xff),
    // so the tests can see evaluate resize them to six nodes and overwrite every entry.
    std::vector<Usage> usage{Usage{}};
    std::vector<bool> valid{true};
    std::vector<std::uint8_t> computed{0xff};
};
} // namespace

TEST_F(BvCulvertVerificationEvaluate, beamForcesOfTheWrongLengthLeaveEveryNodeInvalid)
{
    // Lengths of 0, 15 and 21 differ from 3 × 6 = 18, whether shorter or longer, and each must be
    // rejected for every node.
    for (size_t forces : {0u, 15u, 21u})
    {
        record.beamForces.assign(forces, 1.0);
        BvCulvertVerification::evaluate(*mesh, record, document, {3.0, 2.0}, usage, valid, &computed);
        ASSERT_EQ(usage.size(), 6u);
        ASSERT_EQ(valid.size(), 6u);
        ASSERT_EQ(computed.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_FALSE(valid[i]);
            EXPECT_EQ(usage[i], Usage{});
            EXPECT_EQ(computed[i], 0);
        }
    }
}

TEST_F(BvCulvertVerificationEvaluate, laterSheetElementWinsAndOnlySheetElementsCount)
{
    // Node 2 lies on elements 1 and 2 and takes product 1 from the later one. Node 5 keeps product
    // 7 because the later soil element, of product 0, is skipped.
    EXPECT_EQ(BvCulvertVerification::nodeProducts(*mesh), (std::vector<int>{0, 0, 1, 1, 1, 7}));
}

TEST_F(BvCulvertVerificationEvaluate, nodesGetTheirProductsUsageFactors)
{
    BvCulvertVerification::evaluate(*mesh, record, document, {caseATopRadius, caseBTopRadius}, usage, valid,
                                    &computed);
    // Node 0 carries case A's hand-worked point (N -250 kN/m, M 6 kN·m/m, σ from the forces).
    ASSERT_TRUE(valid[0]);
    // Every check of node 0 must reproduce case A's hand-worked ULS factors within a relative
    // 1e-9.
    for (int c = 0; c < BvVerificationCheck::Count; ++c)
        EXPECT_NEAR(usage[0][c], caseAPoint.uls[c], 1e-9 * caseAPoint.uls[c]) << c;

    const struct
    {
        int node;
        bool valid;
        int product;
        double topRadius;
    } nodes[] = {
        {0, true, 0, caseATopRadius}, {1, false, -1, 0.0}, // no beam forces
        {2, true, 1, caseBTopRadius},                      // shared: the later element's product
        {3, true, 1, caseBTopRadius}, {4, true, 1, caseBTopRadius},
        {5, false, -1, 0.0}, // product 7 has no row
    };
    for (const auto& n : nodes)
    {
        EXPECT_EQ(valid[n.node], n.valid) << n.node;
        if (!n.valid)
        {
            EXPECT_EQ(usage[n.node], Usage{}) << n.node;
            EXPECT_EQ(computed[n.node], 0) << n.node;
            continue;
        }
        const double N = record.beamForces[3 * n.node];
        const double M = record.beamForces[3 * n.node + 1];
        const BvSectionCapacities cap = BvCulvertVerification::capacities(n.product, document, n.topRadius);
        // σ is rebuilt as |M|/W_el + |N|/A of the node's own product. sls is false because the
        // document keeps the ULS load factors 1.35 and 1.5.
        EXPECT_EQ(usage[n.node], direct(n.node, n.product, n.topRadius,
                                        std::fabs(M) / cap.Wel + std::fabs(N) / cap.A, false))
            << n.node;
        // 0xfe is the mask that every fully computed ULS node gets, because V1 is not active under
        // ULS.
        EXPECT_EQ(computed[n.node], 0xfe) << n.node;
    }
}

TEST_F(BvCulvertVerificationEvaluate, missingTopRadiusLeavesBucklingChecksUncomputed)
{
    // Product 1 has no entry in the list of top radii: no buckling geometry.
    BvCulvertVerification::evaluate(*mesh, record, document, {caseATopRadius}, usage, valid, &computed);
    using namespace BvVerificationCheck;
    // Nodes 2 to 4 stay valid and keep their seam checks; only the buckling-dependent V2 and V3
    // are left at 0 and kept out of the mask.
    for (size_t i : {2u, 3u, 4u})
    {
        ASSERT_TRUE(valid[i]);
        EXPECT_EQ(usage[i][V2], 0.0);
        EXPECT_EQ(usage[i][V3], 0.0);
        EXPECT_EQ(computed[i], bit(V4) | bit(V5) | bit(V6) | bit(V7));
    }
    // Node 0's product does have a radius, so node 0 still gets the full ULS mask.
    EXPECT_EQ(computed[0], 0xfe);
}

TEST_F(BvCulvertVerificationEvaluate, stressComesFromBeamStressWhenUsable)
{
    // Load factors of 1.0 switch the document to SLS, where only V1 and the envelope are computed.
    document.setGammaSelfWeight(1.0);
    document.setGammaGeneric(1.0);
    // As with beamForces, there are three stress slots per node; only node 0's flag is set.
    record.beamStress.assign(18, 0.0);
    record.hasBeamStress.assign(6, false);
    record.beamStress[2] = 100e6; // node 0, largest extreme-fibre stress
    record.hasBeamStress[0] = true;
    BvCulvertVerification::evaluate(*mesh, record, document, {caseATopRadius, caseBTopRadius}, usage, valid,
                                    &computed);
    // V1 = σ/(f_y/γM0) = 100e6·1.05/355e6 (by hand).
    EXPECT_NEAR(usage[0][BvVerificationCheck::V1], 0.29577464788732394, 1e-15);
    EXPECT_EQ(usage[0][BvVerificationCheck::Envelope], usage[0][BvVerificationCheck::V1]);
    EXPECT_EQ(computed[0], BvVerificationCheck::bit(BvVerificationCheck::V1) |
                               BvVerificationCheck::bit(BvVerificationCheck::Envelope));
    // Node 3 has no beam-stress bit: σ = |M|/W_el + |N|/A of product 1.
    const BvSectionCapacities cap = BvCulvertVerification::capacities(1, document, caseBTopRadius);
    const double sigma3 =
        std::fabs(record.beamForces[10]) / cap.Wel + std::fabs(record.beamForces[9]) / cap.A;
    // Product 1's σ comes from node 3's own forces, and the SLS regime is passed as in the
    // evaluate call.
    EXPECT_EQ(usage[3], direct(3, 1, caseBTopRadius, sigma3, true));

    // A beam-stress vector of the wrong length is not used at all.
    record.beamStress.resize(17);
    BvCulvertVerification::evaluate(*mesh, record, document, {caseATopRadius, caseBTopRadius}, usage, valid);
    const BvSectionCapacities cap0 = BvCulvertVerification::capacities(0, document, caseATopRadius);
    const double sigma0 =
        std::fabs(record.beamForces[1]) / cap0.Wel + std::fabs(record.beamForces[0]) / cap0.A;
    // Although node 0's flag is still set, it now falls back to σ from its forces with product 0's
    // section.
    EXPECT_EQ(usage[0], direct(0, 0, caseATopRadius, sigma0, true));
}

TEST_F(BvCulvertVerificationEvaluate, capacitiesAreComputedOncePerProduct)
{
    std::map<int, int> calls;
    // Counts the queries for each product and returns real capacities only for product 0; every
    // other product gets a default record.
    const BvCulvertVerification::CapacitySource source = [&](int product)
    {
        ++calls[product];
        // Product 1 stands for a row without area: no plastic capacities.
        return product == 0 ? BvCulvertVerification::capacities(0, document, caseATopRadius)
                            : BvSectionCapacities();
    };
    // Here evaluate obtains capacities only through source, with no document.
    BvCulvertVerification::evaluate(*mesh, record, false, source, usage, valid, &computed);
    // Product 1 covers nodes 2 to 4 but is queried once, and product 7 is queried even though it
    // has no row.
    EXPECT_EQ(calls, (std::map<int, int>{{0, 1}, {1, 1}, {7, 1}}));
    // Only node 0 is valid. Node 1 has no forces, and nodes 2 to 5 get default capacities, which
    // are not plastically valid.
    EXPECT_EQ(valid, (std::vector<bool>{true, false, false, false, false, false}));
}
