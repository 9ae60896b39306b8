/*
 * Penalty Coulomb contact at one interface point. localUpdate builds a full trial record from the
 * committed state and a jump, either implicitly or by extrapolating capacity and slip from the
 * last two commits, and take copies that record into the current state. setStrain runs the
 * extrapolated update under IMPL-EX and the implicit one otherwise. Under IMPL-EX, commit replaces
 * the state by the implicit update at the converged jump, measures the gap, and shifts the
 * committed values into the previous slots. With automatic penalty or IMPL-EX, setSolverContext
 * must supply stiffness and load increment before setStrain.
 */
#include "BvMaterialCohesiveContactMC2D.h"

#include "BvMesh.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <stdexcept>

namespace
{
// The double machine epsilon: a slip or slip force f at or below it counts as none.
constexpr double kEpsilon = 2.220446049250313e-16;
// Below this opening the interface is taken as touching and keeps a token capacity.
constexpr double kTouchingOpening = 1e-6;
constexpr double kTouchingCapacity = 1e-10;

// The negated comparisons also reject NaN.
void checkParameters(double kn, double kt, double mu)
{
    if (!(mu >= 0.0))
        throw std::invalid_argument("BvMaterialCohesiveContactMC2D: mu must be >= 0");
    if (!(kn >= 0.0 && kt >= 0.0))
        throw std::invalid_argument("BvMaterialCohesiveContactMC2D: kn and kt must be >= 0");
}
} // namespace

BvMaterialCohesiveContactMC2D::BvMaterialCohesiveContactMC2D(double kn, double kt, double mu, bool implex)
    : m_kn(kn), m_kt(kt), m_mu(mu), m_implex(implex), m_automaticPenalty(false),
      m_traction(Eigen::VectorXd::Zero(2)), m_tangent(Eigen::MatrixXd::Zero(2, 2))
{
    checkParameters(kn, kt, mu);
    setElasticTangent();
}

BvMaterialCohesiveContactMC2D::BvMaterialCohesiveContactMC2D(double mu, bool implex)
    : m_kn(0.0), m_kt(0.0), m_mu(mu), m_implex(implex), m_automaticPenalty(true),
      m_traction(Eigen::VectorXd::Zero(2)), m_tangent(Eigen::MatrixXd::Zero(2, 2))
{
    // No tangent is set here: kn and kt stay 0 until setSolverContext takes the penalty, and the
    // tangent remains zero until the first setStrain or reset.
    checkParameters(0.0, 0.0, mu);
}

BvMaterialCohesiveContactMC2D::~BvMaterialCohesiveContactMC2D() = default;

// Goes through the automatic-penalty constructor and then takes the prototype's stiffnesses, so
// the copy has fresh state; an automatic-penalty copy keeps a zero tangent until setStrain or
// reset.
boost::shared_ptr<BvMaterial> BvMaterialCohesiveContactMC2D::clone() const
{
    auto copy = boost::make_shared<BvMaterialCohesiveContactMC2D>(m_mu, m_implex);
    copy->m_kn = m_kn;
    copy->m_kt = m_kt;
    copy->m_automaticPenalty = m_automaticPenalty;
    copy->m_implexErrorEstimate = m_implexErrorEstimate;
    if (!m_automaticPenalty)
        copy->setElasticTangent();
    return copy;
}

void BvMaterialCohesiveContactMC2D::setElasticTangent()
{
    m_tangent << m_kt, 0.0, 0.0, m_kn;
}

