#pragma once

#include <Eigen/Core>
#include <boost/shared_ptr.hpp>

class BvMesh;

// A material law at one integration point. Continuum laws take six strain components (xx, yy, zz,
// then engineering shears xy, yz, xz; tension positive), interface laws two (tangential, normal;
// opening positive). Every point owns its own clone of a prototype; the trial state is always
// recomputed from the committed one, so repeated Newton iterations give the same answer.
// The defaults below are those of a law without plastic state and without IMPL-EX.
class BvMaterial
{
public:
    BvMaterial() = default;
    BvMaterial(const BvMaterial&) = delete;
    BvMaterial& operator=(const BvMaterial&) = delete;
    virtual ~BvMaterial();

    // Same parameters, fresh state.
    virtual boost::shared_ptr<BvMaterial> clone() const = 0;
    // Takes solver-wide values (penalty MP, increment dlambda) from the model; null is allowed.
    virtual void setSolverContext(const boost::shared_ptr<BvMesh>& mesh);
    // Sets the total strain of the trial state and updates stress and tangent.
    virtual bool setStrain(const Eigen::VectorXd& strain) = 0;
    virtual const Eigen::VectorXd& stress() const = 0;
    virtual const Eigen::MatrixXd& tangent() const = 0;
    // kg/m3; 0 for interface laws.
    virtual double density() const;
    virtual bool commit();
    virtual bool revert();
    virtual bool reset();
    virtual bool isContact() const;
    virtual bool hasPlasticStatus() const;
    // 6 for an elastic state, 1 after a plastic return.
    virtual int stateCode() const;
    virtual int returnMapIterations() const;
    // Committed: the point has been plastic at some time.
    virtual bool hasYielded() const;
    // 0 never yielded, 1 yielded before but elastic now, 2 plastic now.
    virtual int plasticFlag() const;
    virtual bool isImplex() const;
    virtual double implexError() const;
    virtual double implexErrorReference() const;
    // Compares the extrapolated stress with the implicit one without changing the state.
    virtual void evaluateImplexError();
    // The last strain pressed into contact a point that was open at the last commit.
    virtual bool pressesOpenContact() const;
};
