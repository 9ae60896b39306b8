/*
 * Soil point built on the shared return mapping. The constructors validate or derive the cone
 * parameters, and setStrain converts the strain into the mapping's compression-positive tensor
 * form. It then runs an implicit update from the committed plastic strain, or an extrapolated one
 * under IMPL-EX, and apply copies the result into the point. Under IMPL-EX, commit first redoes
 * the update implicitly at the converged strain, records the stress gap as the error, and stores
 * the multiplier and flow direction that the next extrapolation scales. Stress is held compression
 * positive and negated for output.
 */
#include "BvMaterialDruckerPragerHyperbolic.h"

#include "BvMesh.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace
{
const char* const kName = "BvMaterialDruckerPragerHyperbolic: ";

// Checks the parameters of the full constructor in a fixed order and builds the return mapping.
// The negated comparisons also reject NaN.
BvDruckerPragerReturnMapping validatedLaw(double G, double K, double phi, double psi, double c, double T,
                                          double tol, const std::string& match)
{
    if (!(phi > 0.0))
        throw std::invalid_argument(std::string(kName) + "phi must be > 0");
    // The 1e-12 slack lets psi equal phi after rounding.
    if (!(psi >= 0.0 && psi <= phi + 1e-12))
        throw std::invalid_argument(std::string(kName) + "psi must satisfy 0 <= psi <= phi");
    if (!(T >= 0.0))
        throw std::invalid_argument(std::string(kName) + "T must be >= 0 (tension-positive)");
    if (!(c >= 0.0))
        throw std::invalid_argument(std::string(kName) + "c must be >= 0");
    if (!BvDruckerPragerReturnMapping::isKnownMatch(match))
        throw std::invalid_argument(std::string(kName) + "unknown match='" + match +
                                    "' (use plane_strain | outer | inner)");
    const BvDruckerPragerReturnMapping::Calibration calibration =
        BvDruckerPragerReturnMapping::calibrate(phi, psi, c, match);
    // Apex smoothing from the calibration; e.g. alpha 100 and theta 0.5 give T_max 200, and T 50
    // gives a = 100 - 25 = 75. Any T above T_max makes a negative and is rejected.
    const double a = calibration.alpha - calibration.theta * T;
    if (!(a >= 0.0))
    {
        const double tMax = calibration.theta > 0.0 ? calibration.alpha / calibration.theta : 0.0;
        std::ostringstream message;
        message << kName << "T (= " << T
                << ") exceeds the natural cone apex at T_max = alpha/theta = " << tMax
                << "; would give negative apex smoothing a = " << a << ". Lower T, or raise c / phi.";
        throw std::invalid_argument(message.str());
    }
    // A Poisson's ratio at or above 0.5 gives an infinite or negative bulk modulus.
    if (!(G > 0.0 && K > 0.0 && std::isfinite(G) && std::isfinite(K)))
        throw std::invalid_argument(std::string(kName) +
                                    "shear and bulk moduli must be positive and finite "
                                    "(Young's modulus > 0 and Poisson's ratio below 0.5)");
    return BvDruckerPragerReturnMapping(G, K, calibration, a, tol);
}

Eigen::VectorXd zeroVector(int n)
{
    return Eigen::VectorXd::Zero(n);
}
} // namespace

// The soil form's derived values, computed without any check.
struct BvMaterialDruckerPragerHyperbolic::SoilForm
{
    double G;
    double K;
    double c;
    double psi;
    // calibration reads c and psi, and T and a read calibration, so these members must keep this
    // declaration order, which sets their initialization order.
    BvDruckerPragerReturnMapping::Calibration calibration;
    double T;
    double a;

    // E 30 MPa and nu 0.3 give G = 11.5 MPa and K = 25 MPa. A cohesion below 1000 Pa is raised to
    // 1000 Pa, and a negative dilatancy gives psi 0. T = alpha/(2 theta) leaves a = alpha/2.
    SoilForm(double E, double nu, double cohesion, double phi, double dilatancy)
        : G(E / (2.0 * (1.0 + nu))), K(E / (3.0 * (1.0 - 2.0 * nu))), c(std::max(cohesion, 1000.0)),
          psi(std::min(dilatancy, phi) > 0.0 ? std::min(dilatancy, phi) : 0.0),
          calibration(BvDruckerPragerReturnMapping::calibrate(phi, psi, c, "plane_strain")),
          T(0.5 * calibration.alpha / calibration.theta), a(calibration.alpha - T * calibration.theta)
    {
    }
};

