/*
 * Checks BvCulvertVerification's formulas against numbers worked out by hand for the documents of
 * BvVerificationCases. Covered are the section and seam capacities with their buckling terms, the
 * usage factors of single points with the mask of checks each call computed, buckling curve c, the
 * critical-force reduction and the choice between serviceability and ultimate limit state.
 * Degenerate inputs are run as well, such as unknown rows, missing buckling geometry, NaN or
 * infinite values and a vanishing denominator, to show which results fall back to zero and stay
 * out of the mask. The Document helper builds a BvDocumentData from a copy of the contents with
 * both load factors replaced.
 */
#include "BvCulvertVerification.h"
#include "BvDocumentData.h"
#include "BvVerificationCases.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// Reference values: worked separately from the formulas in double precision with python3, for
// example for case A
//   Esd = 20e6/1.3; rho = 1.5/3.0; f1 = 1 - (1/(rho+1))**2
//   mu = (1.22 + 1.95*(210e9*1.3564e-6/(f1*Esd*3.0**3))**0.25)**2 / f1**0.5
//   NcrEl = min(1, rho**0.5)*(3/mu)*(210e9*Esd*1.3564e-6/3.0)**0.5
//   Nu = 355e6/1.05*0.00354; omega = 1 - 0.25*Nu/NcrEl; lam = (0.00354*355e6/NcrEl)**0.5
//   Phi = 0.5*(1 + 0.49*(lam-0.2) + lam**2); chi = 1/(Phi + (Phi**2 - lam**2)**0.5)
// Relative tolerance 1e-9 unless stated.

namespace
{
using namespace BvVerificationCases;
using Usage = BvCulvertVerification::UsageFactors;
// One relative tolerance serves forces in the hundreds of kN and factors below 1 alike.
constexpr double relTol = 1e-9;
const double notANumber = std::numeric_limits<double>::quiet_NaN();

void expectRel(double actual, double expected, const std::string& what)
{
    // The allowed error scales with |expected|, so an expected value of 0 demands exact equality.
    EXPECT_NEAR(actual, expected, relTol * std::fabs(expected)) << what;
}

void expectUsage(const Usage& actual, const Usage& expected, const std::string& what)
{
    // Every check, the envelope included, is compared by index, and the index goes into the
    // failure message.
    for (int c = 0; c < BvVerificationCheck::Count; ++c)
        expectRel(actual[c], expected[c], what + " check " + std::to_string(c));
}

// A document with the contents and load factors given.
struct Document
{
    // The defaults 1.35 and 1.5 give a ULS document; passing 1.0 for both gives SLS.
    explicit Document(const BvDocumentContents& contents, double gammaSelfWeight = 1.35,
                      double gammaGeneric = 1.5)
    {
        // A copy is changed, so one case function can serve several load factors.
        BvDocumentContents c = contents;
        c.gammaSelfWeight = gammaSelfWeight;
        c.gammaGeneric = gammaGeneric;
        data.setContents(c);
    }
    BvDocumentData data;
};
} // namespace

