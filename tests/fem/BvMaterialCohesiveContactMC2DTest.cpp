#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMesh.h"

#include <Eigen/Core>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using Contact = BvMaterialCohesiveContactMC2D;

Eigen::VectorXd jump(double tangential, double normal)
{
    Eigen::VectorXd j(2);
    j << tangential, normal;
    return j;
}

Eigen::MatrixXd matrix(double a, double b, double c, double d)
{
    Eigen::MatrixXd m(2, 2);
    m << a, b, c, d;
    return m;
}

boost::shared_ptr<Contact> cloneOf(const Contact& contact)
{
    return boost::dynamic_pointer_cast<Contact>(contact.clone());
}

// kn = kt = 1000, mu = 0.5, the interface of the hand calculations below.
boost::shared_ptr<Contact> makeContact(bool implex)
{
    return boost::make_shared<Contact>(1000.0, 1000.0, 0.5, implex);
}
} // namespace

// By hand: tau_tr = 1000 * 0.005 = 5, sigma_n = 1000 * -0.002 = -2, capacity 0.5 * 2 = 1, slip measure
// 5 - 1 = 4, slip 0.004, omega = 1 - 1/5 = 0.8, tau = 0.2 * 5 = 1. While sliding tau = -mu kn delta_n,
// so the tangent is [[0, -500], [0, 1000]].
TEST(BvMaterialCohesiveContactMC2D, slidesOnTheCoulombLimit)
{
    auto contact = makeContact(false);
    ASSERT_TRUE(contact->setStrain(jump(0.005, -0.002)));
    EXPECT_NEAR(contact->stress()[0], 1.0, 1e-12);
    EXPECT_NEAR(contact->stress()[1], -2.0, 1e-12);
    EXPECT_NEAR(contact->capacity(), 1.0, 1e-12);
    EXPECT_NEAR(contact->slipRatio(), 0.8, 1e-12);
    EXPECT_NEAR(contact->slip(), 0.004, 1e-15);
    EXPECT_EQ(contact->committedSlip(), 0.0);
    EXPECT_LT((contact->tangent() - matrix(0.0, -500.0, 0.0, 1000.0)).norm(), 1e-6);
    contact->commit();
    EXPECT_NEAR(contact->committedSlip(), 0.004, 1e-15);
}