BvMaterialCohesiveContactMC2D::Update BvMaterialCohesiveContactMC2D::localUpdate(const Eigen::Vector2d& jump,
                                                                                 bool extrapolate) const
{
    extrapolate = extrapolate && m_implex;
    Update u;
    // Ratio of this increment to the last committed one; e.g. dlambda 0.02 after 0.01 gives g = 2,
    // so a committed capacity of 10 after 6 extrapolates to 10 + 2*4 = 18. Before any commit with
    // an increment, g is 1.
    const double g = extrapolate && m_dlambdaCommitted > 0.0 ? m_dlambda / m_dlambdaCommitted : 1.0;
    // Shear is incremental from the committed shear, but the normal traction is total in the jump.
    const double tauTrial = m_tauCommitted + m_kt * (jump[0] - m_jumpCommitted[0]);
    const double sigmaTrial = m_kn * jump[1];
    if (extrapolate)
    {
        u.capacity = std::max(0.0, m_capacityCommitted + g * (m_capacityCommitted - m_capacityPrevious));
        u.kappa = m_kappaCommitted + g * (m_kappaCommitted - m_kappaPrevious);
    }
    else
    {
        if (sigmaTrial < 0.0)
        {
            // Closed: Coulomb capacity; e.g. mu 0.5, kn 1e8 and normal jump -1e-4 give sigmaTrial
            // -1e4, capacity 5000 and slope -5e7.
            u.capacity = -m_mu * sigmaTrial;
            u.capacitySlope = -m_mu * m_kn;
        }
        else
            u.capacity = jump[1] < kTouchingOpening ? kTouchingCapacity : 0.0;
        // kappa never decreases; it grows only by the trial shear beyond the capacity, measured
        // from the committed slip.
        u.kappa = std::max(m_kappaCommitted, m_kt * m_gammaCommitted + std::abs(tauTrial) - u.capacity);
    }
    // Without tangential stiffness there is no slip measure to convert; the slip stays.
    u.gamma = m_kt > 0.0 ? u.kappa / m_kt : m_gammaCommitted;
    // With new slip f equals |tauTrial|, so omega = 1 - capacity/|tauTrial|; e.g. tauTrial 8000
    // with capacity 5000 gives omega 0.375 and tau 5000. A point that never slipped keeps omega 0
    // and the full trial shear.
    const double f = (u.gamma - m_gammaCommitted) * m_kt + u.capacity;
    u.omega = 0.0;
    if (u.gamma > kEpsilon)
    {
        u.omega = 1.0;
        if (f > kEpsilon)
            u.omega = 1.0 - u.capacity / f;
    }
    // Under IMPL-EX the contact state is the committed one unless the point was pressed closed
    // since then; implicitly the point also counts as closed at zero normal trial traction.
    if (extrapolate)
        u.chi = m_closedSinceCommit ? 1.0 : m_chiCommitted;
    else
        u.chi = sigmaTrial <= 0.0 ? 1.0 : 0.0;
    u.tau = (1.0 - u.omega) * tauTrial;
    u.traction << u.tau, u.chi * sigmaTrial;
    // New slip puts the shear on the capacity: tau = r sign(tau_tr), since f = |tau_tr| then.
    u.sliding = !extrapolate && m_kt > 0.0 && u.omega > 0.0 && u.kappa > m_kappaCommitted;
    u.shearSign = tauTrial > 0.0 ? 1.0 : (tauTrial < 0.0 ? -1.0 : 0.0);
    return u;
}

void BvMaterialCohesiveContactMC2D::take(const Update& update)
{
    m_tau = update.tau;
    m_gamma = update.gamma;
    m_kappa = update.kappa;
    m_capacity = update.capacity;
    m_chi = update.chi;
    m_omega = update.omega;
    m_traction = update.traction;
}

void BvMaterialCohesiveContactMC2D::setSolverContext(const boost::shared_ptr<BvMesh>& mesh)
{
    if (!mesh)
        return;
    if (m_automaticPenalty)
        m_kn = m_kt = mesh->MP;
    m_dlambda = mesh->dlambda;
}

bool BvMaterialCohesiveContactMC2D::setStrain(const Eigen::VectorXd& jump)
{
    if (jump.size() != 2)
        return false;
    m_jump = jump;
    if (m_implex)
    {
        // Closing only, never reopening, within a sub-step: the state cannot cycle between the
        // Newton iterations, and the commit's implicit update decides whether the point opens.
        if (jump[1] < 0.0)
            m_closedSinceCommit = true;
        // The tangent uses the extrapolated slip ratio and contact factor, and the extrapolated
        // traction is kept for the error that commit measures.
        take(localUpdate(m_jump, true));
        m_tangent << (1.0 - m_omega) * m_kt, 0.0, 0.0, m_chi * m_kn;
        m_implexTraction = m_traction;
        return true;
    }
    const Update update = localUpdate(m_jump, false);
    take(update);
    setImplicitTangent(update);
    return true;
}

