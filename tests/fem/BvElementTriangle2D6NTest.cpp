// Checks of the six-node plane-strain triangle against closed-form elasticity: patch tests, exact
// linear-strain fields, consistent nodal weights, node-order independence and a finite-difference
// tangent; and its bookkeeping of material points (plastic status, commit, IMPL-EX, birth).
#include "BvElementTriangle2D6N.h"
#include "BvFakeMaterial.h"
#include "BvImplexErrorStats.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvTestModel.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <string>

namespace
{
const double E = 3.0e7;
const double nu = 0.3;
const double G = E / (2.0 * (1.0 + nu));
const double lambda = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));

// Plane-strain stress (xx, yy, zz, xy, yz, xz) of Hooke's law for strains (exx, eyy, gxy).
Eigen::VectorXd planeStrainStress(double exx, double eyy, double gxy)
{
    Eigen::VectorXd s = Eigen::VectorXd::Zero(6);
    s[0] = (lambda + 2.0 * G) * exx + lambda * eyy;
    s[1] = lambda * exx + (lambda + 2.0 * G) * eyy;
    s[2] = lambda * (exx + eyy);
    s[3] = G * gxy;
    return s;
}

// Corners counter-clockwise; `bulge` moves the midside nodes off the straight edges.
const Eigen::Vector2d corners[3] = {{0.2, 0.1}, {2.1, 0.4}, {0.7, 1.6}};
const double area = 1.35; // half the cross product of the corner edges

struct TriangleModel
{
    BvTestModel model;
    std::vector<boost::shared_ptr<BvNode>> nodes;
    boost::shared_ptr<BvElementTriangle2D6N> triangle;
};

TriangleModel makeTriangle(const boost::shared_ptr<BvMaterial>& prototype,
                           const Eigen::Vector2d& bulge = {0, 0})
{
    TriangleModel m;
    const std::initializer_list<int> dofs{BvNode::Ux, BvNode::Uy};
    for (const Eigen::Vector2d& p : corners)
        m.nodes.push_back(m.model.addNode(p.x(), p.y(), dofs));
    const int edges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int e = 0; e < 3; ++e)
    {
        const Eigen::Vector2d p =
            0.5 * (corners[edges[e][0]] + corners[edges[e][1]]) + (e == 1 ? bulge : Eigen::Vector2d(0, 0));
        m.nodes.push_back(m.model.addNode(p.x(), p.y(), dofs));
    }
    m.triangle = boost::make_shared<BvElementTriangle2D6N>(0, m.nodes, prototype, m.model.mesh);
    m.model.mesh->addElement(m.triangle);
    return m;
}

boost::shared_ptr<BvMaterial> elastic()
{
    return boost::make_shared<BvMaterialElasticIsotropic3D>(E, nu, 1900.0);
}

BvFakeMaterial& fakeAt(const BvElementTriangle2D6N& triangle, std::size_t point)
{
    return static_cast<BvFakeMaterial&>(*triangle.material(point));
}
} // namespace

// A straight-sided triangle: the area, and consistent nodal weights 0 at the corners and A/3 at
// the midside nodes (the integrals of the quadratic shape functions). A curved side changes the
// weights but they still sum to the (exactly integrated) area. Tolerance 1e-14 relative.
TEST(BvElementTriangle2D6N_geometry, areaAndConsistentNodalWeights)
{
    TriangleModel m = makeTriangle(elastic());
    EXPECT_NEAR(m.triangle->measure(), area, 1e-14 * area);
    const Eigen::VectorXd& w = m.triangle->nodalWeights();
    ASSERT_EQ(w.size(), 6);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(w[k], 0.0, 1e-14 * area);
        EXPECT_NEAR(w[k + 3], area / 3.0, 1e-14 * area);
    }
    // Moving midside node 4 by b outward adds the parabolic segment 2/3 |edge x b| to the area.
    const Eigen::Vector2d bulge(0.1, 0.05);
    TriangleModel curved = makeTriangle(elastic(), bulge);
    const Eigen::Vector2d edge = corners[2] - corners[1];
    const double segment = 2.0 / 3.0 * (edge.x() * bulge.y() - edge.y() * bulge.x());
    EXPECT_NEAR(curved.triangle->measure(), area - segment, 1e-14 * area);
    EXPECT_NEAR(curved.triangle->nodalWeights().sum(), curved.triangle->measure(), 1e-14 * area);
    EXPECT_EQ(m.triangle->density(), 1900.0);
    EXPECT_EQ(makeTriangle(nullptr).triangle->density(), 0.0);
}

