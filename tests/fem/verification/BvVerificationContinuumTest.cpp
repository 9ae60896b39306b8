// The built-in six-node triangle and interface tests against their closed-form references.
#include "BvElement.h"
#include "BvFakePythonLauncher.h"
#include "BvMesh.h"
#include "BvVerificationInterface.h"
#include "BvVerificationTests.h"
#include "BvVerificationTriangleCantilever.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using namespace BvVerification;

namespace
{
std::size_t occurrencesOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The lines between "<name> = np.array([" (or "<name> = [") and the closing bracket line.
std::vector<std::string> scriptBlock(const std::string& script, const std::string& opening)
{
    std::vector<std::string> lines;
    std::istringstream in(script.substr(script.find(opening + "\n") + opening.size() + 1));
    for (std::string line; std::getline(in, line) && line != "])" && line != "]";)
        lines.push_back(line);
    return lines;
}

// An element with a fixed stress output block (kind 2), or none.
class StressElement : public BvElement
{
public:
    StressElement(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                  const boost::shared_ptr<BvMesh>& mesh, const Eigen::MatrixXd& stress)
        : BvElement(id, nodes, mesh)
    {
        m_output.primaryOutput = stress;
        m_output.primaryKind = stress.size() ? BvElementResult::Stress : BvElementResult::NoOutput;
    }
    const BvElementResult& output() override { return m_output; }

private:
    BvElementResult m_output;
};
} // namespace

TEST(BvVerificationTriangle_references, areTheTimoshenkoBeamOfTheRectangularSection)
{
    using namespace TriangleCantilever;
    const double I = std::pow(height, 3) / 12.0;
    const double G = youngsModulus / (2.0 * (1.0 + poissonsRatio));
    EXPECT_NEAR(uyBending, tipForce * std::pow(length, 3) / (3.0 * youngsModulus * I), 1e-10);
    EXPECT_NEAR(uyShear, tipForce * length / (5.0 / 6.0 * G * height), 1e-14);
    EXPECT_NEAR(uyAnalytical, uyBending + uyShear, 1e-10);
}

// Band: the six-node triangle's strain is linear, while bending under a moment that varies along x
// has a strain term in x*y, so over cells of width hx the end compliance is off by a term of order
// (hx/L)^2 = 4.9e-4; and plane elasticity with a clamped edge and a uniform end traction departs
// from the Timoshenko beam with k = 5/6 by a fraction of the shear part, 2.9e-4 of the total.
// Together they stay within 1e-3 of the reference.
TEST(BvVerificationTriangle_cantilever, workConjugateEndDeflectionLiesInTheDiscretisationBand)
{
    const TriangleCantileverResult r = runTriangleCantilever();
    ASSERT_TRUE(r.solved) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.nodeCount, 273);
    ASSERT_TRUE(r.mesh);
    EXPECT_EQ(r.mesh->elements.size(), 90u);
    EXPECT_NEAR(r.uyWorkConjugate() / TriangleCantilever::uyAnalytical, 1.0, 1e-3);
    // The end section stays plane: its three nodes move down together to well within the band.
    EXPECT_NEAR(r.uyBottom / r.uyMiddle, 1.0, 1e-3);
    EXPECT_NEAR(r.uyTop / r.uyMiddle, 1.0, 1e-3);
}