TEST(BvCulvertVerification_capacities, handWorkedCases)
{
    const Document a(caseA());
    const BvSectionCapacities ca = BvCulvertVerification::capacities(0, a.data, caseATopRadius);
    ASSERT_TRUE(ca.plasticValid);
    ASSERT_TRUE(ca.bucklingValid);
    const Document b(caseB());
    const BvSectionCapacities cb = BvCulvertVerification::capacities(0, b.data, caseBTopRadius);
    ASSERT_TRUE(cb.plasticValid);
    ASSERT_TRUE(cb.bucklingValid);

    // Case A: F_v,Rd = 0.5·1000·245/1.25 = 98 kN, and M_b,Rd = (10/2)·176.4 kN·0.08 m = 70.56
    // kN·m. F_v,Rd,min = 10 bolts × min(98, 41.28 kN) = 412.8 kN, and N_u = 355e6/1.05·0.00354.
    // The soil modulus is 20 MPa/1.3 because the 1 Pa laying-plane row is not taken. Case B's
    // cover of 2.6 m is 2.5 m plus the 0.1 m top layer.
    const struct
    {
        const char* name;
        double actual;
        double expected;
    } cases[] = {
        {"A thickness", ca.thickness, 0.003},
        {"A FtRd", ca.FtRd, 176400.0}, // 0.9·1000·245/1.25 N
        {"A FvRd (alpha_v 0.5)", ca.FvRd, 98000.0},
        {"A MbRd", ca.MbRd, 70560.0},
        {"A FbRd", ca.FbRd, 41280.0}, // 2.5·1.0·430·20·3/1.25·0.8 N
        {"A FvRdMin", ca.FvRdMin, 412800.0},
        {"A shapeFactor", ca.shapeFactor, 1.3324780842420354},
        {"A Nu", ca.Nu, 1196857.142857143},
        {"A coverHeight", ca.coverHeight, 1.5},
        {"A soilModulus", ca.soilModulus, 15384615.384615384},
        {"A NcrEl", ca.NcrEl, 760189.1352460674},
        {"A omega", ca.omega, 0.60639494588747},
        {"A Ncr", ca.Ncr, 725768.1223778891},
        {"A lambdaBar", ca.lambdaBar, 1.2857453975311854},
        {"A chi", ca.chi, 0.3948906824884699},
        {"B FtRd", cb.FtRd, 141120.0},
        {"B FvRd (alpha_v 0.6)", cb.FvRd, 94080.0},
        {"B FbRd (no hole factor)", cb.FbRd, 37195.2},
        {"B FvRdMin", cb.FvRdMin, 743904.0},
        {"B coverHeight with top layer", cb.coverHeight, 2.6},
        {"B soilModulus of the softest layer", cb.soilModulus, 5e6 / 1.3},
        {"B NcrEl", cb.NcrEl, 286173.2183237967},
        {"B omega = r = 0.385 <= 0.5", cb.omega, 0.38513442609585563},
        {"B chi", cb.chi, 0.27022061948706616},
    };
    // Every entry is held to the relative 1e-9, so a change in any formula or catalogue value
    // shows up here by name.
    for (const auto& c : cases)
        expectRel(c.actual, c.expected, c.name);
    // r <= 0.5: the critical force is the elastic one itself.
    EXPECT_EQ(cb.Ncr, cb.NcrEl);
    // The top radius passed in is stored unchanged.
    EXPECT_EQ(ca.topRadius, caseATopRadius);
}

TEST(BvCulvertVerification_capacities, boltedSeamPerProfileAndClass)
{
    // F_t,Rd = 0.9 f_ub A_s/γM2, F_v,Rd = α_v f_ub A_s/γM2 (EN 1993-1-8 Table 3.4, shear plane
    // through the thread), F_b,Rd = k α f_u d t/γM2 (× 0.8 for K200), M_b,Rd = (n/2) F_t,Rd a;
    // worked by hand / python3 with the catalogue's α, k and lever arms.
    const struct
    {
        const char* name;
        BvProductData row;
        double alphaV, alphaB, leverArm, FvRd, MbRd, FbRd, FvRdMin;
    } cases[] = {
        {"K200 n10 10.9", caseARow(), 0.5, 1.0, 0.08, 98000.0, 70560.0, 41280.0, 412800.0},
        {"K200 n20 8.8",
         productRow(BvProfileType::K200, BvThicknessType::K200_3_0, BvSteelGrade::S355MC, 20,
                    BvBoltClass::Class8_8, 1.5),
         0.6, 0.444, 0.08, 94080.0, 112896.0, 18328.32, 366566.4},
        {"K100 n20 8.8", caseBRow(), 0.6, 0.861, 0.08, 94080.0, 112896.0, 37195.2, 743904.0},
        {"K70 n15 8.8",
         productRow(BvProfileType::K70, BvThicknessType::K70_3_0, BvSteelGrade::S235JR, 15,
                    BvBoltClass::Class8_8, 1.5),
         0.6, 0.861, 0.07, 94080.0, 74088.0, 37195.2, 557928.0},
    };
    // K70 and K100 take no 0.8 bearing factor, and K70's lever arm is 0.07 m: M_b,Rd = 7.5·141120
    // N·0.07 m = 74088 N·m.
    for (const auto& c : cases)
    {
        BvDocumentContents contents = caseA();
        contents.products = {c.row};
        const Document doc(contents);
        const BvSectionCapacities cap = BvCulvertVerification::capacities(0, doc.data, 1.0);
        expectRel(cap.alphaV, c.alphaV, c.name);
        expectRel(cap.alphaB, c.alphaB, c.name);
        // k1 is 2.5 in every row of the table.
        expectRel(cap.k1, 2.5, c.name);
        expectRel(cap.leverArm, c.leverArm, c.name);
        expectRel(cap.FvRd, c.FvRd, c.name);
        expectRel(cap.MbRd, c.MbRd, c.name);
        expectRel(cap.FbRd, c.FbRd, c.name);
        expectRel(cap.FvRdMin, c.FvRdMin, c.name);
    }
}

