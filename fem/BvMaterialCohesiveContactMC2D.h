#pragma once

#include "BvMaterial.h"

// Frictional contact law on the jump (tangential, normal; opening positive): penalty stiffnesses
//   sigma_n = kn*delta_n while closed and 0 once open,  |tau| <= mu*max(0, -sigma_n) (Coulomb),
// with the slip integrated implicitly or with IMPL-EX (capacity and slip extrapolated from the
// last two accepted steps, implicit correction on commit). With IMPL-EX the contact state is the
// committed one, except that a point open at the last commit closes as soon as it is pressed into
// contact and stays closed until the sub-step ends: an open point without normal stiffness would let
// the soil pass through the steel for the whole sub-step. One instance per integration point.
class BvMaterialCohesiveContactMC2D : public BvMaterial
{
public:
    // Given stiffnesses. Throws std::invalid_argument for a negative friction coefficient or
    // stiffness.
    BvMaterialCohesiveContactMC2D(double kn, double kt, double mu, bool implex);
    // Automatic penalty: kn = kt = the model's penalty MP, taken in setSolverContext.
    BvMaterialCohesiveContactMC2D(double mu, bool implex);

    ~BvMaterialCohesiveContactMC2D() override;

    boost::shared_ptr<BvMaterial> clone() const override;
    void setSolverContext(const boost::shared_ptr<BvMesh>& mesh) override;
    // Jump (tangential, normal); false, changing nothing, when it does not have two components.
    // Without IMPL-EX the tangent is the derivative of the implicit law on the branch the jump lies
    // on: closed (normal jump <= 0, so also at zero jump) or open, sticking or sliding. A difference
    // probe would step across the branch boundary at zero jump and see an open, slipping point.
    bool setStrain(const Eigen::VectorXd& jump) override;
    const Eigen::VectorXd& stress() const override { return m_traction; }
    const Eigen::MatrixXd& tangent() const override { return m_tangent; }
    double density() const override { return 0.0; }
    bool commit() override;
    bool revert() override;
    bool reset() override;
    bool isContact() const override { return true; }
    bool hasPlasticStatus() const override { return false; }
    int stateCode() const override { return 6; }
    int returnMapIterations() const override { return 0; }
    bool hasYielded() const override { return false; }
    int plasticFlag() const override { return 0; }
    bool isImplex() const override { return m_implex && m_implexErrorEstimate; }
    double implexError() const override { return m_implexError; }
    double implexErrorReference() const override { return m_implexReference; }
    // Compares the extrapolated traction with the implicit one at the same jump; changes no state.
    void evaluateImplexError() override;
    // IMPL-EX only: the last jump pressed in a point that was open at the last commit.
    bool pressesOpenContact() const override { return m_implex && m_jump[1] < 0.0 && m_chiCommitted == 0.0; }

    // Whether the point takes part in the solver's IMPL-EX error control (on after construction).
    void setImplexErrorEstimate(bool on) { m_implexErrorEstimate = on; }
    bool implexErrorEstimate() const { return m_implexErrorEstimate; }
    // The current load increment; setSolverContext copies it from the model.
    void setLoadIncrement(double dlambda) { m_dlambda = dlambda; }

    double normalStiffness() const { return m_kn; }
    double tangentialStiffness() const { return m_kt; }
    double frictionCoefficient() const { return m_mu; }
    bool hasAutomaticPenalty() const { return m_automaticPenalty; }
    double slip() const { return m_gamma; }
    double committedSlip() const { return m_gammaCommitted; }
    double capacity() const { return m_capacity; }
    double slipRatio() const { return m_omega; }
    double contactFactor() const { return m_chi; }
    // Traction of the last extrapolated (IMPL-EX) update; zero without IMPL-EX.
    const Eigen::Vector2d& implexTraction() const { return m_implexTraction; }

private:
    // Trial values of one local update.
    struct Update
    {
        double tau = 0.0;
        double gamma = 0.0;
        double kappa = 0.0;
        double capacity = 0.0;
        double chi = 1.0;
        double omega = 0.0;
        Eigen::Vector2d traction = Eigen::Vector2d::Zero();
        // Implicit update only: new slip in this update, the sign of the trial shear, and the
        // derivative of the capacity with respect to the normal jump.
        bool sliding = false;
        double shearSign = 0.0;
        double capacitySlope = 0.0;
    };

    Update localUpdate(const Eigen::Vector2d& jump, bool extrapolate) const;
    void take(const Update& update);
    void setImplicitTangent(const Update& update);
    void setElasticTangent();

    bool m_implexErrorEstimate = true;
    double m_kn;
    double m_kt;
    double m_mu;
    bool m_implex;
    bool m_automaticPenalty;
    Eigen::Vector2d m_jump = Eigen::Vector2d::Zero();
    Eigen::VectorXd m_traction;
    Eigen::Vector2d m_implexTraction = Eigen::Vector2d::Zero();
    double m_tau = 0.0;
    double m_gamma = 0.0;
    double m_kappa = 0.0;
    double m_capacity = 0.0;
    double m_chi = 1.0;
    double m_omega = 0.0;
    Eigen::MatrixXd m_tangent;
    double m_dlambda = 0.0;
    double m_implexError = 0.0;
    double m_implexReference = 0.0;
    Eigen::Vector2d m_jumpCommitted = Eigen::Vector2d::Zero();
    double m_tauCommitted = 0.0;
    double m_gammaCommitted = 0.0;
    double m_kappaCommitted = 0.0;
    double m_capacityCommitted = 0.0;
    double m_chiCommitted = 1.0;
    // Pressed into contact since the last commit or revert (IMPL-EX only).
    bool m_closedSinceCommit = false;
    double m_dlambdaCommitted = 0.0;
    double m_kappaPrevious = 0.0;
    double m_capacityPrevious = 0.0;
};
