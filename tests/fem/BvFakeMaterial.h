#pragma once

#include "BvMaterial.h"

#include <boost/shared_ptr.hpp>

// A material point whose answers the test sets: a constant stress and tangent (of either size),
// the contact and plastic-status answers, return values of commit, revert and reset, and an
// IMPL-EX error. It records the calls that elements make.
class BvFakeMaterial : public BvMaterial
{
public:
    // Stress and tangent of `size` components (6 continuum, 2 interface), all zero.
    explicit BvFakeMaterial(int size);

    // Same answers, no recorded calls.
    boost::shared_ptr<BvMaterial> clone() const override;
    void setSolverContext(const boost::shared_ptr<BvMesh>& mesh) override;
    // Records the strain; the stress stays the one the test set.
    bool setStrain(const Eigen::VectorXd& strain) override;
    const Eigen::VectorXd& stress() const override { return stressValue; }
    const Eigen::MatrixXd& tangent() const override { return tangentValue; }
    double density() const override { return densityValue; }
    bool commit() override;
    bool revert() override;
    bool reset() override;
    bool isContact() const override { return contact; }
    bool hasPlasticStatus() const override { return plasticStatus; }
    int returnMapIterations() const override { return iterations; }
    int plasticFlag() const override { return flag; }
    bool isImplex() const override { return implex; }
    double implexError() const override { return error; }
    double implexErrorReference() const override { return reference; }
    void evaluateImplexError() override { ++evaluations; }

    Eigen::VectorXd stressValue;
    Eigen::MatrixXd tangentValue;
    double densityValue = 0.0;
    bool contact = false;
    bool plasticStatus = false;
    int flag = 0;
    int iterations = 0;
    bool implex = false;
    double error = 0.0;
    double reference = 0.0;
    bool answer = true;

    Eigen::VectorXd lastStrain;
    int strainCalls = 0;
    int contextCalls = 0;
    int commits = 0;
    int reverts = 0;
    int resets = 0;
    int evaluations = 0;
};