// validatedLaw runs before any state is built, so a bad parameter throws before the object exists;
// reset then sets zero state and the elastic tangent.
BvMaterialDruckerPragerHyperbolic::BvMaterialDruckerPragerHyperbolic(double G, double K, double rho,
                                                                     double phi, double psi, double c,
                                                                     double T, double tol,
                                                                     const std::string& match, bool implex)
    : m_G(G), m_K(K), m_rho(rho), m_phi(phi), m_psi(psi), m_c(c), m_T(T), m_tol(tol), m_match(match),
      m_implex(implex), m_law(validatedLaw(G, K, phi, psi, c, T, tol, match)), m_stressOut(zeroVector(6)),
      m_tangent(Eigen::MatrixXd::Zero(6, 6))
{
    reset();
}

BvMaterialDruckerPragerHyperbolic::BvMaterialDruckerPragerHyperbolic(double E, double nu, double rho,
                                                                     double c, double phi, double psi,
                                                                     bool implex)
    : BvMaterialDruckerPragerHyperbolic(SoilForm(E, nu, c, phi, psi), rho, phi, implex)
{
}

// Takes the derived values unchecked; clone passes them through the full constructor, which
// validates them.
BvMaterialDruckerPragerHyperbolic::BvMaterialDruckerPragerHyperbolic(const SoilForm& soil, double rho,
                                                                     double phi, bool implex)
    : m_G(soil.G), m_K(soil.K), m_rho(rho), m_phi(phi), m_psi(soil.psi), m_c(soil.c), m_T(soil.T),
      m_tol(1e-10), m_match("plane_strain"), m_implex(implex),
      m_law(soil.G, soil.K, soil.calibration, soil.a, 1e-10), m_stressOut(zeroVector(6)),
      m_tangent(Eigen::MatrixXd::Zero(6, 6))
{
    reset();
}

BvMaterialDruckerPragerHyperbolic::~BvMaterialDruckerPragerHyperbolic() = default;

boost::shared_ptr<BvMaterial> BvMaterialDruckerPragerHyperbolic::clone() const
{
    return boost::make_shared<BvMaterialDruckerPragerHyperbolic>(m_G, m_K, m_rho, m_phi, m_psi, m_c, m_T,
                                                                 m_tol, m_match, m_implex);
}

// A null model keeps the previous increment and tangent kind.
void BvMaterialDruckerPragerHyperbolic::setSolverContext(const boost::shared_ptr<BvMesh>& mesh)
{
    if (mesh)
    {
        m_dlambda = mesh->dlambda;
        m_tangentKind = mesh->blendedSoilTangent ? BvDruckerPragerReturnMapping::TangentKind::Blended
                                                 : BvDruckerPragerReturnMapping::TangentKind::Consistent;
    }
}

bool BvMaterialDruckerPragerHyperbolic::setStrain(const Eigen::VectorXd& strain)
{
    if (strain.size() != 6)
        return false;
    // Inside: compression positive with tensor shears.
    m_strain = -strain;
    m_strain.tail<3>() *= 0.5;
    if (m_implex)
        implexUpdate();
    else
        implicitUpdate();
    m_stressOut = -m_sigma;
    return true;
}

// The note is swapped out of the result, which is why result is not const; m_yielded is raised
// only here, and only revert or reset lower it.
void BvMaterialDruckerPragerHyperbolic::apply(BvDruckerPragerReturnMapping::Result& result)
{
    m_sigma = result.sigma;
    m_plastic = result.plasticStrain;
    m_tangent = result.tangent;
    m_dgamma = result.dgamma;
    m_iterations = result.iterations;
    m_note.swap(result.note);
    if (result.plastic)
    {
        m_stateCode = 1;
        m_yielded = true;
    }
    else
        m_stateCode = 6;
}

