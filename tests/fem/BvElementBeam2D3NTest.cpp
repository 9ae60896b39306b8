// Closed-form checks of the three-node Timoshenko beam: patch and rigid-body tests, frame
// invariance, Gauss-point extrapolation, nodal weights and a cantilever against Timoshenko's
// deflection.
#include "BvElementBeam2D3N.h"
#include "BvException.h"
#include "BvTestModel.h"
#include "BvThicknessType.h"

#include <Eigen/Cholesky>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
const double steelModulus = 2.1e11;
const double steelShearModulus = 2.1e11 / 2.6;

// K100 2.0 mm sheet, per metre: A, I, Wel from the section table; shear correction factor 0.75.
const int sheetType = BvThicknessType::K100_2_0;
const BvThicknessProperties sheet = BvThicknessType::properties(sheetType);

struct BeamModel
{
    BvTestModel model;
    boost::shared_ptr<BvElementBeam2D3N> beam;
};

// A beam from p0 to p1 whose middle node lies at `along` of the chord and `off` to its left.
BeamModel makeBeam(Eigen::Vector2d p0, Eigen::Vector2d p1, double along = 0.5, double off = 0.0)
{
    BeamModel m;
    const Eigen::Vector2d d = p1 - p0;
    const Eigen::Vector2d normal(-d.y() / d.norm(), d.x() / d.norm());
    const Eigen::Vector2d p2 = p0 + along * d + off * normal;
    const std::initializer_list<int> dofs{BvNode::Ux, BvNode::Uy, BvNode::Rz};
    const std::vector<boost::shared_ptr<BvNode>> nodes{m.model.addNode(p0.x(), p0.y(), dofs),
                                                       m.model.addNode(p1.x(), p1.y(), dofs),
                                                       m.model.addNode(p2.x(), p2.y(), dofs)};
    m.beam = boost::make_shared<BvElementBeam2D3N>(0, nodes, sheetType, m.model.mesh);
    m.model.mesh->addElement(m.beam);
    return m;
}

Eigen::Vector2d direction(double degrees)
{
    return Eigen::Vector2d(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0));
}

// Global (ux, uy, rz) of the three nodes from local (u, w, theta) of a chord at angle phi.
Eigen::MatrixXd rotation(double degrees)
{
    const double c = std::cos(degrees * M_PI / 180.0);
    const double s = std::sin(degrees * M_PI / 180.0);
    Eigen::MatrixXd T = Eigen::MatrixXd::Zero(9, 9);
    for (int k = 0; k < 3; ++k)
        T.block(3 * k, 3 * k, 3, 3) << c, s, 0, -s, c, 0, 0, 0, 1;
    return T;
}
} // namespace

// Reference: the integral of the quadratic shape functions along a straight beam whose middle node
// sits at s2 of the chord: N0 -> -L/6 + 2 s2/3, N1 -> L/2 - 2 s2/3, N2 -> 2L/3 (exact integrals of
// N_k(xi) ds/dxi; the two-point rule is exact for these cubics). Tolerance 1e-14 relative.
TEST(BvElementBeam2D3N_geometry, chordLengthAndNodalWeights)
{
    const double L = 2.5;
    for (const double along : {0.5, 0.4, 0.6})
    {
        SCOPED_TRACE("middle node at " + std::to_string(along) + " L");
        BeamModel m = makeBeam({1.0, -2.0}, Eigen::Vector2d(1.0, -2.0) + L * direction(30.0), along);
        EXPECT_NEAR(m.beam->measure(), L, 1e-14 * L);
        const double s2 = along * L;
        const Eigen::VectorXd& w = m.beam->nodalWeights();
        ASSERT_EQ(w.size(), 3);
        EXPECT_NEAR(w[0], -L / 6.0 + 2.0 * s2 / 3.0, 1e-14 * L);
        EXPECT_NEAR(w[1], L / 2.0 - 2.0 * s2 / 3.0, 1e-14 * L);
        EXPECT_NEAR(w[2], 2.0 * L / 3.0, 1e-14 * L);
    }
}