TEST(BvCulvertVerification_capacities, missingBucklingGeometryLeavesPlasticCapacities)
{
    // Each case removes one input of the buckling calculation and leaves the rest of case A in
    // place: the top radius (0 or NaN), the cover height (f1 = 0), the modulus of the only soil
    // layer that counts, or the soil partial factor that divides it.
    const struct
    {
        const char* name;
        std::function<void(BvDocumentContents&)> change;
        double topRadius;
    } cases[] = {
        {"no top radius", [](BvDocumentContents&) {}, 0.0},
        {"top radius NaN", [](BvDocumentContents&) {}, notANumber},
        {"no cover (f1 = 0)", [](BvDocumentContents& c) { c.products[0].soil_height = 0.0; }, caseATopRadius},
        {"soil layer without modulus", [](BvDocumentContents& c) { c.soilMaterials[1].E = 0.0; },
         caseATopRadius},
        {"soil partial factor 0", [](BvDocumentContents& c) { c.gammaMsoil = 0.0; }, caseATopRadius},
    };
    for (const auto& c : cases)
    {
        BvDocumentContents contents = caseA();
        c.change(contents);
        const Document doc(contents);
        const BvSectionCapacities cap = BvCulvertVerification::capacities(0, doc.data, c.topRadius);
        EXPECT_TRUE(cap.plasticValid) << c.name;
        EXPECT_FALSE(cap.bucklingValid) << c.name;
        // The seam capacity stays case A's 412.8 kN whatever happens to the buckling inputs.
        expectRel(cap.FvRdMin, 412800.0, c.name);

        Usage usage{};
        BvVerificationDetail detail;
        // Without buckling values, usageFactors leaves V2, V3 and their detail fields at 0 and
        // reports this through the mask.
        const std::uint8_t mask =
            BvCulvertVerification::usageFactors(cap, caseAPoint.N, caseAPoint.M, 2e8, false, usage, &detail);
        EXPECT_EQ(usage[BvVerificationCheck::V2], 0.0) << c.name;
        EXPECT_EQ(usage[BvVerificationCheck::V3], 0.0) << c.name;
        EXPECT_EQ(detail.NbRd, 0.0) << c.name;
        EXPECT_EQ(detail.MplRd, 0.0) << c.name;
        EXPECT_EQ(detail.kyy, 0.0) << c.name;
        // Only the seam checks were computed: a missing V2/V3 must not pass as satisfied.
        using namespace BvVerificationCheck;
        EXPECT_EQ(mask, bit(V4) | bit(V5) | bit(V6) | bit(V7)) << c.name;
    }
}

TEST(BvCulvertVerification_capacities, unknownRowsGiveTheDefaultRecordWithoutThrowing)
{
    // Index -1, an index past the single row, and each code changed to a value the tables don't
    // hold (thickness 99, grade 5, bolt size 7, class -1, profile 9) must all give the
    // default-constructed record.
    const struct
    {
        const char* name;
        int productIndex;
        std::function<void(BvProductData&)> change;
    } cases[] = {
        {"index -1", -1, [](BvProductData&) {}},
        {"index past the rows", 1, [](BvProductData&) {}},
        {"thickness type", 0, [](BvProductData& r) { r.thickness = 99; }},
        {"steel grade", 0, [](BvProductData& r) { r.steel_grade = 5; }},
        {"bolt size", 0, [](BvProductData& r) { r.bolt_diameter = 7; }},
        {"bolt class", 0, [](BvProductData& r) { r.bolt_class = -1; }},
        {"profile type", 0, [](BvProductData& r) { r.profile = 9; }},
    };
    for (const auto& c : cases)
    {
        BvDocumentContents contents = caseA();
        c.change(contents.products[0]);
        const Document doc(contents);
        BvSectionCapacities cap;
        ASSERT_NO_THROW(cap = BvCulvertVerification::capacities(c.productIndex, doc.data, caseATopRadius))
            << c.name;
        EXPECT_FALSE(cap.plasticValid) << c.name;
        EXPECT_FALSE(cap.bucklingValid) << c.name;
        EXPECT_EQ(cap.A, 0.0) << c.name;
        EXPECT_EQ(cap.FtRd, 0.0) << c.name;
        // The default record keeps the partial factors 1.05, 1.1 and 1.25 and a shape factor of 1,
        // while its capacities are 0.
        EXPECT_EQ(cap.gammaM0, 1.05) << c.name;
        EXPECT_EQ(cap.gammaM1, 1.1) << c.name;
        EXPECT_EQ(cap.gammaM2, 1.25) << c.name;
        EXPECT_EQ(cap.shapeFactor, 1.0) << c.name;

        // The detail is seeded with non-zero values so the test can see that a failing
        // evaluatePoint clears it.
        BvVerificationDetail detail;
        detail.N = 1.0;
        detail.gammaM0 = 1.0;
        detail.usage.fill(1.0);
        EXPECT_FALSE(BvCulvertVerification::evaluatePoint(c.productIndex, -1e5, 1e3, 1e8, doc.data,
                                                          caseATopRadius, detail))
            << c.name;
        EXPECT_EQ(detail.N, 0.0) << c.name;
        // A cleared detail has gammaM0 0, unlike the 1.05 of a default capacities record.
        EXPECT_EQ(detail.gammaM0, 0.0) << c.name;
        EXPECT_EQ(detail.usage, Usage{}) << c.name;
    }
}

