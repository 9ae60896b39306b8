// The staged column against the axial closed form of a bar under its own weight. Axial forces are
// linear and axial displacements quadratic along each beam, which the quadratic beam holds exactly,
// so the only departures from the closed form are the clamp's penalty spring (accounted for below:
// it yields by its reaction over SP) and rounding: 1e-8 relative.
#include "BvVerificationStagedColumn.h"
#include "BvVerificationSteel.h"
#include "BvVerificationTests.h"
#include "VantrelTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iostream>

using namespace BvVerification;

TEST(BvVerificationStagedColumn_run, upperBeamTakesOverTheStageZeroStateAsItsUnstrainedReference)
{
    const StagedColumnResult r = runStagedColumn();
    ASSERT_TRUE(r.solved) << r.error;
    ASSERT_GT(r.supportPenalty, 0.0);
    const StagedColumnLoads loads = stagedColumnLoads();
    const double q = loads.q;
    const double EA = loads.EA;
    const double SP = r.supportPenalty;
    const double W1 = loads.W1;
    const double W2 = loads.W2;
    const double tolerance = 1e-8 * q / EA;

    // End of stage 0: beam 1 under its own weight on a clamp that yields by W1/SP.
    const double uStage0 = -q / (2.0 * EA) - W1 / SP;
    EXPECT_NEAR(r.u0Bottom, uStage0, tolerance);
    EXPECT_EQ(r.u0Top, 0.0);
    EXPECT_EQ(r.u0Middle, 0.0);

    // Beam 1 carries W2 + q (L1 - s); beam 2 counts its strain from its birth, so its top moves by
    // the shared node's movement after stage 0 plus its own shortening.
    const double base = -(W1 + W2) / SP;
    const double shared = base - (W2 + q / 2.0) / EA;
    const double afterBirth = shared - r.u0Bottom;
    EXPECT_NEAR(r.uy[0], base, tolerance);
    EXPECT_NEAR(r.uy[1], shared, tolerance);
    EXPECT_NEAR(r.uy[2], base - (W2 * 0.5 + q * 0.375) / EA, tolerance);
    EXPECT_NEAR(r.uy[3], afterBirth - q / (2.0 * EA), tolerance);
    EXPECT_NEAR(r.uy[4], afterBirth - q * 0.375 / EA, tolerance);

    // Statics of the column (compression negative), bottom, middle, top.
    const double forceTolerance = 1e-8 * (W1 + W2);
    EXPECT_NEAR(r.beam1N[0], -(W1 + W2), forceTolerance);
    EXPECT_NEAR(r.beam1N[1], -(W1 / 2.0 + W2), forceTolerance);
    EXPECT_NEAR(r.beam1N[2], -W2, forceTolerance);
    EXPECT_NEAR(r.beam2N[0], -W2, forceTolerance);
    EXPECT_NEAR(r.beam2N[1], -W2 / 2.0, forceTolerance);
    EXPECT_NEAR(r.beam2N[2], 0.0, forceTolerance);
}

TEST(BvVerificationStagedColumn_loads, areTheSelfWeightAndStiffnessOfThicknessTypeZero)
{
    const StagedColumnLoads loads = stagedColumnLoads();
    EXPECT_NEAR(loads.q, 124.71116805, 1e-9);
    EXPECT_DOUBLE_EQ(loads.W1, loads.q);
    EXPECT_DOUBLE_EQ(loads.W2, loads.q);
    EXPECT_DOUBLE_EQ(loads.EA, 340200000.0);
}

TEST(BvVerificationStagedColumn_report, printsStateReferencesAndTheNaiveAxialForces)
{
    StagedColumnResult r;
    r.error = "Newton-Raphson failed";
    r.uy = {-1.0, -2.0, -3.0, -4.0, -5.0};
    r.u0Bottom = -1.5e-7;
    r.beam1N = {-249.0, -187.0, -124.0};
    r.beam2N = {-124.0, -62.0, 0.5};
    EXPECT_EQ(stagedColumnReport(r), "============================================================\n"
                                     "UnitTest_StagedColumn (2 stacked beams, 2 stages)\n"
                                     "  L1, L2                         = 1, 1 m\n"
                                     "  E, rho, A                      = 2.1e+11, 7850, 0.00162\n"
                                     "  q = rho*g*A                    = 124.711 N/m\n"
                                     "  W1, W2                         = 124.711, 124.711 N\n"
                                     "  EA                             = 3.402e+08 N\n"
                                     "  Analysis succeeded             = no\n"
                                     "  Last error                     = \"Newton-Raphson failed\"\n"
                                     "  ----------------------------------------------------------\n"
                                     "  beam 2 U0 at bottom (node 1 Uy)= -1.5e-07\n"
                                     "  expected (u_stage0(L1))        = -1.83291e-07\n"
                                     "  beam 2 U0 at top    (node 3 Uy)= 0  (expected 0)\n"
                                     "  beam 2 U0 at mid    (node 4 Uy)= 0  (expected 0)\n"
                                     "  ----------------------------------------------------------\n"
                                     "  Final Uy at node 0 (base, fix) = -1\n"
                                     "  Final Uy at node 1 (shared)    = -2\n"
                                     "  Final Uy at node 2 (mid b1)    = -3\n"
                                     "  Final Uy at node 3 (top b2)    = -4\n"
                                     "  Final Uy at node 4 (mid b2)    = -5\n"
                                     "  ----------------------------------------------------------\n"
                                     "  Beam 1 axial N (bot,mid,top)   = (-249, -187, -124)\n"
                                     "    naive monolithic expected    = (-249.422,      , -124.711)\n"
                                     "  Beam 2 axial N (bot,mid,top)   = (-124, -62, 0.5)\n"
                                     "    naive monolithic expected    = (-124.711,      , 0)\n"
                                     "============================================================\n");
}

TEST(BvVerificationStagedColumn_entryPoint, printsTheReportOfASuccessfulRun)
{
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_StagedColumn();
    const std::string text = out.text();
    EXPECT_NE(text.find("  Analysis succeeded             = yes\n  Last error                     = \"\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  beam 2 U0 at top    (node 3 Uy)= 0  (expected 0)\n"), std::string::npos);
}
