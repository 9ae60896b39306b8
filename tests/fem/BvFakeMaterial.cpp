/*
 * Implements the test double for a material point. The constructor sizes a zeroed stress and
 * tangent, and clone copies every settable answer into a new instance whose call counters and last
 * strain keep their defaults. Each solver-facing call bumps its own counter, and commit, revert
 * and reset all return the test-set answer.
 */
#include "BvFakeMaterial.h"

#include <boost/make_shared.hpp>

BvFakeMaterial::BvFakeMaterial(int size)
    : stressValue(Eigen::VectorXd::Zero(size)), tangentValue(Eigen::MatrixXd::Zero(size, size))
{
}

boost::shared_ptr<BvMaterial> BvFakeMaterial::clone() const
{
    // The copy is sized from the stored stress, so its tangent starts square of the same size
    // before both are overwritten.
    auto copy = boost::make_shared<BvFakeMaterial>(static_cast<int>(stressValue.size()));
    copy->stressValue = stressValue;
    copy->tangentValue = tangentValue;
    copy->densityValue = densityValue;
    copy->contact = contact;
    copy->plasticStatus = plasticStatus;
    copy->flag = flag;
    copy->iterations = iterations;
    copy->implex = implex;
    copy->error = error;
    copy->reference = reference;
    copy->answer = answer;
    return copy;
}

void BvFakeMaterial::setSolverContext(const boost::shared_ptr<BvMesh>&)
{
    ++contextCalls;
}

bool BvFakeMaterial::setStrain(const Eigen::VectorXd& strain)
{
    lastStrain = strain;
    ++strainCalls;
    return true;
}

bool BvFakeMaterial::commit()
{
    ++commits;
    return answer;
}

bool BvFakeMaterial::revert()
{
    ++reverts;
    return answer;
}

bool BvFakeMaterial::reset()
{
    ++resets;
    return answer;
}
