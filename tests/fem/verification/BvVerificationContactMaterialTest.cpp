/*
 * Checks the contact verification helpers: the step histories that drive a contact material
 * through a normal cycle and a shear cycle, and the backward Euler tractions against the
 * closed-form no-tension and Coulomb laws. It also checks that IMPL-EX commits the same tractions
 * as backward Euler, and pins the exact text of the report and the plot script. The entry-point
 * test runs the same histories, so its printed report and the single script given to the launcher
 * must match what the helpers build from them.
 */
#include "BvVerificationContactMaterial.h"
#include "BvFakePythonLauncher.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvVerificationTests.h"
#include "VantrelTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <stdexcept>

using namespace BvVerification;

namespace
{
// The parameters of the built-in contact test.
constexpr double kn = 1000.0;
constexpr double kt = 1000.0;
// With the shear cycle held at sigma_N = -1, the Coulomb plateau is mu*|sigma_N| = 0.5.
constexpr double mu = 0.5;
// Over 40 steps per leg each normal step is 0.0015/40 = 3.75e-5.
constexpr double normalAmplitude = 0.0015;
constexpr double shearAmplitude = 0.002;

// Backward Euler evaluates the closed-form law itself (sigma_N = kn*delta_n, tau = tau_n + kt*d(delta_t),
// Coulomb return to mu*|sigma_N|), so it matches the references up to the rounding of a few
// products and sums of numbers of order 1.
constexpr double lawTolerance = 1e-12;

// Restarting the search at at + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(BvVerificationContact_histories, haveTheDocumentedStepsInOrder)
{
    // Three legs of 40 steps give 120 points: 0 to +amplitude (ending at index 39), back to 0
    // (index 79), then down to -amplitude.
    const auto normal = runNormalCycleTest(kn, kt, mu, false, normalAmplitude, 40);
    ASSERT_EQ(normal.size(), 120u);
    EXPECT_DOUBLE_EQ(normal.front().en, normalAmplitude / 40);
    EXPECT_DOUBLE_EQ(normal[39].en, normalAmplitude);
    EXPECT_EQ(normal[79].en, 0.0);
    EXPECT_DOUBLE_EQ(normal.back().en, -normalAmplitude);
    EXPECT_TRUE(
        std::all_of(normal.begin(), normal.end(), [](const ContactHistoryPoint& p) { return p.et == 0.0; }));

    // 20 closing steps bring en to -1/kn, so sigma_N = -1. Then 100 steps load et to the amplitude
    // (index 119) and 100 steps unload it to 0.
    const auto shear = runShearCycleTest(kn, kt, mu, false, 20, 100, shearAmplitude);
    ASSERT_EQ(shear.size(), 220u);
    EXPECT_DOUBLE_EQ(shear[19].en, -1.0 / kn);
    EXPECT_DOUBLE_EQ(shear[119].et, shearAmplitude);
    // The first unloading step is 0.002 - 0.002/100 = 0.00198.
    EXPECT_DOUBLE_EQ(shear[120].et, 0.00198);
    EXPECT_EQ(shear.back().et, 0.0);
    // The normal jump stays at -1/kn throughout unloading.
    for (std::size_t i = 120; i < shear.size(); ++i)
        EXPECT_DOUBLE_EQ(shear[i].en, -0.001) << i;
}

TEST(BvVerificationContact_appendRamp, appendsEndValueButNotStartAndNothingForNoSteps)
{
    std::vector<double> et{7.0};
    std::vector<double> en{7.0};
    // The ramp from 1.0 to 2.0 in 4 steps appends 1.25, 1.5, 1.75 and 2.0 to en, and et gets
    // zeros; the existing 7.0 stays.
    appendRamp(et, en, 1.0, 2.0, 4);
    EXPECT_EQ(et, (std::vector<double>{7.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(en, (std::vector<double>{7.0, 1.25, 1.5, 1.75, 2.0}));
    // Zero or negative step counts append nothing, so the size stays 5.
    appendRamp(et, en, 0.0, 1.0, 0);
    appendRamp(et, en, 0.0, 1.0, -3);
    EXPECT_EQ(en.size(), 5u);
}

TEST(BvVerificationContact_runContactHistory, refusesStepListsOfDifferentLength)
{
    BvMaterialCohesiveContactMC2D material(kn, kt, mu, false);
    // The two jump lists must have one entry per step.
    EXPECT_THROW(runContactHistory(material, {0.0, 0.0}, {0.0}), std::invalid_argument);
}

// Reference: the bilinear no-tension law sigma_N = kn*min(delta_n, 0) with sigma_T = 0, exact for
// backward Euler at every step (no friction is mobilised without tangential jump).
TEST(BvVerificationContact_normalCycle, backwardEulerFollowsTheNoTensionLaw)
{
    for (const ContactHistoryPoint& p : runNormalCycleTest(kn, kt, mu, false, normalAmplitude, 40))
    {
        // For example, en = -0.0015 gives sn = -1.5, and any opening gives 0.
        EXPECT_NEAR(p.sn, kn * std::min(p.en, 0.0), lawTolerance) << p.en;
        EXPECT_EQ(p.st, 0.0);
        // The extrapolated fields stay zero when IMPL-EX is off.
        EXPECT_EQ(p.st_p, 0.0);
        EXPECT_EQ(p.sn_p, 0.0);
    }
}

// Reference: the Coulomb hysteresis at |sigma_T| = mu*|sigma_N| = mu: elastic loading kt*delta_t up to
// mu, the plateau, elastic unloading from (et_max, mu) down to -mu, then the plateau at -mu.
TEST(BvVerificationContact_shearCycle, backwardEulerFollowsTheCoulombHysteresis)
{
    const auto shear = runShearCycleTest(kn, kt, mu, false, 20, 100, shearAmplitude);
    for (std::size_t i = 0; i < shear.size(); ++i)
    {
        const ContactHistoryPoint& p = shear[i];
        double expected = 0.0;
        // Index 0-19 is closing with no tangential jump. 20-119 is loading, where kt*et reaches mu
        // = 0.5 at et = 0.0005, 25 steps of 2e-5 in. From 120 on, unloading starts from (0.002,
        // 0.5).
        if (i >= 20 && i < 120)
            expected = std::min(kt * p.et, mu);
        else if (i >= 120)
            expected = std::max(mu - kt * (shearAmplitude - p.et), -mu);
        EXPECT_NEAR(p.st, expected, lawTolerance) << i;
        // During closing each step adds -1/20 to sn, so index i has -(i+1)/20; afterwards it holds
        // at -1.
        EXPECT_NEAR(p.sn, i < 20 ? -static_cast<double>(i + 1) / 20 : -1.0, lawTolerance) << i;
    }
    // The summary combines both cycles: the shear peak, the traction under opening, the
    // compression error and any shear in the normal cycle.
    const ContactCheckValues values =
        contactCheckValues(kn, runNormalCycleTest(kn, kt, mu, false, normalAmplitude, 40), shear);
    EXPECT_NEAR(values.peakShear, mu, lawTolerance);
    EXPECT_LE(values.maxOpenNormal, lawTolerance);
    EXPECT_LE(values.maxClosedNormalError, lawTolerance);
    EXPECT_EQ(values.maxNormalCycleShear, 0.0);
}

// IMPL-EX commits the implicit update at the accepted jump, so its committed tractions are those of
// backward Euler; only the extrapolated values read before commit differ.
TEST(BvVerificationContact_implex, commitsTheBackwardEulerTractionsAndExtrapolatesBeforeCommit)
{
    const auto normalBE = runNormalCycleTest(kn, kt, mu, false, normalAmplitude, 40);
    const auto normalIX = runNormalCycleTest(kn, kt, mu, true, normalAmplitude, 40);
    const auto shearBE = runShearCycleTest(kn, kt, mu, false, 20, 100, shearAmplitude);
    const auto shearIX = runShearCycleTest(kn, kt, mu, true, 20, 100, shearAmplitude);
    ASSERT_EQ(normalIX.size(), normalBE.size());
    ASSERT_EQ(shearIX.size(), shearBE.size());
    for (std::size_t i = 0; i < normalBE.size(); ++i)
    {
        // Committed tractions must agree to the last few ulps, not just within lawTolerance.
        EXPECT_DOUBLE_EQ(normalIX[i].sn, normalBE[i].sn) << i;
        EXPECT_DOUBLE_EQ(normalIX[i].st, normalBE[i].st) << i;
    }
    for (std::size_t i = 0; i < shearBE.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(shearIX[i].st, shearBE[i].st) << i;
        EXPECT_DOUBLE_EQ(shearIX[i].sn, shearBE[i].sn) << i;
    }
    // The first step from the virgin state keeps the closed status: elastic even though it opens.
    EXPECT_NEAR(normalIX.front().sn_p, kn * normalAmplitude / 40, lawTolerance);
    // The committed value is backward Euler's, zero under opening, while sn_p = 1000*3.75e-5 =
    // 0.0375.
    EXPECT_EQ(normalIX.front().sn, 0.0);
}

TEST(BvVerificationContact_report, printsTheMaximaInScientificNotation)
{
    // Opening 0.001 with 0.002 left, a zero jump counted as compression, shear peaking at 0.49.
    const std::vector<ContactHistoryPoint> normal{{0.0, 0.001, 0.0, 0.002, 0.0, 0.0},
                                                  {0.0, 0.0, 0.0, 0.25, 0.0, 0.0},
                                                  {0.0, -0.001, -3e-4, -1.0, 0.0, 0.0}};
    // Fields are et, en, st, sn, st_p, sn_p.
    const std::vector<ContactHistoryPoint> shear{{0.001, -0.001, 0.3, -1.0, 0.0, 0.0},
                                                 {0.002, -0.001, -0.49, -1.0, 0.0, 0.0}};
    // The open point gives 0.002. Of the compression errors, en = 0 counts as compressed with
    // |0.25 - 0| = 0.25, and |-1 - 1000*(-0.001)| = 0. The largest |st| is 3e-4. The shear peak is
    // |-0.49|, 0.01 below mu.
    EXPECT_EQ(contactReport(kn, mu, normal, shear),
              "\n=== UnitTest_ContactMaterial (BE reference) ===\n"
              "Test 1 (normal cyclic):\n"
              "  max |sigma_N| at delta_n > 0      = 2.000000e-03   (expected 0)\n"
              "  max |sigma_N - kn*delta_n| (compr)= 2.500000e-01   (expected 0)\n"
              "  max |sigma_T| (should stay 0)     = 3.000000e-04   (expected 0)\n"
              "Test 2 (shear at SN = -1):\n"
              "  peak |sigma_T|                    = 4.900000e-01   (expected mu = 5.000000e-01)\n"
              "  plateau error |peak - mu|         = 1.000000e-02\n");
}

TEST(BvVerificationContact_plotScript, holdsParametersAndFourteenArraysInTenDigitScientificNotation)
{
    const std::vector<ContactHistoryPoint> one{{0.0, -0.001, 0.0, -1.0, 0.0, 0.0}};
    const std::vector<ContactHistoryPoint> two{{0.0, 0.5, 0.0, 0.0, 0.0, 0.0},
                                               {0.25, 0.5, 0.125, 0.0, 1.0, 2.0}};
    // Passing the same two-point history as three arguments shows which field each array takes:
    // sn_p feeds t1_ix_sn_p (0, 2) and st_p feeds t2_ix_st_p (0, 1).
    const std::string script = buildContactPlotScript(kn, kt, mu, one, two, two, two);
    // An rfind at position 0 succeeds only if the script starts with this text.
    EXPECT_EQ(script.rfind("import numpy as np\nimport matplotlib.pyplot as plt\n\n"
                           "kn = 1.0000000000e+03\nkt = 1.0000000000e+03\nmu = 5.0000000000e-01\n\n"
                           "t1_be_et = np.array([0.0000000000e+00])\n"
                           "t1_be_en = np.array([-1.0000000000e-03])\n"
                           "t1_be_sn = np.array([-1.0000000000e+00])\n"
                           "t1_be_st = np.array([0.0000000000e+00])\n"
                           "t1_ix_en = np.array([5.0000000000e-01, 5.0000000000e-01])\n"
                           "t1_ix_sn = np.array([0.0000000000e+00, 0.0000000000e+00])\n"
                           "t1_ix_sn_p = np.array([0.0000000000e+00, 2.0000000000e+00])\n"
                           "t2_be_et = np.array([0.0000000000e+00, 2.5000000000e-01])\n"
                           "t2_be_en = np.array([5.0000000000e-01, 5.0000000000e-01])\n"
                           "t2_be_st = np.array([0.0000000000e+00, 1.2500000000e-01])\n"
                           "t2_be_sn = np.array([0.0000000000e+00, 0.0000000000e+00])\n"
                           "t2_ix_et = np.array([0.0000000000e+00, 2.5000000000e-01])\n"
                           "t2_ix_st = np.array([0.0000000000e+00, 1.2500000000e-01])\n"
                           "t2_ix_st_p = np.array([0.0000000000e+00, 1.0000000000e+00])\n\n",
                           0),
              0u)
        << script;
    EXPECT_EQ(countOf(script, "plt.show()"), 1u);
    // The single plt.show() call must be the script's last line.
    EXPECT_EQ(script.substr(script.size() - 11), "plt.show()\n");
}

TEST(BvVerificationContact_entryPoint, printsTheBackwardEulerReportAndHandsThePlotToTheLauncher)
{
    // The launcher collects the scripts handed to it for as long as it is in scope, so the test
    // can read them back.
    BvScopedPythonLauncher launcher;
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_ContactMaterial();

    const auto normalBE = runNormalCycleTest(kn, kt, mu, false, normalAmplitude, 40);
    const auto shearBE = runShearCycleTest(kn, kt, mu, false, 20, 100, shearAmplitude);
    // Only the backward Euler runs enter the printed report; the IMPL-EX runs appear only in the
    // plot.
    EXPECT_EQ(out.text(), contactReport(kn, mu, normalBE, shearBE));
    EXPECT_NE(out.text().find("(expected mu = 5.000000e-01)"), std::string::npos);
    ASSERT_EQ(launcher.scripts().size(), 1u);
    // The script must be built from all four runs: backward Euler and IMPL-EX, each for the normal
    // and shear cycle.
    EXPECT_EQ(launcher.scripts()[0],
              buildContactPlotScript(kn, kt, mu, normalBE,
                                     runNormalCycleTest(kn, kt, mu, true, normalAmplitude, 40), shearBE,
                                     runShearCycleTest(kn, kt, mu, true, 20, 100, shearAmplitude)));
}