TEST(BvVerificationTriangle_report, printsModelResultAndReferences)
{
    TriangleCantileverResult r;
    r.solved = true;
    r.nodeCount = 273;
    r.uyBottom = -375.0;
    r.uyMiddle = -375.75;
    r.uyTop = -376.5;
    EXPECT_EQ(triangleCantileverReport(r), "============================================================\n"
                                           "UnitTest_TriangleCantilever (plane-strain T6)\n"
                                           "  L                        = 100 m\n"
                                           "  h (height)               = 2.2 m\n"
                                           "  Nx (cells along x)       = 45\n"
                                           "  hx (cell width)          = 2.22222 m\n"
                                           "  Number of elements       = 90\n"
                                           "  Number of nodes          = 273\n"
                                           "  Material: E=1000, nu=0, rho=0\n"
                                           "  Total tip load Fy        = -1 N (lumped 1/6, 2/3, 1/6)\n"
                                           "  Analysis succeeded       = yes\n"
                                           "  Last error               = \"\"\n"
                                           "  Tip Uy (bottom corner)   = -375\n"
                                           "  Tip Uy (mid edge)        = -375.75\n"
                                           "  Tip Uy (top corner)      = -376.5\n"
                                           "  Tip Uy (work-conjugate)  = -375.75\n"
                                           "  Analytical Uy (Timo.)    = -375.766\n"
                                           "      bending part         = -375.657\n"
                                           "      shear   part         = -0.109091\n"
                                           "  Relative error           = 4.38873e-05\n"
                                           "============================================================\n");
    r.solved = false;
    r.error = "Error in matrix factorization";
    const std::string failed = triangleCantileverReport(r);
    EXPECT_NE(failed.find("  Analysis succeeded       = no\n  Last error               = \"Error in matrix "
                          "factorization\"\n"),
              std::string::npos);
}

TEST(BvVerificationTriangle_plotScript, averagesStressPerNodeAndListsSixNodeElements)
{
    const auto mesh = BvMesh::create();
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (int i = 0; i < 7; ++i)
    {
        const double xyz[3] = {0.5 * i, i == 6 ? 2.0 : 0.0, 0.0};
        nodes.push_back(boost::make_shared<BvNode>(i, xyz, mesh));
        mesh->addNode(nodes.back());
    }
    // Node 1 carries ux = 0.25, uy = -0.5 through its equations; the others have none.
    nodes[1]->dofs[BvNode::Ux] = {true, 0};
    nodes[1]->dofs[BvNode::Uy] = {true, 1};
    mesh->U = Eigen::Vector2d(0.25, -0.5);
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(6, 6);
    Eigen::MatrixXd b = Eigen::MatrixXd::Zero(6, 6);
    for (int i = 0; i < 6; ++i)
    {
        a(i, 0) = 1.0 + i;
        a(i, 3) = 10.0;
        b(i, 0) = 3.0;
        b(i, 3) = -10.0;
    }
    // Two elements share nodes 0 to 4; node 5 is only in the first; node 6 only in an element
    // without stress output, so it keeps zeros.
    mesh->addElement(boost::make_shared<StressElement>(
        0, std::vector<boost::shared_ptr<BvNode>>{nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]},
        mesh, a));
    mesh->addElement(boost::make_shared<StressElement>(
        1, std::vector<boost::shared_ptr<BvNode>>{nodes[4], nodes[3], nodes[2], nodes[1], nodes[0], nodes[6]},
        mesh, Eigen::MatrixXd()));
    mesh->addElement(boost::make_shared<StressElement>(
        2, std::vector<boost::shared_ptr<BvNode>>{nodes[0], nodes[1], nodes[2], nodes[3], nodes[4]}, mesh,
        b.topRows(5)));

    const std::string script = buildT6PlotScript(*mesh);
    EXPECT_EQ(script.rfind("import numpy as np\nimport matplotlib.pyplot as plt\nfrom matplotlib.tri import "
                           "Triangulation\n\nnodes = np.array([\n  [0.0000000000e+00, 0.0000000000e+00],\n",
                           0),
              0u);
    const std::vector<std::string> disp = scriptBlock(script, "disp = np.array([");
    ASSERT_EQ(disp.size(), 7u);
    EXPECT_EQ(disp[0], "  [0.0000000000e+00, 0.0000000000e+00],");
    EXPECT_EQ(disp[1], "  [2.5000000000e-01, -5.0000000000e-01],");
    const std::vector<std::string> sxx = scriptBlock(script, "sxx = np.array([");
    const std::vector<std::string> expectedSxx{
        "  2.0000000000e+00,", "  2.5000000000e+00,", "  3.0000000000e+00,", "  3.5000000000e+00,",
        "  4.0000000000e+00,", "  6.0000000000e+00,", "  0.0000000000e+00,"};
    EXPECT_EQ(sxx, expectedSxx);
    const std::vector<std::string> sxy = scriptBlock(script, "sxy = np.array([");
    ASSERT_EQ(sxy.size(), 7u);
    EXPECT_EQ(sxy[0], "  0.0000000000e+00,");
    EXPECT_EQ(sxy[5], "  1.0000000000e+01,");
    EXPECT_EQ(sxy[6], "  0.0000000000e+00,");
    const std::vector<std::string> elements = scriptBlock(script, "elements = [");
    const std::vector<std::string> expectedElements{"  [0,1,2,3,4,5],", "  [4,3,2,1,0,6],"};
    EXPECT_EQ(elements, expectedElements);
    EXPECT_EQ(occurrencesOf(script, "plt.show()"), 1u);
    EXPECT_NE(script.find("'Deformed mesh, ' + name + ' (deform scale = {:.4g})'"), std::string::npos);
}

