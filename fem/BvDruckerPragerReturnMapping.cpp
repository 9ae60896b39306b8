#include "BvDruckerPragerReturnMapping.h"

#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoThirds = 0.6666666666666666;
constexpr int kMaxNewtonPasses = 100;
// Stiffness handed out for a point cut off at the apex, as a share of the elastic one. Its stress does
// not follow the strain there (the exact tangent is zero), but a patch of such points with nothing
// else holding its nodes would make the matrix singular, and a crack that closes again is stiff. With
// this share Newton converges linearly where points sit at the apex and quadratically elsewhere.
constexpr double kApexStiffnessShare = 0.1;
// Elastic share of the blended fallback tangent.
constexpr double kBlendElasticShare = 0.1;

using Vector6 = BvDruckerPragerReturnMapping::Vector6;
using Matrix6 = BvDruckerPragerReturnMapping::Matrix6;

// Weights that turn tensor shear components into the double-counted inner product.
const Vector6& shearWeights()
{
    static const Vector6 w = (Vector6() << 1.0, 1.0, 1.0, 2.0, 2.0, 2.0).finished();
    return w;
}

const Vector6& unitDelta()
{
    static const Vector6 delta = (Vector6() << 1.0, 1.0, 1.0, 0.0, 0.0, 0.0).finished();
    return delta;
}

// Halves the three shear columns so that a matrix on tensor strains acts on engineering strains.
void halveShearColumns(Matrix6& m)
{
    m.rightCols<3>() *= 0.5;
}