// D = diag(E A, E I, k G A) from the section table, with k = 0.8 for the K70 thicknesses (0 to 4),
// 0.75 for K100 (5 to 8) and 0.5 for K200 (9 to 14).
TEST(BvElementBeam2D3N_construct, sectionStiffnessAndShearFactors)
{
    BeamModel m = makeBeam({0.0, 0.0}, {1.0, 0.0});
    for (int type = 0; type <= 14; ++type)
    {
        SCOPED_TRACE("thickness type " + std::to_string(type));
        const BvElementBeam2D3N beam(1, m.beam->nodes, type, m.model.mesh);
        const BvThicknessProperties section = BvThicknessType::properties(type);
        const double k = type <= 4 ? 0.8 : (type <= 8 ? 0.75 : 0.5);
        const Eigen::Matrix3d& D = beam.sectionStiffness();
        EXPECT_DOUBLE_EQ(D(0, 0), steelModulus * section.A);
        EXPECT_DOUBLE_EQ(D(1, 1), steelModulus * section.I);
        EXPECT_DOUBLE_EQ(D(2, 2), k * steelShearModulus * section.A);
        EXPECT_EQ((D - D.diagonal().asDiagonal().toDenseMatrix()).norm(), 0.0);
        EXPECT_EQ(beam.thicknessType(), type);
        EXPECT_EQ(beam.sectionArea(), section.A);
        EXPECT_EQ(beam.sectionModulus(), section.Wel);
        EXPECT_EQ(beam.density(), 7850.0);
    }
    for (const int type : {-1, 15})
    {
        try
        {
            BvElementBeam2D3N beam(1, m.beam->nodes, type, m.model.mesh);
            ADD_FAILURE() << "thickness type " << type << " accepted";
        }
        catch (const BvException& e)
        {
            EXPECT_STREQ(e.what(), "BvThicknessType::properties: Unknown thickness type");
        }
    }
    const std::vector<boost::shared_ptr<BvNode>> two{m.beam->nodes[0], m.beam->nodes[1]};
    EXPECT_THROW(BvElementBeam2D3N(1, two, 0, m.model.mesh), std::invalid_argument);
}

// Axial patch test in any orientation: node 1 moved by d along the chord and the middle node by d/2
// give the constant N = E A d / L (closed form of a bar) at all three nodes, no M or V, fibre
// stresses N / A, and the nodal forces -+N along the chord. Tolerance 1e-10 relative.
TEST(BvElementBeam2D3N_patch, uniformStretchInAnyOrientation)
{
    const double L = 2.5;
    const double d = 1.0e-4;
    for (const double angle : {0.0, 30.0, 90.0, 135.0, 200.0, -60.0})
    {
        SCOPED_TRACE("chord at " + std::to_string(angle) + " degrees");
        const Eigen::Vector2d e = direction(angle);
        BeamModel m = makeBeam({1.0, -2.0}, Eigen::Vector2d(1.0, -2.0) + L * e);
        m.model.setDisplacement(*m.beam->nodes[1], BvNode::Ux, d * e.x());
        m.model.setDisplacement(*m.beam->nodes[1], BvNode::Uy, d * e.y());
        m.model.setDisplacement(*m.beam->nodes[2], BvNode::Ux, 0.5 * d * e.x());
        m.model.setDisplacement(*m.beam->nodes[2], BvNode::Uy, 0.5 * d * e.y());

        const double N = steelModulus * sheet.A * d / L;
        const BvElementResult& out = m.beam->output();
        ASSERT_EQ(out.primaryKind, BvElementResult::BeamForces);
        ASSERT_EQ(out.secondaryKind, BvElementResult::BeamFibreStress);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(out.primaryOutput(k, 0), N, 1e-10 * N);
            EXPECT_NEAR(out.primaryOutput(k, 1), 0.0, 1e-10 * N * L);
            EXPECT_NEAR(out.primaryOutput(k, 2), 0.0, 1e-10 * N);
            EXPECT_NEAR(out.secondaryOutput(k, 0), N / sheet.A, 1e-10 * N / sheet.A);
            EXPECT_NEAR(out.secondaryOutput(k, 1), N / sheet.A, 1e-10 * N / sheet.A);
        }

        const Eigen::VectorXd f = m.beam->compute(BvElement::ForceBit).force;
        Eigen::VectorXd expected = Eigen::VectorXd::Zero(9);
        expected.segment<2>(0) = N * e;
        expected.segment<2>(3) = -N * e;
        EXPECT_LT((f - expected).norm(), 1e-10 * N);
    }
}

