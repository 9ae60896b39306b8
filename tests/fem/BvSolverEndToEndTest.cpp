#include "BvBlockModel.h"
#include "BvException.h"
#include "BvLoadNodal.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvNonlinearSolver.h"
#include "BvSolverTestSupport.h"
#include "VantrelTestSupport.h"

#include <Eigen/Eigenvalues>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <omp.h>

using namespace SolverTest;

namespace
{
const double g = BvLoadSelfWeight::gravity;

// One step of one sub-step: the models are linear.
bool solveQuietly(const boost::shared_ptr<BvMesh>& mesh)
{
    BvNonlinearSolver solver(mesh);
    solver.numSteps = 1;
    solver.numInitialSubSteps = 1;
    VantrelTest::StreamCapture quiet(std::cout);
    return solver.run(nullptr);
}

// A quarter ring a <= r <= b, 0 <= theta <= 90 degrees, of nr x nt cells, held by rollers on both
// cut faces (ux = 0 on x = 0, uy = 0 on y = 0) and pressed by p on its inner face through the
// consistent nodal forces of the quadratic edges (three-point Gauss on each edge, exact for them).
TriangleGrid makeRing(double a, double b, double p, int nr, int nt,
                      const boost::shared_ptr<BvMaterial>& material)
{
    const double quarter = 2.0 * std::atan(1.0);
    TriangleGrid grid(
        nr, nt,
        [&](int i, int j, double& x, double& y)
        {
            const double r = a + (b - a) * i / (2.0 * nr);
            const double t = quarter * j / (2.0 * nt);
            x = r * std::cos(t);
            y = r * std::sin(t);
        },
        material);
    for (int i = 0; i <= 2 * nr; ++i)
    {
        grid.hold(i, 0, false, true);
        grid.hold(i, 2 * nt, true, false);
    }
    int id = 0;
    const double xi[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    const double w[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    for (int e = 0; e < nt; ++e)
    {
        // Edge nodes in the order of xi = -1, 0, 1.
        const boost::shared_ptr<BvNode> n[3] = {grid.node(0, 2 * e), grid.node(0, 2 * e + 1),
                                                grid.node(0, 2 * e + 2)};
        Eigen::Vector2d f[3] = {Eigen::Vector2d::Zero(), Eigen::Vector2d::Zero(), Eigen::Vector2d::Zero()};
        for (int q = 0; q < 3; ++q)
        {
            const double s = xi[q];
            const double N[3] = {0.5 * s * (s - 1.0), 1.0 - s * s, 0.5 * s * (s + 1.0)};
            const double dN[3] = {s - 0.5, -2.0 * s, s + 0.5};
            Eigen::Vector2d tangent = Eigen::Vector2d::Zero();
            for (int k = 0; k < 3; ++k)
                tangent += dN[k] * Eigen::Vector2d(n[k]->x, n[k]->y);
            // The pressure pushes the material outwards: the tangent turned clockwise points away
            // from the centre while theta grows along the edge.
            const Eigen::Vector2d push(tangent.y(), -tangent.x());
            for (int k = 0; k < 3; ++k)
                f[k] += w[q] * N[k] * p * push;
        }
        for (int k = 0; k < 3; ++k)
        {
            grid.mesh->addLoad(boost::make_shared<PointLoad>(id++, n[k], BvNode::Ux, f[k].x(), grid.mesh));
            grid.mesh->addLoad(boost::make_shared<PointLoad>(id++, n[k], BvNode::Uy, f[k].y(), grid.mesh));
        }
    }
    return grid;
}
} // namespace

TEST(BvSolverEndToEnd_block, gravityGivesTheConfinedColumnStresses)
{
    // Reference: a laterally confined column under its own weight, sigma_yy = -rho g (H - y) and
    // sigma_xx = sigma_zz = nu / (1 - nu) sigma_yy, which quadratic elements represent exactly.
    // Tolerance 3e-4 of rho g H: the supports are penalty springs (SP = 1e4 x the stiffest diagonal),
    // whose compliance shows most at the corners of the base (1.3e-4 there).
    const double E = 20e6, nu = 0.3, rho = 1800.0, W = 4.0, H = 6.0;
    TriangleGrid block = makeBlock(W, H, 4, 6, boost::make_shared<BvMaterialElasticIsotropic3D>(E, nu, rho));
    ASSERT_TRUE(solveQuietly(block.mesh)) << block.mesh->errorText;
    const BvHistoryRecord& r = block.mesh->history.back();
    EXPECT_EQ(r.lambda, 1.0);
    const double scale = rho * g * H;
    for (const auto& entry : block.mesh->nodes)
    {
        const BvNode& node = *entry.second;
        const std::size_t id = static_cast<std::size_t>(node.id);
        ASSERT_TRUE(r.hasStress[id]);
        const double syy = -rho * g * (H - node.y);
        const double* s = &r.stress[14 * id];
        EXPECT_NEAR(s[1], syy, 3e-4 * scale) << "node " << id;
        EXPECT_NEAR(s[0], nu / (1.0 - nu) * syy, 3e-4 * scale) << "node " << id;
        EXPECT_NEAR(s[2], nu / (1.0 - nu) * syy, 3e-4 * scale) << "node " << id;
        EXPECT_NEAR(s[3], 0.0, 3e-4 * scale) << "node " << id;
    }
    // The base carries the weight: sum of the vertical reactions = rho g W H.
    double carried = 0.0;
    for (std::size_t i = 0; i < block.mesh->nodes.size(); ++i)
        carried += r.reaction[3 * i + 1];
    EXPECT_NEAR(carried, rho * g * W * H, 1e-9 * rho * g * W * H);
    // Settlement of the top: integral of the vertical strain, rho g H^2 / (2 M), M the confined modulus.
    const double M = E * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu));
    EXPECT_NEAR(r.U[6 * static_cast<std::size_t>(block.nodeId(4, 12)) + 1], -rho * g * H * H / (2.0 * M),
                1e-3 * rho * g * H * H / (2.0 * M));
}