// The implicit tangent is the derivative of the law on the branch the jump lies on, from the virgin
// state with kn = kt = 1000. Regression: at zero jump a forward-difference probe stepped into
// opening and slip and gave about [[1e-4, 0], [0, 0]], which disconnected a line held only by
// contact; a closed point there must answer with the normal penalty and, as it sticks, kt.
TEST(BvMaterialCohesiveContactMC2D, implicitTangentFollowsTheBranch)
{
    struct Case
    {
        const char* name;
        double mu;
        double dt, dn;
        Eigen::Matrix2d expected;
    };
    // Hand values: sliding tau = mu kn |delta_n| sign(tau_tr), so d tau / d delta_n = -mu kn sign.
    const Case cases[] = {
        {"zero jump: closed and sticking", 0.5, 0.0, 0.0, (Eigen::Matrix2d() << 1000, 0, 0, 1000).finished()},
        {"compressed, sticking", 0.5, 0.0005, -0.002, (Eigen::Matrix2d() << 1000, 0, 0, 1000).finished()},
        {"compressed, sliding forward", 0.5, 0.005, -0.002,
         (Eigen::Matrix2d() << 0, -500, 0, 1000).finished()},
        {"compressed, sliding backward", 0.5, -0.005, -0.002,
         (Eigen::Matrix2d() << 0, 500, 0, 1000).finished()},
        {"frictionless at zero jump", 0.0, 0.0, 0.0, (Eigen::Matrix2d() << 1000, 0, 0, 1000).finished()},
        {"frictionless, compressed", 0.0, 0.001, -0.002, (Eigen::Matrix2d() << 0, 0, 0, 1000).finished()},
        {"open", 0.5, 0.0, 0.001, Eigen::Matrix2d::Zero()},
        {"open and shifted", 0.5, 0.001, 0.001, Eigen::Matrix2d::Zero()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Contact contact(1000.0, 1000.0, c.mu, false);
        ASSERT_TRUE(contact.setStrain(jump(c.dt, c.dn)));
        EXPECT_EQ(Eigen::Matrix2d(contact.tangent()), c.expected);
    }
}

// In every contact state the tangent is the derivative of the traction the point hands out: central
// differences of the traction over the jump agree to 1e-6 of the penalty stiffness. The IMPL-EX rows
// start from the committed sliding step of the hand calculation above and extrapolate with g = 0.5.
TEST(BvMaterialCohesiveContactMC2D, tangentMatchesDifferencesInEveryState)
{
    struct Case
    {
        const char* name;
        bool implex;
        double dt, dn;
    };
    const Case cases[] = {
        {"closed, sticking", false, 0.0005, -0.002},
        {"closed, sliding forward", false, 0.005, -0.002},
        {"closed, sliding backward", false, -0.005, -0.002},
        {"open", false, 0.001, 0.001},
        {"implex, extrapolated slip", true, 0.008, -0.002},
        {"implex, closing", true, 0.004, -0.003},
    };
    const double h = 1e-9;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto contact = makeContact(c.implex);
        if (c.implex)
        {
            contact->setLoadIncrement(0.1);
            contact->setStrain(jump(0.005, -0.002));
            contact->commit();
            contact->setLoadIncrement(0.05);
        }
        const Eigen::VectorXd at = jump(c.dt, c.dn);
        ASSERT_TRUE(contact->setStrain(at));
        const Eigen::MatrixXd tangent = contact->tangent();
        Eigen::MatrixXd reference(2, 2);
        for (int k = 0; k < 2; ++k)
        {
            Eigen::VectorXd plus = at, minus = at;
            plus[k] += h;
            minus[k] -= h;
            contact->setStrain(plus);
            const Eigen::VectorXd tPlus = contact->stress();
            contact->setStrain(minus);
            reference.col(k) = (tPlus - contact->stress()) / (2.0 * h);
        }
        EXPECT_LT((tangent - reference).norm(), 1e-6 * 1000.0);
    }
}

// A closed sticking interface: sigma_n = kn delta_n, tau = tau_n + kt * (delta_t - delta_t,n).
TEST(BvMaterialCohesiveContactMC2D, sticksElasticallyWhileClosed)
{
    auto contact = makeContact(false);
    contact->setStrain(jump(0.0005, -0.002));
    EXPECT_NEAR(contact->stress()[0], 0.5, 1e-12);
    EXPECT_EQ(contact->slip(), 0.0);
    contact->commit();
    contact->setStrain(jump(0.0008, -0.003));
    EXPECT_NEAR(contact->stress()[0], 0.8, 1e-12);
    EXPECT_NEAR(contact->stress()[1], -3.0, 1e-12);
    EXPECT_LT((contact->tangent() - matrix(1000.0, 0.0, 0.0, 1000.0)).norm(), 1e-6);
}

TEST(BvMaterialCohesiveContactMC2D, openingCarriesNoTractionOnceSlipped)
{
    auto contact = makeContact(false);
    contact->setStrain(jump(0.005, -0.002));
    contact->commit();
    contact->setStrain(jump(0.005, 1e-3));
    EXPECT_EQ(contact->stress()[1], 0.0);
    EXPECT_EQ(contact->stress()[0], 0.0);
    EXPECT_EQ(contact->contactFactor(), 0.0);
    EXPECT_EQ(contact->capacity(), 0.0);
}