// A rigid translation plus a small rigid rotation theta about node 0 (ux = a - theta dy,
// uy = b + theta dx, rz = theta) strains nothing: zero force within 1e-10 of E A theta.
TEST(BvElementBeam2D3N_patch, rigidBodyMotionInAnyOrientation)
{
    const double theta = 1.0e-3;
    for (const double angle : {0.0, 45.0, 90.0, 170.0, 250.0})
    {
        SCOPED_TRACE("chord at " + std::to_string(angle) + " degrees");
        BeamModel m = makeBeam({0.5, 0.5}, Eigen::Vector2d(0.5, 0.5) + 1.7 * direction(angle), 0.45);
        const BvNode& origin = *m.beam->nodes[0];
        for (const auto& node : m.beam->nodes)
        {
            m.model.setDisplacement(*node, BvNode::Ux, 0.02 - theta * (node->y - origin.y));
            m.model.setDisplacement(*node, BvNode::Uy, -0.01 + theta * (node->x - origin.x));
            m.model.setDisplacement(*node, BvNode::Rz, theta);
        }
        EXPECT_LT(m.beam->compute(BvElement::ForceBit).force.norm(), 1e-10 * steelModulus * sheet.A * theta);
        EXPECT_LT(m.beam->output().primaryOutput.norm(), 1e-10 * steelModulus * sheet.A * theta);
    }
}

// The stiffness of a chord at angle phi is T^T K(0) T with T the nodal rotation (c, s; -s, c; 1),
// symmetric, and does not change when the middle node leaves the chord. Tolerance 1e-12 of |K|.
TEST(BvElementBeam2D3N_stiffness, followsChordFrameAndIgnoresMiddleOffset)
{
    const double L = 1.3;
    BeamModel reference = makeBeam({0.0, 0.0}, {L, 0.0});
    const Eigen::MatrixXd K0 = reference.beam->compute(BvElement::StiffnessBit).stiffness;
    const double scale = K0.norm();
    EXPECT_LT((K0 - K0.transpose()).norm(), 1e-14 * scale);
    for (const double angle : {90.0, 30.0, 215.0})
    {
        SCOPED_TRACE("chord at " + std::to_string(angle) + " degrees");
        const Eigen::Vector2d p0(2.0, 1.0);
        BeamModel m = makeBeam(p0, p0 + L * direction(angle));
        const Eigen::MatrixXd K = m.beam->compute(BvElement::StiffnessBit).stiffness;
        const Eigen::MatrixXd T = rotation(angle);
        EXPECT_LT((K - T.transpose() * K0 * T).norm(), 1e-12 * scale);

        BeamModel arched = makeBeam(p0, p0 + L * direction(angle), 0.5, 0.15 * L);
        EXPECT_LT((arched.beam->compute(BvElement::StiffnessBit).stiffness - K).norm(), 1e-12 * scale);
    }
}

// Gauss-point values q0 = 0 and q1 = 1 (axial force N = E A du/ds of u = alpha (xi - g0)^2 / 2
// on a beam of length 2, so that N is linear in xi) are extrapolated to -0.3660254037844386,
// 1.3660254037844386 and 0.5 at nodes 0, 1, 2: the values of that linear field at xi = -1, 1, 0.
TEST(BvElementBeam2D3N_output, extrapolatesGaussPointsLinearly)
{
    BeamModel m = makeBeam({0.0, 0.0}, {2.0, 0.0});
    const double g0 = -1.0 / std::sqrt(3.0);
    const double alpha = 1.0 / (steelModulus * sheet.A * (2.0 / std::sqrt(3.0)));
    const double xiOfNode[3] = {-1.0, 1.0, 0.0};
    for (int k = 0; k < 3; ++k)
        m.model.setDisplacement(*m.beam->nodes[k], BvNode::Ux,
                                alpha * (xiOfNode[k] - g0) * (xiOfNode[k] - g0) / 2.0);
    const Eigen::MatrixXd out = m.beam->output().primaryOutput;
    EXPECT_NEAR(out(0, 0), -0.3660254037844386, 1e-12);
    EXPECT_NEAR(out(1, 0), 1.3660254037844386, 1e-12);
    EXPECT_NEAR(out(2, 0), 0.5, 1e-12);
}