// The element keeps its integration-point geometry through a run; a reset (the start of every run)
// makes it follow nodes that moved in between. Compared with a triangle built on the moved nodes.
TEST(BvElementTriangle2D6N_geometry, followsNodesMovedBeforeTheNextRun)
{
    TriangleModel m = makeTriangle(elastic());
    const Eigen::MatrixXd straight = m.triangle->compute(BvElement::StiffnessBit).stiffness;
    const Eigen::Vector2d bulge(0.1, 0.05);
    m.nodes[4]->x += bulge.x();
    m.nodes[4]->y += bulge.y();
    m.triangle->reset();
    const Eigen::MatrixXd moved = m.triangle->compute(BvElement::StiffnessBit).stiffness;
    const Eigen::MatrixXd curved =
        makeTriangle(elastic(), bulge).triangle->compute(BvElement::StiffnessBit).stiffness;
    EXPECT_TRUE(moved.isApprox(curved, 1e-14));
    EXPECT_FALSE(moved.isApprox(straight, 1e-3));
}

// Constant-strain patch test on straight and curved sides: a linear displacement field (plus a
// translation) gives Hooke's plane-strain stress at all six nodes and forces that sum to zero; on
// straight sides each node's force is minus the consistent edge load of the boundary traction
// sigma n (L/6 at the corners, 2L/3 at the midside node of every edge). Tolerance 1e-9 relative.
TEST(BvElementTriangle2D6N_patch, constantStrainGivesUniformStress)
{
    struct Strain
    {
        double exx, eyy, gxy;
    };
    for (const Strain& e :
         {Strain{1e-3, 0, 0}, Strain{0, -2e-3, 0}, Strain{0, 0, 1.5e-3}, Strain{4e-4, -1e-4, 7e-4}})
        for (const bool curved : {false, true})
        {
            SCOPED_TRACE("strain (" + std::to_string(e.exx) + ", " + std::to_string(e.eyy) + ", " +
                         std::to_string(e.gxy) + ")" + (curved ? ", curved side" : ""));
            TriangleModel m =
                makeTriangle(elastic(), curved ? Eigen::Vector2d(0.1, 0.05) : Eigen::Vector2d(0, 0));
            m.model.setField(
                [&e](double x, double y) {
                    return Eigen::Vector2d(0.3 + e.exx * x + 0.5 * e.gxy * y,
                                           -0.2 + 0.5 * e.gxy * x + e.eyy * y);
                });
            const Eigen::VectorXd f =
                m.triangle->compute(BvElement::StiffnessBit | BvElement::ForceBit).force;
            const BvElementResult& out = m.triangle->output();
            ASSERT_EQ(out.primaryKind, BvElementResult::Stress);
            const Eigen::VectorXd sigma = planeStrainStress(e.exx, e.eyy, e.gxy);
            for (int k = 0; k < 6; ++k)
                EXPECT_LT((out.primaryOutput.row(k).transpose() - sigma).norm(), 1e-9 * sigma.norm())
                    << "node " << k;
            EXPECT_EQ(out.secondaryKind, BvElementResult::NoOutput);

            const double scale = sigma.norm() * area;
            EXPECT_NEAR(f(Eigen::seq(0, 11, 2)).sum(), 0.0, 1e-9 * scale);
            EXPECT_NEAR(f(Eigen::seq(1, 11, 2)).sum(), 0.0, 1e-9 * scale);
            if (curved)
                continue;
            Eigen::VectorXd expected = Eigen::VectorXd::Zero(12);
            const int edges[3][3] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};
            Eigen::Matrix2d s;
            s << sigma[0], sigma[3], sigma[3], sigma[1];
            for (const auto& edge : edges)
            {
                const Eigen::Vector2d d = corners[edge[2]] - corners[edge[0]];
                const Eigen::Vector2d traction = s * Eigen::Vector2d(d.y(), -d.x()); // sigma n L, CCW
                expected.segment<2>(2 * edge[0]) -= traction / 6.0;
                expected.segment<2>(2 * edge[1]) -= 2.0 * traction / 3.0;
                expected.segment<2>(2 * edge[2]) -= traction / 6.0;
            }
            EXPECT_LT((f - expected).norm(), 1e-9 * scale);
        }
}