TEST(BvSolverEndToEnd_ring, internalPressureGivesLameStresses)
{
    // Reference: Lame's thick cylinder in plane strain, sigma_r = A - B / r^2, sigma_t = A + B / r^2,
    // sigma_z = 2 nu A, u_r = (1 + nu) / E ((1 - 2 nu) A r + B / r), A = p a^2 / (b^2 - a^2),
    // B = p a^2 b^2 / (b^2 - a^2). Tolerances for a mesh of 8 x 16 cells: displacements 0.1 % (0.011 %
    // seen), averaged nodal stresses 1 % of p (0.8 % seen at the loaded face, where the stress varies
    // most over an element).
    const double E = 200e6, nu = 0.3, a = 1.0, b = 2.0, p = 100e3;
    TriangleGrid ring =
        makeRing(a, b, p, 8, 16, boost::make_shared<BvMaterialElasticIsotropic3D>(E, nu, 0.0));
    ASSERT_TRUE(solveQuietly(ring.mesh)) << ring.mesh->errorText;
    const BvHistoryRecord& r = ring.mesh->history.back();
    const double A = p * a * a / (b * b - a * a), B = p * a * a * b * b / (b * b - a * a);
    for (int i = 0; i <= 16; ++i)
    {
        // Along theta = 0 the radial direction is x.
        const std::size_t id = static_cast<std::size_t>(ring.nodeId(i, 0));
        const double radius = a + (b - a) * i / 16.0;
        const double ur = (1.0 + nu) / E * ((1.0 - 2.0 * nu) * A * radius + B / radius);
        SCOPED_TRACE(radius);
        EXPECT_NEAR(r.U[6 * id], ur, 1e-3 * ur);
        const double* s = &r.stress[14 * id];
        EXPECT_NEAR(s[0], A - B / (radius * radius), 1e-2 * p);
        EXPECT_NEAR(s[1], A + B / (radius * radius), 1e-2 * p);
        EXPECT_NEAR(s[2], 2.0 * nu * A, 1e-2 * p);
        // The derived measures agree with an eigen-decomposition of the recorded tensor.
        Eigen::Matrix3d m;
        m << s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2];
        const Eigen::Vector3d e = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(m).eigenvalues();
        EXPECT_NEAR(s[6], e[2], 1e-9 * p);
        EXPECT_NEAR(s[7], e[1], 1e-9 * p);
        EXPECT_NEAR(s[8], e[0], 1e-9 * p);
    }
}

// Regression: a nodal load always listed the rotation of its node, so a point load on a node of a
// six-node triangle added an equation that nothing stiffens and the factorisation failed. Without a
// moment it acts on ux, uy only; a moment on a node without rotation stiffness is refused by name.
TEST(BvSolverEndToEnd_nodalLoad, pointLoadOnTriangleNodeSolvesAndMomentIsRefused)
{
    for (const double moment : {0.0, 1.0})
    {
        SCOPED_TRACE(moment);
        const auto mesh = BvMesh::create();
        const double corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (int i = 0; i < 6; ++i)
            nodes.push_back(addNode(mesh, i, corners[i][0], corners[i][1]));
        mesh->addElement(boost::make_shared<BvElementTriangle2D6N>(
            0, nodes, boost::make_shared<BvMaterialElasticIsotropic3D>(20e6, 0.3, 0.0), mesh));
        for (int i : {0, 2, 5})
        {
            auto fix = boost::make_shared<BvConstraintFix>(static_cast<int>(mesh->constraints.size()),
                                                           nodes[i], mesh);
            fix->fixX = fix->fixY = true;
            mesh->addConstraint(fix);
        }
        mesh->addLoad(boost::make_shared<BvLoadNodal>(0, nodes[1], 0.0, -1.0, moment, mesh));
        if (moment != 0.0)
        {
            try
            {
                solveQuietly(mesh);
                ADD_FAILURE() << "a moment on a triangle node was accepted";
            }
            catch (const BvException& e)
            {
                EXPECT_STREQ(e.what(),
                             "Load 0 acts on rz of node 1, which no element or support stiffens in stage 1.");
            }
            continue;
        }
        ASSERT_TRUE(solveQuietly(mesh)) << mesh->errorText;
        // Equilibrium: the held edge carries the unit load.
        const BvHistoryRecord& r = mesh->history.back();
        double carried = 0.0;
        for (int i : {0, 2, 5})
            carried += r.reaction[3 * static_cast<std::size_t>(i) + 1];
        EXPECT_NEAR(carried, 1.0, 1e-9);
        EXPECT_LT(r.U[6 * 1 + 1], 0.0);
    }
}