// Cantilever clamped at x = 0 with a tip force Fy, n beams: Timoshenko's tip deflection
// Fy (L^3 / (3 E I) + L / (k G A)), the clamp moment Fy L and the shear force Fy along the beam
// (statics). The reduced-integrated quadratic beam reproduces them to 1e-9 relative, for a slender
// sheet (bending dominates: no shear locking) and a stubby one (shear about 60% of the deflection).
TEST(BvElementBeam2D3N_cantilever, tipLoadMatchesTimoshenkoDeflection)
{
    struct Case
    {
        const char* name;
        double L;
        int thicknessType;
        int beams;
    };
    const Case cases[] = {{"K70 1.5 mm over 3 m, 1 beam", 3.0, BvThicknessType::K70_1_5, 1},
                          {"K70 1.5 mm over 3 m, 4 beams", 3.0, BvThicknessType::K70_1_5, 4},
                          {"K200 7.0 mm over 6 cm, 3 beams", 0.06, BvThicknessType::K200_7_0, 3}};
    const double Fy = -1000.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvTestModel model;
        const std::initializer_list<int> dofs{BvNode::Ux, BvNode::Uy, BvNode::Rz};
        std::vector<boost::shared_ptr<BvElement>> beams;
        const double h = c.L / c.beams;
        boost::shared_ptr<BvNode> start = model.addNode(0.0, 0.0, dofs);
        const boost::shared_ptr<BvNode> clamp = start;
        for (int e = 0; e < c.beams; ++e)
        {
            const auto middle = model.addNode((e + 0.5) * h, 0.0, dofs);
            const auto end = model.addNode((e + 1) * h, 0.0, dofs);
            const std::vector<boost::shared_ptr<BvNode>> nodes{start, end, middle};
            beams.push_back(boost::make_shared<BvElementBeam2D3N>(e, nodes, c.thicknessType, model.mesh));
            model.mesh->addElement(beams.back());
            start = end;
        }
        const Eigen::MatrixXd K = model.assembleStiffness(beams);
        const int n = static_cast<int>(K.rows()) - 3; // the clamp holds equations 0, 1, 2
        Eigen::VectorXd F = Eigen::VectorXd::Zero(n);
        F[BvTestModel::equation(*start, BvNode::Uy) - 3] = Fy;
        const Eigen::VectorXd u = K.bottomRightCorner(n, n).ldlt().solve(F);
        model.mesh->U.tail(n) = u;

        const BvThicknessProperties s = BvThicknessType::properties(c.thicknessType);
        const double k = c.thicknessType <= 4 ? 0.8 : 0.5;
        const double tip =
            Fy * (std::pow(c.L, 3) / (3.0 * steelModulus * s.I) + c.L / (k * steelShearModulus * s.A));
        EXPECT_NEAR(model.mesh->displacement(*start, BvNode::Uy), tip, 1e-9 * std::abs(tip));
        EXPECT_NEAR(model.mesh->displacement(*start, BvNode::Rz), Fy * c.L * c.L / (2.0 * steelModulus * s.I),
                    1e-9 * std::abs(Fy * c.L * c.L / (2.0 * steelModulus * s.I)));

        const Eigen::MatrixXd first = beams.front()->output().primaryOutput;
        EXPECT_NEAR(first(0, 1), Fy * c.L, 1e-8 * std::abs(Fy * c.L));
        for (const auto& beam : beams)
        {
            const Eigen::MatrixXd out = beam->output().primaryOutput;
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(out(k, 2), Fy, 1e-8 * std::abs(Fy));
                EXPECT_NEAR(out(k, 0), 0.0, 1e-8 * std::abs(Fy));
            }
        }
        // Equilibrium: the clamp takes the tip force.
        EXPECT_NEAR(model.assembleForce(beams)[BvTestModel::equation(*clamp, BvNode::Uy)], Fy,
                    1e-8 * std::abs(Fy));
    }
}

// Regression: reversing a steel line swapped the extrados and intrados stresses (springline
// -38.4 / -70.6 MPa became -70.6 / -38.4 MPa), so which one was the soil side depended on how the
// line was laid. The rule: column 0 is the fibre on the side of extradosNormal(), the left of the
// running direction. Reference: pure bending of curvature kappa about the line's normal n (w =
// kappa s^2 / 2 along n, theta = kappa s, represented exactly by the quadratic beam) compresses the
// fibre on the side of n by E I kappa / Wel; the fibre on the side m has sigma = -(m . n) E I kappa
// / Wel. Tolerance 1e-9 of that stress.
TEST(BvElementBeam2D3N_output, extradosIsTheFibreLeftOfTheRunningDirection)
{
    struct Case
    {
        const char* name;
        double angle;
        bool reversed;
    };
    const Case cases[] = {{"along x", 0.0, false},
                          {"along x, reversed", 0.0, true},
                          {"inclined 120 degrees", 120.0, false},
                          {"inclined 120 degrees, reversed", 120.0, true}};
    const double L = 1.5, kappa = 2e-3;
    const double bending = steelModulus * sheet.I * kappa / sheet.Wel;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Eigen::Vector2d p0(0.5, -1.0), d = direction(c.angle), n(-d.y(), d.x());
        BeamModel m = c.reversed ? makeBeam(p0 + L * d, p0) : makeBeam(p0, p0 + L * d);
        const Eigen::Vector2d side = m.beam->extradosNormal();
        EXPECT_NEAR(std::abs(side.dot(n)), 1.0, 1e-15);
        EXPECT_EQ(side.dot(n) > 0.0, !c.reversed);
        for (const auto& node : m.beam->nodes)
        {
            const double s = (Eigen::Vector2d(node->x, node->y) - p0).dot(d);
            const Eigen::Vector2d w = 0.5 * kappa * s * s * n;
            m.model.setDisplacement(*node, BvNode::Ux, w.x());
            m.model.setDisplacement(*node, BvNode::Uy, w.y());
            m.model.setDisplacement(*node, BvNode::Rz, kappa * s);
        }
        const BvElementResult& out = m.beam->output();
        const double extrados = -side.dot(n) * bending;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(out.secondaryOutput(k, 0), extrados, 1e-9 * bending);
            EXPECT_NEAR(out.secondaryOutput(k, 1), -extrados, 1e-9 * bending);
        }
    }
}

