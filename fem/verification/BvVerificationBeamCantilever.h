#pragma once

#include <Eigen/Core>
#include <string>

// The built-in cantilever tests: one three-node beam (L = 100) clamped at x = 0 with a tip load,
// and two beams under self-weight, against the Timoshenko deflection and the statics of a
// cantilever. Thickness type 0 throughout (BvVerificationSteel.h).
namespace BvVerification
{
// Closed-form tip deflection of the tip-loaded cantilever: Fy L^3/(3 E I) + Fy L/(kappa G A).
constexpr double tipLoadUyBending = -51.70363476552403;
constexpr double tipLoadUyShear = -9.55320399764844e-07;
constexpr double tipLoadUyAnalytical = -51.70363572084443;

struct BeamCantileverResult
{
    bool solved = false;
    // uy of the tip node.
    double uyTip = 0.0;
    // The beam's section forces: rows node 0 (clamp), 1 (tip), 2 (middle); columns N, M, V.
    Eigen::Matrix3d forces = Eigen::Matrix3d::Zero();
};

struct BeamSelfWeightResult
{
    bool solved = false;
    double uyTip = 0.0;
    // Section forces of element 0 (x = 0 .. L/2) and element 1 (L/2 .. L): rows end 1, end 2,
    // middle; columns N, M, V.
    Eigen::Matrix3d forces0 = Eigen::Matrix3d::Zero();
    Eigen::Matrix3d forces1 = Eigen::Matrix3d::Zero();
};

// The self-weight references at a station x of the cantilever of length L under q (N/m).
double selfWeightMoment(double q, double L, double x);
double selfWeightShear(double q, double L, double x);

BeamCantileverResult runBeamCantilever();
std::string beamCantileverReport(const BeamCantileverResult& result);

BeamSelfWeightResult runBeamCantileverSelfWeight();
std::string beamSelfWeightReport(const BeamSelfWeightResult& result);
} // namespace BvVerification
