#include "BvNonlinearSolver.h"
#include "BvConstraintFix.h"
#include "BvException.h"
#include "BvSolverTestSupport.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

using namespace SolverTest;

namespace
{
// Node 0 held on ux by a support, a spring to node 1, a point load F on node 1's ux.
struct SpringModel
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    boost::shared_ptr<Spring> spring;
    boost::shared_ptr<BvConstraintFix> fix;
    boost::shared_ptr<PointLoad> load;

    SpringModel(double k, double F)
    {
        const auto n0 = addNode(mesh, 0, 0.0);
        const auto n1 = addNode(mesh, 1, 1.0);
        spring = boost::make_shared<Spring>(0, n0, n1, BvNode::Ux, k, mesh);
        fix = boost::make_shared<BvConstraintFix>(0, n0, mesh);
        fix->fixX = true;
        load = boost::make_shared<PointLoad>(0, n1, BvNode::Ux, F, mesh);
        mesh->addElement(spring);
        mesh->addConstraint(fix);
        mesh->addLoad(load);
    }
};

// A contact across a gap g on one dof between two nodes: no force while e = u1 - u0 <= g, then
// kWall (e - g). Open, it has no stiffness, so a Newton step taken there runs through the gap.
class GapContact : public BvElement
{
public:
    GapContact(int id, const boost::shared_ptr<BvNode>& a, const boost::shared_ptr<BvNode>& b, double gap,
               double kWall, const boost::shared_ptr<BvMesh>& mesh)
        : BvElement(id, {a, b}, mesh), gap(gap), kWall(kWall)
    {
    }
    const DofList& dofs() const override
    {
        thread_local DofList list;
        list = {{0, BvNode::Ux}, {1, BvNode::Ux}};
        return list;
    }
    int stiffnessDofCount() const override { return 2; }
    int forceDofCount() const override { return 2; }
    const BvElementResult& compute(int what) override
    {
        thread_local BvElementResult result;
        result.clear();
        const boost::shared_ptr<BvMesh> model = activeMesh();
        const double e =
            model->displacement(*nodes[1], BvNode::Ux) - model->displacement(*nodes[0], BvNode::Ux);
        pressed = e > gap;
        if (what & StiffnessBit)
        {
            const double kt = pressed ? kWall : 0.0;
            result.stiffness.resize(2, 2);
            result.stiffness << kt, -kt, -kt, kt;
        }
        if (what & ForceBit)
        {
            const double N = pressed ? kWall * (e - gap) : 0.0;
            result.force.resize(2);
            result.force << N, -N;
        }
        return result;
    }
    bool pressesOpenContact() const override { return pressed; }

    double gap;
    double kWall;
    bool pressed = false;
};

// A solver with one sub-step per step at the start, as the closed-form checks want it.
struct SolverRun
{
    explicit SolverRun(const boost::shared_ptr<BvMesh>& mesh, int numSteps = 1, int numInitialSubSteps = 1)
        : solver(mesh)
    {
        solver.numSteps = numSteps;
        solver.numInitialSubSteps = numInitialSubSteps;
    }
    bool operator()()
    {
        VantrelTest::StreamCapture quiet(std::cout);
        return solver.run(&monitor);
    }
    BvNonlinearSolver solver;
    RecordingMonitor monitor;
};

// The value after " factor = " in a sub-step log line.
double factorOf(const std::string& line)
{
    return std::stod(line.substr(line.rfind("factor = ") + 9));
}

std::vector<double> subStepFactors(const RecordingMonitor& monitor)
{
    std::vector<double> factors;
    for (const std::string& line : monitor.linesStartingWith("      Sub-step "))
        factors.push_back(factorOf(line));
    return factors;
}
} // namespace

