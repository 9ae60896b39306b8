// A steel line resting on a soil block and held to it only by contact interfaces, solved end to
// end with the implicit contact law and with IMPL-EX.
#include "BvBlockModel.h"
#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvLoadLinear.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvNonlinearSolver.h"
#include "BvThicknessType.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

using namespace SolverTest;

namespace
{
const double soilModulus = 20e6, soilPoisson = 0.3, blockWidth = 2.0, blockHeight = 1.0, lineLoad = 50e3;

// A weightless confined block (rollers on its sides, fixed base) with a beam line on its top face:
// separate beam nodes at the same places, one contact interface per top edge (soil face first, so
// the normal points up into the beam), a uniform line load on the beam, q downward and `push`
// sideways, and without a push the beam's first node held horizontally (without friction nothing
// else would hold it).
struct BeamOnBlock
{
    TriangleGrid block;
    std::vector<boost::shared_ptr<BvNode>> line;

    BeamOnBlock(double mu, bool implex, double push = 0.0)
        : block(makeBlock(blockWidth, blockHeight, 4, 2,
                          boost::make_shared<BvMaterialElasticIsotropic3D>(soilModulus, soilPoisson, 0.0)))
    {
        const boost::shared_ptr<BvMesh>& mesh = block.mesh;
        const int top = 2 * block.ny;
        for (int i = 0; i <= 2 * block.nx; ++i)
        {
            const double xyz[3] = {block.node(i, top)->x, blockHeight, 0.0};
            line.push_back(boost::make_shared<BvNode>(static_cast<int>(mesh->nodes.size()), xyz, mesh));
            mesh->addNode(line.back());
        }
        const auto contact = boost::make_shared<BvMaterialCohesiveContactMC2D>(mu, implex);
        for (int k = 0; k < block.nx; ++k)
        {
            const int a = 2 * k, b = 2 * k + 2, m = 2 * k + 1;
            const std::vector<boost::shared_ptr<BvNode>> beamNodes{line[a], line[b], line[m]};
            mesh->addElement(boost::make_shared<BvElementBeam2D3N>(
                static_cast<int>(mesh->elements.size()), beamNodes, BvThicknessType::K100_2_0, mesh));
            mesh->addConstraint(boost::make_shared<BvConstraintInterface2D6N>(
                static_cast<int>(mesh->constraints.size()),
                std::vector<boost::shared_ptr<BvNode>>{block.node(a, top), block.node(b, top),
                                                       block.node(m, top), line[a], line[b], line[m]},
                contact, mesh));
            mesh->addLoad(boost::make_shared<BvLoadLinear>(static_cast<int>(mesh->loads.size()), beamNodes,
                                                           push, -lineLoad, mesh));
        }
        if (push != 0.0)
            return;
        auto hold =
            boost::make_shared<BvConstraintFix>(static_cast<int>(mesh->constraints.size()), line[0], mesh);
        hold->fixX = true;
        mesh->addConstraint(hold);
    }

    bool solve(int steps = 2)
    {
        BvNonlinearSolver solver(block.mesh);
        solver.numSteps = steps;
        solver.numInitialSubSteps = 1;
        VantrelTest::StreamCapture quiet(std::cout);
        return solver.run(nullptr);
    }

    double settlement(std::size_t i) const
    {
        return block.mesh->history.back().U[6 * static_cast<std::size_t>(line[i]->id) + 1];
    }
    double shift(std::size_t i) const
    {
        return block.mesh->history.back().U[6 * static_cast<std::size_t>(line[i]->id)];
    }
};
} // namespace

// Regression: without IMPL-EX the contact tangent at zero jump was about zero, so the first
// factorisation found the beam disconnected and every cut-back failed the same way. Reference: the
// confined column under the surface pressure q settles by q H / M, M = E (1 - nu) / ((1 + nu)
// (1 - 2 nu)) the confined modulus; tolerance 1e-3, which covers the contact penalty's compression
// q / MP (about 3e-4 of the settlement here) and round-off. Both integrations must agree to 1e-9
// of the settlement: every point stays closed and sticking, where they are the same law.
TEST(BvContactSolve, beamOnContactConvergesWithAndWithoutImplex)
{
    const double M = soilModulus * (1.0 - soilPoisson) / ((1.0 + soilPoisson) * (1.0 - 2.0 * soilPoisson));
    const double expected = -lineLoad * blockHeight / M;
    for (const double mu : {0.0, 0.5})
    {
        SCOPED_TRACE(mu);
        BeamOnBlock implicit(mu, false), implex(mu, true);
        ASSERT_TRUE(implicit.solve()) << implicit.block.mesh->errorText;
        ASSERT_TRUE(implex.solve()) << implex.block.mesh->errorText;
        for (std::size_t i = 0; i < implicit.line.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_NEAR(implicit.settlement(i), expected, 1e-3 * std::abs(expected));
            EXPECT_NEAR(implicit.settlement(i), implex.settlement(i), 1e-9 * std::abs(expected));
        }
    }
}

// Sliding contact converges with the step count: the beam, pressed down by q and pushed sideways by
// q / 5 with friction 0.3, slips where the shear gathers while the rest sticks. With IMPL-EX the slip
// extrapolated during the iterations is corrected at every commit; the error control and the
// balancing after the correction keep the answer near the implicit law's whatever the steps: the
// sideways shift of every beam node at 2 and at 8 steps agrees within 0.5 %, and each lies within
// 3 % of the implicit law's (which here is the same at 2 and 8 steps). Measured: 2.6 % and 2.1 %
// below it.
TEST(BvContactSolve, slidingContactConvergesWithTheStepCount)
{
    BeamOnBlock coarse(0.3, true, lineLoad / 5.0), fine(0.3, true, lineLoad / 5.0), implicit(0.3, false, lineLoad / 5.0);
    ASSERT_TRUE(coarse.solve(2)) << coarse.block.mesh->errorText;
    ASSERT_TRUE(fine.solve(8)) << fine.block.mesh->errorText;
    ASSERT_TRUE(implicit.solve(8)) << implicit.block.mesh->errorText;
    for (std::size_t i = 0; i < fine.line.size(); ++i)
    {
        SCOPED_TRACE(i);
        const double reference = implicit.shift(i);
        ASSERT_GT(reference, 0.0);
        EXPECT_NEAR(coarse.shift(i), fine.shift(i), 5e-3 * fine.shift(i));
        EXPECT_NEAR(coarse.shift(i), reference, 3e-2 * reference);
        EXPECT_NEAR(fine.shift(i), reference, 3e-2 * reference);
    }
}
