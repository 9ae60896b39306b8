// Closed-form checks of the linear materials, the penalty constraints and the nodal and line loads.
#include "BvConstraintFix.h"
#include "BvConstraintImposedDof.h"
#include "BvLoadLinear.h"
#include "BvLoadNodal.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesh.h"
#include "BvSolverTestSupport.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{
const double SP = 1.0e6;

using SolverTest::addNode;

// One node whose ux, uy, rz have equations 0, 1, 2 with the given displacements.
boost::shared_ptr<BvNode> displacedNode(const boost::shared_ptr<BvMesh>& mesh, double ux, double uy,
                                        double rz)
{
    const auto node = addNode(mesh, 0, 0.0, 0.0);
    node->dofs[BvNode::Ux] = {true, 0};
    node->dofs[BvNode::Uy] = {true, 1};
    node->dofs[BvNode::Rz] = {true, 2};
    mesh->U = Eigen::Vector3d(ux, uy, rz);
    mesh->SP = SP;
    return node;
}

Eigen::VectorXd flat(const Eigen::MatrixXd& m)
{
    return Eigen::Map<const Eigen::VectorXd>(m.data(), m.size());
}

Eigen::VectorXd vec(std::initializer_list<double> values)
{
    Eigen::VectorXd v(static_cast<Eigen::Index>(values.size()));
    Eigen::Index i = 0;
    for (double value : values)
        v[i++] = value;
    return v;
}

// Force of a line load (qx, qy) = (0, -10) on an edge from (0, 0) to (2, 0) with the midside node
// at (mx, my), at load factor lambda in the load's own stage.
Eigen::VectorXd lineLoadForce(double x1, double y1, double mx, double my, double lambda = 1.0)
{
    const auto mesh = BvMesh::create();
    mesh->lambda = lambda;
    const std::vector<boost::shared_ptr<BvNode>> edge{addNode(mesh, 0, 0.0, 0.0), addNode(mesh, 1, x1, y1),
                                                      addNode(mesh, 2, mx, my)};
    BvLoadLinear load(0, edge, 0.0, -10.0, mesh);
    return load.compute(BvElement::ForceBit).force;
}

struct FormulaCase
{
    std::string name;
    std::function<Eigen::VectorXd()> compute;
    Eigen::VectorXd expected;
};

