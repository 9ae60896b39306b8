#include "BvDruckerPragerReturnMapping.h"

#include <Eigen/LU>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
using Vector6 = BvDruckerPragerReturnMapping::Vector6;
using Matrix6 = BvDruckerPragerReturnMapping::Matrix6;

// The law of a stiff sand: G = 10 MPa, K = 20 MPa, phi 35 deg, c 10 kPa, T at half the natural apex.
BvDruckerPragerReturnMapping makeLaw(double psi, double tol = 1e-10)
{
    const auto calibration = BvDruckerPragerReturnMapping::calibrate(35.0, psi, 10e3, "plane_strain");
    const double T = 0.5 * calibration.alpha / calibration.theta;
    return BvDruckerPragerReturnMapping(1e7, 2e7, calibration, calibration.alpha - calibration.theta * T,
                                        tol);
}

Vector6 vec(double a, double b, double c, double d, double e, double f)
{
    return (Vector6() << a, b, c, d, e, f).finished();
}
} // namespace

struct CalibrationCase
{
    const char* name;
    double phi;
    double psi;
    const char* match;
    double theta;
    double alpha;
    double thetaG;
};

// References evaluated with mpmath at 30 digits from the fitting formulas of the three cones
// (plane strain: sqrt2*tan(phi)/sqrt(9 + 12 tan^2 phi), sqrt2*3c/sqrt(9 + 12 tan^2 phi); outer and inner:
// sqrt2*2 sin(phi)/((3 -+ sin phi) sqrt3), sqrt2*6c cos(phi)/((3 -+ sin phi) sqrt3)), with c = 1000 Pa, the
// cohesion floor of the soil rows, and psi = phi/3 as in the two seeded soil rows.
class BvDruckerPragerCalibrationTest : public testing::TestWithParam<CalibrationCase>
{
};

TEST_P(BvDruckerPragerCalibrationTest, BvDruckerPragerReturnMapping_calibratesToReference)
{
    const CalibrationCase& row = GetParam();
    const auto calibration = BvDruckerPragerReturnMapping::calibrate(row.phi, row.psi, 1000.0, row.match);
    EXPECT_NEAR(calibration.theta, row.theta, 1e-13 * row.theta);
    EXPECT_NEAR(calibration.alpha, row.alpha, 1e-13 * row.alpha);
    EXPECT_NEAR(calibration.thetaG, row.thetaG, 1e-13 * row.thetaG);
}

INSTANTIATE_TEST_SUITE_P(
    SeedRows, BvDruckerPragerCalibrationTest,
    testing::Values(CalibrationCase{"layingPlanePlaneStrain", 41.0, 41.0 / 3.0, "plane_strain",
                                    0.28921715793759352, 998.11884395296987, 0.11035804992431613},
                    CalibrationCase{"soilLayerPlaneStrain", 35.0, 35.0 / 3.0, "plane_strain",
                                    0.25667846368403392, 1099.7245088519438, 0.094683165383239206},
                    CalibrationCase{"layingPlaneOuter", 41.0, 41.0 / 3.0, "outer", 0.45706778513864177,
                                    1577.3890199459219, 0.13960567868864661},
                    CalibrationCase{"layingPlaneInner", 41.0, 41.0 / 3.0, "inner", 0.29303134867897338,
                                    1011.2820175369647, 0.1192210960500304},
                    CalibrationCase{"soilLayerOuter", 35.0, 35.0 / 3.0, "outer", 0.38601933001100207,
                                    1653.8782101574173, 0.11802916108114836},
                    CalibrationCase{"soilLayerInner", 35.0, 35.0 / 3.0, "inner", 0.26210336200869969,
                                    1122.967182039394, 0.10312225992337653}),
    [](const testing::TestParamInfo<CalibrationCase>& info) { return std::string(info.param.name); });

TEST(BvDruckerPragerReturnMapping, knowsExactlyTheThreeMatches)
{
    EXPECT_TRUE(BvDruckerPragerReturnMapping::isKnownMatch("plane_strain"));
    EXPECT_TRUE(BvDruckerPragerReturnMapping::isKnownMatch("outer"));
    EXPECT_TRUE(BvDruckerPragerReturnMapping::isKnownMatch("inner"));
    EXPECT_FALSE(BvDruckerPragerReturnMapping::isKnownMatch("Plane_strain"));
    EXPECT_FALSE(BvDruckerPragerReturnMapping::isKnownMatch(""));
}

struct ReturnCase
{
    const char* name;
    double psi;
    Vector6 strain;   // compression positive, tensor shears
    bool withHistory; // start from a committed plastic strain
    bool onApex;
    bool constantI1;
    bool noted;
};

class BvDruckerPragerReturnCaseTest : public testing::TestWithParam<ReturnCase>
{
};

