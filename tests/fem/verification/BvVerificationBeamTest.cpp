// The built-in beam tests checked against their closed-form references.
//
// Tolerances from the element theory: the three-node Timoshenko beam integrated at two Gauss points
// acts as a mixed element with linear moment and shear in each element. In a statically
// determinate beam the unit-load theorem with a unit force at a corner node (whose moment and shear
// are linear in every element, and which the two-point rule integrates exactly against the actual
// quadratic moment) gives the corner deflections exactly, and the Gauss points carry the exact
// moment. So corner deflections match the closed form up to rounding and the penalty springs of the
// supports (here below 1e-10 relative); any modelling fault (locking, wrong load lumping, wrong
// section data) shows at 1e-4 or far above. Hence 1e-7 relative where the theory says "exact".
#include "BvElementBeam2D3N.h"
#include "BvFakePythonLauncher.h"
#include "BvThicknessType.h"
#include "BvVerificationBeamCantilever.h"
#include "BvVerificationSimplySupported.h"
#include "BvVerificationSteel.h"
#include "BvVerificationTests.h"
#include "VantrelTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <sstream>

using namespace BvVerification;

namespace
{
constexpr double exact = 1e-7;
const double q = -Steel::rho * Steel::g * Steel::A;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Restores an environment variable when it goes.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(BvVerificationBeam_constants, equalTheBeamElementAndSectionTable)
{
    const BvThicknessProperties section = BvThicknessType::properties(0);
    EXPECT_EQ(Steel::E, BvElementBeam2D3N::youngsModulus);
    EXPECT_EQ(Steel::G, BvElementBeam2D3N::shearModulus);
    EXPECT_EQ(Steel::rho, BvElementBeam2D3N::steelDensity);
    EXPECT_EQ(Steel::A, section.A);
    EXPECT_EQ(Steel::I, section.I);
    EXPECT_EQ(Steel::Wel, section.Wel);
    // The references' fixed constants are the closed forms of this data.
    EXPECT_NEAR(tipLoadUyBending, -1.0 * std::pow(100.0, 3) / (3.0 * Steel::E * Steel::I), 1e-12);
    EXPECT_NEAR(tipLoadUyShear, -100.0 / (Steel::kappa * Steel::G * Steel::A), 1e-20);
    EXPECT_NEAR(tipLoadUyAnalytical, tipLoadUyBending + tipLoadUyShear, 1e-12);
}

// Reference: Fy L^3/(3 E I) + Fy L/(kappa G A); statics N = 0, V = Fy, M = Fy (L - x).
TEST(BvVerificationBeam_cantilever, tipDeflectionAndSectionForcesMatchTimoshenkoAndStatics)
{
    const BeamCantileverResult r = runBeamCantilever();
    EXPECT_TRUE(r.solved);
    EXPECT_NEAR(r.uyTip, tipLoadUyAnalytical, exact * std::abs(tipLoadUyAnalytical));
    // Moment and shear are linear here, so the extrapolation from the Gauss points is exact too.
    const double scale = 100.0;
    const double x[3] = {0.0, 100.0, 50.0};
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NEAR(r.forces(row, 0), 0.0, exact * scale) << row;
        EXPECT_NEAR(std::abs(r.forces(row, 1)), 100.0 - x[row], exact * scale) << row;
        EXPECT_NEAR(std::abs(r.forces(row, 2)), 1.0, exact) << row;
    }
}

// Reference: q L^4/(8 E I) + q L^2/(2 kappa G A) at the tip. Section forces: the Gauss points carry
// the exact moment q (L - x)^2/2; the straight line through them misses the parabola's curvature q
// by -q h^2/12 at the element ends and +q h^2/24 at the middle (h = 50, the element length). The
// shear is linear and extrapolates exactly.
TEST(BvVerificationBeam_selfWeight, tipDeflectionIsExactAndMomentsMissOnlyTheExtrapolationTerm)
{
    const BeamSelfWeightResult r = runBeamCantileverSelfWeight();
    EXPECT_TRUE(r.solved);
    const double L = 100.0;
    const double reference = q * std::pow(L, 4) / (8.0 * Steel::E * Steel::I) +
                             q * L * L / (2.0 * Steel::kappa * Steel::G * Steel::A);
    EXPECT_NEAR(r.uyTip, reference, exact * std::abs(reference));

    const double h = L / 2.0;
    const double momentScale = std::abs(q) * L * L / 2.0;
    const double shearScale = std::abs(q) * L;
    struct Station
    {
        const Eigen::Matrix3d* forces;
        int row;
        double x;
        double extrapolation;
    };
    const Station stations[] = {
        {&r.forces0, 0, 0.0, -q * h * h / 12.0},  {&r.forces0, 2, 25.0, q * h * h / 24.0},
        {&r.forces0, 1, 50.0, -q * h * h / 12.0}, {&r.forces1, 0, 50.0, -q * h * h / 12.0},
        {&r.forces1, 2, 75.0, q * h * h / 24.0},  {&r.forces1, 1, 100.0, -q * h * h / 12.0}};
    for (const Station& s : stations)
    {
        const Eigen::Matrix3d& f = *s.forces;
        EXPECT_NEAR(f(s.row, 0), 0.0, exact * shearScale) << s.x;
        EXPECT_NEAR(f(s.row, 1), selfWeightMoment(q, L, s.x) + s.extrapolation, exact * momentScale) << s.x;
        EXPECT_NEAR(f(s.row, 2), selfWeightShear(q, L, s.x), exact * shearScale) << s.x;
    }
}