void BvMaterialCohesiveContactMC2D::setImplicitTangent(const Update& update)
{
    // Sticking: d tau / d delta_t = (1 - omega) kt (omega is 0, or 1 for a slipped point without
    // capacity); without any capacity there is no sticking range and tau stays 0. Sliding:
    // tau = r sign(tau_tr), which follows only the capacity r = -mu kn delta_n. Closed:
    // d sigma_n / d delta_n = kn, open: 0.
    const double normal = update.chi * m_kn;
    if (update.sliding)
        m_tangent << 0.0, update.shearSign * update.capacitySlope, 0.0, normal;
    else if (update.capacity > 0.0)
        m_tangent << (1.0 - update.omega) * m_kt, 0.0, 0.0, normal;
    else
        m_tangent << 0.0, 0.0, 0.0, normal;
}

// Under IMPL-EX, the implicit update at the converged jump replaces the extrapolated state before
// anything is committed, and the two tractions' difference becomes the error estimate.
bool BvMaterialCohesiveContactMC2D::commit()
{
    if (m_implex)
    {
        take(localUpdate(m_jump, false));
        m_implexError = (m_implexTraction - m_traction).norm();
        m_implexReference = m_traction.norm();
    }
    m_closedSinceCommit = false;
    m_jumpCommitted = m_jump;
    m_tauCommitted = m_tau;
    m_gammaCommitted = m_gamma;
    // Previous values shift before being overwritten, so the next extrapolation sees the last two
    // accepted steps.
    m_kappaPrevious = m_kappaCommitted;
    m_kappaCommitted = m_kappa;
    m_capacityPrevious = m_capacityCommitted;
    m_capacityCommitted = m_capacity;
    m_chiCommitted = m_chi;
    m_dlambdaCommitted = m_dlambda;
    return true;
}

// Returns the trial state to the committed one; the previous values, and with them the
// extrapolation history, stay as they are.
bool BvMaterialCohesiveContactMC2D::revert()
{
    m_closedSinceCommit = false;
    m_jump = m_jumpCommitted;
    m_tau = m_tauCommitted;
    m_gamma = m_gammaCommitted;
    m_kappa = m_kappaCommitted;
    m_capacity = m_capacityCommitted;
    m_chi = m_chiCommitted;
    m_dlambda = m_dlambdaCommitted;
    return true;
}

// Starts closed (chi 1) with an elastic tangent from the current stiffnesses; stiffnesses,
// friction and the error-estimate switch are kept.
bool BvMaterialCohesiveContactMC2D::reset()
{
    m_jump.setZero();
    m_traction.setZero();
    m_implexTraction.setZero();
    m_jumpCommitted.setZero();
    m_tau = m_gamma = m_kappa = m_capacity = m_omega = m_dlambda = 0.0;
    m_tauCommitted = m_gammaCommitted = m_kappaCommitted = m_capacityCommitted = m_dlambdaCommitted = 0.0;
    m_kappaPrevious = m_capacityPrevious = 0.0;
    m_implexError = m_implexReference = 0.0;
    m_chi = m_chiCommitted = 1.0;
    m_closedSinceCommit = false;
    setElasticTangent();
    return true;
}

void BvMaterialCohesiveContactMC2D::evaluateImplexError()
{
    // Does nothing unless IMPL-EX and its error control are both on.
    if (!(m_implex && m_implexErrorEstimate))
        return;
    // The implicit update runs on a scratch record, so nothing of the point's state moves.
    const Update implicit = localUpdate(m_jump, false);
    m_implexError = (m_implexTraction - implicit.traction).norm();
    m_implexReference = implicit.traction.norm();
}
