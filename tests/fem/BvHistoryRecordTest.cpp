/*
 * Tests BvHistoryRecord. stressInvariants is checked against closed forms and against Eigen's
 * eigenvalue solver. collectResults and collectReactions are checked on small meshes built by
 * Model, whose elements and constraints return whatever result block, contact flag and reaction
 * the test stores in them. collectResults spreads per-node output blocks into flat per-node arrays
 * with matching flag vectors. collectReactions sums the reactions of each node.
 */
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvSolverTestSupport.h"

#include <Eigen/Eigenvalues>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace SolverTest;

namespace
{
// Hands fixed output blocks to the record.
class ReportingElement : public BvElement
{
public:
    using BvElement::BvElement;
    // The copy goes into a thread_local buffer so the returned reference stays valid after the
    // call. The buffer is shared by every ReportingElement on the thread, so each call overwrites
    // what an earlier call returned.
    const BvElementResult& output() override
    {
        thread_local BvElementResult buffer;
        buffer = result;
        return buffer;
    }
    BvElementResult result;
};

// Hands fixed output blocks and a fixed support reaction (none while reactionNode is -2) to the record.
class ReportingConstraint : public BvConstraint
{
public:
    using BvConstraint::BvConstraint;
    const BvElementResult& output() override
    {
        thread_local BvElementResult buffer;
        buffer = result;
        return buffer;
    }
    // collectResults counts interface tractions only from constraints answering true here, so the
    // test's contact flag decides.
    bool hasOutput() const override { return contact; }
    // On false, the output arguments are left untouched. Otherwise it writes the node id and the
    // three components in the order rx, ry, mz.
    bool reaction(int& nodeId, double& rx, double& ry, double& mz) const override
    {
        if (reactionNode == -2)
            return false;
        nodeId = reactionNode;
        rx = force[0];
        ry = force[1];
        mz = force[2];
        return true;
    }

    BvElementResult result;
    bool contact = false;
    int reactionNode = -2;
    double force[3] = {0.0, 0.0, 0.0};
};

// Nodes are kept in creation order, so the indices in an `at` list pick them by position.
struct Model
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    std::vector<boost::shared_ptr<BvNode>> nodes;
    explicit Model(int count)
    {
        for (int i = 0; i < count; ++i)
            nodes.push_back(addNode(mesh, i, i));
    }
    // The element is registered with the mesh before being returned, so a later collectResults on
    // the mesh sees it.
    boost::shared_ptr<ReportingElement> element(int id, std::vector<int> at)
    {
        std::vector<boost::shared_ptr<BvNode>> list;
        for (int i : at)
            list.push_back(nodes[static_cast<std::size_t>(i)]);
        auto e = boost::make_shared<ReportingElement>(id, list, mesh);
        mesh->addElement(e);
        return e;
    }
    boost::shared_ptr<ReportingConstraint> constraint(int id, std::vector<int> at)
    {
        std::vector<boost::shared_ptr<BvNode>> list;
        for (int i : at)
            list.push_back(nodes[static_cast<std::size_t>(i)]);
        auto c = boost::make_shared<ReportingConstraint>(id, list, mesh);
        mesh->addConstraint(c);
        return c;
    }
};

// The column count comes from the first row, so every row must have the same length.
Eigen::MatrixXd rows(std::initializer_list<std::initializer_list<double>> values)
{
    Eigen::MatrixXd m(static_cast<Eigen::Index>(values.size()),
                      static_cast<Eigen::Index>(values.begin()->size()));
    Eigen::Index r = 0;
    for (const auto& row : values)
    {
        Eigen::Index c = 0;
        for (double v : row)
            m(r, c++) = v;
        ++r;
    }
    return m;
}
} // namespace