TEST(BvNonlinearSolver_nothingToSolve, failsWithReasonInsteadOfReportingSuccess)
{
    // Regression: an empty model, or one without a free dof, used to report a successful analysis
    // that had no result.
    const auto empty = BvMesh::create();
    const auto nodesOnly = BvMesh::create();
    addNode(nodesOnly, 0);
    addNode(nodesOnly, 1, 1.0);
    struct Case
    {
        const char* name;
        boost::shared_ptr<BvMesh> mesh;
        const char* error;
    } cases[] = {{"no nodes", empty, "Nothing to solve: the model has no nodes."},
                 {"no free dof", nodesOnly, "Nothing to solve: the model has no free degree of freedom."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverRun run(c.mesh);
        EXPECT_FALSE(run());
        EXPECT_EQ(c.mesh->errorText, c.error);
        EXPECT_TRUE(c.mesh->history.empty());
        ASSERT_FALSE(run.monitor.progress.empty());
        EXPECT_EQ(run.monitor.progress.back(), 1.0);
    }
}

TEST(BvNonlinearSolver_run, linearSpringFollowsTheLoadStepByStep)
{
    // Reference: two springs in series, the support's penalty SP and k; u1 = F/SP + F/k at full load.
    const double k = 2e5, F = 100.0;
    SpringModel model(k, F);
    SolverRun run(model.mesh, 4);
    ASSERT_TRUE(run()) << model.mesh->errorText;
    const double SP = model.mesh->SP;
    EXPECT_EQ(SP, 1e9); // diagonal 2e5: 10^(5 + 4)
    EXPECT_EQ(model.mesh->MP, 1e7);
    ASSERT_EQ(model.mesh->history.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const BvHistoryRecord& r = model.mesh->history[static_cast<std::size_t>(i)];
        const double lambda = (i + 1) / 4.0;
        EXPECT_EQ(r.stage, 0);
        EXPECT_EQ(r.step, i + 1);
        EXPECT_NEAR(r.lambda, lambda, 1e-15);
        ASSERT_EQ(r.U.size(), 12u);
        EXPECT_NEAR(r.U[6], lambda * (F / SP + F / k), 1e-15);
        EXPECT_NEAR(r.U[0], lambda * F / SP, 1e-18);
        EXPECT_EQ(r.U_rel, r.U); // stage 0 starts from zero
        EXPECT_TRUE(r.hasReaction[0]);
        EXPECT_FALSE(r.hasReaction[1]);
        EXPECT_NEAR(r.reaction[0], -lambda * F, 1e-9);
    }
    EXPECT_EQ(model.mesh->history.back().lambda, 1.0);
    EXPECT_EQ(run.monitor.linesStartingWith("Stage 1/1").size(), 1u);
    EXPECT_EQ(run.monitor.linesStartingWith("   Step 1/4 (25%)").size(), 1u);
    EXPECT_EQ(run.monitor.linesStartingWith("   Step 4/4 (100%)").size(), 1u);
    EXPECT_EQ(run.monitor.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(run.monitor.progress.begin(), run.monitor.progress.end()));
}

// A contact the first Newton step of a sub-step presses closed is taken closed at once. Backtracking
// from that step would stop short of the wall, where the open contact has no stiffness, and creep
// towards it a fraction of the remaining way per iteration. Reference: the spring k pushed by F
// across the gap g onto the wall kWall stops at g + (F - k g) / (k + kWall), plus F / SP in the support.
TEST(BvNonlinearSolver_lineSearch, fullStepThatClosesAContactIsTakenInTheFirstIteration)
{
    const double k = 1e3, F = 1e3, gap = 0.5, kWall = 1e6;
    SpringModel model(k, F);
    const auto wall = boost::make_shared<GapContact>(1, model.mesh->nodes.at(0), model.mesh->nodes.at(1), gap,
                                                     kWall, model.mesh);
    model.mesh->addElement(wall);
    SolverRun run(model.mesh);
    run.solver.tolR = 1e-6;
    run.solver.tolU = 1e-12;
    ASSERT_TRUE(run()) << model.mesh->errorText;
    const BvHistoryRecord& last = model.mesh->history.back();
    EXPECT_NEAR(last.U[6] - last.U[0], gap + (F - k * gap) / (k + kWall), 1e-12);
    EXPECT_NEAR(last.U[0], F / model.mesh->SP, 1e-12);
    // The open step, the closed one, and the check.
    EXPECT_EQ(run.monitor.linesStartingWith("         Iteration ").size(), 3u);
    EXPECT_TRUE(run.monitor.linesStartingWith("         Line search").empty());
}

TEST(BvNonlinearSolver_run, nonlinearSpringConvergesToTheRootOfItsLaw)
{
    // Reference: e solves k e + c e^3 = F (bisection below); node 0 moves F/SP under the support.
    const double k = 1e3, c = 4e6, F = 500.0;
    SpringModel model(k, F);
    model.spring->c = c;
    SolverRun run(model.mesh, 2, 2);
    run.solver.tolR = 1e-9;
    run.solver.tolU = 1e-14;
    ASSERT_TRUE(run()) << model.mesh->errorText;
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (k * mid + c * mid * mid * mid < F ? lo : hi) = mid;
    }
    const BvHistoryRecord& last = model.mesh->history.back();
    EXPECT_NEAR(last.U[6] - last.U[0], lo, 1e-12);
    EXPECT_NEAR(last.U[0], F / model.mesh->SP, 1e-12);
    // Newton-Raphson needed several iterations somewhere, and logged each from 0.
    EXPECT_GE(run.monitor.linesStartingWith("         Iteration 3").size(), 1u);
}

