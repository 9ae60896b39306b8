/*
 * Tests BvLoadSelfWeight. Loaded builds one bar with a self-weight load and registers both with
 * the mesh. compute is checked across stages, load factors and gamma. A null element must yield an
 * empty load. A full solve of a hanging bar is compared with the hand-computed reaction and
 * elongation.
 */
#include "BvLoadSelfWeight.h"
#include "BvConstraintFix.h"
#include "BvSolverTestSupport.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

using namespace SolverTest;

namespace
{
// A bar of length 2 (weights 1, 1) with section 0.01 and steel density, loaded from stage 1.
struct Loaded
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    boost::shared_ptr<Bar> bar;
    boost::shared_ptr<BvLoadSelfWeight> load;
    Loaded()
    {
        bar = boost::make_shared<Bar>(0, addNode(mesh, 0), addNode(mesh, 1, 2.0), 1e6, mesh);
        bar->area = 0.01;
        bar->rho = 7850.0;
        load = boost::make_shared<BvLoadSelfWeight>(0, bar, mesh);
        load->stage = 1;
        mesh->addElement(bar);
        mesh->addLoad(load);
    }
};
} // namespace

// Stage 0 is before the load's stage, so it gives nothing. On stage 1 the force is ramped by
// lambda and scaled by gamma. On stage 2 it is full weight whatever lambda is.
TEST(BvLoadSelfWeight_compute, weightOfTheElementOnUyRampedOnItsStage)
{
    // -A rho g w: -0.01 * 7850 * 9.80665 * 1 = -769.822025 per node.
    Loaded l;
    struct Case
    {
        int stage;
        double lambda;
        double gamma;
        double force;
    } cases[] = {{0, 0.5, 1.0, 0.0},
                 {1, 0.3, 1.0, -0.3 * 769.822025},
                 {1, 1.0, 1.35, -1.35 * 769.822025},
                 {2, 0.3, 1.0, -769.822025}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        l.mesh->currentStage = c.stage;
        l.mesh->lambda = c.lambda;
        l.load->gamma = c.gamma;
        const BvElementResult& r = l.load->compute(BvElement::StiffnessBit | BvElement::ForceBit);
        // No stiffness is produced even though StiffnessBit is requested.
        EXPECT_EQ(r.stiffness.size(), 0);
        if (c.force == 0.0)
        {
            EXPECT_EQ(r.force.size(), 0);
            EXPECT_TRUE(l.load->dofs().empty());
            EXPECT_EQ(l.load->forceDofCount(), 0);
            continue;
        }
        ASSERT_EQ(r.force.size(), 2);
        EXPECT_NEAR(r.force[0], c.force, 1e-9);
        EXPECT_NEAR(r.force[1], c.force, 1e-9);
        EXPECT_EQ(l.load->dofs(), (BvElement::DofList{{0, BvNode::Uy}, {1, BvNode::Uy}}));
        EXPECT_EQ(l.load->forceDofCount(), 2);
        EXPECT_EQ(l.load->stiffnessDofCount(), 0);
    }
}

TEST(BvLoadSelfWeight_construct, nullElementGivesAnEmptyLoad)
{
    const auto mesh = BvMesh::create();
    // A null element leaves no nodes, so the load has no dofs and an empty force, and gamma keeps
    // its default of 1.
    BvLoadSelfWeight load(3, boost::shared_ptr<BvElement>(), mesh);
    EXPECT_TRUE(load.nodes.empty());
    EXPECT_EQ(load.gamma, 1.0);
    EXPECT_TRUE(load.dofs().empty());
    EXPECT_EQ(load.compute(BvElement::ForceBit).force.size(), 0);
}

TEST(BvLoadSelfWeight_solve, hangingBarCarriesItsWeightIntoTheSupport)
{
    // A vertical bar of length 2 held at its top: the support reaction equals the weight
    // A rho g L, and the free end sinks by half the weight over EA/L (node load w/2 = half).
    Loaded l;
    // Moves node 1 directly below node 0, so the bar hangs vertically from its top.
    l.mesh->node(1)->y = -2.0;
    l.mesh->node(1)->x = 0.0;
    l.load->stage = 0;
    auto top = boost::make_shared<BvConstraintFix>(0, l.mesh->node(0), l.mesh);
    top->fixX = top->fixY = true;
    // Fixing x at the free end leaves its vertical displacement as the only unknown.
    auto side = boost::make_shared<BvConstraintFix>(1, l.mesh->node(1), l.mesh);
    side->fixX = true;
    l.mesh->addConstraint(top);
    l.mesh->addConstraint(side);
    std::string error;
    // Keeps the solver's console output out of the test log.
    VantrelTest::StreamCapture quiet(std::cout);
    ASSERT_TRUE(l.mesh->solve(nullptr, &error)) << error;
    const BvHistoryRecord& last = l.mesh->history.back();
    const double weight = 0.01 * 7850.0 * BvLoadSelfWeight::gravity * 2.0;
    // Reaction slot 1 is node 0's vertical component, since reactions take three slots per node.
    EXPECT_NEAR(last.reaction[1], weight, 1e-6 * weight);
    // Displacements take six slots per node, so U[1] and U[7] are the two vertical displacements.
    // The weight is 0.01 * 7850 * 9.80665 * 2 ≈ 1539.644, and -769.822 / 5e5 ≈ -1.5396e-3.
    EXPECT_NEAR(last.U[7] - last.U[1], -0.5 * weight / (1e6 / 2.0), 1e-9);
}