TEST(BvVerificationBeam_cantileverReport, printsLabelsReferencesAndRowsInNodeOrder)
{
    BeamCantileverResult r;
    r.uyTip = -51.0;
    r.forces << 0.5, -100.0, -1.0, 0.25, 0.0, -1.0, 0.125, -50.0, -1.0;
    EXPECT_EQ(beamCantileverReport(r), "============================================================\n"
                                       "UnitTest_BeamCantilever\n"
                                       "  L                       = 100 m\n"
                                       "  Fy (tip)                = -1 N\n"
                                       "  Uy numerical (tip)      = -51\n"
                                       "  Uy analytical (Timo.)   = -51.7036\n"
                                       "      bending part        = -51.7036\n"
                                       "      shear   part        = -9.5532e-07\n"
                                       "  relative error          = 0.013609\n"
                                       "  internal forces (local frame, [N, M, V])\n"
                                       "    node 0 (clamp, x=0)   = [0.5, -100, -1]\n"
                                       "    node 2 (mid,   x=L/2) = [0.125, -50, -1]\n"
                                       "    node 1 (tip,   x=L)   = [0.25, 0, -1]\n"
                                       "============================================================\n");
}

TEST(BvVerificationBeam_selfWeightReport, printsTheFiveStationsWithReferencesAndNegativeZeroAtTheTip)
{
    BeamSelfWeightResult r;
    r.uyTip = -241800.0;
    r.forces0 << 0.0, -1.0, -2.0, 0.0, -3.0, -4.0, 0.0, -5.0, -6.0;
    r.forces1 << 0.0, -7.0, -8.0, 0.0, 9.0, 10.0, 0.0, -11.0, -12.0;
    const std::vector<std::string> lines = linesOf(beamSelfWeightReport(r));
    const std::vector<std::string> expected{
        "============================================================",
        "UnitTest_BeamCantileverSelfWeight (2 elements)",
        "  L                       = 100 m",
        "  q (= -rho*g*A)          = -124.711 N/m",
        "  Uy numerical (tip)      = -241800",
        "  Uy analytical (Timo.)   = -241801",
        "      bending part        = -241801",
        "      shear   part        = -0.00595696",
        "  relative error (Uy tip) = 3.23245e-06",
        "  Internal forces at 5 stations (local frame, [N, M, V])",
        "    x=0    (clamp)  num=[0, -1, -2]  ref M=-623556 V=-12471.1",
        "    x=L/4  (mid1)   num=[0, -5, -6]  ref M=-350750 V=-9353.34",
        "    x=L/2  e1->end  num=[0, -3, -4]  ref M=-155889 V=-6235.56",
        "    x=L/2  e2->beg  num=[0, -7, -8]  (continuity check)",
        "    x=3L/4 (mid2)   num=[0, -11, -12]  ref M=-38972.2 V=-3117.78",
        "    x=L    (tip)    num=[0, 9, 10]  ref M=-0 V=-0",
        "============================================================"};
    EXPECT_EQ(lines, expected);
}

TEST(BvVerificationBeam_runSimplySupportedBeam, refusesOddOrTooSmallElementCounts)
{
    EXPECT_THROW(runSimplySupportedBeam(3, 0, 10.0, false), std::invalid_argument);
    EXPECT_THROW(runSimplySupportedBeam(0, 0, 10.0, false), std::invalid_argument);
}