TEST(BvNonlinearSolver_penalty, exponentOfTheLargestDiagonalSetsSPandMP)
{
    struct Case
    {
        double k;
        double SP;
        double MP;
        const char* line;
    } cases[] = {{2.5e8, 1e12, 1e10, "Penalty factors calibrated: SP = 1e+12, MP = 1e+10"},
                 {0.5, 1000.0, 10.0, "Penalty factors calibrated: SP = 1000, MP = 10"},
                 {0.0, 1e4, 100.0, "Penalty factors calibrated: SP = 10000, MP = 100"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.k);
        SpringModel model(c.k, 1.0);
        BvNonlinearSolver solver(model.mesh);
        solver.numSteps = 1;
        VantrelTest::StreamCapture out(std::cout);
        solver.run(nullptr);
        EXPECT_EQ(model.mesh->SP, c.SP);
        EXPECT_EQ(model.mesh->MP, c.MP);
        EXPECT_EQ(out.text(), c.line);
    }
}

TEST(BvNonlinearSolver_penalty, secondRunGivesTheSameAnswerAsTheFirst)
{
    // Regression: the second run calibrated on a diagonal that held the first run's support
    // penalty, and started from the material state the first run had committed.
    SpringModel model(3e4, 50.0);
    model.spring->hardening = 0.1;
    model.spring->c = 1e8;
    SolverRun first(model.mesh, 3, 2);
    ASSERT_TRUE(first());
    const double SP = model.mesh->SP, MP = model.mesh->MP;
    const std::vector<BvHistoryRecord> history = model.mesh->history;
    SolverRun second(model.mesh, 3, 2);
    ASSERT_TRUE(second());
    EXPECT_EQ(model.mesh->SP, SP);
    EXPECT_EQ(model.mesh->MP, MP);
    ASSERT_EQ(model.mesh->history.size(), history.size());
    for (std::size_t i = 0; i < history.size(); ++i)
        EXPECT_EQ(model.mesh->history[i].U, history[i].U) << "record " << i;
}

TEST(BvNonlinearSolver_assembly, duplicateEntriesAreSummed)
{
    SpringModel model(1e4, 10.0);
    auto second =
        boost::make_shared<Spring>(1, model.mesh->node(0), model.mesh->node(1), BvNode::Ux, 3e4, model.mesh);
    model.mesh->addElement(second);
    SolverRun run(model.mesh);
    ASSERT_TRUE(run());
    const auto& K = model.mesh->globalStiffness;
    ASSERT_EQ(K.rows(), 2);
    EXPECT_EQ(K.coeff(1, 1), 4e4);
    EXPECT_EQ(K.coeff(0, 1), -4e4);
    EXPECT_EQ(K.coeff(0, 0), 4e4 + model.mesh->SP);
    EXPECT_NEAR(model.mesh->history.back().U[6] - model.mesh->history.back().U[0], 10.0 / 4e4, 1e-15);
}

TEST(BvNonlinearSolver_assembly, patternChangeWithinAStageIsLearntAgain)
{
    // A second spring ties node 1 to a held node 2 but leaves its stiffness out of every other
    // assembly, so the matrix pattern changes between iterations. Newton-Raphson on the partial
    // tangent still reaches the equilibrium of both springs and both penalty supports:
    // u1 (k1 + k2 - k1^2 / (SP + k1) - k2^2 / (SP + k2)) = F.
    const double k1 = 1e4, k2 = 3e4, F = 10.0;
    SpringModel model(k1, F);
    const auto n2 = addNode(model.mesh, 2, 2.0);
    auto hold = boost::make_shared<BvConstraintFix>(1, n2, model.mesh);
    hold->fixX = true;
    model.mesh->addConstraint(hold);
    auto second = boost::make_shared<Spring>(1, model.mesh->node(1), n2, BvNode::Ux, k2, model.mesh);
    const Spring* counted = second.get();
    second->failure = [counted](const BvMesh&)
    { return counted->stiffnessCalls % 2 ? Spring::NoFailure : Spring::NoStiffness; };
    model.mesh->addElement(second);
    SolverRun run(model.mesh);
    run.solver.tolR = 1e-10;
    run.solver.tolU = 1e-16;
    ASSERT_TRUE(run()) << model.mesh->errorText;
    // Iteration 0 solves on the partial tangent, iteration 1 on the full one, which lands exactly.
    EXPECT_EQ(run.monitor.linesStartingWith("         Iteration 2").size(), 1u);
    const double SP = model.mesh->SP;
    const double u1 = F / (k1 + k2 - k1 * k1 / (SP + k1) - k2 * k2 / (SP + k2));
    EXPECT_NEAR(model.mesh->history.back().U[6], u1, 1e-12 * u1);
}