// Touching (0 <= delta_n < 1e-6) keeps a token capacity of 1e-10: tau_tr = 1 slides down to it.
TEST(BvMaterialCohesiveContactMC2D, touchingInterfaceKeepsTokenCapacity)
{
    auto contact = makeContact(false);
    contact->setStrain(jump(0.001, 5e-7));
    EXPECT_EQ(contact->capacity(), 1e-10);
    // (1 - omega) * tau_tr cancels to about seven digits.
    EXPECT_NEAR(contact->stress()[0], 1e-10, 1e-16);
    EXPECT_EQ(contact->stress()[1], 0.0);
}

TEST(BvMaterialCohesiveContactMC2D, rejectsNegativeFriction)
{
    EXPECT_THROW(Contact(-0.1, true), std::invalid_argument);
    EXPECT_THROW(Contact(1000.0, 1000.0, -0.1, false), std::invalid_argument);
    EXPECT_THROW(Contact(-1.0, 1000.0, 0.5, false), std::invalid_argument);
    EXPECT_NO_THROW(Contact(0.0, false));
}

// IMPL-EX after reset has neither capacity nor slip to extrapolate and keeps the interface closed,
// so it answers elastically in both directions, opening included.
TEST(BvMaterialCohesiveContactMC2D, implexFirstStepIsElastic)
{
    auto contact = makeContact(true);
    contact->setStrain(jump(0.005, 0.002));
    EXPECT_NEAR(contact->stress()[0], 5.0, 1e-12);
    EXPECT_NEAR(contact->stress()[1], 2.0, 1e-12);
    EXPECT_EQ(contact->tangent(), matrix(1000.0, 0.0, 0.0, 1000.0));
    EXPECT_EQ(contact->contactFactor(), 1.0);
}

// Step 1 (dlambda 0.1) predicts (5, -2) and commits the implicit (1, -2): error |(4, 0)| = 4, reference
// sqrt(5). Step 2 (dlambda 0.05, g = 0.5) at (0.008, -0.002): tau_tr = 1 + 3 = 4, capacity
// 1 + 0.5 * (1 - 0) = 1.5, slip measure 4 + 0.5 * 4 = 6, f = 2 + 1.5 = 3.5, omega = 4/7, tau = 12/7.
// Its implicit correction: capacity 1, slip measure 4 + 4 - 1 = 7, tau = 1, error 5/7.
TEST(BvMaterialCohesiveContactMC2D, implexExtrapolatesFromTwoCommittedSteps)
{
    auto contact = makeContact(true);
    contact->setLoadIncrement(0.1);
    contact->setStrain(jump(0.005, -0.002));
    contact->commit();
    EXPECT_NEAR(contact->stress()[0], 1.0, 1e-12);
    EXPECT_NEAR(contact->implexError(), 4.0, 1e-12);
    EXPECT_NEAR(contact->implexErrorReference(), std::sqrt(5.0), 1e-12);

    contact->setLoadIncrement(0.05);
    contact->setStrain(jump(0.008, -0.002));
    EXPECT_NEAR(contact->stress()[0], 12.0 / 7.0, 1e-12);
    EXPECT_NEAR(contact->stress()[1], -2.0, 1e-12);
    EXPECT_NEAR(contact->slipRatio(), 4.0 / 7.0, 1e-12);
    EXPECT_LT((contact->tangent() - matrix(3000.0 / 7.0, 0.0, 0.0, 1000.0)).norm(), 1e-9);

    contact->evaluateImplexError();
    EXPECT_NEAR(contact->implexError(), 5.0 / 7.0, 1e-12);
    // The evaluation left the extrapolated state alone.
    EXPECT_NEAR(contact->stress()[0], 12.0 / 7.0, 1e-12);
    EXPECT_NEAR(contact->slipRatio(), 4.0 / 7.0, 1e-12);
    EXPECT_NEAR(contact->slip(), 0.006, 1e-15);
    EXPECT_NEAR(contact->capacity(), 1.5, 1e-12);

    contact->commit();
    EXPECT_NEAR(contact->stress()[0], 1.0, 1e-12);
    EXPECT_NEAR(contact->committedSlip(), 0.007, 1e-15);
}