void BvMaterialDruckerPragerHyperbolic::implicitUpdate()
{
    BvDruckerPragerReturnMapping::Result result;
    m_law.update(m_strain, m_plasticCommitted, result, m_tangentKind);
    apply(result);
}

void BvMaterialDruckerPragerHyperbolic::implexUpdate()
{
    // e.g. dlambda 0.01 after a committed 0.02 gives ratio 0.5, so a committed multiplier of 1e-4
    // is extrapolated as 5e-5 along the committed flow direction; before the first IMPL-EX commit
    // the multiplier is 0.
    const double ratio = m_dlambdaCommitted > 0.0 ? m_dlambda / m_dlambdaCommitted : 1.0;
    BvDruckerPragerReturnMapping::Result result;
    m_law.extrapolate(m_strain, m_plasticCommitted, m_flowDirection, std::max(0.0, ratio * m_dgammaCommitted),
                      result);
    m_sigmaExtrapolated = result.sigma;
    apply(result);
}

bool BvMaterialDruckerPragerHyperbolic::commit()
{
    if (m_implex)
    {
        // Implicit correction at the converged strain; it also replaces the tangent and state code
        // left by the extrapolated update.
        implicitUpdate();
        m_implexError = BvDruckerPragerReturnMapping::norm(m_sigmaExtrapolated - m_sigma);
        m_implexReference = BvDruckerPragerReturnMapping::norm(m_sigma);
        m_stressOut = -m_sigma;
        m_dgammaCommitted = m_dgamma;
        m_dlambdaCommitted = m_dlambda;
        // Flow direction at the corrected stress, which the next sub-step's extrapolation follows.
        m_flowDirection = m_law.flowDirection(m_sigma);
    }
    m_strainCommitted = m_strain;
    m_sigmaCommitted = m_sigma;
    m_plasticCommitted = m_plastic;
    m_yieldedCommitted = m_yielded;
    return true;
}

// Restores strain, stress, plastic strain and the yield flag, and republishes the committed stress
// negated to tension positive.
bool BvMaterialDruckerPragerHyperbolic::revert()
{
    m_strain = m_strainCommitted;
    m_sigma = m_sigmaCommitted;
    m_plastic = m_plasticCommitted;
    m_yielded = m_yieldedCommitted;
    m_stressOut = -m_sigmaCommitted;
    return true;
}

bool BvMaterialDruckerPragerHyperbolic::reset()
{
    for (Vector6* v : {&m_strainCommitted, &m_plasticCommitted, &m_sigmaCommitted, &m_strain, &m_plastic,
                       &m_sigma, &m_sigmaExtrapolated, &m_flowDirection})
        v->setZero();
    m_stressOut.setZero();
    // The tangent starts elastic, in the engineering form that matches the strain setStrain
    // receives.
    m_tangent = m_law.elasticEngineering();
    m_stateCode = 6;
    m_dgamma = m_dgammaCommitted = m_dlambdaCommitted = m_dlambda = 0.0;
    m_yielded = m_yieldedCommitted = false;
    m_iterations = 0;
    m_note.clear();
    m_implexError = m_implexReference = 0.0;
    return true;
}

// A point that is plastic now reports 2; otherwise it reports 1 if it had yielded by the last
// commit, else 0.
int BvMaterialDruckerPragerHyperbolic::plasticFlag() const
{
    if (m_stateCode != 6)
        return 2;
    return m_yieldedCommitted ? 1 : 0;
}

void BvMaterialDruckerPragerHyperbolic::evaluateImplexError()
{
    // Runs whenever IMPL-EX is on; unlike the contact law, there is no separate error-control
    // switch.
    if (!m_implex)
        return;
    // The implicit update runs on a scratch result, so nothing of the point's state moves.
    BvDruckerPragerReturnMapping::Result implicit;
    m_law.update(m_strain, m_plasticCommitted, implicit);
    m_implexError = BvDruckerPragerReturnMapping::norm(m_sigmaExtrapolated - implicit.sigma);
    m_implexReference = BvDruckerPragerReturnMapping::norm(implicit.sigma);
}
