// Closed-form checks of the six-node interface: consistent nodal forces of a uniform jump, frame
// and node-order invariance, the Simpson weights of the mean traction, and its bookkeeping.
#include "BvConstraintInterface2D6N.h"
#include "BvFakeMaterial.h"
#include "BvImplexErrorStats.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvTestModel.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
const double cohesiveKn = 2.0e9;
const double cohesiveKt = 5.0e8;

struct InterfaceModel
{
    BvTestModel model;
    std::vector<boost::shared_ptr<BvNode>> nodes;
    boost::shared_ptr<BvConstraintInterface2D6N> joint;
};

// A straight interface of length L from p along e; both faces on the same points, nodes 0, 1, 2
// (ends, middle) then the paired 3, 4, 5. `order` renumbers the nodes given to the element.
InterfaceModel makeInterface(const boost::shared_ptr<BvMaterial>& prototype, Eigen::Vector2d p = {0.0, 0.0},
                             Eigen::Vector2d e = {1.0, 0.0}, double L = 2.0,
                             std::array<int, 6> order = {0, 1, 2, 3, 4, 5})
{
    InterfaceModel m;
    const Eigen::Vector2d place[3] = {p, p + L * e, p + 0.5 * L * e};
    for (int k = 0; k < 6; ++k)
        m.nodes.push_back(m.model.addNode(place[k % 3].x(), place[k % 3].y(), {BvNode::Ux, BvNode::Uy}));
    std::vector<boost::shared_ptr<BvNode>> given;
    for (const int k : order)
        given.push_back(m.nodes[k]);
    m.joint = boost::make_shared<BvConstraintInterface2D6N>(0, given, prototype, m.model.mesh);
    m.model.mesh->addConstraint(m.joint);
    return m;
}

boost::shared_ptr<BvMaterial> cohesive()
{
    return boost::make_shared<BvMaterialCohesiveElastic2D>(cohesiveKn, cohesiveKt);
}

BvFakeMaterial& fakeAt(const BvConstraintInterface2D6N& joint, std::size_t point)
{
    return static_cast<BvFakeMaterial&>(*joint.material(point));
}
} // namespace

// Second face moved uniformly by (0, d) (normal, opening) or (d, 0) (tangential) along x: the
// traction k d integrated by Simpson's rule gives the consistent loads k d L/6, 2 k d L/3, k d L/6
// (exact for the quadratic shape functions), negative on the second face and positive on the
// first. Tolerance 1e-12 relative.
TEST(BvConstraintInterface2D6N_force, uniformJumpGivesConsistentNodalForces)
{
    const double L = 2.0;
    const double d = 1.0e-4;
    struct Case
    {
        const char* name;
        int dof;
        double k;
    };
    for (const Case& c : {Case{"normal", BvNode::Uy, cohesiveKn}, Case{"tangential", BvNode::Ux, cohesiveKt}})
    {
        SCOPED_TRACE(c.name);
        InterfaceModel m = makeInterface(cohesive());
        for (int k = 3; k < 6; ++k)
            m.model.setDisplacement(*m.nodes[k], c.dof, d);
        const Eigen::VectorXd f = m.joint->compute(BvElement::ForceBit).force;
        const double share[3] = {L / 6.0, L / 6.0, 2.0 * L / 3.0};
        Eigen::VectorXd expected = Eigen::VectorXd::Zero(12);
        for (int k = 0; k < 3; ++k)
        {
            expected[2 * k + c.dof] = c.k * d * share[k];
            expected[2 * (k + 3) + c.dof] = -c.k * d * share[k];
        }
        EXPECT_LT((f - expected).norm(), 1e-12 * expected.norm());
        const Eigen::MatrixXd out = m.joint->output().primaryOutput;
        ASSERT_EQ(m.joint->output().primaryKind, BvElementResult::InterfaceTractions);
        ASSERT_EQ(out.rows(), 6);
        EXPECT_NEAR(out(0, c.dof == BvNode::Ux ? 0 : 1), c.k * d, 1e-12 * c.k * d);
    }
}

// Equal displacements of both faces (any translation, here also varying along the joint) open
// nothing: zero force.
TEST(BvConstraintInterface2D6N_force, commonMotionOfBothFacesIsFree)
{
    InterfaceModel m = makeInterface(cohesive(), {1.0, 2.0}, {0.6, 0.8}, 3.0);
    const double moves[3][2] = {{1e-3, -2e-3}, {3e-3, 1e-3}, {-1e-3, 4e-3}};
    for (int k = 0; k < 6; ++k)
    {
        m.model.setDisplacement(*m.nodes[k], BvNode::Ux, moves[k % 3][0]);
        m.model.setDisplacement(*m.nodes[k], BvNode::Uy, moves[k % 3][1]);
    }
    EXPECT_EQ(m.joint->compute(BvElement::ForceBit).force.norm(), 0.0);
}

