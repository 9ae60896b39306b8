#include "BvBlockModel.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvNonlinearSolver.h"
#include "BvSolverTestSupport.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SolverTest;

namespace
{
// ||R|| of every iteration line after the line that starts `stage`, in order.
std::vector<double> residualsOf(const RecordingMonitor& monitor, const std::string& stage)
{
    std::vector<double> values;
    bool inStage = false;
    for (const std::string& line : monitor.lines)
    {
        inStage = inStage || line.rfind(stage, 0) == 0;
        if (inStage && line.rfind("         Iteration ", 0) == 0)
            values.push_back(std::stod(line.substr(line.find("||R|| = ") + 8)));
    }
    return values;
}
} // namespace

// Newton on yielding soil converges quadratically: with the algorithmic tangent of the stress
// return each residual is at most a moderate multiple of the square of the one before (relative to
// the first), once the iteration is near the solution. A 12 m x 6 m block of cohesive, dilatant sand
// under its own weight, then in one sub-step a 150 kPa strip on the middle third of its top, which
// yields the soil under the strip. (Without dilatancy, points cut off at the apex hand out a stated
// stiffness instead of their zero derivative, and Newton is linear there.) Regression: a tangent blended with
// 10 % of the elastic one converged only linearly, about 0.7 per iteration.
TEST(BvNonlinearSolver_plastic, newtonConvergesQuadraticallyOnYieldingSoil)
{
    TriangleGrid grid = makeBlock(
        12.0, 6.0, 6, 3,
        boost::make_shared<BvMaterialDruckerPragerHyperbolic>(30e6, 0.3, 1900.0, 10e3, 30.0, 10.0, false));
    grid.addTopPressure(4, 8, 150e3, 1);
    BvNonlinearSolver solver(grid.mesh);
    solver.numSteps = 1;
    solver.numInitialSubSteps = 1;
    solver.tolR = 1e-6;
    solver.tolU = 0.0;
    // The sub-step must converge as it is: the first cut-back fails the run.
    solver.factorMin = 0.9;
    RecordingMonitor monitor;
    {
        VantrelTest::StreamCapture quiet(std::cout);
        ASSERT_TRUE(solver.run(&monitor)) << grid.mesh->errorText;
    }
    // Measured: 3.1e5, 5.3e4, 1.3e4, 6.6e3, 60, 0.054, 3.8e-8 N/m.
    const std::vector<double> r = residualsOf(monitor, "Stage 2/2");
    ASSERT_GE(r.size(), 3u);
    const double r0 = r.front();
    int quadraticSteps = 0;
    for (std::size_t k = 0; k + 1 < r.size(); ++k)
    {
        const double q = r[k] / r0, next = r[k + 1] / r0;
        // Near the solution, above the round-off of the sums (about 1e-11 N/m here).
        if (q > 1e-3 || r[k + 1] < 1e-9)
            continue;
        SCOPED_TRACE(k);
        EXPECT_LE(next, 100.0 * q * q);
        ++quadraticSteps;
    }
    EXPECT_GE(quadraticSteps, 2) << ::testing::PrintToString(r);
    EXPECT_LE(r.size(), 12u) << ::testing::PrintToString(r);
}
