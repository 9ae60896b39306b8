#pragma once

#include <Eigen/Core>
#include <string>

// Backward-Euler stress return of the hyperbolic Drucker-Prager law, compression positive, on six
// components (xx, yy, zz and three tensor shears):
//   f = sqrt(rho^2 + a^2) - (theta*I1 + alpha),   g = sqrt(rho^2 + a^2) - theta_g*I1,
//   rho = |dev sigma|, I1 = tr sigma, a = alpha - theta*T (T: tensile I1 at the apex).
// It also fits the cone to Mohr-Coulomb (calibrate) and gives the consistent tangent. Immutable, so
// one instance may serve any number of threads.
class BvDruckerPragerReturnMapping
{
public:
    using Vector6 = Eigen::Matrix<double, 6, 1>;
    using Matrix6 = Eigen::Matrix<double, 6, 6>;

    // Slopes and intercept of the cone in the (I1, rho) plane.
    struct Calibration
    {
        double theta = 0.0;
        double alpha = 0.0;
        double thetaG = 0.0;
    };

    // The exact derivative of the returned stress, or (a fallback for Newton when a line search has
    // failed) nine tenths of it plus a tenth of the elastic stiffness.
    enum class TangentKind
    {
        Consistent,
        Blended
    };

    // What one implicit update produces.
    struct Result
    {
        Vector6 sigma = Vector6::Zero();
        Vector6 plasticStrain = Vector6::Zero();
        Matrix6 tangent = Matrix6::Zero(); // acts on engineering shear strains
        double dgamma = 0.0;
        int iterations = 0;
        bool plastic = false;
        std::string note; // empty unless the update had to bend the rules (clamp, no convergence, apex)
    };

    // True for "plane_strain", "outer" and "inner" (exact, case-sensitive).
    static bool isKnownMatch(const std::string& match);
    // Angles in degrees, cohesion in stress units; match must be known (isKnownMatch).
    static Calibration calibrate(double phiDeg, double psiDeg, double c, const std::string& match);

    // Moduli must be positive; a >= 0, theta > 0 (the owning material validates them).
    BvDruckerPragerReturnMapping(double G, double K, const Calibration& calibration, double a, double tol);

    // Implicit update: returns from the trial state of strain minus the committed plastic strain
    // (tensor shears) onto the surface.
    void update(const Vector6& strain, const Vector6& committedPlasticStrain, Result& result,
                TangentKind kind = TangentKind::Consistent) const;
    // IMPL-EX prediction: no yield check; the multiplier dgamma is applied along the flow direction
    // saved from the last accepted state (flowDirection). The tangent is elastic.
    void extrapolate(const Vector6& strain, const Vector6& committedPlasticStrain, const Vector6& direction,
                     double dgamma, Result& result) const;
    // dev sigma / sqrt(|dev sigma|^2 + a^2), or zero on the sharp apex.
    Vector6 flowDirection(const Vector6& sigma) const;

    double yieldFunction(const Vector6& sigma) const;
    double theta() const { return m_theta; }
    double alpha() const { return m_alpha; }
    double thetaG() const { return m_thetaG; }
    double apexSmoothing() const { return m_a; }
    const Matrix6& elasticTensor() const { return m_De; }
    const Matrix6& elasticEngineering() const { return m_DeEng; }

    // Norm with tensor shears: sqrt(x0^2 + x1^2 + x2^2 + 2*(x3^2 + x4^2 + x5^2)).
    static double norm(const Vector6& x);
    static Vector6 deviator(const Vector6& x);
    static double trace(const Vector6& x) { return x[0] + x[1] + x[2]; }

private:
    struct ScalarReturn
    {
        double dgamma = 0.0;
        double h = 0.0;
        double rho = 0.0;
        double I1 = 0.0;
        bool pastApexWithoutDilatancy = false;
    };

    ScalarReturn scalarReturn(double rhoTrial, double I1Trial, Result& result) const;
    void consistentTangent(const Vector6& s, double h, double dgamma, TangentKind kind,
                           Matrix6& tangent) const;

    double m_G;
    double m_K;
    double m_theta;
    double m_alpha;
    double m_thetaG;
    double m_a;
    double m_tol;
    Matrix6 m_De;
    Matrix6 m_DeEng;
    Matrix6 m_compliance;
};