// The same joint described from the other end (0 <-> 1, 3 <-> 4) has its frame turned by 180
// degrees and the same global stiffness, permuted to the new node order; an inclined joint has
// K = T^T K(along x) T with T the nodal rotation. Tolerance 1e-12 of |K|.
TEST(BvConstraintInterface2D6N_stiffness, independentOfDirectionAndFrame)
{
    const double c = 0.6, s = 0.8;
    InterfaceModel forward = makeInterface(cohesive(), {1.0, 2.0}, {c, s});
    const std::array<int, 6> order{1, 0, 2, 4, 3, 5};
    InterfaceModel backward = makeInterface(cohesive(), {1.0, 2.0}, {c, s}, 2.0, order);
    const Eigen::MatrixXd K = forward.joint->compute(BvElement::StiffnessBit).stiffness;
    const Eigen::MatrixXd Kb = backward.joint->compute(BvElement::StiffnessBit).stiffness;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(Kb(i, j), K(2 * order[i / 2] + i % 2, 2 * order[j / 2] + j % 2), 1e-12 * K.norm());

    InterfaceModel alongX = makeInterface(cohesive());
    const Eigen::MatrixXd K0 = alongX.joint->compute(BvElement::StiffnessBit).stiffness;
    Eigen::MatrixXd T = Eigen::MatrixXd::Zero(12, 12);
    for (int k = 0; k < 6; ++k)
        T.block(2 * k, 2 * k, 2, 2) << c, s, -s, c;
    EXPECT_LT((K - T.transpose() * K0 * T).norm(), 1e-12 * K.norm());

    // Middle nodes moved sideways change neither the length nor the frame.
    forward.nodes[2]->y += 0.3;
    forward.nodes[5]->x -= 0.2;
    EXPECT_LT((forward.joint->compute(BvElement::StiffnessBit).stiffness - K).norm(), 1e-12 * K.norm());
}

// With the frictional contact law closed and sliding (a non-symmetric tangent) on an inclined joint,
// the stiffness is minus the derivative of the force: central differences of compute(4) over every
// dof. The law is piecewise linear and the steps stay within one piece. Tolerance 1e-6 of |K|.
TEST(BvConstraintInterface2D6N_stiffness, matchesFiniteDifferenceOfForceWhileSliding)
{
    const double c = 0.6, s = 0.8;
    InterfaceModel m =
        makeInterface(boost::make_shared<BvMaterialCohesiveContactMC2D>(cohesiveKn, cohesiveKt, 0.4, false),
                      {1.0, 2.0}, {c, s});
    // Second face: slip (3.0, 3.6, 3.3) x 1e-4 along the joint, closure (-1.0, -0.8, -0.9) x 1e-4.
    const double slip[3] = {3.0e-4, 3.6e-4, 3.3e-4};
    const double closure[3] = {-1.0e-4, -0.8e-4, -0.9e-4};
    Eigen::VectorXd u0 = Eigen::VectorXd::Zero(12);
    for (int k = 0; k < 3; ++k)
        u0.segment<2>(2 * (k + 3)) << c * slip[k] - s * closure[k], s * slip[k] + c * closure[k];
    m.model.setElementDisplacements(*m.joint, u0);
    const Eigen::MatrixXd K = m.joint->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness;
    ASSERT_GT((K - K.transpose()).norm(), 1e-3 * K.norm()) << "the points must slide";
    const double h = 1e-10;
    for (int j = 0; j < 12; ++j)
    {
        Eigen::VectorXd u = u0;
        u[j] += h;
        m.model.setElementDisplacements(*m.joint, u);
        const Eigen::VectorXd plus = m.joint->compute(BvElement::ForceBit).force;
        u[j] -= 2 * h;
        m.model.setElementDisplacements(*m.joint, u);
        const Eigen::VectorXd minus = m.joint->compute(BvElement::ForceBit).force;
        EXPECT_LT((K.col(j) + (plus - minus) / (2 * h)).norm(), 1e-6 * K.norm()) << "dof " << j;
    }
}

// The automatic-penalty cohesive law takes the model's MP at every evaluation.
TEST(BvConstraintInterface2D6N_stiffness, automaticPenaltyFollowsModel)
{
    InterfaceModel m = makeInterface(boost::make_shared<BvMaterialCohesiveElastic2D>());
    m.model.mesh->MP = 1e8;
    const Eigen::MatrixXd K1 = m.joint->compute(BvElement::StiffnessBit).stiffness;
    m.model.mesh->MP = 3e8;
    const Eigen::MatrixXd K3 = m.joint->compute(BvElement::StiffnessBit).stiffness;
    EXPECT_GT(K1.norm(), 0.0);
    EXPECT_LT((K3 - 3.0 * K1).norm(), 1e-12 * K3.norm());
    // Consistent with the force: K u = -f for a uniform normal opening.
    for (int k = 3; k < 6; ++k)
        m.model.setDisplacement(*m.nodes[k], BvNode::Uy, 1e-4);
    const BvElementResult& r = m.joint->compute(BvElement::StiffnessBit | BvElement::ForceBit);
    EXPECT_LT((r.stiffness * m.model.mesh->U + r.force).norm(), 1e-12 * r.force.norm());
}