// References: midspan deflection 5 q L^4/(384 EI) + q L^2/(8 GAs), exact at the corner node; midspan
// moment -q L^2/8 at the Gauss points, so the value extrapolated to the midspan node overshoots by
// -q h^2/12 with h = L/n: relative error 2/(3 n^2), the quadratic convergence the report's table shows.
TEST(BvVerificationBeam_simplySupported, refinementFollowsTheExtrapolationErrorAndDeflectionIsExact)
{
    const SimplySupportedSection s = simplySupportedSection();
    const double L = 10.0;
    const double mAnalytical = -s.q * L * L / 8.0;
    const double uyReference = simplySupportedDeflection(s, L, L / 2.0);
    EXPECT_NEAR(uyReference, 5.0 * s.q * std::pow(L, 4) / (384.0 * s.EI) + s.q * L * L / (8.0 * s.GAs),
                1e-12);
    for (const int n : {2, 4, 8, 16, 32, 64})
    {
        const SimplySupportedResult r = runSimplySupportedBeam(n, 0, L, false);
        EXPECT_NEAR(r.uyMid, uyReference, exact * std::abs(uyReference)) << n;
        EXPECT_NEAR((r.M - mAnalytical) / mAnalytical, 2.0 / (3.0 * n * n), exact) << n;
        EXPECT_TRUE(r.x.empty() && r.uy.empty());
    }
}

TEST(BvVerificationBeam_simplySupported, midspanForcesFibreStressesAndSignsOfTheTenElementRun)
{
    const SimplySupportedSection s = simplySupportedSection();
    const double L = 10.0;
    const SimplySupportedResult r = runSimplySupportedBeam(10, 0, L, true);
    const double forceScale = std::abs(s.q) * L / 2.0;
    // By symmetry the shear vanishes at midspan and both neighbours extrapolate the same moment;
    // nothing loads the beam axially.
    EXPECT_NEAR(r.V, 0.0, exact * forceScale);
    EXPECT_NEAR(r.N, 0.0, exact * forceScale);
    EXPECT_NEAR(r.Mcont, r.M, exact * std::abs(r.M));
    // Sagging: positive moment, tension at the bottom fibre (-y local), compression at the top.
    EXPECT_GT(r.M, 0.0);
    EXPECT_NEAR(r.sigmaTop, r.N / Steel::A - r.M / s.Wel, exact * std::abs(r.sigmaTop));
    EXPECT_NEAR(r.sigmaBottom, r.N / Steel::A + r.M / s.Wel, exact * std::abs(r.sigmaBottom));
}

// Reference: the closed-form curve at the corner nodes. A middle node misses the part of the
// deflection that a quadratic cannot hold inside its element: the clamped-clamped deflection
// q h^4/(384 EI) of an element of length h (the shear part is quadratic and is held).
TEST(BvVerificationBeam_simplySupported, deflectionCurveHasTwentyOneSortedPointsOnTheClosedForm)
{
    const SimplySupportedSection s = simplySupportedSection();
    const double L = 10.0;
    const double h = L / 10.0;
    const SimplySupportedResult r = runSimplySupportedBeam(10, 0, L, true);
    ASSERT_EQ(r.x.size(), 21u);
    ASSERT_EQ(r.uy.size(), 21u);
    const double scale = std::abs(simplySupportedDeflection(s, L, L / 2.0));
    for (std::size_t i = 0; i < r.x.size(); ++i)
    {
        EXPECT_NEAR(r.x[i], L * static_cast<double>(i) / 20.0, 1e-12);
        const double bubble = i % 2 ? -s.q * std::pow(h, 4) / (384.0 * s.EI) : 0.0;
        EXPECT_NEAR(r.uy[i], simplySupportedDeflection(s, L, r.x[i]) + bubble, exact * scale) << r.x[i];
    }
}

TEST(BvVerificationBeam_deflectionCsv, writesHeaderAndOneRowPerCurvePoint)
{
    SimplySupportedSection s;
    s.q = -2.0;
    s.EI = 3.0;
    s.GAs = 4.0;
    SimplySupportedResult r;
    r.x = {0.0, 0.5, 1.0};
    r.uy = {0.0, -0.25, 0.0};
    std::ostringstream out;
    writeDeflectionCsv(out, r, 1.0, s);
    // At x = 0.5 on L = 1: -2/72 (0.0625 - 0.25 + 0.5) - 0.25 (0.25) = -0.0711806
    EXPECT_EQ(out.str(), "# simply-supported beam deformed shape (10 quadratic elements)\n"
                         "# L,1\n# q,-2\n# EI,3\n# GAs,4\n"
                         "x,uy_num,uy_ref\n"
                         "0,0,-0\n"
                         "0.5,-0.25,-0.0711806\n"
                         "1,0,-0\n");
}

// The deflection file goes to a new file of its own, never to a fixed name that another user of
// the shared temporary folder could have planted or could read.
TEST(BvVerificationBeam_deflectionCsv, savesToAPrivateFileOfItsOwnPerRun)
{
    VantrelTest::TempDir dir;
    const ScopedEnvironment tmp("TMPDIR", dir.path().toLocal8Bit());
    SimplySupportedResult r;
    r.x = {0.0, 1.0};
    r.uy = {0.0, 0.0};
    const SimplySupportedSection s = simplySupportedSection();
    const std::string first = saveDeflectionCsv(r, 1.0, s);
    const std::string second = saveDeflectionCsv(r, 1.0, s);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    const QFileInfo info(QString::fromStdString(first));
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("bv_beam_ss_deformed_"));
    EXPECT_TRUE(info.fileName().endsWith(".csv"));
    EXPECT_EQ(info.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    std::ostringstream expected;
    writeDeflectionCsv(expected, r, 1.0, s);
    std::ifstream in(first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected.str());
}