// Birth: a beam of stage 1 is absent at stage 0, takes the displacements reached so far as its
// reference at the start of stage 1, strains only from there on, and keeps that reference later.
TEST(BvElementBeam2D3N_stage, bornUnstrainedAtItsOwnStage)
{
    BeamModel m = makeBeam({0.0, 0.0}, {2.0, 0.0});
    m.beam->stage = 1;
    m.model.mesh->U.setLinSpaced(9, 0.001, 0.009);
    m.beam->onStageStart();
    EXPECT_TRUE(m.beam->dofs().empty());
    EXPECT_EQ(m.beam->stiffnessDofCount(), 0);
    EXPECT_EQ(m.beam->forceDofCount(), 0);
    const BvElementResult& inactive = m.beam->compute(BvElement::StiffnessBit | BvElement::ForceBit);
    EXPECT_EQ(inactive.stiffness.size(), 0);
    EXPECT_EQ(inactive.force.size(), 0);
    EXPECT_EQ(m.beam->output().primaryKind, BvElementResult::NoOutput);
    EXPECT_EQ(m.beam->output().secondaryKind, BvElementResult::NoOutput);
    EXPECT_TRUE(m.beam->referenceDisplacements().isZero(0.0));

    m.model.mesh->currentStage = 1;
    m.beam->onStageStart();
    EXPECT_EQ(m.beam->dofs().size(), 9u);
    EXPECT_EQ(m.beam->stiffnessDofCount(), 9);
    EXPECT_EQ(m.beam->referenceDisplacements(), m.model.mesh->U);
    EXPECT_TRUE(m.beam->compute(BvElement::ForceBit).force.isZero(0.0));
    EXPECT_TRUE(m.beam->output().primaryOutput.isZero(0.0));

    const Eigen::VectorXd reference = m.model.mesh->U;
    m.model.mesh->U[3] += 1e-4; // stretched along x: node 1 by d, the middle node by d/2
    m.model.mesh->U[6] += 0.5e-4;
    m.model.mesh->currentStage = 2;
    m.beam->onStageStart();
    EXPECT_EQ(m.beam->referenceDisplacements(), reference);
    const BvElementResult& r = m.beam->compute(BvElement::StiffnessBit | BvElement::ForceBit);
    EXPECT_LT((r.force + r.stiffness * (m.model.mesh->U - reference)).norm(), 1e-12 * r.force.norm());
    EXPECT_NEAR(m.beam->output().primaryOutput(0, 0), steelModulus * sheet.A * 1e-4 / 2.0,
                1e-9 * steelModulus * sheet.A * 1e-4);
}

TEST(BvElementBeam2D3N_compute, stiffnessAloneLeavesNoForce)
{
    BeamModel m = makeBeam({0.0, 0.0}, {2.0, 0.0});
    m.model.mesh->U.setConstant(1e-3);
    EXPECT_EQ(m.beam->compute(BvElement::StiffnessBit).force.size(), 0);
    EXPECT_EQ(m.beam->compute(BvElement::StiffnessBit).stiffness.rows(), 9);
    EXPECT_EQ(m.beam->compute(0).stiffness.size(), 0);

    // Without its model the beam is inactive and computes nothing.
    const auto beam = m.beam;
    m = BeamModel();
    EXPECT_TRUE(beam->dofs().empty());
    EXPECT_EQ(beam->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness.size(), 0);
    EXPECT_EQ(beam->output().primaryKind, BvElementResult::NoOutput);
}