TEST(BvCulvertVerification_evaluatePoint, handWorkedUsageFactors)
{
    // Load factor 1 for both loads is SLS, 1 + 2e-9 already ULS.
    const struct
    {
        const char* name;
        BvDocumentContents (*contents)();
        double topRadius, loadFactor;
        const HandWorkedPoint& point;
    } cases[] = {
        {"A SLS", caseA, caseATopRadius, 1.0, caseAPoint},
        {"A ULS", caseA, caseATopRadius, 1.35, caseAPoint},
        {"A load factor 1 + 2e-9", caseA, caseATopRadius, 1.0 + 2e-9, caseAPoint},
        {"B compression SLS", caseB, caseBTopRadius, 1.0, caseBCompression},
        {"B compression ULS", caseB, caseBTopRadius, 1.5, caseBCompression},
        {"B tension ULS", caseB, caseBTopRadius, 1.5, caseBTension},
    };
    for (const auto& c : cases)
    {
        const bool sls = c.loadFactor == 1.0;
        const Document doc(c.contents(), c.loadFactor, c.loadFactor);
        const BvSectionCapacities cap = BvCulvertVerification::capacities(0, doc.data, c.topRadius);
        const double N = c.point.N;
        const double M = c.point.M;
        // σ follows HandWorkedPoint's rule |M|/W_el + |N|/A, using the product's own section
        // values.
        const double sigma = std::fabs(M) / cap.Wel + std::fabs(N) / cap.A;
        BvVerificationDetail detail;
        ASSERT_TRUE(BvCulvertVerification::evaluatePoint(0, N, M, sigma, doc.data, c.topRadius, detail))
            << c.name;
        const double v1 = c.point.slsV1;
        // Under SLS only V1 and the envelope, which equals V1, are non-zero; under ULS all of the
        // point's hand-worked factors apply.
        expectUsage(detail.usage, sls ? Usage{v1, 0, 0, 0, 0, 0, 0, v1} : c.point.uls, c.name);
        expectRel(detail.kyy, c.point.kyy, c.name);
        // V4 and V5 are one number: M_b,Rd = (n/2)·F_t,Rd·a and F_t,Ed = 2|M|/(n·a).
        expectRel(detail.usage[BvVerificationCheck::V5], detail.usage[BvVerificationCheck::V4], c.name);
        EXPECT_EQ(detail.sls, sls) << c.name;
        // N_Ed is the compressive part of N: 250 kN/m for case A's −250 kN/m, and 0 for case B's
        // tension of 40 kN/m.
        EXPECT_EQ(detail.NEd, N < 0 ? -N : 0.0) << c.name;
        EXPECT_EQ(detail.sigma, sigma) << c.name;
        // F_t,Ed = 2|M|/(n·a) with a = 0.08 m, the lever arm of both K200 and K100. For case A,
        // 2·6000/(10·0.08) = 15 kN, and 15/176.4 gives V4 = 0.08503.
        expectRel(detail.FtEd, 2.0 * std::fabs(M) / (detail.boltsPerMetre * 0.08), c.name);
        // F_v,Ed = |N|/n, for case A 250 kN/m / 10 = 25 kN per bolt.
        expectRel(detail.FvEd, std::fabs(N) / detail.boltsPerMetre, c.name);
        EXPECT_EQ(detail.alphaV, cap.alphaV) << c.name;
        EXPECT_EQ(detail.Ncr, cap.Ncr) << c.name;
        // σ_lim = f_y/γM0, which for case A is 355 MPa/1.05.
        expectRel(detail.sigmaLim, cap.fy / 1.05, c.name);
    }
}