TEST(BvNonlinearSolver_numbering, contiguousOverActiveDofsInNodeAndDofOrder)
{
    // Node 1 belongs to nothing; node 3 joins in stage 1 through a spring on uy.
    const auto mesh = BvMesh::create();
    const auto n0 = addNode(mesh, 0), n1 = addNode(mesh, 1, 1.0), n2 = addNode(mesh, 2, 2.0),
               n3 = addNode(mesh, 3, 3.0);
    mesh->addElement(boost::make_shared<Spring>(0, n0, n2, BvNode::Ux, 1e3, mesh));
    auto late = boost::make_shared<Spring>(1, n2, n3, BvNode::Uy, 1e3, mesh);
    late->stage = 1;
    mesh->addElement(late);
    auto holdUx = boost::make_shared<BvConstraintFix>(0, n0, mesh);
    holdUx->fixX = true;
    auto holdUy = boost::make_shared<BvConstraintFix>(1, n2, mesh);
    holdUy->fixY = true;
    holdUy->stage = 1;
    mesh->addConstraint(holdUx);
    mesh->addConstraint(holdUy);
    mesh->addLoad(boost::make_shared<PointLoad>(0, n2, BvNode::Ux, 1.0, mesh));
    SolverRun run(mesh);
    ASSERT_TRUE(run());
    // The last stage's numbering: n0 ux, n2 ux, n2 uy, n3 uy.
    EXPECT_EQ(n0->dofs[BvNode::Ux].equation, 0);
    EXPECT_EQ(n2->dofs[BvNode::Ux].equation, 1);
    EXPECT_EQ(n2->dofs[BvNode::Uy].equation, 2);
    EXPECT_EQ(n3->dofs[BvNode::Uy].equation, 3);
    for (const BvNode::Dof& dof : n1->dofs)
        EXPECT_FALSE(dof.active);
    EXPECT_EQ(mesh->U.size(), 4);
    // Stage 1 restarted from stage 0's displacements through the node-indexed record.
    ASSERT_EQ(mesh->history.size(), 2u);
    EXPECT_EQ(mesh->history[1].U[12], mesh->history[0].U[12]);
    EXPECT_EQ(mesh->history[1].U_rel[12], 0.0);
}

TEST(BvNonlinearSolver_iterate, zeroResidualConvergesAtIterationZeroWithoutFactorising)
{
    SpringModel model(1e3, 0.0);
    SolverRun run(model.mesh, 2);
    ASSERT_TRUE(run());
    EXPECT_EQ(model.mesh->lastIterations, 0);
    EXPECT_EQ(model.mesh->globalStiffness.nonZeros(), 0);
    EXPECT_EQ(run.monitor.linesStartingWith("         Iteration 0   ||R|| = 0   ||dU|| = 0").size(), 2u);
    EXPECT_TRUE(run.monitor.linesStartingWith("         Iteration 1").empty());
    for (const auto& times : run.solver.iterationTimes())
        EXPECT_EQ(times.factorization, 0.0);
}

TEST(BvNonlinearSolver_iterate, singularMatrixIsAFactorisationFailure)
{
    // A spring between two free nodes: its stiffness has a rigid-body null space.
    const auto mesh = BvMesh::create();
    const auto n0 = addNode(mesh, 0), n1 = addNode(mesh, 1, 1.0);
    mesh->addElement(boost::make_shared<Spring>(0, n0, n1, BvNode::Ux, 1e3, mesh));
    mesh->addLoad(boost::make_shared<PointLoad>(0, n1, BvNode::Ux, 1.0, mesh));
    SolverRun run(mesh);
    EXPECT_FALSE(run());
    EXPECT_EQ(mesh->errorText, "Error in matrix factorization");
    EXPECT_EQ(
        run.monitor.linesStartingWith("      Adaptive sub-stepping failed: factor below factorMin = 1e-06")
            .size(),
        1u);
    EXPECT_TRUE(mesh->history.empty());
}

TEST(BvNonlinearSolver_stepControl, failedSubStepsAreRetriedWithHalvedFactor)
{
    // The spring breaks down for increments above 0.3 of the step: factors 1 and 0.5 fail, 0.25
    // converges (in one iteration, so the factor then grows by growthMax to 0.375, which fails).
    SpringModel model(1e3, 1.0);
    model.spring->failure = [](const BvMesh& m)
    { return m.dlambda > 0.3 ? Spring::NanForce : Spring::NoFailure; };
    SolverRun run(model.mesh);
    ASSERT_TRUE(run()) << model.mesh->errorText;
    const std::vector<double> factors = subStepFactors(run.monitor);
    ASSERT_GE(factors.size(), 5u);
    EXPECT_EQ(std::vector<double>(factors.begin(), factors.begin() + 5),
              (std::vector<double>{1.0, 0.5, 0.25, 0.375, 0.1875}));
    EXPECT_EQ(
        run.monitor.linesStartingWith("      Reducing factor (NR non-convergence): factor = 0.5").size(), 1u);
    EXPECT_EQ(
        run.monitor.linesStartingWith("      Increasing factor (fast convergence): factor = 0.375").size(),
        1u);
    ASSERT_EQ(model.mesh->history.size(), 1u);
    EXPECT_EQ(model.mesh->history[0].lambda, 1.0);
    EXPECT_NEAR(model.mesh->history[0].U[6] - model.mesh->history[0].U[0], 1.0 / 1e3, 1e-15);
    // Every failed attempt was reverted, every accepted one committed.
    const int failed = static_cast<int>(run.monitor.linesStartingWith("      Reducing factor").size());
    EXPECT_EQ(model.spring->revertCalls, failed);
    EXPECT_EQ(model.spring->commitCalls, static_cast<int>(factors.size()) - failed);
    // The failed attempts' "Error in linear solve" is not left behind by the completed run.
    EXPECT_EQ(model.mesh->errorText, "");
}

