#pragma once

#include "BvDruckerPragerReturnMapping.h"
#include "BvMaterial.h"

#include <string>

// Soil law: elastic-perfectly-plastic Drucker-Prager with a hyperbolic apex,
//   f = sqrt(rho^2 + a^2) - (theta*I1 + alpha),  flow along g = sqrt(rho^2 + a^2) - theta_g*I1,
// (compression positive inside), integrated implicitly or with IMPL-EX (extrapolated multiplier
// during the iterations, implicit correction on commit). One instance per integration point.
class BvMaterialDruckerPragerHyperbolic : public BvMaterial
{
public:
    using Vector6 = BvDruckerPragerReturnMapping::Vector6;

    // Angles in degrees, moduli, c and T in Pa, T the tensile I1 at the apex. Throws
    // std::invalid_argument when the parameters cannot describe a soil.
    BvMaterialDruckerPragerHyperbolic(double G, double K, double rho, double phi, double psi, double c,
                                      double T, double tol, const std::string& match, bool implex);
    // Form used for the soil rows: E, Poisson's ratio, density, cohesion (at least 1000 Pa), friction
    // and dilatancy angle (clamped into [0, phi]); plane-strain fit, T at half the natural apex.
    // It validates nothing: a row the law cannot represent fails when the prototype is cloned.
    BvMaterialDruckerPragerHyperbolic(double E, double nu, double rho, double c, double phi, double psi,
                                      bool implex);

    ~BvMaterialDruckerPragerHyperbolic() override;

    boost::shared_ptr<BvMaterial> clone() const override;
    void setSolverContext(const boost::shared_ptr<BvMesh>& mesh) override;
    // Strain with engineering shears, tension positive; false, changing nothing, when it does not
    // have six components.
    bool setStrain(const Eigen::VectorXd& strain) override;
    const Eigen::VectorXd& stress() const override { return m_stressOut; }
    const Eigen::MatrixXd& tangent() const override { return m_tangent; }
    double density() const override { return m_rho; }
    bool commit() override;
    bool revert() override;
    bool reset() override;
    bool isContact() const override { return false; }
    bool hasPlasticStatus() const override { return true; }
    int stateCode() const override { return m_stateCode; }
    int returnMapIterations() const override { return m_iterations; }
    bool hasYielded() const override { return m_yieldedCommitted; }
    int plasticFlag() const override;
    bool isImplex() const override { return m_implex; }
    double implexError() const override { return m_implexError; }
    double implexErrorReference() const override { return m_implexReference; }
    // Compares the extrapolated stress with the implicit one at the same strain; changes no state.
    void evaluateImplexError() override;

    double shearModulus() const { return m_G; }
    double bulkModulus() const { return m_K; }
    double frictionAngle() const { return m_phi; }
    double dilatancyAngle() const { return m_psi; }
    double cohesion() const { return m_c; }
    double tensionCutoff() const { return m_T; }
    const std::string& match() const { return m_match; }
    const BvDruckerPragerReturnMapping& returnMapping() const { return m_law; }
    // Diagnostic note of the last update; empty when nothing was noted.
    const std::string& note() const { return m_note; }

private:
    struct SoilForm;
    BvMaterialDruckerPragerHyperbolic(const SoilForm& soil, double rho, double phi, bool implex);

    void implicitUpdate();
    void implexUpdate();
    void apply(BvDruckerPragerReturnMapping::Result& result);

    double m_G;
    double m_K;
    double m_rho;
    double m_phi;
    double m_psi;
    double m_c;
    double m_T;
    double m_tol;
    std::string m_match;
    bool m_implex;
    BvDruckerPragerReturnMapping m_law;

    Vector6 m_strainCommitted;
    Vector6 m_plasticCommitted;
    Vector6 m_sigmaCommitted;
    Vector6 m_strain;
    Vector6 m_plastic;
    Vector6 m_sigma;
    Vector6 m_sigmaExtrapolated;
    Vector6 m_flowDirection;
    Eigen::VectorXd m_stressOut;
    Eigen::MatrixXd m_tangent;
    double m_dgamma = 0.0;
    double m_dgammaCommitted = 0.0;
    double m_dlambdaCommitted = 0.0;
    double m_dlambda = 0.0;
    // Which tangent the implicit update hands out; the solver chooses through the model.
    BvDruckerPragerReturnMapping::TangentKind m_tangentKind =
        BvDruckerPragerReturnMapping::TangentKind::Consistent;
    double m_implexError = 0.0;
    double m_implexReference = 0.0;
    int m_stateCode = 6;
    int m_iterations = 0;
    bool m_yielded = false;
    bool m_yieldedCommitted = false;
    std::string m_note;
};
