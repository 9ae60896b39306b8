/*
 * Tests the two linear material laws through their public interface. The isotropic solid refuses
 * Poisson ratios at which its stiffness is not finite. A clone copies the parameters but starts
 * from zero stress. Both laws answer the plastic and IMPL-EX queries as laws with no plastic
 * state, and setStrain refuses a vector of the wrong size while keeping the last stress. The
 * cohesive law either keeps the stiffnesses it was given or takes both from the mesh's MP each
 * time a solver context is set.
 */
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesh.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

TEST(BvMaterialElasticIsotropic3D_construct, refusesPoissonRatioWithoutFiniteStiffness)
{
    // For isotropic elasticity the bulk modulus divides by 1 - 2 nu and the shear modulus by 1 +
    // nu, so nu = 0.5 and nu = -1 are the bounds; values beyond them and NaN must throw as well.
    for (double nu : {0.5, 0.6, -1.0, -2.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(BvMaterialElasticIsotropic3D(1e7, nu, 0.0), std::invalid_argument) << "nu = " << nu;
    // The accepted range is open at both ends, so -0.5 passes here even though the document check
    // in BvMesh::build refuses negative ratios.
    for (double nu : {0.0, 0.2, 0.499, -0.5})
        EXPECT_NO_THROW(BvMaterialElasticIsotropic3D(1e7, nu, 0.0)) << "nu = " << nu;
}

TEST(BvMaterialElasticIsotropic3D_clone, sameParametersFreshStress)
{
    BvMaterialElasticIsotropic3D prototype(3e10, 0.2, 2500.0);
    // A non-zero strain gives the prototype non-zero stress, which shows that the clone does not
    // carry stress over.
    prototype.setStrain(Eigen::VectorXd::Constant(6, 1e-4));
    const boost::shared_ptr<BvMaterial> copy = prototype.clone();
    EXPECT_TRUE(copy->tangent().isApprox(prototype.tangent()));
    EXPECT_EQ(copy->density(), 2500.0);
    EXPECT_TRUE(copy->stress().isZero(0.0));
    EXPECT_FALSE(prototype.stress().isZero(0.0));
}

TEST(BvMaterialLinear_state, answersAsLawsWithoutPlasticState)
{
    BvMaterialElasticIsotropic3D elastic(1e7, 0.3, 1800.0);
    BvMaterialCohesiveElastic2D cohesive(1e9, 1e8);
    for (BvMaterial* m : {static_cast<BvMaterial*>(&elastic), static_cast<BvMaterial*>(&cohesive)})
    {
        // Both laws give these same fixed answers, and commit, revert and reset report success
        // because there is no state to store.
        EXPECT_EQ(m->stateCode(), 6);
        EXPECT_EQ(m->returnMapIterations(), 0);
        EXPECT_FALSE(m->hasYielded());
        EXPECT_EQ(m->plasticFlag(), 0);
        EXPECT_FALSE(m->isImplex());
        EXPECT_FALSE(m->isContact());
        EXPECT_FALSE(m->hasPlasticStatus());
        EXPECT_EQ(m->implexError(), 0.0);
        EXPECT_EQ(m->implexErrorReference(), 0.0);
        EXPECT_TRUE(m->commit());
        EXPECT_TRUE(m->revert());
        EXPECT_TRUE(m->reset());
    }
    EXPECT_EQ(elastic.density(), 1800.0);
    // The cohesive law built from two stiffnesses has no density.
    EXPECT_EQ(cohesive.density(), 0.0);
}

TEST(BvMaterialLinear_setStrain, resetKeepsLastStressAndWrongSizeIsRefused)
{
    // With E = 1 and nu = 0 the normal stress equals the normal strain, so a strain of 2 gives
    // stress[0] = 2.
    BvMaterialElasticIsotropic3D elastic(1.0, 0.0, 0.0);
    ASSERT_TRUE(elastic.setStrain(Eigen::VectorXd::Constant(6, 2.0)));
    // reset does not clear the stress computed from the last strain.
    elastic.reset();
    EXPECT_EQ(elastic.stress()[0], 2.0);
    // A two-entry strain is refused by the 3D law and leaves the stress as it was.
    EXPECT_FALSE(elastic.setStrain(Eigen::VectorXd::Zero(2)));
    EXPECT_EQ(elastic.stress()[0], 2.0);

    BvMaterialCohesiveElastic2D cohesive(1.0, 1.0);
    EXPECT_FALSE(cohesive.setStrain(Eigen::VectorXd::Zero(6)));
    // The cohesive law takes exactly two entries; with kn = kt = 1 the traction equals the
    // opening.
    EXPECT_TRUE(cohesive.setStrain(Eigen::Vector2d(0.5, -0.25)));
    EXPECT_TRUE(cohesive.stress().isApprox(Eigen::Vector2d(0.5, -0.25)));
}

TEST(BvMaterialCohesiveElastic2D_penalty, followsModelPenalty)
{
    BvMaterialCohesiveElastic2D automatic;
    EXPECT_TRUE(automatic.automaticPenalty());
    // Zero traction and tangent until a model gives its penalty.
    automatic.setStrain(Eigen::Vector2d(1.0, 1.0));
    EXPECT_TRUE(automatic.stress().isZero(0.0));
    EXPECT_TRUE(automatic.tangent().isZero(0.0));

    const auto mesh = BvMesh::create();
    mesh->MP = 1e10;
    // Setting the context copies MP into both kn and kt, so the opening (1e-3, -2e-3) gives 1e10
    // times that, which is (1e7, -2e7).
    automatic.setSolverContext(mesh);
    EXPECT_EQ(automatic.kn(), 1e10);
    EXPECT_EQ(automatic.kt(), 1e10);
    automatic.setStrain(Eigen::Vector2d(1e-3, -2e-3));
    EXPECT_TRUE(automatic.stress().isApprox(Eigen::Vector2d(1e7, -2e7)));

    // A clone keeps the current stiffness and keeps following MP.
    const auto copy = boost::static_pointer_cast<BvMaterialCohesiveElastic2D>(automatic.clone());
    EXPECT_EQ(copy->kn(), 1e10);
    EXPECT_TRUE(copy->automaticPenalty());
    EXPECT_TRUE(copy->stress().isZero(0.0));
    // MP is changed after cloning and the context is set again, and the copy takes the new value.
    mesh->MP = 1e8;
    copy->setSolverContext(mesh);
    EXPECT_EQ(copy->kt(), 1e8);
    EXPECT_EQ(copy->tangent()(0, 0), 1e8);

    // An empty mesh pointer drops an automatic penalty back to zero stiffness.
    automatic.setSolverContext(boost::shared_ptr<BvMesh>());
    EXPECT_EQ(automatic.kn(), 0.0);
    EXPECT_TRUE(automatic.tangent().isZero(0.0));

    // Given stiffnesses ignore the model.
    BvMaterialCohesiveElastic2D given(100.0, 200.0);
    // The stiffnesses stay at 100 and 200 although the mesh's MP is now 1e8.
    given.setSolverContext(mesh);
    EXPECT_EQ(given.kn(), 100.0);
    EXPECT_EQ(given.kt(), 200.0);
    EXPECT_FALSE(given.automaticPenalty());
    const auto givenCopy = boost::static_pointer_cast<BvMaterialCohesiveElastic2D>(given.clone());
    EXPECT_FALSE(givenCopy->automaticPenalty());
    // Entry (1, 1) of the tangent is kn = 100, not kt = 200.
    EXPECT_EQ(givenCopy->tangent()(1, 1), 100.0);
}