// Backward Euler is fixed by three conditions, checked here without the solver's own algebra:
// the stress lies on the surface, it is the elastic image of the elastic strain, and the plastic
// strain increment follows dg/dsigma at the returned stress.
TEST_P(BvDruckerPragerReturnCaseTest, BvDruckerPragerReturnMapping_returnsOntoTheSurface)
{
    const ReturnCase& row = GetParam();
    const BvDruckerPragerReturnMapping law = makeLaw(row.psi);
    const Vector6 committedPlastic =
        row.withHistory ? vec(1e-4, -2e-4, 0.5e-4, 1e-4, 0.0, -0.5e-4) : Vector6::Zero();
    BvDruckerPragerReturnMapping::Result result;
    law.update(row.strain, committedPlastic, result);
    ASSERT_TRUE(result.plastic);

    const double scale = law.elasticTensor().norm() * row.strain.norm();
    EXPECT_NEAR(law.yieldFunction(result.sigma), 0.0, 1e-9 * scale);

    const Vector6 image = law.elasticTensor() * (row.strain - result.plasticStrain);
    EXPECT_LT((image - result.sigma).norm(), 1e-9 * scale);

    const double I1 = BvDruckerPragerReturnMapping::trace(result.sigma);
    const Vector6 s = BvDruckerPragerReturnMapping::deviator(result.sigma);
    const double rho = BvDruckerPragerReturnMapping::norm(s);
    if (row.onApex)
    {
        EXPECT_NEAR(rho, 0.0, 1e-9 * scale);
        EXPECT_NEAR(I1, (law.apexSmoothing() - law.alpha()) / law.theta(), 1e-9 * scale);
    }
    if (row.constantI1)
    {
        EXPECT_NEAR(I1, 3.0 * 2e7 * BvDruckerPragerReturnMapping::trace(row.strain - committedPlastic),
                    1e-9 * scale);
    }
    EXPECT_EQ(!result.note.empty(), row.noted) << result.note;

    if (!row.noted)
    {
        const double h = std::sqrt(rho * rho + law.apexSmoothing() * law.apexSmoothing());
        Vector6 flow = s / h;
        flow.head<3>().array() -= law.thetaG();
        EXPECT_GT(result.dgamma, 0.0);
        EXPECT_LT((result.plasticStrain - committedPlastic - result.dgamma * flow).norm(),
                  1e-9 * result.plasticStrain.norm());
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllCases, BvDruckerPragerReturnCaseTest,
    testing::Values(
        // Dilatant flow, shear under confinement: Newton on the deviatoric radius.
        ReturnCase{"dilatantShear", 12.0, vec(1e-3, 1e-3, 1e-3, 5e-3, 0.0, 0.0), true, false, false, false},
        // Dilatant flow, tension with a small deviator: Newton near the apex (k < 0).
        ReturnCase{"dilatantTensionWithShear", 12.0, vec(-1e-3, -1e-3, -1e-3, 1e-4, 0.0, 0.0), true, false,
                   false, false},
        // Dilatant flow, pure hydrostatic tension: straight back to the apex.
        ReturnCase{"dilatantHydrostaticTension", 12.0, vec(-1e-3, -1e-3, -1e-3, 0.0, 0.0, 0.0), false, true,
                   false, false},
        // No dilatancy, shear under confinement: radial return at constant I1.
        ReturnCase{"plainShear", 0.0, vec(1e-3, 1e-3, 1e-3, 5e-3, 0.0, 0.0), true, false, true, false},
        // No dilatancy, tension beyond the apex: the apex acts as the tension cut-off.
        ReturnCase{"plainTensionPastApex", 0.0, vec(-1e-3, -1e-3, -1e-3, 2e-3, 0.0, 0.0), true, true, false,
                   true}),
    [](const testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST(BvDruckerPragerReturnMapping, hydrostaticCompressionStaysElastic)
{
    const BvDruckerPragerReturnMapping law = makeLaw(12.0);
    BvDruckerPragerReturnMapping::Result result;
    law.update(vec(0.01, 0.01, 0.01, 0.0, 0.0, 0.0), Vector6::Zero(), result);
    EXPECT_FALSE(result.plastic);
    EXPECT_EQ(result.dgamma, 0.0);
    // Bulk response: I1 = 3K tr(eps) = 3 * 2e7 * 0.03.
    EXPECT_NEAR(BvDruckerPragerReturnMapping::trace(result.sigma), 1.8e6, 1e-6);
    EXPECT_TRUE(result.tangent.isApprox(law.elasticEngineering()));
}

// The fitted cone and the pinned past-the-apex note: a regression for a stress left outside the
// surface (unbounded hydrostatic tension) when psi = 0.
TEST(BvDruckerPragerReturnMapping, tensionPastApexWithoutDilatancyIsCutOff)
{
    const BvDruckerPragerReturnMapping law = makeLaw(0.0);
    BvDruckerPragerReturnMapping::Result result;
    law.update(vec(-0.01, -0.01, -0.01, 0.0, 0.0, 0.0), Vector6::Zero(), result);
    const double T = 0.5 * law.alpha() / law.theta();
    EXPECT_NEAR(BvDruckerPragerReturnMapping::trace(result.sigma), -T, 1e-9 * T);
    EXPECT_NE(result.note.find("past the apex"), std::string::npos);
    // The stress stays on the apex whatever the strain does nearby; the tangent is a stated tenth of
    // the elastic stiffness, so that the nodes of a cut-off patch are still held.
    EXPECT_TRUE(result.tangent.isApprox(0.1 * law.elasticEngineering(), 1e-14));
}

// The fallback after a failed line search: nine tenths of the algorithmic tangent plus a tenth of the
// elastic stiffness, for the same stress.
TEST(BvDruckerPragerReturnMapping, blendedTangentMixesInATenthOfTheElasticStiffness)
{
    const BvDruckerPragerReturnMapping law = makeLaw(10.0);
    const Vector6 strain = vec(-1.5e-3, -0.2e-3, 0.0, 1.5e-3, 0.0, 0.0);
    BvDruckerPragerReturnMapping::Result consistent, blended;
    law.update(strain, Vector6::Zero(), consistent);
    law.update(strain, Vector6::Zero(), blended, BvDruckerPragerReturnMapping::TangentKind::Blended);
    ASSERT_TRUE(consistent.plastic);
    EXPECT_EQ(blended.sigma, consistent.sigma);
    EXPECT_TRUE(blended.tangent.isApprox(0.9 * consistent.tangent + 0.1 * law.elasticEngineering(), 1e-14));
}