TEST(BvVerificationBeam_simplySupportedEntry, printsTableChecksAndTheFileItWrote)
{
    VantrelTest::TempDir dir;
    const ScopedEnvironment tmp("TMPDIR", dir.path().toLocal8Bit());
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_BeamSimplySupported();
    // The solver's calibration notes share the stream without line ends; keep the report's lines.
    const std::regex solverNote("Penalty factors calibrated: SP = [^,]+, MP = \\S+");
    const std::vector<std::string> lines = linesOf(std::regex_replace(out.text(), solverNote, ""));
    ASSERT_EQ(lines.size(), 26u) << out.text();
    EXPECT_EQ(lines[0], std::string(60, '='));
    EXPECT_EQ(lines[1], "UnitTest_BeamSimplySupported");
    EXPECT_EQ(lines[4], "  M_analytical (qL^2/8)    = 1558.89 N*m/m");
    EXPECT_EQ(lines[6], "    n_elem   M_center(num)        rel.err        Uy_mid(num)");
    const char* rows[] = {"    2        ",  "    4        ",  "    8        ",
                          "    16        ", "    32        ", "    64        "};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[7 + i].rfind(rows[i], 0), 0u) << lines[7 + i];
    EXPECT_EQ(lines[7].substr(13), "1818.7        0.166667        -2.51877");
    EXPECT_EQ(lines[13], "  --- 10-element run (node at midspan) ---");
    EXPECT_EQ(lines[14], "    Uy midspan  num = -2.51877   ref = -2.51877");
    EXPECT_EQ(lines[16], "    M_center num    = 1569.28   ref = 1558.89");
    EXPECT_EQ(lines[17], "    fibre top    num = -3.6326e+08   ref = -3.60854e+08");
    EXPECT_EQ(lines[19], "  --- sign convention checks (expected: Mz>0 -> bottom tension) ---");
    EXPECT_EQ(lines[20], "    M_mid   > 0  : PASS");
    EXPECT_EQ(lines[21], "    bottom  > 0  : PASS  (tension at -y_local)");
    EXPECT_EQ(lines[22], "    top     < 0  : PASS  (compression at +y_local)");
    const std::string prefix = "  deformed-shape CSV -> ";
    ASSERT_EQ(lines[23].rfind(prefix, 0), 0u) << lines[23];
    const std::string path = lines[23].substr(prefix.size());
    EXPECT_EQ(lines[24], "  plot: python plot_beam_ss.py \"" + path + "\"");
    EXPECT_EQ(out.text().substr(out.text().size() - 61), std::string(60, '=') + "\n");
    std::ifstream in(path);
    std::vector<std::string> rowsInFile;
    for (std::string line; std::getline(in, line);)
        rowsInFile.push_back(line);
    ASSERT_EQ(rowsInFile.size(), 27u);
    EXPECT_EQ(rowsInFile[5], "x,uy_num,uy_ref");
    EXPECT_EQ(rowsInFile[6].rfind("0,", 0), 0u);
    EXPECT_EQ(rowsInFile[26].rfind("10,", 0), 0u);
}

TEST(BvVerificationBeam_simplySupportedEntry, warnsAndStillClosesTheReportWhenNoFileCanBeWritten)
{
    // A temporary "folder" that is a plain file: nothing can be created in it.
    VantrelTest::TempDir dir;
    const QString blocker = dir.filePath("not-a-folder");
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    const ScopedEnvironment tmp("TMPDIR", blocker.toLocal8Bit());
    VantrelTest::StreamCapture out(std::cout);
    UnitTest_BeamSimplySupported();
    const std::string text = out.text();
    EXPECT_NE(text.find("  [warn] could not write CSV to " + blocker.toStdString() +
                        "/bv_beam_ss_deformed_XXXXXX.csv\n" + std::string(60, '=') + "\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("deformed-shape CSV"), std::string::npos);
}

TEST(BvVerificationBeam_deflectionCsv, writesNothingWithoutATemporaryFolder)
{
    const ScopedEnvironment tmp("TMPDIR", "/nonexistent-vantrel-folder");
    SimplySupportedResult r;
    r.x = {0.0};
    r.uy = {0.0};
    EXPECT_EQ(saveDeflectionCsv(r, 1.0, simplySupportedSection()), "");
}