TEST(BvNonlinearSolver_stepControl, successAfterANewtonFailureLeavesNoErrorText)
{
    // Regression: a completed run kept the Newton-Raphson failure of a sub-step it had rejected and
    // cut back. The stiffening spring needs more than four iterations for the whole load at once,
    // fewer for a part of it.
    SpringModel model(1e3, 500.0);
    model.spring->c = 4e6;
    SolverRun run(model.mesh);
    run.solver.maxIter = 4;
    run.solver.targetIterations = 4;
    run.solver.tolR = 1e-9;
    run.solver.tolU = 1e-14;
    ASSERT_TRUE(run()) << model.mesh->errorText;
    EXPECT_GE(run.monitor.linesStartingWith("      Reducing factor (NR non-convergence)").size(), 1u);
    EXPECT_EQ(model.mesh->errorText, "");
}

TEST(BvNonlinearSolver_stepControl, failureBelowTheFloorKeepsTheEarlierRecords)
{
    SpringModel model(1e3, 1.0);
    auto breaking =
        boost::make_shared<Spring>(1, model.mesh->node(0), model.mesh->node(1), BvNode::Ux, 1e3, model.mesh);
    breaking->stage = 1;
    breaking->failure = [](const BvMesh&) { return Spring::NanForce; };
    model.mesh->addElement(breaking);
    SolverRun run(model.mesh, 3);
    EXPECT_FALSE(run());
    EXPECT_EQ(model.mesh->errorText, "Error in linear solve");
    ASSERT_EQ(model.mesh->history.size(), 3u);
    for (const BvHistoryRecord& r : model.mesh->history)
        EXPECT_EQ(r.stage, 0);
    // 1, 1/2, ..., 1/2^19 are tried; 1/2^20 is below 1e-6.
    EXPECT_EQ(run.monitor.linesStartingWith("      Reducing factor").size(), 19u);
    EXPECT_EQ(
        run.monitor.linesStartingWith("      Adaptive sub-stepping failed: factor below factorMin = 1e-06")
            .size(),
        1u);
    EXPECT_EQ(run.monitor.progress.back(), 1.0);
}

TEST(BvNonlinearSolver_stepControl, maxIterOneEndsWithAFailureMessage)
{
    // Regression: with maxIter 1 the cut-back ratio target / maxIter is 1, so a failing sub-step
    // was retried with the same factor forever.
    SpringModel model(1e3, 1.0);
    SolverRun run(model.mesh);
    run.solver.maxIter = 1;
    EXPECT_FALSE(run());
    EXPECT_EQ(
        model.mesh->errorText.rfind("Newton-Raphson failed to converge in 1 iterations (final ||R|| = ", 0),
        0u)
        << model.mesh->errorText;
    EXPECT_EQ(run.monitor.linesStartingWith("      Reducing factor").size(), 19u);
}

TEST(BvNonlinearSolver_stepControl, cancelKeepsTheFinishedSteps)
{
    SpringModel model(1e3, 1.0);
    SolverRun run(model.mesh, 4);
    run.monitor.cancelAfterLine = "   Step 3/"; // before step 3's first sub-step
    EXPECT_FALSE(run());
    EXPECT_EQ(model.mesh->errorText, "Analysis cancelled by user");
    ASSERT_EQ(model.mesh->history.size(), 2u);
    EXPECT_EQ(model.mesh->history.back().step, 2);
    EXPECT_EQ(run.monitor.lines.back(), "Analysis cancelled by user");
    EXPECT_EQ(model.spring->revertCalls, 1);
    EXPECT_EQ(run.monitor.progress.back(), 1.0);
    // The status names the stage and step the run was in.
    EXPECT_EQ(run.monitor.statuses, (std::vector<std::string>{"Stage 1/1, step 1/4", "Stage 1/1, step 2/4",
                                                              "Stage 1/1, step 3/4"}));
}

// Cancel ends the run at the next Newton iteration, not at the end of the sub-step. Regression:
// with a fine mesh the iterations went on for a minute after Cancel.
TEST(BvNonlinearSolver_stepControl, cancelStopsBetweenIterations)
{
    SpringModel model(1e3, 1.0);
    model.spring->c = 1e4; // nonlinear: several iterations per sub-step
    SolverRun run(model.mesh, 2);
    run.monitor.cancelAfterLine = "         Iteration 0";
    EXPECT_FALSE(run());
    EXPECT_EQ(model.mesh->errorText, "Analysis cancelled by user");
    EXPECT_EQ(run.monitor.linesStartingWith("         Iteration ").size(), 1u);
    EXPECT_TRUE(model.mesh->history.empty());
    EXPECT_EQ(model.spring->commitCalls, 0);
}