TEST(BvVerificationTriangle_entryPoint, printsTheReportAndHandsThePlotOfTheSolvedMeshToTheLauncher)
{
    BvScopedPythonLauncher launcher;
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_TriangleCantilever();
    EXPECT_NE(out.text().find("  Number of nodes          = 273\n"), std::string::npos);
    EXPECT_NE(out.text().find("  Analysis succeeded       = yes\n"), std::string::npos);
    ASSERT_EQ(launcher.scripts().size(), 1u);
    const std::string& script = launcher.scripts()[0];
    EXPECT_EQ(scriptBlock(script, "nodes = np.array([").size(), 273u);
    EXPECT_EQ(scriptBlock(script, "elements = [").size(), 90u);
    // The clamped end's top corner (node 46) is in tension under the hogging moment.
    const std::vector<std::string> sxx = scriptBlock(script, "sxx = np.array([");
    ASSERT_EQ(sxx.size(), 273u);
    EXPECT_GT(std::stod(sxx[46].substr(2)), 0.0);
    EXPECT_LT(std::stod(sxx[0].substr(2)), 0.0);
}

// Interface references. The quadratic interface holds the quadratic jump field exactly and its
// points sit at xi = -1, 0, +1, so each point's traction is the law at the nodal jump there:
// exact up to rounding. The jumps themselves differ from the imposed displacements only by the
// penalty springs: each penalised node yields by its spring force over SP, at most c/SP < 1e-3 of
// the unit displacement scale since the solver calibrates SP >= 1000 c (c the largest stiffness
// diagonal); slave and master together give 2e-3.
TEST(BvVerificationInterface_run, pointTractionsFollowTheLinearLawAtTheSamePoints)
{
    using namespace InterfaceTest;
    const InterfaceResult r = runInterfaceElement();
    ASSERT_TRUE(r.solved) << r.error;
    EXPECT_EQ(r.error, "");
    for (std::size_t j = 0; j < 3; ++j)
    {
        EXPECT_NEAR(r.ux[j], uxImposed, 1e-3) << j;
        EXPECT_NEAR(r.uy[j], uyImposed[j], 1e-3) << j;
        EXPECT_NEAR(r.masterUx[j], 0.0, 1e-3) << j;
        EXPECT_NEAR(r.masterUy[j], 0.0, 1e-3) << j;
    }
    // Point i (xi = -1, 0, +1) pairs master and slave node 0, 2, 1.
    const std::size_t nodeAt[3] = {0, 2, 1};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const std::size_t n = nodeAt[i];
        EXPECT_NEAR(r.st[i], tangentialStiffness * (r.ux[n] - r.masterUx[n]), 1e-9 * tangentialStiffness)
            << i;
        EXPECT_NEAR(r.sn[i], normalStiffness * (r.uy[n] - r.masterUy[n]), 1e-9 * normalStiffness) << i;
        EXPECT_NEAR(r.st[i], stAnalytical[i], 2e-3 * tangentialStiffness) << i;
        EXPECT_NEAR(r.sn[i], snAnalytical[i], 2e-3 * normalStiffness) << i;
    }
}

// Regression: the computed tractions were the element's mean (one value in all three rows) put
// beside a reference that varies along the element, so they could never agree.
TEST(BvVerificationInterface_run, reportsTheVaryingNormalTractionNotTheElementMean)
{
    const InterfaceResult r = runInterfaceElement();
    EXPECT_LT(r.sn[0], -99.0);
    EXPECT_NEAR(r.sn[1], 0.0, 0.2);
    EXPECT_GT(r.sn[2], 99.0);
}

