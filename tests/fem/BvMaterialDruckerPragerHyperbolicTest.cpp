#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMesh.h"

#include <Eigen/Core>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Material = BvMaterialDruckerPragerHyperbolic;

Eigen::VectorXd strain(double xx, double yy, double zz, double xy, double yz = 0.0, double xz = 0.0)
{
    Eigen::VectorXd e(6);
    e << xx, yy, zz, xy, yz, xz;
    return e;
}

// A stiff sand (G = 10 MPa, K = 20 MPa, c = 10 kPa, phi = 35 deg), T at half the natural apex.
boost::shared_ptr<Material> makeSand(double psi, bool implex = false)
{
    const auto calibration = BvDruckerPragerReturnMapping::calibrate(35.0, psi, 10e3, "plane_strain");
    return boost::make_shared<Material>(1e7, 2e7, 1800.0, 35.0, psi, 10e3,
                                        0.5 * calibration.alpha / calibration.theta, 1e-10, "plane_strain",
                                        implex);
}

boost::shared_ptr<Material> cloneOf(const Material& material)
{
    return boost::dynamic_pointer_cast<Material>(material.clone());
}

// Yield function at the stress the material hands out (tension positive).
double yieldAtOutput(const Material& material)
{
    return material.returnMapping().yieldFunction(-BvDruckerPragerReturnMapping::Vector6(material.stress()));
}

// Central differences of the handed-out stress over the engineering strain, from the committed state.
Eigen::MatrixXd differenceTangent(Material& material, const Eigen::VectorXd& e, double h)
{
    Eigen::MatrixXd d(6, 6);
    for (int i = 0; i < 6; ++i)
    {
        Eigen::VectorXd plus = e, minus = e;
        plus[i] += h;
        minus[i] -= h;
        material.setStrain(plus);
        const Eigen::VectorXd sPlus = material.stress();
        material.setStrain(minus);
        d.col(i) = (sPlus - material.stress()) / (2.0 * h);
    }
    material.setStrain(e);
    return d;
}
} // namespace

struct InvalidCase
{
    const char* name;
    double phi;
    double psi;
    double c;
    double T;
    const char* match;
    double K;
    const char* message;
};

class BvMaterialDruckerPragerHyperbolicInvalidTest : public testing::TestWithParam<InvalidCase>
{
};