// One long assembly stops at its next chunk once Cancel is pressed: a long chain of springs,
// cancelled while its second assembly runs, leaves most of that assembly undone.
TEST(BvNonlinearSolver_stepControl, cancelStopsTheAssemblyBetweenChunks)
{
    const int count = 20000;
    const auto mesh = BvMesh::create();
    std::atomic<int> computed{0};
    RecordingMonitor* monitor = nullptr;
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (int i = 0; i <= count; ++i)
        nodes.push_back(addNode(mesh, i, static_cast<double>(i)));
    for (int i = 0; i < count; ++i)
    {
        auto spring = boost::make_shared<Spring>(i, nodes[i], nodes[i + 1], BvNode::Ux, 1e3, mesh);
        spring->c = 1e4;
        // Counts the computations; the user presses Cancel halfway through the second assembly.
        spring->failure = [&computed, &monitor, count](const BvMesh&)
        {
            if (++computed == count + count / 2 && monitor)
                monitor->cancelNow = true;
            return Spring::NoFailure;
        };
        mesh->addElement(spring);
    }
    auto fix = boost::make_shared<BvConstraintFix>(0, nodes[0], mesh);
    fix->fixX = true;
    mesh->addConstraint(fix);
    mesh->addLoad(boost::make_shared<PointLoad>(0, nodes.back(), BvNode::Ux, 1.0, mesh));
    SolverRun run(mesh, 1);
    monitor = &run.monitor;
    const int threadsBefore = omp_get_max_threads();
    // One assembling thread, so that where the request is seen does not depend on the scheduling.
    omp_set_num_threads(1);
    EXPECT_FALSE(run());
    omp_set_num_threads(threadsBefore);
    EXPECT_EQ(mesh->errorText, "Analysis cancelled by user");
    EXPECT_TRUE(run.monitor.linesStartingWith("         Iteration ").empty());
    // The calibration assembly is whole; of the first iteration's, at most one chunk is computed
    // after the cancel, not the other half.
    EXPECT_LE(computed.load(), count + count / 2 + 256);
}

TEST(BvNonlinearSolver_stages, stageWithoutFreeDofsIsSkippedButCounted)
{
    SpringModel model(1e3, 1.0);
    model.spring->stage = model.fix->stage = model.load->stage = 1;
    SolverRun run(model.mesh, 2);
    ASSERT_TRUE(run());
    ASSERT_EQ(model.mesh->history.size(), 2u);
    EXPECT_EQ(model.mesh->history[0].stage, 1);
    EXPECT_EQ(model.mesh->history[1].lambda, 1.0);
    ASSERT_FALSE(run.monitor.progress.empty());
    EXPECT_EQ(run.monitor.progress.front(), 0.5); // stage 0's two steps of four
    EXPECT_EQ(run.monitor.linesStartingWith("Stage 1/2").size(), 1u);
    EXPECT_EQ(run.monitor.linesStartingWith("   Step 1/2 (75%)").size(), 1u);
}

TEST(BvNonlinearSolver_stages, lambdaRestartsAndRelativeDisplacementsStartAtEachStage)
{
    // Stage 1 adds a second load equal to the first: node 1 moves as much again.
    const double k = 1e3, F = 2.0;
    SpringModel model(k, F);
    auto second = boost::make_shared<PointLoad>(1, model.mesh->node(1), BvNode::Ux, F, model.mesh);
    second->stage = 1;
    model.mesh->addLoad(second);
    SolverRun run(model.mesh, 2);
    ASSERT_TRUE(run());
    const auto& h = model.mesh->history;
    ASSERT_EQ(h.size(), 4u);
    const double full = F / model.mesh->SP + F / k;
    const double lambdas[] = {0.5, 1.0, 0.5, 1.0};
    const double totals[] = {0.5 * full, full, 1.5 * full, 2.0 * full};
    const double relative[] = {0.5 * full, full, 0.5 * full, full};
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(h[i].stage, static_cast<int>(i / 2));
        EXPECT_EQ(h[i].lambda, lambdas[i]);
        EXPECT_NEAR(h[i].U[6], totals[i], 1e-12);
        EXPECT_NEAR(h[i].U_rel[6], relative[i], 1e-12);
    }
}

TEST(BvNonlinearSolver_stages, stepCountBelowOneFailsWithoutRecords)
{
    SpringModel model(1e3, 1.0);
    SolverRun run(model.mesh, 0);
    EXPECT_FALSE(run());
    EXPECT_EQ(model.mesh->errorText, "No step was computed: the number of steps per stage is 0.");
    EXPECT_TRUE(model.mesh->history.empty());
}