TEST(BvMaterialCohesiveContactMC2D, errorEstimateSwitchKeepsPointOutOfControl)
{
    auto contact = makeContact(true);
    EXPECT_TRUE(contact->isImplex());
    contact->setImplexErrorEstimate(false);
    EXPECT_FALSE(contact->isImplex());
    contact->setStrain(jump(0.005, -0.002));
    contact->evaluateImplexError();
    EXPECT_EQ(contact->implexError(), 0.0);
    EXPECT_FALSE(cloneOf(*contact)->isImplex());
    EXPECT_FALSE(makeContact(false)->isImplex());
}

// IMPL-EX keeps the committed contact state, but a point open at the last commit closes once it is
// pressed in and stays closed for the rest of the sub-step (it would otherwise let the soil pass
// through the steel); the commit's implicit update opens it again, and a revert forgets the closing.
TEST(BvMaterialCohesiveContactMC2D, implexOpenPointPressedClosedResistsUntilTheCommit)
{
    auto contact = makeContact(true);
    contact->setLoadIncrement(0.1);
    contact->setStrain(jump(0.0, 0.001));
    contact->commit();
    ASSERT_EQ(contact->stress()[1], 0.0); // opened by the commit's implicit update

    contact->setStrain(jump(0.0, -0.002));
    EXPECT_NEAR(contact->stress()[1], -2.0, 1e-12);
    EXPECT_EQ(contact->tangent()(1, 1), 1000.0);
    // A later iteration of the same sub-step that pulls it apart finds it still closed.
    contact->setStrain(jump(0.0, 0.0005));
    EXPECT_NEAR(contact->stress()[1], 0.5, 1e-12);
    EXPECT_EQ(contact->tangent()(1, 1), 1000.0);
    contact->commit();
    EXPECT_EQ(contact->stress()[1], 0.0);

    contact->setStrain(jump(0.0, -0.002));
    contact->revert();
    contact->setStrain(jump(0.0, 0.0005));
    EXPECT_EQ(contact->stress()[1], 0.0);
    EXPECT_EQ(contact->tangent()(1, 1), 0.0);
}

// A rejected step must leave no trace: after revert, the next trial equals that of a point that never
// saw the rejected jump.
TEST(BvMaterialCohesiveContactMC2D, revertRestoresTheCommittedState)
{
    for (bool implex : {false, true})
    {
        SCOPED_TRACE(implex);
        auto tried = makeContact(implex);
        auto clean = makeContact(implex);
        for (auto& contact : {tried, clean})
        {
            contact->setLoadIncrement(0.1);
            contact->setStrain(jump(0.005, -0.002));
            contact->commit();
        }
        tried->setLoadIncrement(0.3);
        tried->setStrain(jump(0.02, 0.001));
        tried->revert();
        for (auto& contact : {tried, clean})
        {
            contact->setLoadIncrement(0.1);
            contact->setStrain(jump(0.007, -0.003));
        }
        EXPECT_EQ(tried->stress(), clean->stress());
        EXPECT_EQ(tried->tangent(), clean->tangent());
        EXPECT_EQ(tried->slip(), clean->slip());
        tried->commit();
        clean->commit();
        EXPECT_EQ(tried->committedSlip(), clean->committedSlip());
        EXPECT_EQ(tried->implexError(), clean->implexError());
    }
}