// A quadratic displacement field has linear strains, which the element represents exactly; the
// nodal stresses extrapolated from the three points then equal Hooke's stress of the exact strain
// at each node, midside nodes included. Tolerance 1e-9 relative.
TEST(BvElementTriangle2D6N_output, linearStressExtrapolatesExactlyToNodes)
{
    TriangleModel m = makeTriangle(elastic());
    // u = (a x^2 + b x y, c y^2 + d x y): exx = 2 a x + b y, eyy = 2 c y + d x, gxy = b x + d y.
    const double a = 1e-3, b = -4e-4, c = 6e-4, d = 2e-4;
    m.model.setField([=](double x, double y)
                     { return Eigen::Vector2d(a * x * x + b * x * y, c * y * y + d * x * y); });
    m.triangle->compute(BvElement::ForceBit);
    const Eigen::MatrixXd out = m.triangle->output().primaryOutput;
    for (int k = 0; k < 6; ++k)
    {
        const double x = m.nodes[k]->x, y = m.nodes[k]->y;
        const Eigen::VectorXd sigma = planeStrainStress(2 * a * x + b * y, 2 * c * y + d * x, b * x + d * y);
        EXPECT_LT((out.row(k).transpose() - sigma).norm(), 1e-9 * E * 1e-3) << "node " << k;
    }
}

// Corners numbered clockwise (0, 2, 1 with midside nodes 5, 4, 3) describe the same triangle: the
// stiffness is the counter-clockwise one with rows and columns permuted. Tolerance 1e-12 of |K|.
TEST(BvElementTriangle2D6N_stiffness, independentOfCornerDirection)
{
    TriangleModel m = makeTriangle(elastic(), {0.1, 0.05});
    const int order[6] = {0, 2, 1, 5, 4, 3};
    std::vector<boost::shared_ptr<BvNode>> clockwise;
    for (const int k : order)
        clockwise.push_back(m.nodes[k]);
    BvElementTriangle2D6N other(1, clockwise, elastic(), m.model.mesh);
    const Eigen::MatrixXd K = m.triangle->compute(BvElement::StiffnessBit).stiffness;
    const Eigen::MatrixXd Kcw = other.compute(BvElement::StiffnessBit).stiffness;
    EXPECT_NEAR(other.measure(), m.triangle->measure(), 1e-14);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(Kcw(i, j), K(2 * order[i / 2] + i % 2, 2 * order[j / 2] + j % 2), 1e-12 * K.norm());
}

// The stiffness is minus the derivative of the force vector: central differences of compute(4)
// over every dof of a curved triangle at a general displaced state. Tolerance 1e-6 of |K|.
// (The soil law hands out a blend of its consistent and elastic tangents, so only laws whose tangent
// is the exact derivative of their stress can serve here.)
TEST(BvElementTriangle2D6N_stiffness, matchesFiniteDifferenceOfForce)
{
    TriangleModel m = makeTriangle(elastic(), {0.1, 0.05});
    const Eigen::VectorXd u0 = Eigen::VectorXd::LinSpaced(12, -1e-3, 2e-3);
    m.model.setElementDisplacements(*m.triangle, u0);
    const Eigen::MatrixXd K = m.triangle->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness;
    EXPECT_LT((K - K.transpose()).norm(), 1e-12 * K.norm());
    const double h = 1e-7;
    for (int j = 0; j < 12; ++j)
    {
        Eigen::VectorXd u = u0;
        u[j] += h;
        m.model.setElementDisplacements(*m.triangle, u);
        const Eigen::VectorXd plus = m.triangle->compute(BvElement::ForceBit).force;
        u[j] -= 2 * h;
        m.model.setElementDisplacements(*m.triangle, u);
        const Eigen::VectorXd minus = m.triangle->compute(BvElement::ForceBit).force;
        EXPECT_LT((K.col(j) + (plus - minus) / (2 * h)).norm(), 1e-6 * K.norm()) << "dof " << j;
    }
}