template <typename T> std::string streamed(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

bool BvDruckerPragerReturnMapping::isKnownMatch(const std::string& match)
{
    return match == "plane_strain" || match == "outer" || match == "inner";
}

BvDruckerPragerReturnMapping::Calibration
BvDruckerPragerReturnMapping::calibrate(double phiDeg, double psiDeg, double c, const std::string& match)
{
    const double phi = phiDeg * kPi / 180.0;
    const double psi = psiDeg * kPi / 180.0;
    double theta = 0.0;
    double alpha = 0.0;
    double thetaG = 0.0;
    if (match == "plane_strain")
    {
        const double tanPhi = std::tan(phi);
        const double tanPsi = std::tan(psi);
        const double rootPhi = std::sqrt(9.0 + 12.0 * tanPhi * tanPhi);
        theta = tanPhi / rootPhi;
        alpha = 3.0 * c / rootPhi;
        thetaG = tanPsi / std::sqrt(9.0 + 12.0 * tanPsi * tanPsi);
    }
    else
    {
        // Outer cone through the compression meridian, inner cone through the extension meridian.
        const double sign = match == "outer" ? -1.0 : 1.0;
        const double sinPhi = std::sin(phi);
        const double sinPsi = std::sin(psi);
        theta = 2.0 * sinPhi / ((3.0 + sign * sinPhi) * kSqrt3);
        alpha = 6.0 * c * std::cos(phi) / ((3.0 + sign * sinPhi) * kSqrt3);
        thetaG = 2.0 * sinPsi / ((3.0 + sign * sinPsi) * kSqrt3);
    }
    Calibration result;
    result.theta = kSqrt2 * theta;
    result.alpha = kSqrt2 * alpha;
    result.thetaG = kSqrt2 * thetaG;
    return result;
}

BvDruckerPragerReturnMapping::BvDruckerPragerReturnMapping(double G, double K, const Calibration& calibration,
                                                           double a, double tol)
    : m_G(G), m_K(K), m_theta(calibration.theta), m_alpha(calibration.alpha), m_thetaG(calibration.thetaG),
      m_a(a), m_tol(tol)
{
    const double lambda = K - kTwoThirds * G;
    m_De.setZero();
    m_De.topLeftCorner<3, 3>().setConstant(lambda);
    m_De.diagonal().array() += 2.0 * G;
    m_DeEng = m_De;
    halveShearColumns(m_DeEng);
    m_compliance = m_De.inverse();
}

double BvDruckerPragerReturnMapping::norm(const Vector6& x)
{
    return std::sqrt(x.head<3>().squaredNorm() + 2.0 * x.tail<3>().squaredNorm());
}

BvDruckerPragerReturnMapping::Vector6 BvDruckerPragerReturnMapping::deviator(const Vector6& x)
{
    Vector6 d = x;
    d.head<3>().array() -= trace(x) / 3.0;
    return d;
}

double BvDruckerPragerReturnMapping::yieldFunction(const Vector6& sigma) const
{
    const double rho = norm(deviator(sigma));
    return std::sqrt(rho * rho + m_a * m_a) - (m_theta * trace(sigma) + m_alpha);
}

void BvDruckerPragerReturnMapping::update(const Vector6& strain, const Vector6& committedPlasticStrain,
                                          Result& result, TangentKind kind) const
{
    result.iterations = 0;
    result.note.clear();
    const Vector6 elasticStrain = strain - committedPlasticStrain;
    const Vector6 sTrial = 2.0 * m_G * deviator(elasticStrain);
    const double I1Trial = 3.0 * m_K * trace(elasticStrain);
    const double rhoTrial = norm(sTrial);
    const double k = m_theta * I1Trial + m_alpha;

    if (std::sqrt(rhoTrial * rhoTrial + m_a * m_a) - k <= 0.0)
    {
        result.sigma = sTrial + (I1Trial / 3.0) * unitDelta();
        result.plasticStrain = committedPlasticStrain;
        result.tangent = m_DeEng;
        result.dgamma = 0.0;
        result.plastic = false;
        return;
    }

    ScalarReturn ret = scalarReturn(rhoTrial, I1Trial, result);
    if (ret.dgamma < 0.0)
    {
        result.note = "return_map: negative dlam = " + streamed(ret.dgamma) + "; clamped to 0";
        ret.dgamma = 0.0;
    }
    const Vector6 s =
        rhoTrial > 0.0 && ret.rho > 0.0 ? Vector6((ret.rho / rhoTrial) * sTrial) : Vector6::Zero();
    result.sigma = s + (ret.I1 / 3.0) * unitDelta();
    result.dgamma = ret.dgamma;
    result.plastic = true;

    if (ret.pastApexWithoutDilatancy)
    {
        // The stress sits on the apex whatever the strain does nearby: the consistent tangent is
        // zero. The plastic strain takes up the whole trial deviator and the volumetric excess, so
        // that sigma = De (strain - plastic strain) holds.
        result.plasticStrain =
            committedPlasticStrain + sTrial / (2.0 * m_G) + ((I1Trial - ret.I1) / (9.0 * m_K)) * unitDelta();
        result.tangent = kApexStiffnessShare * m_DeEng;
        return;
    }
    const Vector6 flow =
        ret.h > 0.0 ? Vector6(s / ret.h - m_thetaG * unitDelta()) : Vector6(-m_thetaG * unitDelta());
    result.plasticStrain = committedPlasticStrain + ret.dgamma * flow;
    consistentTangent(s, ret.h, ret.dgamma, kind, result.tangent);
}

void BvDruckerPragerReturnMapping::extrapolate(const Vector6& strain, const Vector6& committedPlasticStrain,
                                               const Vector6& direction, double dgamma, Result& result) const
{
    result.iterations = 0;
    result.note.clear();
    const Vector6 elasticStrain = strain - committedPlasticStrain;
    const Vector6 s = 2.0 * m_G * (deviator(elasticStrain) - dgamma * direction);
    const double I1 = 3.0 * m_K * trace(elasticStrain) + 9.0 * m_K * m_thetaG * dgamma;
    result.sigma = s + (I1 / 3.0) * unitDelta();
    result.plasticStrain = committedPlasticStrain + dgamma * (direction - m_thetaG * unitDelta());
    result.tangent = m_DeEng;
    result.dgamma = dgamma;
    result.plastic = dgamma > 0.0;
}

BvDruckerPragerReturnMapping::Vector6 BvDruckerPragerReturnMapping::flowDirection(const Vector6& sigma) const
{
    const Vector6 s = deviator(sigma);
    const double rho = norm(s);
    const double h = std::sqrt(rho * rho + m_a * m_a);
    return h > 0.0 ? Vector6(s / h) : Vector6::Zero();
}

BvDruckerPragerReturnMapping::ScalarReturn
BvDruckerPragerReturnMapping::scalarReturn(double rhoTrial, double I1Trial, Result& result) const
{
    const double k = m_theta * I1Trial + m_alpha;
    const double a2 = m_a * m_a;
    ScalarReturn ret;
    if (m_thetaG != 0.0 && rhoTrial != 0.0)
    {
        // Newton on the final deviatoric radius u of
        //   R(u) = ((1 + beta) u - rho_tr) sqrt(u^2 + a^2) - beta k u = 0,
        // which combines the radial relation rho (1 + 2G dgamma / h) = rho_tr with the consistency
        // condition h = theta I1 + alpha, I1 = I1_tr + 9K theta_g dgamma.
        const double beta = 2.0 * m_G / (9.0 * m_K * m_theta * m_thetaG);
        const double tolerance = m_tol * std::max({1.0, rhoTrial * rhoTrial, a2, k * k});
        const auto residual = [&](double u)
        { return ((1.0 + beta) * u - rhoTrial) * std::sqrt(u * u + a2) - beta * k * u; };
        double u = rhoTrial;
        double R = residual(u);
        for (int pass = 0; pass < kMaxNewtonPasses; ++pass)
        {
            ++result.iterations;
            if (std::abs(R) < tolerance)
                break;
            const double root = std::sqrt(u * u + a2);
            const double slope = (root > 0.0 ? u / root : 0.0) * ((1.0 + beta) * u - rhoTrial) +
                                 (1.0 + beta) * root - beta * k;
            if (slope == 0.0)
                break;
            const double next = u - R / slope;
            u = next < 0.0 ? 0.5 * u : std::min(2.0 * rhoTrial, next);
            R = residual(u);
        }
        if (std::abs(R) >= tolerance)
            result.note = "Newton on u not converged after " + std::to_string(kMaxNewtonPasses) +
                          " iters: |R|=" + streamed(std::abs(R));
        ret.rho = std::max(0.0, u);
        ret.h = std::sqrt(ret.rho * ret.rho + a2);
        ret.dgamma = (ret.h - k) / (9.0 * m_K * m_theta * m_thetaG);
        ret.I1 = I1Trial + 9.0 * m_K * m_thetaG * ret.dgamma;
    }
    else if (m_thetaG != 0.0)
    {
        // Pure hydrostatic trial beyond the apex: straight back along the axis.
        ret.h = m_a;
        ret.rho = 0.0;
        ret.I1 = (m_a - m_alpha) / m_theta;
        ret.dgamma = (m_a - k) / (9.0 * m_K * m_theta * m_thetaG);
    }
    else if (m_a < k)
    {
        // No dilatancy: radial return at constant I1.
        const double rhoStar = std::sqrt(std::max(0.0, k * k - a2));
        ret.h = k;
        ret.rho = rhoStar;
        ret.I1 = I1Trial;
        ret.dgamma =
            rhoStar > 0.0 ? (rhoTrial - rhoStar) * k / (2.0 * m_G * rhoStar) : rhoTrial / (2.0 * m_G);
    }
    else
    {
        // No dilatancy and a trial tension beyond the apex: the flow rule has no volumetric part
        // that could pull I1 back, so the apex acts as a tension cut-off.
        result.note = "theta_g=0 and q0 <= a: trial state is past the apex and non-associated flow with zero "
                      "dilation cannot pull I1 back; returning to the apex as a tension cut-off";
        ret.h = m_a;
        ret.rho = 0.0;
        ret.I1 = (m_a - m_alpha) / m_theta;
        ret.dgamma = rhoTrial > 0.0 ? rhoTrial / (2.0 * m_G) : 0.0;
        ret.pastApexWithoutDilatancy = true;
    }
    return ret;
}

void BvDruckerPragerReturnMapping::consistentTangent(const Vector6& s, double h, double dgamma,
                                                     TangentKind kind, Matrix6& tangent) const
{
    if (dgamma == 0.0 || h <= 0.0)
    {
        tangent = m_DeEng;
        return;
    }
    const Vector6& w = shearWeights();
    // Hessian of g: d(s/h)/dsigma = P/h - s (w.s)^T / h^3, P the deviatoric projector.
    Matrix6 hessian = Matrix6::Identity();
    hessian.topLeftCorner<3, 3>().array() -= 1.0 / 3.0;
    hessian /= h;
    hessian -= (s * s.cwiseProduct(w).transpose()) / (h * h * h);
    const Matrix6 xi = (m_compliance + dgamma * hessian).inverse();

    const Vector6 nf = s / h - m_theta * unitDelta();
    const Vector6 ng = s / h - m_thetaG * unitDelta();
    const Vector6 af = xi * nf;
    const Vector6 ag = xi * ng;
    const double V = w.cwiseProduct(nf).dot(ag);
    if (V != 0.0)
    {
        tangent = xi - (ag * af.cwiseProduct(w).transpose()) / V;
        halveShearColumns(tangent);
        if (kind == TangentKind::Blended)
            tangent = (1.0 - kBlendElasticShare) * tangent + kBlendElasticShare * m_DeEng;
    }
    else
    {
        tangent = xi;
        halveShearColumns(tangent);
    }
}
