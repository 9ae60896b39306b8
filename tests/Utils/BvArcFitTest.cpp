#include "BvGeometryUtils.h"
#include "VantrelTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>

using BvGeometryUtils::fitArcAngles;

namespace
{
struct Profile
{
    const char* name;
    double rc, rt, width, dropC, top, maxSweepDeg;
};

// Top-arc point at atDeg minus side-arc point at acDeg, straight from the arcs' centres and radii.
std::pair<double, double> offset(const Profile& p, double acDeg, double atDeg)
{
    const double ac = acDeg * M_PI / 180.0;
    const double at = atDeg * M_PI / 180.0;
    const double sideX = (p.rc - p.width / 2.0) + p.rc * std::cos(ac);
    const double sideY = (p.top - p.dropC) + p.rc * std::sin(ac);
    const double topX = p.rt * std::cos(at);
    const double topY = (p.top - p.rt) + p.rt * std::sin(at);
    return {topX - sideX, topY - sideY};
}

std::string run(const Profile& p, double dx, double dy, std::pair<double, double>* result = nullptr)
{
    VantrelTest::StreamCapture capture(std::cout);
    const auto angles = fitArcAngles(p.rc, p.rt, p.width, p.dropC, p.top, p.maxSweepDeg, dx, dy, true);
    if (result)
        *result = angles;
    return capture.text();
}

int count(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(BvFitArcAngles, recoversAnglesChosenInAdvance)
{
    struct Case
    {
        Profile profile;
        double ac, at; // degrees, inside [180 - maxSweep, 180] and [90, 180 - maxSweep]
    };
    const Case cases[] = {{{"wide", 1.0, 5.0, 6.0, 1.5, 3.0, 70.0}, 130.0, 95.0},
                          {{"tall", 0.8, 4.0, 5.0, 1.0, 2.5, 60.0}, 160.0, 110.0},
                          {{"flat top", 1.5, 6.0, 8.0, 2.0, 4.0, 70.0}, 150.0, 100.0},
                          {{"at bound", 1.5, 6.0, 8.0, 2.0, 4.0, 80.0}, 150.0, 100.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.profile.name);
        const auto [dx, dy] = offset(c.profile, c.ac, c.at);
        std::pair<double, double> fitted;
        const std::string log = run(c.profile, dx, dy, &fitted);
        EXPECT_NE(log.find("Converged: ac="), std::string::npos) << log;
        // The contract is the offset within (dx + dy) x 5e-5, checked against the arcs directly.
        const auto [fx, fy] = offset(c.profile, fitted.first, fitted.second);
        EXPECT_LT(std::hypot(fx - dx, fy - dy), (dx + dy) * 5e-5);
        EXPECT_NEAR(fitted.first, c.ac, 0.05);
        EXPECT_NEAR(fitted.second, c.at, 0.05);
    }
}

TEST(BvFitArcAngles, startPointThatFitsReturnsAfterOneEvaluationWithItsLog)
{
    // At (180, 90) the top point is (0, top) and the side point (-width / 2, top - dropC).
    const Profile p{"start", 1.0, 5.0, 6.0, 1.5, 3.0, 80.0};
    std::pair<double, double> fitted;
    const std::string log = run(p, 3.0, 1.5, &fitted);
    EXPECT_EQ(fitted.first, 180.0);
    EXPECT_EQ(fitted.second, 90.0);
    // The residual is rounding noise here, so only its place in the line is fixed.
    const std::regex expected(
        "Angle 1 range \\(deg\\): 180, 100"
        "Angle 2 range \\(deg\\): 100, 90"
        "Starting iteration: ac=180, at=90"
        "iter=0, ac=180, at=90, res=\\([-0-9.e]+, [-0-9.e]+\\), \\|\\|res\\|\\|=[0-9.e-]+"
        "Converged: ac=180, at=90");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
    // Quiet unless asked.
    VantrelTest::StreamCapture capture(std::cout);
    fitArcAngles(p.rc, p.rt, p.width, p.dropC, p.top, p.maxSweepDeg, 3.0, 1.5, false);
    EXPECT_EQ(capture.text(), "");
}

TEST(BvFitArcAngles, unreachableOffsetReturnsTheBestEvaluatedPair)
{
    // at = 98 lies beyond the bound 180 - 85 = 95: ten steps, then the best of the ten evaluations.
    const Profile p{"out of range", 2.0, 8.0, 12.0, 3.0, 5.0, 85.0};
    const auto [dx, dy] = offset(p, 120.0, 98.0);
    std::pair<double, double> fitted;
    const std::string log = run(p, dx, dy, &fitted);
    EXPECT_EQ(count(log, "iter="), 10);
    EXPECT_EQ(count(log, "delta=( "), 10);
    ASSERT_NE(log.find("Did not converge, using best solution found:"), std::string::npos);

    const std::regex iteration(
        R"(iter=\d, ac=([-0-9.e+]+), at=([-0-9.e+]+), res=\([^)]*\), \|\|res\|\|=([-0-9.e+]+))");
    double bestNorm = 1e300;
    std::string bestAc, bestAt;
    for (std::sregex_iterator it(log.begin(), log.end(), iteration), end; it != end; ++it)
    {
        const double norm = std::stod((*it)[3]);
        if (norm < bestNorm)
        {
            bestNorm = norm;
            bestAc = (*it)[1];
            bestAt = (*it)[2];
        }
    }
    EXPECT_NE(log.find("    ac=" + bestAc + ", at=" + bestAt + ", ||res||="), std::string::npos) << log;
    EXPECT_NEAR(fitted.first, std::stod(bestAc), 1e-3);
    EXPECT_NEAR(fitted.second, std::stod(bestAt), 1e-3);
    EXPECT_LE(fitted.second, 95.0 + 1e-12);
    EXPECT_GE(fitted.second, 90.0);
}

TEST(BvFitArcAngles, degenerateInputsStillReturnAPair)
{
    const Profile p{"regular", 1.0, 5.0, 6.0, 1.5, 3.0, 70.0};
    // No positive tolerance: never converges, runs all ten steps.
    const std::string noTolerance = run(p, -1.0, 0.5);
    EXPECT_EQ(count(noTolerance, "iter="), 10);
    EXPECT_NE(noTolerance.find("Did not converge"), std::string::npos);

    // A sweep above 90 degrees leaves at no room: it stays at 90.
    const Profile wide{"wide sweep", 1.0, 5.0, 6.0, 1.5, 3.0, 100.0};
    const auto [dx, dy] = offset(wide, 150.0, 95.0);
    std::pair<double, double> fitted;
    run(wide, dx, dy, &fitted);
    EXPECT_EQ(fitted.second, 90.0);

    // A zero side radius makes the Jacobian singular at once: the start pair comes back.
    const Profile point{"no side arc", 0.0, 5.0, 6.0, 1.5, 3.0, 70.0};
    const std::string singular = run(point, 1.0, 1.0, &fitted);
    EXPECT_NE(singular.find("Jacobian singular; aborting"), std::string::npos);
    EXPECT_EQ(fitted, std::make_pair(180.0, 90.0));
}

TEST(BvFitArcAngles, overshootStopsAtTheRangeBound)
{
    // From (180, 90) the first step changes ac by (dropC - dy) / rc: a dy above dropC would push ac
    // past 180 degrees, so the second evaluation is made at exactly 180.
    const Profile p{"overshoot", 1.0, 5.0, 6.0, 1.5, 3.0, 70.0};
    const std::string log = run(p, 3.5, 2.0);
    EXPECT_NE(log.find("iter=1, ac=180, at="), std::string::npos) << log;
}