TEST_P(BvMaterialDruckerPragerHyperbolicInvalidTest, BvMaterialDruckerPragerHyperbolic_rejectsWithMessage)
{
    const InvalidCase& row = GetParam();
    try
    {
        Material(1e7, row.K, 1800.0, row.phi, row.psi, row.c, row.T, 1e-10, row.match, false);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_EQ(std::string(error.what()), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, BvMaterialDruckerPragerHyperbolicInvalidTest,
    testing::Values(
        InvalidCase{"zeroPhi", 0.0, 0.0, 1e3, 0.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: phi must be > 0"},
        InvalidCase{"negativePhiBeforeEverythingElse", -5.0, -1.0, -1.0, -1.0, "bad", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: phi must be > 0"},
        InvalidCase{"negativePsi", 30.0, -1.0, 1e3, 0.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: psi must satisfy 0 <= psi <= phi"},
        InvalidCase{"psiJustAbovePhi", 30.0, 30.0 + 1e-11, 1e3, 0.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: psi must satisfy 0 <= psi <= phi"},
        InvalidCase{"negativeT", 30.0, 10.0, 1e3, -1.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: T must be >= 0 (tension-positive)"},
        InvalidCase{"negativeC", 30.0, 10.0, -1.0, 0.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: c must be >= 0"},
        InvalidCase{
            "capitalisedMatch", 30.0, 10.0, 1e3, 0.0, "Plane_strain", 2e7,
            "BvMaterialDruckerPragerHyperbolic: unknown match='Plane_strain' (use plane_strain | outer | "
            "inner)"},
        // Without cohesion alpha = 0 and the apex sits at the origin; phi = 30 deg gives
        // theta = sqrt2 tan30 / sqrt(9 + 12 tan^2 30) = sqrt(2/39) = 0.226455..., so a = -theta.
        InvalidCase{
            "TBeyondApex", 30.0, 10.0, 0.0, 1.0, "plane_strain", 2e7,
            "BvMaterialDruckerPragerHyperbolic: T (= 1) exceeds the natural cone apex at T_max = "
            "alpha/theta = 0; would give negative apex smoothing a = -0.226455. Lower T, or raise c / phi."},
        InvalidCase{"infiniteBulkModulus", 30.0, 10.0, 1e3, 0.0, "plane_strain", HUGE_VAL,
                    "BvMaterialDruckerPragerHyperbolic: shear and bulk moduli must be positive and finite "
                    "(Young's modulus > 0 and Poisson's ratio below 0.5)"},
        InvalidCase{"notANumberPhi", NAN, 0.0, 1e3, 0.0, "plane_strain", 2e7,
                    "BvMaterialDruckerPragerHyperbolic: phi must be > 0"}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

TEST(BvMaterialDruckerPragerHyperbolic, acceptsPsiWithinRoundingOfPhi)
{
    EXPECT_NO_THROW(Material(1e7, 2e7, 0.0, 30.0, 30.0 + 1e-13, 1e3, 0.0, 1e-10, "plane_strain", false));
}

// Seed rows of a new document: "Laying plane" (E 45 MPa, phi 41) and "Soil layer 1" (E 34 MPa, phi 35),
// nu 0.3, c 0 (raised to the 1000 Pa floor), psi = phi/3. References from mpmath (30 digits) with the
// plane-strain fit; T = alpha/(2 theta), a = alpha/2.
TEST(BvMaterialDruckerPragerHyperbolic, soilFormCalibratesSeedRows)
{
    struct Row
    {
        double E, phi, theta, alpha, thetaG, a, T;
    };
    const Row rows[] = {{45e6, 41.0, 0.28921715793759352, 998.11884395296987, 0.11035804992431613,
                         499.05942197648493, 1725.5526108315143},
                        {34e6, 35.0, 0.25667846368403392, 1099.7245088519438, 0.094683165383239206,
                         549.86225442597189, 2142.2220101131718}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.phi);
        const Material soil(row.E, 0.3, 2000.0, 0.0, row.phi, row.phi / 3.0, false);
        EXPECT_EQ(soil.cohesion(), 1000.0);
        EXPECT_EQ(soil.match(), "plane_strain");
        EXPECT_NEAR(soil.returnMapping().theta(), row.theta, 1e-13 * row.theta);
        EXPECT_NEAR(soil.returnMapping().alpha(), row.alpha, 1e-13 * row.alpha);
        EXPECT_NEAR(soil.returnMapping().thetaG(), row.thetaG, 1e-13 * row.thetaG);
        EXPECT_NEAR(soil.returnMapping().apexSmoothing(), row.a, 1e-13 * row.a);
        EXPECT_NEAR(soil.tensionCutoff(), row.T, 1e-13 * row.T);
        // G = E / 2.6, K = E / 1.2 for nu = 0.3.
        EXPECT_NEAR(soil.shearModulus(), row.E / 2.6, 1e-6);
        EXPECT_NEAR(soil.bulkModulus(), row.E / 1.2, 1e-6);
        EXPECT_NO_THROW(soil.clone());
    }
}

TEST(BvMaterialDruckerPragerHyperbolic, soilFormClampsDilatancyAndKeepsCohesionAboveFloor)
{
    EXPECT_EQ(Material(2e7, 0.3, 0.0, 5e3, 30.0, 45.0, false).dilatancyAngle(), 30.0);
    EXPECT_EQ(Material(2e7, 0.3, 0.0, 5e3, 30.0, -5.0, false).dilatancyAngle(), 0.0);
    EXPECT_EQ(Material(2e7, 0.3, 0.0, 5e3, 30.0, 10.0, false).cohesion(), 5e3);
}

// A soil row the law cannot represent must fail with a message when the model is built, never
// produce NaN stresses later.
TEST(BvMaterialDruckerPragerHyperbolic, soilRowsItCannotRepresentFailOnClone)
{
    const Material noFriction(2e7, 0.3, 1800.0, 0.0, 0.0, 0.0, false);
    EXPECT_THROW(noFriction.clone(), std::invalid_argument);
    for (double nu : {0.5, 0.6})
    {
        const Material incompressible(2e7, nu, 1800.0, 0.0, 30.0, 10.0, false);
        try
        {
            incompressible.clone();
            ADD_FAILURE() << "nu = " << nu << " accepted";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_NE(std::string(error.what()).find("Poisson's ratio below 0.5"), std::string::npos);
        }
    }
}

TEST(BvMaterialDruckerPragerHyperbolic, elasticStrainGivesElasticStressAndTangent)
{
    auto sand = makeSand(12.0);
    const Eigen::VectorXd e = strain(-1e-4, -2e-4, 0.0, 1e-5);
    ASSERT_TRUE(sand->setStrain(e));
    // Isotropic elasticity with lambda = K - 2G/3, G on the engineering shear.
    const double lambda = 2e7 - 2e7 / 3.0;
    Eigen::VectorXd expected(6);
    expected << (lambda + 2e7) * -1e-4 + lambda * -2e-4, lambda * -1e-4 + (lambda + 2e7) * -2e-4,
        lambda * -3e-4, 1e7 * 1e-5, 0.0, 0.0;
    EXPECT_LT((sand->stress() - expected).norm(), 1e-9 * expected.norm());
    EXPECT_EQ(sand->stateCode(), 6);
    EXPECT_EQ(sand->plasticFlag(), 0);
    EXPECT_TRUE(sand->tangent().isApprox(sand->returnMapping().elasticEngineering()));
    EXPECT_LT(yieldAtOutput(*sand), 0.0);
}

// The handed-out tangent is the derivative of the stress update (the algorithmic tangent) in every
// state of the law: central differences of the stress agree to 1e-6 of the elastic tangent. Cone rows
// start from a committed plastic history; the tension rows load the virgin point past the apex
// (I1 = -36 kPa against T = -21.4 kPa), where psi > 0 returns onto the hyperbola beside it and psi = 0
// cuts the stress off at the apex: there the stress does not change (differences zero) and the
// tangent is the stated tenth of the elastic one.
TEST(BvMaterialDruckerPragerHyperbolic, tangentMatchesDifferencesInEveryState)
{
    struct Case
    {
        const char* name;
        double psi;
        bool plasticHistory;
        Eigen::VectorXd strain;
        int stateCode;
        double statedElasticShare; // 0: the tangent is the derivative
    };
    const Eigen::VectorXd cone = strain(-1.5e-3, -0.2e-3, 0.0, 3e-3, 0.4e-3, -0.3e-3);
    const Case cases[] = {
        {"elastic", 12.0, false, strain(-1e-4, -2e-4, 0.0, 1e-5), 6, 0.0},
        {"cone, psi 0", 0.0, true, cone, 1, 0.0},
        {"cone, psi 12", 12.0, true, cone, 1, 0.0},
        {"cone, associated", 35.0, true, cone, 1, 0.0},
        {"apex cut-off, psi 0", 0.0, false, strain(3e-4, 3e-4, 0.0, 1e-5), 1, 0.1},
        {"beside the apex, psi 12", 12.0, false, strain(3e-4, 3e-4, 0.0, 1e-5), 1, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto sand = makeSand(c.psi);
        if (c.plasticHistory)
        {
            sand->setStrain(strain(-1e-3, -0.5e-3, 0.0, 2e-3));
            sand->commit();
        }
        sand->setStrain(c.strain);
        ASSERT_EQ(sand->stateCode(), c.stateCode);
        const Eigen::MatrixXd tangent = sand->tangent();
        const Eigen::MatrixXd reference = differenceTangent(*sand, c.strain, 1e-9);
        const Eigen::MatrixXd& De = sand->returnMapping().elasticEngineering();
        const double elastic = De.norm();
        if (c.statedElasticShare > 0.0)
        {
            EXPECT_LT(reference.norm(), 1e-6 * elastic);
            EXPECT_LT((tangent - c.statedElasticShare * De).norm(), 1e-12 * elastic);
        }
        else
            EXPECT_LT((tangent - reference).norm(), 1e-6 * elastic);
        // Non-associated flow gives a non-symmetric tangent on the cone, associated flow a symmetric one.
        if (c.plasticHistory)
        {
            const double asymmetry = (tangent - tangent.transpose()).norm() / tangent.norm();
            if (c.psi == 35.0)
                EXPECT_LT(asymmetry, 1e-12);
            else
                EXPECT_GT(asymmetry, 1e-3);
        }
    }
}

// Under plane strain with associated flow the fitted cone fails where Mohr-Coulomb does:
// (s1 - s3)/2 = c cos(phi) + (s1 + s3)/2 sin(phi) (compression positive, in-plane principal stresses),
// the classical result that defines the plane-strain fit; it holds once the plastic flow has no
// out-of-plane part. The strain path follows the Mohr-Coulomb flow ratio d1 : d3 = (1 - sin phi) :
// -(1 + sin phi) = 1 : -3, so the stress settles there. The apex is made sharp (T near the natural
// apex), so the hyperbola does not blur the comparison.
TEST(BvMaterialDruckerPragerHyperbolic, planeStrainFailureMatchesMohrCoulomb)
{
    const double phi = 30.0;
    const double c = 20e3;
    const auto calibration = BvDruckerPragerReturnMapping::calibrate(phi, phi, c, "plane_strain");
    Material soil(1e7, 2e7, 0.0, phi, phi, c, 0.999999 * calibration.alpha / calibration.theta, 1e-12,
                  "plane_strain", false);
    // Confine, then compress x and extend y at zero out-of-plane strain.
    for (int step = 1; step <= 400; ++step)
    {
        const double t = step / 400.0;
        soil.setStrain(strain(-2e-3 - 0.02 * t, -2e-3 + 0.06 * t, 0.0, 0.0));
        soil.commit();
    }
    ASSERT_EQ(soil.stateCode(), 1);
    const double s1 = -soil.stress()[0];
    const double s3 = -soil.stress()[1];
    const double phiRad = phi * 3.141592653589793 / 180.0;
    const double excess = 0.5 * (s1 - s3) - c * std::cos(phiRad) - 0.5 * (s1 + s3) * std::sin(phiRad);
    EXPECT_NEAR(excess, 0.0, 1e-6 * s1);
}

TEST(BvMaterialDruckerPragerHyperbolic, trialsRestartFromTheCommittedState)
{
    auto sand = makeSand(12.0);
    const Eigen::VectorXd e = strain(-1e-3, -0.5e-3, 0.0, 4e-3);
    sand->setStrain(e);
    const Eigen::VectorXd first = sand->stress();
    const int iterations = sand->returnMapIterations();
    EXPECT_GT(iterations, 0);
    sand->setStrain(strain(-3e-3, 0.0, 0.0, -1e-3));
    sand->setStrain(e);
    EXPECT_EQ(sand->stress(), first);
    EXPECT_EQ(sand->returnMapIterations(), iterations);
    EXPECT_NEAR(yieldAtOutput(*sand), 0.0, 1e-6);
}

TEST(BvMaterialDruckerPragerHyperbolic, commitRevertAndPlasticFlag)
{
    auto sand = makeSand(12.0);
    const Eigen::VectorXd plastic = strain(-1e-3, -0.5e-3, 0.0, 4e-3);
    sand->setStrain(plastic);
    EXPECT_EQ(sand->plasticFlag(), 2);
    EXPECT_FALSE(sand->hasYielded());
    sand->revert();
    EXPECT_FALSE(sand->hasYielded());
    EXPECT_EQ(sand->stress(), Eigen::VectorXd::Zero(6));

    sand->setStrain(plastic);
    sand->commit();
    const Eigen::VectorXd committed = sand->stress();
    EXPECT_TRUE(sand->hasYielded());
    // Unloading elastically: yielded before, elastic now.
    sand->setStrain(plastic * 0.99);
    EXPECT_EQ(sand->stateCode(), 6);
    EXPECT_EQ(sand->plasticFlag(), 1);
    sand->revert();
    EXPECT_EQ(sand->stress(), committed);

    auto fresh = cloneOf(*sand);
    EXPECT_FALSE(fresh->hasYielded());
    EXPECT_EQ(fresh->stress(), Eigen::VectorXd::Zero(6));
    EXPECT_EQ(fresh->tensionCutoff(), sand->tensionCutoff());
    EXPECT_EQ(fresh->returnMapping().thetaG(), sand->returnMapping().thetaG());

    sand->reset();
    EXPECT_FALSE(sand->hasYielded());
    EXPECT_EQ(sand->plasticFlag(), 0);
}

// After reset, IMPL-EX has no multiplier to extrapolate, so the first step is elastic whatever the
// strain; commit corrects implicitly and records the error of the prediction.
TEST(BvMaterialDruckerPragerHyperbolic, implexFirstStepIsElasticAndCommitCorrects)
{
    auto sand = makeSand(12.0, true);
    auto implicit = makeSand(12.0, false);
    const Eigen::VectorXd e = strain(-1e-3, -0.5e-3, 0.0, 4e-3);
    sand->setStrain(e);
    implicit->setStrain(e);
    EXPECT_EQ(sand->stateCode(), 6);
    EXPECT_LT((sand->stress() - sand->returnMapping().elasticEngineering() * e).norm(),
              1e-9 * sand->stress().norm());
    EXPECT_TRUE(sand->isImplex());

    const Eigen::VectorXd predicted = sand->stress();
    sand->commit();
    EXPECT_LT((sand->stress() - implicit->stress()).norm(), 1e-12 * implicit->stress().norm());
    const auto diff = BvDruckerPragerReturnMapping::Vector6(predicted - implicit->stress());
    EXPECT_NEAR(sand->implexError(), BvDruckerPragerReturnMapping::norm(diff), 1e-9 * sand->implexError());
    EXPECT_NEAR(sand->implexErrorReference(),
                BvDruckerPragerReturnMapping::norm(BvDruckerPragerReturnMapping::Vector6(implicit->stress())),
                1e-6);
}

// In steady plastic flow (the stress no longer changes from step to step) the extrapolated multiplier
// is exact, so the IMPL-EX error vanishes; at the onset of yield it does not.
TEST(BvMaterialDruckerPragerHyperbolic, implexErrorVanishesInSteadyFlow)
{
    auto sand = makeSand(12.0, true);
    double firstPlasticError = -1.0;
    for (int step = 1; step <= 200; ++step)
    {
        sand->setStrain(strain(-1e-3 - 1e-4 * step, -1e-3 + 0.5e-4 * step, 0.0, 0.0));
        sand->commit();
        if (firstPlasticError < 0.0 && sand->stateCode() == 1)
            firstPlasticError = sand->implexError() / sand->implexErrorReference();
    }
    EXPECT_GT(firstPlasticError, 1e-3);
    EXPECT_LT(sand->implexError() / sand->implexErrorReference(), 1e-6);
}

// The extrapolated multiplier scales with the ratio of the load increments taken from the model: in
// steady flow, a step of half the strain increment with half the load increment is predicted exactly,
// while the same step with an unchanged load increment is not.
TEST(BvMaterialDruckerPragerHyperbolic, implexScalesWithLoadIncrement)
{
    const auto mesh = BvMesh::create();
    auto scaled = makeSand(12.0, true);
    auto unscaled = makeSand(12.0, true);
    auto path = [](double t) { return strain(-1e-3 - 1e-4 * t, -1e-3 + 0.5e-4 * t, 0.0, 0.0); };
    mesh->dlambda = 0.1;
    for (int step = 1; step <= 200; ++step)
        for (auto& point : {scaled, unscaled})
        {
            point->setSolverContext(mesh);
            point->setStrain(path(step));
            point->commit();
        }
    mesh->dlambda = 0.05;
    scaled->setSolverContext(mesh);
    scaled->setStrain(path(200.5));
    unscaled->setStrain(path(200.5));
    scaled->evaluateImplexError();
    unscaled->evaluateImplexError();
    EXPECT_LT(scaled->implexError() / scaled->implexErrorReference(), 1e-6);
    EXPECT_GT(unscaled->implexError() / unscaled->implexErrorReference(), 1e-3);

    // A null model leaves the increment as it was.
    scaled->setSolverContext(boost::shared_ptr<BvMesh>());
    scaled->setStrain(path(200.5));
    scaled->evaluateImplexError();
    EXPECT_LT(scaled->implexError() / scaled->implexErrorReference(), 1e-6);
}

TEST(BvMaterialDruckerPragerHyperbolic, evaluateImplexErrorChangesNothing)
{
    auto sand = makeSand(12.0, true);
    sand->setStrain(strain(-1e-3, -0.5e-3, 0.0, 4e-3));
    sand->commit();
    sand->setStrain(strain(-1.2e-3, -0.4e-3, 0.0, 5e-3));
    const Eigen::VectorXd stress = sand->stress();
    const Eigen::MatrixXd tangent = sand->tangent();
    const int code = sand->stateCode();
    const int flag = sand->plasticFlag();
    sand->evaluateImplexError();
    EXPECT_GT(sand->implexErrorReference(), 0.0);
    EXPECT_EQ(sand->stress(), stress);
    EXPECT_EQ(sand->tangent(), tangent);
    EXPECT_EQ(sand->stateCode(), code);
    EXPECT_EQ(sand->plasticFlag(), flag);

    auto implicit = makeSand(12.0, false);
    implicit->setStrain(strain(-1e-3, -0.5e-3, 0.0, 4e-3));
    implicit->evaluateImplexError();
    EXPECT_EQ(implicit->implexErrorReference(), 0.0);
}

TEST(BvMaterialDruckerPragerHyperbolic, wrongStrainSizeIsRefused)
{
    auto sand = makeSand(12.0);
    EXPECT_FALSE(sand->setStrain(Eigen::VectorXd::Ones(3)));
    EXPECT_EQ(sand->stress(), Eigen::VectorXd::Zero(6));
}

// Points are updated from several threads at once; they must not share mutable state, so the same
// loading gives bit-identical results whatever runs beside it.
TEST(BvMaterialDruckerPragerHyperbolic, concurrentPointsMatchSerialResults)
{
    const auto prototype = makeSand(12.0);
    auto run = [&prototype](int seed, Eigen::VectorXd& out)
    {
        auto point = cloneOf(*prototype);
        for (int step = 1; step <= 200; ++step)
        {
            const double t = 1e-5 * step * (1 + seed % 3);
            point->setStrain(strain(-t, 0.3 * t, 0.0, 2.0 * t * (seed % 2 ? 1 : -1)));
            point->commit();
        }
        out = point->stress();
    };
    std::vector<Eigen::VectorXd> serial(8), parallel(8);
    for (int i = 0; i < 8; ++i)
        run(i, serial[i]);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(run, i, std::ref(parallel[i]));
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(serial[i], parallel[i]);
}