TEST(BvCulvertVerification_usageFactors, boltShearOfClass109UsesAlphaVHalf)
{
    // Regression: with α_v 0.6 for every class, a 10.9 bolt's shear resistance was 117.6 kN
    // instead of 98.0 kN and case A's V7 read 0.2733236152 instead of 0.3158406220.
    const Document doc(caseA());
    BvVerificationDetail detail;
    ASSERT_TRUE(BvCulvertVerification::evaluatePoint(0, -250e3, 6e3, 2e8, doc.data, caseATopRadius, detail));
    expectRel(detail.FvRd, 98000.0, "FvRd");
    expectRel(detail.usage[BvVerificationCheck::V7], 0.31584062196307094, "V7");
    // α_v depends on the bolt class alone: 0.5 for 10.9 and 0.6 for 8.8.
    EXPECT_EQ(BvCulvertVerification::shearFactorAlphaV(BvBoltClass::Class10_9), 0.5);
    EXPECT_EQ(BvCulvertVerification::shearFactorAlphaV(BvBoltClass::Class8_8), 0.6);
}

TEST(BvCulvertVerification_usageFactors, interactionFactorCapsWhenDenominatorVanishes)
{
    // N_Ed = N_cr,el/χ makes 1 - χ N_Ed/N_cr,el vanish: k_yy takes its cap of 1e6.
    const Document doc(caseA());
    const BvSectionCapacities cap = BvCulvertVerification::capacities(0, doc.data, caseATopRadius);
    Usage usage{};
    BvVerificationDetail detail;
    // A negative N makes N_Ed = N_cr,el/χ. The test expects exactly 1e6, so the cap is what
    // applies, and V3 then exceeds 1, so the check fails instead of passing.
    BvCulvertVerification::usageFactors(cap, -cap.NcrEl / cap.chi, 1e3, 1e8, false, usage, &detail);
    EXPECT_EQ(detail.kyy, 1e6);
    EXPECT_GT(usage[BvVerificationCheck::V3], 1.0);
}

TEST(BvCulvertVerification_usageFactors, computedMask)
{
    using namespace BvVerificationCheck;
    const Document doc(caseA());
    // Three variants of case A: complete, without bolts or seam capacities, and with γM0 = 0,
    // which makes the stress limit f_y/γM0 infinite.
    const BvSectionCapacities full = BvCulvertVerification::capacities(0, doc.data, caseATopRadius);
    BvSectionCapacities noBolts = full;
    noBolts.boltsPerMetre = 0;
    noBolts.MbRd = 0.0;
    noBolts.FvRdMin = 0.0;
    BvSectionCapacities infiniteLimit = full;
    infiniteLimit.gammaM0 = 0.0;
    const double inf = std::numeric_limits<double>::infinity();
    // SLS computes V1 with the envelope, and ULS the other seven checks. An infinite σ or an
    // infinite limit drops V1, and the envelope with it. A NaN axial force keeps only V4 and V5,
    // which use M alone, and without bolts only V2 and V3 remain.
    const struct
    {
        const char* name;
        const BvSectionCapacities& cap;
        double N, M, sigma;
        bool sls;
        std::uint8_t expected;
    } cases[] = {
        {"ULS all computed", full, -250e3, 6e3, 2e8, false,
         std::uint8_t(bit(V2) | bit(V3) | bit(V4) | bit(V5) | bit(V6) | bit(V7) | bit(Envelope))},
        {"SLS", full, -250e3, 6e3, 2e8, true, std::uint8_t(bit(V1) | bit(Envelope))},
        {"SLS infinite stress", full, -250e3, 6e3, inf, true, 0},
        {"SLS without a stress limit", infiniteLimit, -250e3, 6e3, 2e8, true, 0},
        {"ULS axial force NaN: only the moment checks", full, notANumber, 6e3, 2e8, false,
         std::uint8_t(bit(V4) | bit(V5))},
        {"ULS without bolts", noBolts, -250e3, 6e3, 2e8, false, std::uint8_t(bit(V2) | bit(V3))},
    };
    for (const auto& c : cases)
    {
        Usage usage{};
        EXPECT_EQ(BvCulvertVerification::usageFactors(c.cap, c.N, c.M, c.sigma, c.sls, usage), c.expected)
            << c.name;
    }
}