// compute(2) integrates the points' current tangents without passing a strain; compute(4) sets the
// strain (xx, yy, 0, xy, 0, 0) of each point and returns the stiffness too.
TEST(BvElementTriangle2D6N_compute, stiffnessAloneKeepsMaterialState)
{
    TriangleModel m = makeTriangle(elastic());
    m.model.setField([](double x, double) { return Eigen::Vector2d(1e-3 * x, 0.0); });
    const BvElementResult& forces = m.triangle->compute(BvElement::ForceBit);
    EXPECT_EQ(forces.stiffness.rows(), 0);
    EXPECT_EQ(forces.force.size(), 12);
    const Eigen::VectorXd stressBefore = m.triangle->material(1)->stress();
    EXPECT_NEAR(stressBefore[0], (lambda + 2 * G) * 1e-3, 1e-9 * E * 1e-3);

    m.model.setField([](double x, double) { return Eigen::Vector2d(5e-3 * x, 0.0); });
    const BvElementResult& stiffnessOnly = m.triangle->compute(BvElement::StiffnessBit);
    EXPECT_EQ(stiffnessOnly.force.size(), 0);
    EXPECT_EQ(m.triangle->material(1)->stress(), stressBefore);

    TriangleModel fake = makeTriangle(boost::make_shared<BvFakeMaterial>(6));
    fake.model.setField([](double x, double y) { return Eigen::Vector2d(2e-3 * x, 3e-3 * y + 1e-3 * x); });
    fake.triangle->compute(BvElement::StiffnessBit | BvElement::ForceBit);
    for (std::size_t p = 0; p < 3; ++p)
    {
        const BvFakeMaterial& point = fakeAt(*fake.triangle, p);
        EXPECT_EQ(point.contextCalls, 1);
        ASSERT_EQ(point.strainCalls, 1);
        Eigen::VectorXd expected(6);
        expected << 2e-3, 3e-3, 0.0, 1e-3, 0.0, 0.0;
        EXPECT_LT((point.lastStrain - expected).norm(), 1e-15);
    }
}

// Plastic status: the highest-ranking point flag (2 over 1 over anything else, the earlier point on
// a tie) and the largest iteration count, in all six rows; points without a status do not count.
TEST(BvElementTriangle2D6N_output, mergesPlasticStatusOfPoints)
{
    struct Case
    {
        bool reports[3];
        int flags[3];
        int iterations[3];
        int kind;
        int flag;
        int maxIterations;
    };
    const Case cases[] = {{{true, true, true}, {0, 2, 1}, {3, 7, 5}, 4, 2, 7},
                          {{true, true, true}, {1, 5, 1}, {4, 4, 2}, 4, 1, 4},
                          {{true, true, true}, {5, 0, 3}, {0, 0, 0}, 4, 5, 0},
                          {{false, true, false}, {2, 1, 2}, {9, 2, 9}, 4, 1, 2},
                          {{false, false, false}, {2, 2, 2}, {1, 1, 1}, 0, 0, 0}};
    for (const Case& c : cases)
    {
        TriangleModel m = makeTriangle(boost::make_shared<BvFakeMaterial>(6));
        for (std::size_t p = 0; p < 3; ++p)
        {
            BvFakeMaterial& point = fakeAt(*m.triangle, p);
            point.plasticStatus = c.reports[p];
            point.flag = c.flags[p];
            point.iterations = c.iterations[p];
        }
        const BvElementResult& out = m.triangle->output();
        ASSERT_EQ(out.secondaryKind, c.kind) << "flags " << c.flags[0] << c.flags[1] << c.flags[2];
        if (c.kind == 0)
            continue;
        ASSERT_EQ(out.secondaryOutput.rows(), 6);
        ASSERT_EQ(out.secondaryOutput.cols(), 2);
        EXPECT_TRUE((out.secondaryOutput.col(0).array() == c.flag).all());
        EXPECT_TRUE((out.secondaryOutput.col(1).array() == c.maxIterations).all());
    }
}

// The soil law reports its status through the element: elastic points give flag 0 with the
// kind-4 block present, a shear beyond the Drucker-Prager cone gives flag 2 at every node.
TEST(BvElementTriangle2D6N_output, reportsSoilPlasticity)
{
    TriangleModel m = makeTriangle(
        boost::make_shared<BvMaterialDruckerPragerHyperbolic>(E, nu, 1900.0, 5000.0, 30.0, 0.0, false));
    m.model.setField([](double x, double y) { return Eigen::Vector2d(-1e-6 * x + 1e-6 * y, -1e-6 * y); });
    m.triangle->compute(BvElement::ForceBit);
    ASSERT_EQ(m.triangle->output().secondaryKind, BvElementResult::PlasticStatus);
    EXPECT_TRUE(m.triangle->output().secondaryOutput.col(0).isZero(0.0));

    // Shear stress G 0.03 = 3.5e5 Pa against a capacity of about 1e5 Pa at this pressure.
    m.model.setField([](double x, double y) { return Eigen::Vector2d(-2e-3 * x + 3e-2 * y, -2e-3 * y); });
    m.triangle->compute(BvElement::ForceBit);
    const BvElementResult& out = m.triangle->output();
    ASSERT_EQ(out.secondaryKind, BvElementResult::PlasticStatus);
    EXPECT_TRUE((out.secondaryOutput.col(0).array() == 2.0).all());
    int iterations = 0;
    for (std::size_t p = 0; p < 3; ++p)
        iterations = std::max(iterations, m.triangle->material(p)->returnMapIterations());
    EXPECT_TRUE((out.secondaryOutput.col(1).array() == iterations).all());
}