TEST(BvMaterialCohesiveContactMC2D, cloneAndResetGiveVirginPoints)
{
    auto contact = makeContact(false);
    contact->setStrain(jump(0.005, -0.002));
    contact->commit();
    auto copy = cloneOf(*contact);
    EXPECT_EQ(copy->committedSlip(), 0.0);
    EXPECT_EQ(copy->frictionCoefficient(), 0.5);
    EXPECT_FALSE(copy->hasAutomaticPenalty());
    EXPECT_EQ(copy->tangent(), matrix(1000.0, 0.0, 0.0, 1000.0));
    EXPECT_EQ(copy->stress(), Eigen::VectorXd::Zero(2));

    contact->reset();
    EXPECT_EQ(contact->committedSlip(), 0.0);
    EXPECT_EQ(contact->contactFactor(), 1.0);
    EXPECT_EQ(contact->tangent(), matrix(1000.0, 0.0, 0.0, 1000.0));
    contact->setStrain(jump(0.0005, -0.002));
    EXPECT_NEAR(contact->stress()[0], 0.5, 1e-12);

    auto automatic = boost::make_shared<Contact>(0.3, true);
    EXPECT_TRUE(automatic->hasAutomaticPenalty());
    EXPECT_EQ(automatic->tangent(), Eigen::MatrixXd::Zero(2, 2));
    EXPECT_EQ(cloneOf(*automatic)->tangent(), Eigen::MatrixXd::Zero(2, 2));
    EXPECT_TRUE(cloneOf(*automatic)->hasAutomaticPenalty());
}

// Without stiffness (an automatic-penalty point before the model's penalty is known) the update must
// not produce NaN: regression for kappa / kt with kt = 0.
TEST(BvMaterialCohesiveContactMC2D, zeroStiffnessGivesFiniteState)
{
    for (bool implex : {false, true})
    {
        Contact contact(0.5, implex);
        contact.setStrain(jump(0.005, -0.002));
        contact.commit();
        contact.setStrain(jump(0.006, -0.002));
        EXPECT_TRUE(contact.stress().allFinite());
        EXPECT_TRUE(contact.tangent().allFinite());
        EXPECT_TRUE(std::isfinite(contact.slip()));
    }
}

// The automatic-penalty form follows the model's MP and takes the load increment from it; its tangent
// stays zero until the first update after the context is set.
TEST(BvMaterialCohesiveContactMC2D, automaticPenaltyFollowsTheModel)
{
    const auto mesh = BvMesh::create();
    mesh->MP = 1000.0;
    mesh->dlambda = 0.1;
    auto contact = boost::make_shared<Contact>(0.5, false);
    contact->setSolverContext(boost::shared_ptr<BvMesh>());
    EXPECT_EQ(contact->normalStiffness(), 0.0);
    contact->setSolverContext(mesh);
    EXPECT_EQ(contact->normalStiffness(), 1000.0);
    EXPECT_EQ(contact->tangentialStiffness(), 1000.0);
    EXPECT_EQ(contact->tangent(), Eigen::MatrixXd::Zero(2, 2));
    contact->setStrain(jump(0.005, -0.002));
    EXPECT_NEAR(contact->stress()[0], 1.0, 1e-12);
    EXPECT_LT((contact->tangent() - matrix(0.0, -500.0, 0.0, 1000.0)).norm(), 1e-6);

    // Given stiffnesses stay; the increment still comes from the model (g = 0.05 / 0.1 below).
    auto given = boost::make_shared<Contact>(2000.0, 1000.0, 0.5, true);
    given->setSolverContext(mesh);
    EXPECT_EQ(given->normalStiffness(), 2000.0);
    given->setStrain(jump(0.005, -0.001));
    given->commit();
    mesh->dlambda = 0.05;
    given->setSolverContext(mesh);
    given->setStrain(jump(0.008, -0.001));
    // Capacity 1 + 0.5 * 1 = 1.5, slip measure 4 + 0.5 * 4 = 6: as in the hand calculation above.
    EXPECT_NEAR(given->capacity(), 1.5, 1e-12);
    EXPECT_NEAR(given->stress()[0], 12.0 / 7.0, 1e-12);
}

TEST(BvMaterialCohesiveContactMC2D, wrongJumpSizeIsRefused)
{
    auto contact = makeContact(false);
    EXPECT_FALSE(contact->setStrain(Eigen::VectorXd::Ones(3)));
    EXPECT_EQ(contact->stress(), Eigen::VectorXd::Zero(2));
}