TEST(BvVerificationInterface_report, printsSlaveDisplacementsInNodeOrderAndTractionsInXiOrder)
{
    InterfaceResult r;
    r.solved = true;
    r.ux = {1.0, 0.5, 0.25};
    r.uy = {-1.0, 1.0, 0.0};
    r.st = {199.0, 198.0, 197.0};
    r.sn = {-99.0, 0.0, 99.0};
    EXPECT_EQ(interfaceReport(r), "============================================================\n"
                                  "UnitTest_InterfaceElement (interface 2D6N)\n"
                                  "  L                              = 100 m\n"
                                  "  Kn (normal)                    = 100 N/m^3\n"
                                  "  Kt (tangential)                = 200 N/m^3\n"
                                  "  Imposed Ux on all slaves       = 1\n"
                                  "  Imposed Uy at slaves (s0,s1,s2)= (-1, 1, 0)\n"
                                  "  Analysis succeeded             = yes\n"
                                  "  Last error                     = \"\"\n"
                                  "  ----------------------------------------------------------\n"
                                  "  Slave Ux actual (s0, s1, s2)   = (1, 0.5, 0.25)\n"
                                  "  Slave Uy actual (s0, s1, s2)   = (-1, 1, 0)\n"
                                  "  ----------------------------------------------------------\n"
                                  "  ST at xi=(-1, 0, +1) computed  = (199, 198, 197)\n"
                                  "  ST at xi=(-1, 0, +1) analytic  = (200, 200, 200)\n"
                                  "  SN at xi=(-1, 0, +1) computed  = (-99, 0, 99)\n"
                                  "  SN at xi=(-1, 0, +1) analytic  = (-100, 0, 100)\n"
                                  "============================================================\n");
}

TEST(BvVerificationInterface_plotScript, holdsParametersAndXiOrderedTriples)
{
    const std::string script =
        buildInterfacePlotScript(100.0, 100.0, 200.0, 1.0, {-1.0, 0.0, 1.0}, {1.0, 0.5, 0.25},
                                 {-1.0, 0.0, 1.0}, {200.0, 200.0, 200.0}, {-100.0, 0.0, 100.0});
    EXPECT_EQ(script.rfind("import numpy as np\nimport matplotlib.pyplot as plt\n\n"
                           "L  = 1.0000000000e+02\nKn = 1.0000000000e+02\nKt = 2.0000000000e+02\n"
                           "ux_imp = 1.0000000000e+00\n"
                           "xi_n = np.array([-1.0000000000e+00, 0.0000000000e+00, 1.0000000000e+00])\n"
                           "x_n = np.array([0.0000000000e+00, 5.0000000000e+01, 1.0000000000e+02])\n"
                           "uy_imp = np.array([-1.0000000000e+00, 0.0000000000e+00, 1.0000000000e+00])\n"
                           "ux_act = np.array([1.0000000000e+00, 5.0000000000e-01, 2.5000000000e-01])\n"
                           "uy_act = np.array([-1.0000000000e+00, 0.0000000000e+00, 1.0000000000e+00])\n"
                           "ST_n = np.array([2.0000000000e+02, 2.0000000000e+02, 2.0000000000e+02])\n"
                           "SN_n = np.array([-1.0000000000e+02, 0.0000000000e+00, 1.0000000000e+02])\n\n",
                           0),
              0u)
        << script;
    EXPECT_EQ(occurrencesOf(script, "plt.show()"), 1u);
}

TEST(BvVerificationInterface_entryPoint, handsThePlotItsTriplesInXiOrder)
{
    BvScopedPythonLauncher launcher;
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_InterfaceElement();
    const InterfaceResult r = runInterfaceElement();
    EXPECT_NE(out.text().find(interfaceReport(r)), std::string::npos);
    ASSERT_EQ(launcher.scripts().size(), 1u);
    EXPECT_EQ(launcher.scripts()[0],
              buildInterfacePlotScript(100.0, 100.0, 200.0, 1.0, {-1.0, 0.0, 1.0},
                                       {r.ux[0], r.ux[2], r.ux[1]}, {r.uy[0], r.uy[2], r.uy[1]}, r.st, r.sn));
}