// commit, revert and reset reach every point whatever the earlier ones answered, and whatever the
// activation; the IMPL-EX hooks only while active.
TEST(BvElementTriangle2D6N_state, passesLifecycleToEveryPoint)
{
    TriangleModel m = makeTriangle(boost::make_shared<BvFakeMaterial>(6));
    m.triangle->stage = 2;
    fakeAt(*m.triangle, 0).answer = false;
    EXPECT_FALSE(m.triangle->commit());
    EXPECT_FALSE(m.triangle->revert());
    EXPECT_FALSE(m.triangle->reset());
    for (std::size_t p = 0; p < 3; ++p)
    {
        const BvFakeMaterial& point = fakeAt(*m.triangle, p);
        EXPECT_EQ(point.commits, 1);
        EXPECT_EQ(point.reverts, 1);
        EXPECT_EQ(point.resets, 1);
    }
    fakeAt(*m.triangle, 0).answer = true;
    EXPECT_TRUE(m.triangle->commit());
    EXPECT_TRUE(makeTriangle(nullptr).triangle->commit());

    const double errors[3] = {0.1, 0.4, 0.2};
    const double references[3] = {1.0, 3.0, 2.0};
    for (std::size_t p = 0; p < 3; ++p)
    {
        BvFakeMaterial& point = fakeAt(*m.triangle, p);
        point.implex = p != 1;
        point.error = errors[p];
        point.reference = references[p];
    }
    BvImplexErrorStats stats;
    m.triangle->accumulateImplexError(stats);
    m.triangle->evaluateImplexError();
    EXPECT_EQ(stats.count, 0);
    EXPECT_EQ(fakeAt(*m.triangle, 0).evaluations, 0);

    m.model.mesh->currentStage = 2;
    m.triangle->accumulateImplexError(stats);
    m.triangle->evaluateImplexError();
    EXPECT_EQ(stats.count, 2);
    EXPECT_DOUBLE_EQ(stats.maxError, 0.2);
    EXPECT_DOUBLE_EQ(stats.maxReference, 2.0);
    EXPECT_DOUBLE_EQ(stats.sumError, 0.3);
    EXPECT_DOUBLE_EQ(stats.sumReference, 3.0);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(fakeAt(*m.triangle, p).evaluations, 1);
}

// Birth: inactive before its stage; at its stage it takes the current displacements as reference,
// so a rigid translation or any displacement reached earlier strains nothing.
TEST(BvElementTriangle2D6N_stage, bornUnstrainedAtItsOwnStage)
{
    TriangleModel m = makeTriangle(elastic());
    m.triangle->stage = 1;
    m.model.setField([](double x, double y) { return Eigen::Vector2d(1e-3 * x * y, -2e-3 * x); });
    EXPECT_TRUE(m.triangle->dofs().empty());
    EXPECT_EQ(m.triangle->stiffnessDofCount(), 0);
    EXPECT_EQ(m.triangle->forceDofCount(), 0);
    EXPECT_EQ(m.triangle->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness.size(), 0);
    EXPECT_EQ(m.triangle->output().primaryKind, BvElementResult::NoOutput);

    m.model.mesh->currentStage = 1;
    m.triangle->onStageStart();
    EXPECT_EQ(m.triangle->dofs().size(), 12u);
    EXPECT_TRUE(m.triangle->compute(BvElement::ForceBit).force.isZero(0.0));
    // A rigid translation on top of the reference is still strain-free.
    const Eigen::VectorXd reference = m.model.mesh->U;
    for (Eigen::Index i = 0; i < reference.size(); ++i)
        m.model.mesh->U[i] += (i % 2 == 0) ? 0.01 : -0.02;
    EXPECT_LT(m.triangle->compute(BvElement::ForceBit).force.norm(), 1e-9);

    m.model.mesh->currentStage = 2;
    m.triangle->onStageStart();
    EXPECT_EQ(m.triangle->referenceDisplacements(), reference);
}

TEST(BvElementTriangle2D6N_construct, refusesWrongNodeCount)
{
    TriangleModel m = makeTriangle(elastic());
    const std::vector<boost::shared_ptr<BvNode>> three(m.nodes.begin(), m.nodes.begin() + 3);
    EXPECT_THROW(BvElementTriangle2D6N(1, three, elastic(), m.model.mesh), std::invalid_argument);
    // Three separate clones: the points share no state.
    EXPECT_NE(m.triangle->material(0), m.triangle->material(1));
    EXPECT_NE(m.triangle->material(1), m.triangle->material(2));
}