// Point tractions (a, b, c) give the mean a/6 + 2b/3 + c/6 (Simpson's weights over the length 2),
// in all six rows; nothing is recomputed.
TEST(BvConstraintInterface2D6N_output, meanTractionUsesSimpsonWeights)
{
    InterfaceModel m = makeInterface(boost::make_shared<BvFakeMaterial>(2));
    const double st[3] = {6.0, 3.0, -12.0};
    const double sn[3] = {-60.0, 30.0, 12.0};
    for (std::size_t p = 0; p < 3; ++p)
        fakeAt(*m.joint, p).stressValue << st[p], sn[p];
    const BvElementResult& out = m.joint->output();
    ASSERT_EQ(out.primaryOutput.rows(), 6);
    ASSERT_EQ(out.primaryOutput.cols(), 2);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_DOUBLE_EQ(out.primaryOutput(k, 0), 6.0 / 6 + 2.0 * 3.0 / 3 - 12.0 / 6);
        EXPECT_DOUBLE_EQ(out.primaryOutput(k, 1), -60.0 / 6 + 2.0 * 30.0 / 3 + 12.0 / 6);
    }
    EXPECT_EQ(out.secondaryKind, BvElementResult::NoOutput);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(fakeAt(*m.joint, p).strainCalls, 0);
}

TEST(BvConstraintInterface2D6N_output, onlyContactLawsReportTractions)
{
    EXPECT_FALSE(makeInterface(cohesive()).joint->hasOutput());
    EXPECT_FALSE(makeInterface(nullptr).joint->hasOutput());
    auto contact = boost::make_shared<BvFakeMaterial>(2);
    contact->contact = true;
    EXPECT_TRUE(makeInterface(contact).joint->hasOutput());
    EXPECT_TRUE(
        makeInterface(boost::make_shared<BvMaterialCohesiveContactMC2D>(0.4, false)).joint->hasOutput());
    // A constraint that is not a support reports no reaction and leaves the preset values.
    int nodeId = -1;
    double rx = 0.0, ry = 0.0, mz = 0.0;
    EXPECT_FALSE(makeInterface(contact).joint->reaction(nodeId, rx, ry, mz));
    EXPECT_EQ(nodeId, -1);
}

// Birth and state as the triangle: inactive before its stage, the reference taken at its stage,
// lifecycle calls passed to every point, IMPL-EX hooks only while active.
TEST(BvConstraintInterface2D6N_state, bornAtItsStageAndPassesLifecycle)
{
    InterfaceModel m = makeInterface(boost::make_shared<BvFakeMaterial>(2));
    m.joint->stage = 1;
    m.model.mesh->U.setLinSpaced(12, 1e-3, 2e-3);
    EXPECT_TRUE(m.joint->dofs().empty());
    EXPECT_EQ(m.joint->stiffnessDofCount(), 0);
    EXPECT_EQ(m.joint->compute(BvElement::StiffnessBit | BvElement::ForceBit).force.size(), 0);
    EXPECT_EQ(m.joint->output().primaryKind, BvElementResult::NoOutput);
    BvImplexErrorStats stats;
    fakeAt(*m.joint, 1).implex = true;
    fakeAt(*m.joint, 1).error = 0.5;
    m.joint->accumulateImplexError(stats);
    EXPECT_EQ(stats.count, 0);

    m.model.mesh->currentStage = 1;
    m.joint->onStageStart();
    EXPECT_EQ(m.joint->dofs().size(), 12u);
    EXPECT_EQ(m.joint->forceDofCount(), 12);
    EXPECT_EQ(m.joint->referenceDisplacements(), m.model.mesh->U);
    m.joint->compute(BvElement::ForceBit);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_TRUE(fakeAt(*m.joint, p).lastStrain.isZero(0.0)) << "point " << p;
    m.joint->accumulateImplexError(stats);
    m.joint->evaluateImplexError();
    EXPECT_EQ(stats.count, 1);
    EXPECT_EQ(stats.sumError, 0.5);

    fakeAt(*m.joint, 2).answer = false;
    EXPECT_FALSE(m.joint->commit());
    EXPECT_FALSE(m.joint->reset());
    for (std::size_t p = 0; p < 3; ++p)
    {
        EXPECT_EQ(fakeAt(*m.joint, p).commits, 1);
        EXPECT_EQ(fakeAt(*m.joint, p).resets, 1);
        EXPECT_EQ(fakeAt(*m.joint, p).evaluations, 1);
    }
    EXPECT_TRUE(makeInterface(nullptr).joint->revert());
    EXPECT_THROW(BvConstraintInterface2D6N(1, {m.nodes[0], m.nodes[1]}, cohesive(), m.model.mesh),
                 std::invalid_argument);
}