std::vector<FormulaCase> formulaCases()
{
    const double E = 2.0e7;
    const double g = 1.0 / std::sqrt(3.0);
    return {
        // nu = 0: D = diag(E, E, E, E/2, E/2, E/2).
        {"elastic D at nu = 0", [=] { return flat(BvMaterialElasticIsotropic3D(E, 0.0, 0.0).tangent()); },
         flat(Eigen::VectorXd(vec({E, E, E, E / 2, E / 2, E / 2})).asDiagonal().toDenseMatrix())},
        // E = 1, nu = 0.25: lambda = 0.25 / (0.5 * 1.25) = 0.4, G = 1 / 2.5 = 0.4; unit xx strain.
        {"elastic stress of unit xx strain",
         []
         {
             BvMaterialElasticIsotropic3D m(1.0, 0.25, 0.0);
             m.setStrain(vec({1, 0, 0, 0, 0, 0}));
             return Eigen::VectorXd(m.stress());
         },
         vec({1.2, 0.4, 0.4, 0, 0, 0})},
        // Pure engineering shear gamma gives G * gamma, G = E / 2.6 at nu = 0.3.
        {"elastic pure shear",
         [=]
         {
             BvMaterialElasticIsotropic3D m(E, 0.3, 0.0);
             m.setStrain(vec({0, 0, 0, 0.002, 0, 0}));
             return Eigen::VectorXd(m.stress());
         },
         vec({0, 0, 0, E / 2.6 * 0.002, 0, 0})},
        // kn = 100, kt = 200: (jump_t, jump_n) = (1, 1) -> (t_t, t_n) = (200, 100).
        {"cohesive mapping",
         []
         {
             BvMaterialCohesiveElastic2D m(100.0, 200.0);
             m.setStrain(vec({1, 1}));
             return Eigen::VectorXd(m.stress());
         },
         vec({200, 100})},
        // Fixity of ux, uy, rz: force -SP * u.
        {"fixity force",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintFix fix(0, displacedNode(mesh, 0.001, -0.002, 0.01), mesh);
             fix.fixX = fix.fixY = fix.fixRz = true;
             return Eigen::VectorXd(fix.compute(BvElement::StiffnessBit | BvElement::ForceBit).force);
         },
         vec({-SP * 0.001, SP * 0.002, -SP * 0.01})},
        {"fixity stiffness",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintFix fix(0, displacedNode(mesh, 0.001, -0.002, 0.01), mesh);
             fix.fixX = fix.fixY = fix.fixRz = true;
             return flat(fix.compute(BvElement::StiffnessBit).stiffness);
         },
         flat(SP * Eigen::Matrix3d::Identity())},
        {"fixity reaction (node id, rx, ry, mz)",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintFix fix(0, displacedNode(mesh, 0.001, -0.002, 0.01), mesh);
             fix.fixX = fix.fixY = fix.fixRz = true;
             int nodeId = -1;
             double rx = 0, ry = 0, mz = 0;
             const bool supported = fix.reaction(nodeId, rx, ry, mz);
             return vec({double(supported), double(nodeId), rx, ry, mz});
         },
         vec({1, 0, -SP * 0.001, SP * 0.002, -SP * 0.01})},
        // Only uy fixed: one row, the uy displacement.
        {"fixity of uy only",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintFix fix(0, displacedNode(mesh, 0.001, -0.002, 0.01), mesh);
             fix.fixY = true;
             return Eigen::VectorXd(fix.compute(BvElement::ForceBit).force);
         },
         vec({SP * 0.002})},
        // Imposed uy = -0.5 with uy at -0.5: stiffness SP, no force.
        {"imposed dof at its value (K, F)",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintImposedDof imposed(0, displacedNode(mesh, 0.0, -0.5, 0.0), BvNode::Uy, -0.5, mesh);
             const BvElementResult& r = imposed.compute(BvElement::StiffnessBit | BvElement::ForceBit);
             return vec({r.stiffness(0, 0), r.force[0]});
         },
         vec({SP, 0.0})},
        // Imposed uy = -0.5 with uy at -0.4: force -SP * (u - value) = -SP * 0.1.
        {"imposed dof away from its value (K, F)",
         []
         {
             const auto mesh = BvMesh::create();
             BvConstraintImposedDof imposed(0, displacedNode(mesh, 0.0, -0.4, 0.0), BvNode::Uy, -0.5, mesh);
             const BvElementResult& r = imposed.compute(BvElement::StiffnessBit | BvElement::ForceBit);
             return vec({r.stiffness(0, 0), r.force[0]});
         },
         vec({SP, -SP * 0.1})},
        // Nodal load (0, -1, 0): lambda-scaled on its own stage, in full afterwards. Without a
        // moment it acts on ux, uy only.
        {"nodal load on its own stage at lambda 0.25",
         []
         {
             const auto mesh = BvMesh::create();
             mesh->currentStage = 2;
             mesh->lambda = 0.25;
             BvLoadNodal load(0, addNode(mesh, 0, 0, 0), 0.0, -1.0, 0.0, mesh);
             load.stage = 2;
             return Eigen::VectorXd(load.compute(BvElement::ForceBit).force);
         },
         vec({0, -0.25})},
        {"nodal load in a later stage",
         []
         {
             const auto mesh = BvMesh::create();
             mesh->currentStage = 3;
             mesh->lambda = 0.25;
             BvLoadNodal load(0, addNode(mesh, 0, 0, 0), 2.0, -1.0, 0.5, mesh);
             load.stage = 2;
             return Eigen::VectorXd(load.compute(BvElement::ForceBit).force);
         },
         vec({2.0, -1.0, 0.5})},
        // Straight 2 m edge, centred midside: weights L/6, L/6, 2L/3.
        {"line load, straight centred edge", [] { return lineLoadForce(2, 0, 1, 0); },
         vec({0, -10.0 / 3, 0, -10.0 / 3, 0, -40.0 / 3})},
        {"line load at lambda 0.5", [] { return lineLoadForce(2, 0, 1, 0, 0.5); },
         vec({0, -5.0 / 3, 0, -5.0 / 3, 0, -20.0 / 3})},
        // Inclined edge of the same length: only the length counts.
        {"line load, inclined edge",
         [] { return lineLoadForce(std::sqrt(2.0), std::sqrt(2.0), std::sqrt(0.5), std::sqrt(0.5)); },
         vec({0, -10.0 / 3, 0, -10.0 / 3, 0, -40.0 / 3})},
        // Midside moved to s2 = 0.75 L: J = L (1 - xi) / 2 and the exact integrals of N_i J over
        // [-1, 1] (cubic, so the two-point rule is exact) are L/3, 0, 2L/3; their sum stays L.
        {"line load, midside moved along the edge", [] { return lineLoadForce(2, 0, 1.5, 0); },
         vec({0, -20.0 / 3, 0, 0, 0, -40.0 / 3})},
        // A midside node off the chord but at its middle projects to s2 = L/2: same as centred.
        {"line load, midside off the chord", [] { return lineLoadForce(2, 0, 1, 0.3); },
         vec({0, -10.0 / 3, 0, -10.0 / 3, 0, -40.0 / 3})},
        // Coinciding end nodes: direction (1, 0), L = 0, s2 = 1, so J = 2 |xi| = 2g at both points:
        // w0 = w1 = 2g * g^2 = 2g / 3, w2 = 2g * 4/3.
        {"line load, coinciding end nodes", [] { return lineLoadForce(0, 0, 1, 5); },
         vec({0, -10 * 2 * g / 3, 0, -10 * 2 * g / 3, 0, -10 * 8 * g / 3})},
    };
}
} // namespace

TEST(BvModelFormulas_closedForm, tableOfCases)
{
    for (const FormulaCase& c : formulaCases())
    {
        SCOPED_TRACE(c.name);
        const Eigen::VectorXd actual = c.compute();
        ASSERT_EQ(actual.size(), c.expected.size());
        // Relative 1e-12 of the largest expected entry: all references are exact closed forms.
        const double tolerance = 1e-12 * std::max(1.0, c.expected.cwiseAbs().maxCoeff());
        for (Eigen::Index i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], c.expected[i], tolerance) << "entry " << i;
    }
}