TEST(BvHistoryRecord_stressInvariants, matchClosedFormsOfSimpleStates)
{
    // The shear value is negative to exercise sign handling. With t = -2e6 in the xy slot the
    // principal values are +2e6, 0 and -2e6, so max is -t and J2 is t² = 4e12.
    const double s = 3.0e6, t = -2.0e6;
    struct Case
    {
        const char* name;
        double stress[6];
        double expected[8]; // max, mid, min, mean, J2, von Mises, octahedral, Tresca
    } cases[] = {
        {"zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"uniaxial", {s, 0, 0, 0, 0, 0}, {s, 0, 0, s / 3, s * s / 3, s, std::sqrt(2.0 / 9.0) * s, s / 2}},
        {"pure shear",
         {0, 0, 0, t, 0, 0},
         {-t, 0, t, 0, t * t, std::sqrt(3.0) * -t, std::sqrt(2.0 / 3.0) * -t, -t}},
        {"hydrostatic", {-1e5, -1e5, -1e5, 0, 0, 0}, {-1e5, -1e5, -1e5, -1e5, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto v = BvHistoryRecord::stressInvariants(c.stress[0], c.stress[1], c.stress[2], c.stress[3],
                                                         c.stress[4], c.stress[5]);
        // The tolerance is relative with a floor of 1e-9, so zero expectations still get a usable
        // bound. Streaming k names the failing invariant.
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(v[static_cast<std::size_t>(k)], c.expected[k], 1e-9 * (1.0 + std::abs(c.expected[k])))
                << k;
    }
}

TEST(BvHistoryRecord_stressInvariants, principalValuesMatchEigenSolver)
{
    // Reference: Eigen's self-adjoint eigenvalue solver on the symmetric tensor; tolerance 1e-9 of
    // the largest principal magnitude (the cubic's trigonometric solution loses a few digits when two
    // principal values nearly coincide).
    std::srand(7);
    // Eigen's Random draws from std::rand, so the seed above makes the 200 trials repeatable. Its
    // entries are uniform in [-1e6, 1e6].
    for (int trial = 0; trial < 200; ++trial)
    {
        Eigen::Matrix<double, 6, 1> s = Eigen::Matrix<double, 6, 1>::Random() * 1e6;
        // Every fourth trial zeroes the last two components, which the layout below places as yz
        // and xz.
        if (trial % 4 == 0)
            s.tail<2>().setZero(); // plane strain: syz = sxz = 0
        Eigen::Matrix3d m;
        // Voigt order is xx, yy, zz, xy, yz, xz.
        m << s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2];
        const Eigen::Vector3d e =
            Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(m).eigenvalues(); // ascending
        const auto v = BvHistoryRecord::stressInvariants(s[0], s[1], s[2], s[3], s[4], s[5]);
        const double scale = 1e-9 * e.cwiseAbs().maxCoeff();
        EXPECT_NEAR(v[0], e[2], scale);
        EXPECT_NEAR(v[1], e[1], scale);
        EXPECT_NEAR(v[2], e[0], scale);
        EXPECT_NEAR(v[3], m.trace() / 3.0, scale);
        const Eigen::Matrix3d dev = m - m.trace() / 3.0 * Eigen::Matrix3d::Identity();
        // J2 is half the squared norm of the deviator. It is checked against its own size because
        // it scales with stress squared.
        const double J2 = 0.5 * (dev.array() * dev.array()).sum();
        EXPECT_NEAR(v[4], J2, 1e-9 * J2);
        EXPECT_NEAR(v[5], std::sqrt(3.0 * J2), scale);
        EXPECT_NEAR(v[7], (e[2] - e[0]) / 2.0, scale);
    }
}

// Element a (nodes 0–2) has xx = 2e6 and element b (nodes 1–3) has xx = 4e6. Only nodes 1 and 2
// are shared, so only they get the mean of 3e6.
TEST(BvHistoryRecord_collectResults, averagesSharedNodesAndDerivesStresses)
{
    Model m(4);
    auto a = m.element(0, {0, 1, 2});
    auto b = m.element(1, {1, 2, 3});
    a->result.primaryKind = b->result.primaryKind = BvElementResult::Stress;
    a->result.primaryOutput = Eigen::MatrixXd::Constant(3, 6, 0.0);
    b->result.primaryOutput = Eigen::MatrixXd::Constant(3, 6, 0.0);
    a->result.primaryOutput.col(0).setConstant(2e6);
    b->result.primaryOutput.col(0).setConstant(4e6);
    BvHistoryRecord r;
    r.collectResults(*m.mesh);
    // Each node holds 14 values: six components, then the eight invariants in stressInvariants
    // order. Von Mises therefore sits at offset 6 + 5 = 11, and four nodes give 56.
    ASSERT_EQ(r.stress.size(), 56u);
    EXPECT_EQ(r.stress[0], 2e6);               // node 0: only a
    EXPECT_EQ(r.stress[14], 3e6);              // node 1: mean of a and b
    EXPECT_EQ(r.stress[3 * 14], 4e6);          // node 3: only b
    EXPECT_NEAR(r.stress[14 + 11], 3e6, 1e-6); // von Mises of uniaxial 3e6
    EXPECT_EQ(r.hasStress, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(r.hasBeamForces, std::vector<bool>(4, false));
}

TEST(BvHistoryRecord_collectResults, beamBlocksPlasticStatusAndTractions)
{
    Model m(4);
    auto beam = m.element(0, {0, 1});
    beam->result.primaryKind = BvElementResult::BeamForces;
    beam->result.primaryOutput = rows({{1, 2, 3}, {4, 5, 6}});
    beam->result.secondaryKind = BvElementResult::BeamFibreStress;
    // Each row holds one node's two fibre stresses.
    beam->result.secondaryOutput = rows({{-120e6, 80e6}, {10e6, -30e6}});
    // Plastic flags at node 2: 1 then 2 (worst wins), iterations 3 then 7 (largest wins); node 3: 2 then 0.
    auto p1 = m.element(1, {2, 3});
    p1->result.secondaryKind = BvElementResult::PlasticStatus;
    // Each row holds one node's flag and its return-map iteration count.
    p1->result.secondaryOutput = rows({{1, 3}, {2, 1}});
    auto p2 = m.element(2, {2, 3});
    p2->result.secondaryKind = BvElementResult::PlasticStatus;
    p2->result.secondaryOutput = rows({{2, 7}, {0, 0}});
    // A block with a wrong row count is ignored.
    auto wrong = m.element(3, {0, 1, 2});
    wrong->result.primaryKind = BvElementResult::Stress;
    wrong->result.primaryOutput = Eigen::MatrixXd::Ones(2, 6);
    // Tractions count only for contact interfaces.
    auto contact = m.constraint(0, {2, 3});
    contact->contact = true;
    contact->result.primaryKind = BvElementResult::InterfaceTractions;
    contact->result.primaryOutput = rows({{5, -7}, {5, -7}});
    auto tied = m.constraint(1, {2, 3});
    // Same traction block as the contact interface, but contact stays false, so it must leave the
    // traction values unchanged.
    tied->result = contact->result;

    BvHistoryRecord r;
    r.collectResults(*m.mesh);
    EXPECT_EQ(std::vector<double>(r.beamForces.begin(), r.beamForces.begin() + 6),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<double>(r.beamStress.begin(), r.beamStress.begin() + 6),
              (std::vector<double>{-120e6, 80e6, 120e6, 10e6, -30e6, 30e6}));
    EXPECT_EQ(r.hasBeamStress, (std::vector<bool>{true, true, false, false}));
    // Node 2's two slots start at index 2 * 2 = 4. They take the worst flag, max(1, 2) = 2, and
    // the most iterations, max(3, 7) = 7.
    EXPECT_EQ(r.plasticStatus[4], 2.0);
    EXPECT_EQ(r.plasticStatus[5], 7.0);
    EXPECT_EQ(r.plasticStatus[6], 2.0);
    EXPECT_EQ(r.plasticStatus[7], 1.0);
    EXPECT_EQ(r.hasPlasticStatus, (std::vector<bool>{false, false, true, true}));
    // The two-row stress block on a three-node element is skipped entirely, so no node is flagged.
    EXPECT_EQ(r.hasStress, std::vector<bool>(4, false));
    EXPECT_EQ(r.interfaceTractions[4], 5.0);
    EXPECT_EQ(r.interfaceTractions[5], -7.0);
    EXPECT_EQ(r.hasInterfaceTractions, (std::vector<bool>{false, false, true, true}));
}

// An element assigned to stage 1 counts as inactive here. Its beam block leaves the flags false,
// but the force array is still sized three per node, all zero.
TEST(BvHistoryRecord_collectResults, inactiveEntitiesAddNothing)
{
    Model m(2);
    auto e = m.element(0, {0, 1});
    e->stage = 1;
    e->result.primaryKind = BvElementResult::BeamForces;
    e->result.primaryOutput = rows({{1, 2, 3}, {4, 5, 6}});
    BvHistoryRecord r;
    r.collectResults(*m.mesh);
    EXPECT_EQ(r.hasBeamForces, std::vector<bool>(2, false));
    EXPECT_EQ(r.beamForces, std::vector<double>(6, 0.0));
}

// Reactions take three slots per node. Node 1 sums to (0, 10 + 5, 2) at indices 3–5. Node id 3
// lies outside the three nodes and is dropped, and constraint 3 returns false.
TEST(BvHistoryRecord_collectReactions, sumsPerNodeAndIgnoresForeignIds)
{
    Model m(3);
    auto first = m.constraint(0, {1});
    first->reactionNode = 1;
    first->force[1] = 10.0;
    auto second = m.constraint(1, {1});
    second->reactionNode = 1;
    second->force[1] = 5.0;
    second->force[2] = 2.0;
    auto outside = m.constraint(2, {2});
    outside->reactionNode = 3;
    outside->force[0] = 99.0;
    m.constraint(3, {0}); // answers false
    BvHistoryRecord r;
    r.collectReactions(*m.mesh);
    EXPECT_EQ(r.reaction, (std::vector<double>{0, 0, 0, 0, 15, 2, 0, 0, 0}));
    EXPECT_EQ(r.hasReaction, (std::vector<bool>{false, true, false}));
}