TEST(BvNonlinearSolver_stepControl, tenSubStepsCloseTheStepWithoutASliver)
{
    // Ten increments of 0.01 sum to just below 0.1 in floating point; the step still ends after ten.
    SpringModel model(1e3, 1.0);
    SolverRun run(model.mesh, 10, 10);
    ASSERT_TRUE(run());
    EXPECT_EQ(run.monitor.linesStartingWith("      Sub-step 11 ").size(), 0u);
    EXPECT_EQ(model.mesh->history.size(), 10u);
    EXPECT_EQ(model.mesh->history.back().lambda, 1.0);
}

TEST(BvNonlinearSolver_implex, errorThatDoesNotFallWithTheStepIsRetriedAtTheFactorFloor)
{
    // A constant relative error of 1 can never meet 0.05: the first rejection cuts the factor by the
    // ratio 0.9 * 0.05^0.33; the retry shows the error did not fall, so the next try is at the floor
    // 0.02, where the sub-step is accepted.
    SpringModel model(1e3, 1.0);
    auto probe =
        boost::make_shared<ImplexProbe>(1, std::vector<ImplexProbe::Point>{{0.0, 1.0, 1.0}}, model.mesh);
    model.mesh->addElement(probe);
    SolverRun run(model.mesh);
    ASSERT_TRUE(run());
    EXPECT_EQ(run.monitor
                  .linesStartingWith("IMPL-EX adaptive control active (target relative error = 0.05, "
                                     "aggregation = max)")
                  .size(),
              1u);
    const auto rejected =
        run.monitor.linesStartingWith("      IMPL-EX error too high (rel = 1 > target 0.05)");
    ASSERT_EQ(rejected.size(), 2u);
    EXPECT_NEAR(factorOf(rejected[0]), 0.9 * std::pow(0.05, 0.33), 1e-6);
    EXPECT_EQ(factorOf(rejected[1]), 0.02);
    // 50 accepted sub-steps of 0.02 at the floor.
    EXPECT_EQ(run.monitor.linesStartingWith("      IMPL-EX error (rel) = 1").size(), 50u);
    EXPECT_EQ(model.mesh->history.back().lambda, 1.0);
    EXPECT_EQ(probe->evaluations, 52);
}

TEST(BvNonlinearSolver_implex, errorThatFallsWithTheStepShrinksItByTheErrorRatio)
{
    // Relative error 0.2 dlambda: each retry cuts the factor by 0.9 (0.05 / err)^0.33, and the error
    // falls with it (by far more than 1 %) every time, until it meets the target above the floor.
    SpringModel model(1e3, 1.0);
    model.mesh->addElement(
        boost::make_shared<ImplexProbe>(1, std::vector<ImplexProbe::Point>{{0.2, 0.0, 1.0}}, model.mesh));
    SolverRun run(model.mesh);
    ASSERT_TRUE(run());
    const auto rejected = run.monitor.linesStartingWith("      IMPL-EX error too high (rel = ");
    ASSERT_GE(rejected.size(), 2u);
    double f = 1.0;
    for (const std::string& line : rejected)
    {
        const double err = 0.2 * f;
        f *= 0.9 * std::pow(0.05 / err, 0.33);
        EXPECT_NEAR(factorOf(line), f, 1e-5) << line;
    }
    EXPECT_GT(f, 0.02);
    EXPECT_LE(0.2 * f, 0.05);
    EXPECT_NEAR(subStepFactors(run.monitor)[rejected.size()], f, 1e-5); // the accepted try
}

TEST(BvNonlinearSolver_implex, pointErrorsAreAggregatedByMaximumOrMean)
{
    // Errors 1 and 3 against references 10 and 10: max 3/10, mean 4/20.
    const std::vector<ImplexProbe::Point> points{{0.0, 1.0, 10.0}, {0.0, 3.0, 10.0}};
    for (bool mean : {false, true})
    {
        SCOPED_TRACE(mean);
        SpringModel model(1e3, 1.0);
        model.mesh->addElement(boost::make_shared<ImplexProbe>(1, points, model.mesh));
        SolverRun run(model.mesh);
        run.solver.aggregation = mean;
        run.solver.implexTolRel = 1.0;
        ASSERT_TRUE(run());
        const auto lines = run.monitor.linesStartingWith("      IMPL-EX error (rel) = ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(mean ? "      IMPL-EX error (rel) = 0.2  target = 1  factor x"
                                      : "      IMPL-EX error (rel) = 0.3  target = 1  factor x",
                                 0),
                  0u)
            << lines[0];
    }
}