// Curve c uses Φ = 0.5(1 + 0.49(λ − 0.2) + λ²) and χ = 1/(Φ + √(Φ² − λ²)). Values up to 0.2 must
// give exactly 1, or 1 within 1e-15 at the corner.
TEST(BvCulvertVerification_bucklingFactorCurveC, matchesEurocodeTable)
{
    // χ of buckling curve c (α = 0.49) as tabulated to 4 decimals from EN 1993-1-1 6.3.1.2;
    // the plateau up to λ = 0.2 gives 1.
    const struct
    {
        double lambda, chi, tolerance;
    } cases[] = {
        {0.0, 1.0, 0.0},     {0.1, 1.0, 0.0},     {0.2, 1.0, 1e-15},
        {0.5, 0.8430, 5e-5}, {1.0, 0.5399, 5e-5}, {2.0, 0.1962, 5e-5},
    };
    for (const auto& c : cases)
    {
        // For λ = 1.0: Φ = 0.5(1 + 0.49·0.8 + 1) = 1.196, and χ = 1/(1.196 + √(1.196² − 1)) ≈
        // 0.5399.
        const std::optional<double> chi = BvCulvertVerification::bucklingFactorCurveC(c.lambda);
        ASSERT_TRUE(chi.has_value()) << c.lambda;
        EXPECT_NEAR(*chi, c.chi, c.tolerance) << c.lambda;
    }
    // NaN yields no value rather than a NaN χ.
    EXPECT_FALSE(BvCulvertVerification::bucklingFactorCurveC(notANumber).has_value());
}

TEST(BvCulvertVerification_criticalForceReduction, bothBranchesMeetAtHalf)
{
    // ω = r up to r = 0.5, 1 - 0.25/r above; both give 0.5 at r = 0.5.
    EXPECT_EQ(BvCulvertVerification::criticalForceReduction(0.5, 1.0), 0.5);
    // Just above 0.5 the upper branch gives 1 − 0.25/0.5 = 0.5 as well, so ω has no jump at the
    // boundary.
    EXPECT_NEAR(BvCulvertVerification::criticalForceReduction(std::nextafter(0.5, 1.0), 1.0), 0.5, 1e-15);
    EXPECT_EQ(BvCulvertVerification::criticalForceReduction(0.25, 1.0), 0.25);
    // 1.0 lies on the upper branch: 1 − 0.25/1 = 0.75, while 0.25 stays on ω = r.
    EXPECT_EQ(BvCulvertVerification::criticalForceReduction(1.0, 1.0), 0.75);
}

TEST(BvCulvertVerification_regime, loadFactorsAndActiveChecks)
{
    // The cases put the SLS tolerance around 1 between 0.5e-9 and 2e-9 for each factor; one factor
    // off by 2e-9 is enough for ULS, and a NaN factor also gives ULS.
    const struct
    {
        double gammaSelfWeight, gammaGeneric;
        bool sls;
    } regimes[] = {
        {1.0, 1.0, true},         {1.0 + 0.5e-9, 1.0 - 0.5e-9, true},
        {1.0 + 2e-9, 1.0, false}, {1.0, 1.0 + 2e-9, false},
        {1.35, 1.5, false},       {notANumber, 1.0, false},
    };
    for (const auto& r : regimes)
    {
        const Document doc(caseA(), r.gammaSelfWeight, r.gammaGeneric);
        EXPECT_EQ(BvCulvertVerification::isServiceability(doc.data), r.sls)
            << r.gammaSelfWeight << " " << r.gammaGeneric;
    }

    // Check 0 (V1) is active only under SLS, checks 1, 3 and 6 only under ULS, and check 7, the
    // envelope, under both. Indices −1 and 8, outside the range, are active under neither.
    const struct
    {
        int check;
        bool sls, active;
    } checks[] = {
        {0, true, true},  {0, false, false},  {1, false, true},  {3, true, false},
        {3, false, true}, {6, false, true},   {6, true, false},  {7, true, true},
        {7, false, true}, {-1, false, false}, {8, false, false}, {8, true, false},
    };
    for (const auto& c : checks)
        EXPECT_EQ(BvCulvertVerification::isCheckActive(c.check, c.sls), c.active)
            << c.check << " sls " << c.sls;
}
