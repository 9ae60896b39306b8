#pragma once

#include <string>
#include <vector>

class BvMaterialCohesiveContactMC2D;

// The built-in check of the Mohr-Coulomb contact law, driven point-wise without a mesh: a normal
// opening-closing cycle and a shear cycle under constant pressure, each with backward Euler and
// with IMPL-EX. Backward Euler must follow the no-tension law sigma_N = kn*min(delta_n, 0) with
// sigma_T = 0, and the Coulomb plateau |sigma_T| = mu*|sigma_N| under shear.
namespace BvVerification
{
// One step of a contact history.
struct ContactHistoryPoint
{
    double et = 0.0;   // imposed tangential jump delta_t
    double en = 0.0;   // imposed normal jump delta_n (opening positive)
    double st = 0.0;   // sigma_T after commit
    double sn = 0.0;   // sigma_N after commit
    double st_p = 0.0; // IMPL-EX extrapolated sigma_T, read before commit (0 without IMPL-EX)
    double sn_p = 0.0; // IMPL-EX extrapolated sigma_N, read before commit (0 without IMPL-EX)
};

// The maxima the report compares with the backward-Euler references; each starts at 0.
struct ContactCheckValues
{
    // Over the normal cycle: |sigma_N| where delta_n > 0, |sigma_N - kn*delta_n| where delta_n <= 0,
    // and |sigma_T| everywhere.
    double maxOpenNormal = 0.0;
    double maxClosedNormalError = 0.0;
    double maxNormalCycleShear = 0.0;
    // Over the shear cycle: the largest |sigma_T|.
    double peakShear = 0.0;
};

// Drives the material through the steps (et[i], en[i]) with a unit load increment per step,
// committing each; the material keeps its state, so later calls continue its history. Throws
// std::invalid_argument when the two vectors differ in length.
std::vector<ContactHistoryPoint> runContactHistory(BvMaterialCohesiveContactMC2D& material,
                                                   const std::vector<double>& et,
                                                   const std::vector<double>& en);
// Appends `steps` points with delta_t = 0 and delta_n running from `from` (excluded) to `to`.
void appendRamp(std::vector<double>& et, std::vector<double>& en, double from, double to, int steps);
// 0 -> +amplitude -> 0 -> -amplitude in normal direction, `steps` points per branch.
std::vector<ContactHistoryPoint> runNormalCycleTest(double kn, double kt, double mu, bool implex,
                                                    double amplitude, int steps);
// Pre-load to sigma_N = -1, then delta_t 0 -> amplitude -> 0 at that pressure, on one material.
std::vector<ContactHistoryPoint> runShearCycleTest(double kn, double kt, double mu, bool implex,
                                                   int preloadSteps, int shearSteps, double amplitude);

ContactCheckValues contactCheckValues(double kn, const std::vector<ContactHistoryPoint>& normalCycle,
                                      const std::vector<ContactHistoryPoint>& shearCycle);
// The report text, starting with an empty line.
std::string contactReport(double kn, double mu, const std::vector<ContactHistoryPoint>& normalCycle,
                          const std::vector<ContactHistoryPoint>& shearCycle);
// Writes contactReport to standard output.
void reportContactTests(double kn, double mu, const std::vector<ContactHistoryPoint>& normalCycle,
                        const std::vector<ContactHistoryPoint>& shearCycle);
std::string buildContactPlotScript(double kn, double kt, double mu,
                                   const std::vector<ContactHistoryPoint>& normalBE,
                                   const std::vector<ContactHistoryPoint>& normalImplex,
                                   const std::vector<ContactHistoryPoint>& shearBE,
                                   const std::vector<ContactHistoryPoint>& shearImplex);
} // namespace BvVerification