namespace
{
// A 40 m x 20 m Drucker-Prager soil block of 24 x 12 cells (576 triangles, enough for four assembly
// threads) under self weight in stage 0 and a 150 kPa strip load on the middle fifth of its top in
// stage 1, which yields the soil under the strip.
TriangleGrid makeStripFooting()
{
    TriangleGrid grid = makeBlock(
        40.0, 20.0, 24, 12,
        boost::make_shared<BvMaterialDruckerPragerHyperbolic>(30e6, 0.3, 1900.0, 10e3, 30.0, 0.0, false));
    grid.addTopPressure(20, 28, 150e3, 1);
    return grid;
}

struct StagedRun
{
    std::vector<BvHistoryRecord> history;
    std::vector<BvNonlinearSolver::IterationTimes> iterations;
};

StagedRun runStaged(const boost::shared_ptr<BvMesh>& mesh, int threads, bool reuse, int steps = 2)
{
    const int previous = omp_get_max_threads();
    omp_set_num_threads(threads);
    BvNonlinearSolver solver(mesh);
    solver.numSteps = steps;
    solver.numInitialSubSteps = 2;
    solver.reuseFactorization = reuse;
    VantrelTest::StreamCapture quiet(std::cout);
    const bool ok = solver.run(nullptr);
    omp_set_num_threads(previous);
    EXPECT_TRUE(ok) << mesh->errorText;
    return {mesh->history, solver.iterationTimes()};
}

void expectSameBits(const StagedRun& a, const StagedRun& b)
{
    ASSERT_EQ(a.iterations.size(), b.iterations.size());
    ASSERT_EQ(a.history.size(), b.history.size());
    for (std::size_t k = 0; k < a.history.size(); ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(a.history[k].lambda, b.history[k].lambda);
        EXPECT_EQ(
            std::memcmp(a.history[k].U.data(), b.history[k].U.data(), sizeof(double) * a.history[k].U.size()),
            0);
        EXPECT_EQ(a.history[k].stress, b.history[k].stress);
        EXPECT_EQ(a.history[k].plasticStatus, b.history[k].plasticStatus);
    }
}
} // namespace

// The same document must give the same iterations and results on every machine: the assembly is
// summed in a fixed order and the BLAS under the factorisation runs a fixed thread count, so one
// and four assembly threads agree bit for bit on a model that yields.
TEST(BvSolverEndToEnd_plastic, oneAndFourThreadsGiveTheSameBits)
{
    const StagedRun serial = runStaged(makeStripFooting().mesh, 1, true, 1);
    const StagedRun parallel = runStaged(makeStripFooting().mesh, 4, true, 1);
    expectSameBits(serial, parallel);
    bool yielded = false;
    const std::vector<double>& status = serial.history.back().plasticStatus;
    for (std::size_t i = 0; i < status.size(); i += 2)
        yielded = yielded || status[i] > 0.0;
    EXPECT_TRUE(yielded) << "the strip load should yield the soil";
}

// Reusing the factors of a bit-identical matrix changes no bit of the results. An elastic block
// needs one factorisation per stage: every later matrix of the stage is the same.
TEST(BvSolverEndToEnd_factorisation, identicalMatrixKeepsItsFactors)
{
    auto model = [] {
        return makeBlock(40.0, 20.0, 8, 4,
                         boost::make_shared<BvMaterialElasticIsotropic3D>(30e6, 0.3, 1900.0));
    };
    const StagedRun reused = runStaged(model().mesh, 2, true);
    const StagedRun fresh = runStaged(model().mesh, 2, false);
    expectSameBits(reused, fresh);
    int factorisations = 0;
    for (const auto& t : reused.iterations)
        factorisations += t.factorization > 0.0 && !t.factorizationReused ? 1 : 0;
    EXPECT_EQ(factorisations, 1);
}