TEST(BvNonlinearSolver_implex, zeroTargetSwitchesTheErrorControlOff)
{
    SpringModel model(1e3, 1.0);
    auto probe =
        boost::make_shared<ImplexProbe>(1, std::vector<ImplexProbe::Point>{{0.0, 1.0, 1.0}}, model.mesh);
    model.mesh->addElement(probe);
    SolverRun run(model.mesh);
    run.solver.implexTolRel = 0.0;
    ASSERT_TRUE(run());
    EXPECT_EQ(run.monitor
                  .linesStartingWith("IMPL-EX materials present; error control disabled (implexTolRel <= 0), "
                                     "NR-iteration controller only.")
                  .size(),
              1u);
    EXPECT_EQ(run.monitor.linesStartingWith("      IMPL-EX error (rel) = 0  target = 0  factor x1.5").size(),
              1u);
    EXPECT_EQ(probe->evaluations, 0);
}

TEST(BvNonlinearSolver_run, exceptionOfAnEntityPassesThroughAndEndsTheProgress)
{
    // Thrown on an assembly thread, carried out of the parallel loop.
    SpringModel model(1e3, 1.0);
    model.spring->failure = [](const BvMesh& m) -> Spring::Failure
    {
        if (m.currentStep == 1)
            throw std::runtime_error("material blew up");
        return Spring::NoFailure;
    };
    SolverRun run(model.mesh);
    EXPECT_THROW(run(), std::runtime_error);
    ASSERT_FALSE(run.monitor.progress.empty());
    EXPECT_EQ(run.monitor.progress.back(), 1.0);
}

TEST(BvNonlinearSolver_run, nodeIdsWithAGapAreRefused)
{
    SpringModel model(1e3, 1.0);
    addNode(model.mesh, 5, 2.0);
    SolverRun run(model.mesh);
    EXPECT_THROW(run(), BvException);
}

TEST(BvNonlinearSolver_assembly, bitIdenticalForAnyThreadCount)
{
    // A braced lattice of bars (every cell: four sides and both diagonals) of different
    // stiffnesses, clamped at the bottom, loaded at the top; enough entities for every thread.
    const auto mesh = BvMesh::create();
    const int m = 24;
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i)
            addNode(mesh, j * (m + 1) + i, i + 0.1 * std::sin(7.0 * j), j + 0.1 * std::cos(5.0 * i));
    int id = 0;
    auto bar = [&](int a, int b)
    {
        mesh->addElement(
            boost::make_shared<Bar>(id, mesh->node(a), mesh->node(b), 1e6 * (1.0 + 0.37 * (id % 11)), mesh));
        ++id;
    };
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i)
        {
            const int p = j * (m + 1) + i;
            if (i < m)
                bar(p, p + 1);
            if (j < m)
                bar(p, p + m + 1);
            if (i < m && j < m)
            {
                bar(p, p + m + 2);
                bar(p + 1, p + m + 1);
            }
        }
    for (int i = 0; i <= m; ++i)
    {
        auto fix = boost::make_shared<BvConstraintFix>(i, mesh->node(i), mesh);
        fix->fixX = fix->fixY = true;
        mesh->addConstraint(fix);
        mesh->addLoad(
            boost::make_shared<PointLoad>(i, mesh->node(m * (m + 1) + i), BvNode::Ux, 1e3 + i, mesh));
    }

    struct Result
    {
        Eigen::SparseMatrix<double, Eigen::RowMajor, int> K;
        Eigen::VectorXd R;
        std::vector<double> U;
    };
    auto solveWith = [&mesh](int threads)
    {
        omp_set_num_threads(threads);
        SolverRun run(mesh, 2, 2);
        run.solver.tolR = 1e-12; // two Newton iterations per sub-step
        EXPECT_TRUE(run());
        return Result{mesh->globalStiffness, mesh->R, mesh->history.back().U};
    };
    const int defaultThreads = omp_get_max_threads();
    const Result serial = solveWith(1);
    for (int threads : {3, 8})
    {
        SCOPED_TRACE(threads);
        const Result parallel = solveWith(threads);
        ASSERT_EQ(parallel.K.nonZeros(), serial.K.nonZeros());
        EXPECT_EQ(std::memcmp(parallel.K.outerIndexPtr(), serial.K.outerIndexPtr(),
                              sizeof(int) * (serial.K.rows() + 1)),
                  0);
        EXPECT_EQ(std::memcmp(parallel.K.innerIndexPtr(), serial.K.innerIndexPtr(),
                              sizeof(int) * serial.K.nonZeros()),
                  0);
        EXPECT_EQ(
            std::memcmp(parallel.K.valuePtr(), serial.K.valuePtr(), sizeof(double) * serial.K.nonZeros()), 0);
        EXPECT_EQ(std::memcmp(parallel.R.data(), serial.R.data(), sizeof(double) * serial.R.size()), 0);
        EXPECT_EQ(parallel.U, serial.U);
    }
    omp_set_num_threads(defaultThreads);
}
