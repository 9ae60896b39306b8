/*
 * Drives a cohesive Mohr-Coulomb contact material point by point through imposed jump histories,
 * measures the committed tractions against the no-tension and Coulomb references, and writes a
 * Python plot script. runNormalCycleTest and runShearCycleTest build lists of (delta_t, delta_n)
 * steps and pass them to runContactHistory. That function sets each jump, reads the IMPL-EX
 * traction before commit and the stress after it. contactCheckValues reduces the histories to
 * maxima that contactReport prints, and buildContactPlotScript writes the four histories as numpy
 * arrays ahead of a fixed plotting body.
 */
#include "BvVerificationContactMaterial.h"

#include "BvMaterialCohesiveContactMC2D.h"
#include "BvPythonLauncher.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace BvVerification
{
namespace
{
using History = std::vector<ContactHistoryPoint>;

// Uses a pointer-to-member so one helper can write any of the six fields. The separator is skipped
// only at i = 0, and an empty history gives "np.array([])".
void writeArray(std::ostream& out, const char* name, const History& history,
                double ContactHistoryPoint::*field)
{
    out << name << " = np.array([";
    for (std::size_t i = 0; i < history.size(); ++i)
        out << (i ? ", " : "") << history[i].*field;
    out << "])\n";
}

const char* const contactPlotPart = R"(t1 = np.arange(1, len(t1_be_en) + 1)
t2 = np.arange(1, len(t2_be_et) + 1)
en_ref = np.linspace(t1_be_en.min(), t1_be_en.max(), 200)
sn_ref = kn * np.minimum(en_ref, 0.0)
et_max = t2_be_et.max()
et_ref = np.array([0.0, mu / kt, et_max, et_max - 2.0 * mu / kt, 0.0])
st_ref = np.array([0.0, mu, mu, -mu, -mu])

fig, axes = plt.subplots(2, 2, figsize=(14, 10))

ax = axes[0, 0]
ax.plot(t1, t1_be_en, 'b-', label='delta_n')
ax.plot(t1, t1_be_et, 'g-', label='delta_t')
ax.set_title('Test 1: imposed displacement vs pseudo-time')
ax.set_xlabel('pseudo-time (step)')
ax.set_ylabel('imposed relative displacement [m]')

ax = axes[0, 1]
ax.plot(en_ref, sn_ref, 'k--', label='reference kn*min(delta_n, 0)')
ax.plot(t1_be_en, t1_be_sn, 'b-', label='backward Euler')
ax.plot(t1_ix_en, t1_ix_sn, 'r-', label='IMPL-EX (after commit)')
ax.plot(t1_ix_en, t1_ix_sn_p, 'm:', label='IMPL-EX (before commit)')
ax.set_title('Test 1: normal cyclic strain (no shear)')
ax.set_xlabel('delta_n [m]')
ax.set_ylabel('sigma_N [N/m^2]')

ax = axes[1, 0]
ax.plot(t2, t2_be_et, 'g-', label='delta_t')
ax.plot(t2, t2_be_en, 'b-', label='delta_n')
ax.set_title('Test 2: imposed displacement vs pseudo-time')
ax.set_xlabel('pseudo-time (step)')
ax.set_ylabel('imposed relative displacement [m]')

ax = axes[1, 1]
ax.plot(et_ref, st_ref, 'k--', label='reference (Coulomb)')
ax.plot(t2_be_et, t2_be_st, 'b-', label='backward Euler')
ax.plot(t2_ix_et, t2_ix_st, 'r-', label='IMPL-EX (after commit)')
ax.plot(t2_ix_et, t2_ix_st_p, 'm:', label='IMPL-EX (before commit)')
ax.axhline(mu, color='k', lw=0.5, ls=':')
ax.axhline(-mu, color='k', lw=0.5, ls=':')
ax.set_title('Test 2: cyclic shear at SN = -1 (Coulomb hysteresis at |T| = mu)')
ax.set_xlabel('delta_t [m]')
ax.set_ylabel('sigma_T [N/m^2]')

for ax in axes.flat:
    ax.axhline(0.0, color='grey', lw=0.8)
    ax.axvline(0.0, color='grey', lw=0.8)
    ax.legend(loc='best')
    ax.grid(True, alpha=0.3)

plt.tight_layout()
plt.show()
)";
} // namespace

std::vector<ContactHistoryPoint> runContactHistory(BvMaterialCohesiveContactMC2D& material,
                                                   const std::vector<double>& et,
                                                   const std::vector<double>& en)
{
    // Each step needs a pair, so a mismatched length is rejected before any state of the material
    // changes.
    if (et.size() != en.size())
        throw std::invalid_argument("runContactHistory: the tangential and normal steps differ in number");
    // One unit of pseudo-time per step, in place of the solver's sub-step increment.
    material.setLoadIncrement(1.0);
    std::vector<ContactHistoryPoint> history;
    history.reserve(et.size());
    // The jump is ordered (tangential, normal), matching the reads of index 0 as sigma_T and index
    // 1 as sigma_N below.
    Eigen::VectorXd jump(2);
    for (std::size_t i = 0; i < et.size(); ++i)
    {
        ContactHistoryPoint point;
        point.et = et[i];
        point.en = en[i];
        jump << et[i], en[i];
        material.setStrain(jump);
        // The order matters: implexTraction is read before commit and stress after it, so the _p
        // fields and the plain fields record the two sides of the same step.
        point.st_p = material.implexTraction()[0];
        point.sn_p = material.implexTraction()[1];
        material.commit();
        point.st = material.stress()[0];
        point.sn = material.stress()[1];
        history.push_back(point);
    }
    return history;
}

// i starts at 1, so `from` itself is never appended and consecutive ramps join without a repeated
// point. For example, 0 to 0.0015 in 40 steps gives 0.0000375, ..., 0.0015, and steps <= 0 appends
// nothing.
void appendRamp(std::vector<double>& et, std::vector<double>& en, double from, double to, int steps)
{
    for (int i = 1; i <= steps; ++i)
    {
        et.push_back(0.0);
        en.push_back(from + (to - from) * (static_cast<double>(i) / steps));
    }
}

std::vector<ContactHistoryPoint> runNormalCycleTest(double kn, double kt, double mu, bool implex,
                                                    double amplitude, int steps)
{
    // A fresh material per call, so the normal cycle starts unloaded.
    BvMaterialCohesiveContactMC2D material(kn, kt, mu, implex);
    std::vector<double> et;
    std::vector<double> en;
    // The three ramps give 3*steps points; with 40 steps that is 120.
    appendRamp(et, en, 0.0, amplitude, steps);
    appendRamp(et, en, amplitude, 0.0, steps);
    appendRamp(et, en, 0.0, -amplitude, steps);
    return runContactHistory(material, et, en);
}

std::vector<ContactHistoryPoint> runShearCycleTest(double kn, double kt, double mu, bool implex,
                                                   int preloadSteps, int shearSteps, double amplitude)
{
    BvMaterialCohesiveContactMC2D material(kn, kt, mu, implex);
    // Under the compression law sigma_N = kn*delta_n, this jump gives sigma_N = -1. With kn = 1000
    // it is -0.001, so the expected Coulomb limit is mu*1 = mu.
    const double closed = -1.0 / kn;
    std::vector<double> et;
    std::vector<double> en;
    for (int i = 1; i <= preloadSteps; ++i)
    {
        et.push_back(0.0);
        // The preload ramps linearly to `closed`; with 20 steps each increment is -0.00005.
        en.push_back(static_cast<double>(i) / preloadSteps * closed);
    }
    // The same material object is reused by the later calls, so the shear branches start from the
    // preloaded state and keep its slip history.
    History history = runContactHistory(material, et, en);

    // Runs the forward branch, then the backward one. The backward branch starts at (1 -
    // 1/shearSteps)*amplitude, so the peak is not repeated, and ends at 0. The total is
    // preloadSteps + 2*shearSteps points, for example 220.
    for (const bool forward : {true, false})
    {
        et.clear();
        en.clear();
        for (int i = 1; i <= shearSteps; ++i)
        {
            const double fraction = static_cast<double>(i) / shearSteps;
            et.push_back((forward ? fraction : 1.0 - fraction) * amplitude);
            en.push_back(closed);
        }
        const History branch = runContactHistory(material, et, en);
        history.insert(history.end(), branch.begin(), branch.end());
    }
    return history;
}

// Points with en exactly 0 count as closed, where the error reduces to |sn|. All maxima start at
// 0, so empty histories report zeros.
ContactCheckValues contactCheckValues(double kn, const std::vector<ContactHistoryPoint>& normalCycle,
                                      const std::vector<ContactHistoryPoint>& shearCycle)
{
    ContactCheckValues values;
    for (const ContactHistoryPoint& p : normalCycle)
    {
        values.maxNormalCycleShear = std::max(values.maxNormalCycleShear, std::abs(p.st));
        if (p.en > 0.0)
            values.maxOpenNormal = std::max(values.maxOpenNormal, std::abs(p.sn));
        else
            values.maxClosedNormalError = std::max(values.maxClosedNormalError, std::abs(p.sn - kn * p.en));
    }
    for (const ContactHistoryPoint& p : shearCycle)
        values.peakShear = std::max(values.peakShear, std::abs(p.st));
    return values;
}

// Prints only the two histories passed in; UnitTest_ContactMaterial passes the backward-Euler
// ones.
std::string contactReport(double kn, double mu, const std::vector<ContactHistoryPoint>& normalCycle,
                          const std::vector<ContactHistoryPoint>& shearCycle)
{
    const ContactCheckValues v = contactCheckValues(kn, normalCycle, shearCycle);
    std::ostringstream out;
    // Scientific format with 6 digits keeps residuals near round-off readable.
    out << std::scientific << std::setprecision(6);
    out << "\n=== UnitTest_ContactMaterial (BE reference) ===\n"
        << "Test 1 (normal cyclic):\n"
        << "  max |sigma_N| at delta_n > 0      = " << v.maxOpenNormal << "   (expected 0)\n"
        << "  max |sigma_N - kn*delta_n| (compr)= " << v.maxClosedNormalError << "   (expected 0)\n"
        << "  max |sigma_T| (should stay 0)     = " << v.maxNormalCycleShear << "   (expected 0)\n"
        << "Test 2 (shear at SN = -1):\n"
        << "  peak |sigma_T|                    = " << v.peakShear << "   (expected mu = " << mu << ")\n"
        << "  plateau error |peak - mu|         = " << std::abs(v.peakShear - mu) << "\n";
    return out.str();
}

void reportContactTests(double kn, double mu, const std::vector<ContactHistoryPoint>& normalCycle,
                        const std::vector<ContactHistoryPoint>& shearCycle)
{
    std::cout << contactReport(kn, mu, normalCycle, shearCycle) << std::flush;
}

// t1 is the normal cycle and t2 the shear cycle; be is backward Euler and ix is IMPL-EX. For
// IMPL-EX only the fields the plotting body draws are written. The scalars come first because the
// body uses them.
std::string buildContactPlotScript(double kn, double kt, double mu,
                                   const std::vector<ContactHistoryPoint>& normalBE,
                                   const std::vector<ContactHistoryPoint>& normalImplex,
                                   const std::vector<ContactHistoryPoint>& shearBE,
                                   const std::vector<ContactHistoryPoint>& shearImplex)
{
    using P = ContactHistoryPoint;
    std::ostringstream out;
    setScriptFormat(out);
    out << scriptImports() << "\n";
    out << "kn = " << kn << "\nkt = " << kt << "\nmu = " << mu << "\n\n";
    writeArray(out, "t1_be_et", normalBE, &P::et);
    writeArray(out, "t1_be_en", normalBE, &P::en);
    writeArray(out, "t1_be_sn", normalBE, &P::sn);
    writeArray(out, "t1_be_st", normalBE, &P::st);
    writeArray(out, "t1_ix_en", normalImplex, &P::en);
    writeArray(out, "t1_ix_sn", normalImplex, &P::sn);
    writeArray(out, "t1_ix_sn_p", normalImplex, &P::sn_p);
    writeArray(out, "t2_be_et", shearBE, &P::et);
    writeArray(out, "t2_be_en", shearBE, &P::en);
    writeArray(out, "t2_be_st", shearBE, &P::st);
    writeArray(out, "t2_be_sn", shearBE, &P::sn);
    writeArray(out, "t2_ix_et", shearImplex, &P::et);
    writeArray(out, "t2_ix_st", shearImplex, &P::st);
    writeArray(out, "t2_ix_st_p", shearImplex, &P::st_p);
    out << "\n" << contactPlotPart;
    return out.str();
}
} // namespace BvVerification

// With kn = kt = 1000 and mu = 0.5, the normal amplitude 0.0015 gives at most 1.5 in compression.
// The shear amplitude 0.002 exceeds mu/kt = 0.0005, so the interface slides and the peak should be
// 0.5. The IMPL-EX runs are only plotted.
void UnitTest_ContactMaterial()
{
    using namespace BvVerification;
    const double kn = 1000.0;
    const double kt = 1000.0;
    const double mu = 0.5;
    const auto normalBE = runNormalCycleTest(kn, kt, mu, false, 0.0015, 40);
    const auto normalImplex = runNormalCycleTest(kn, kt, mu, true, 0.0015, 40);
    const auto shearBE = runShearCycleTest(kn, kt, mu, false, 20, 100, 0.002);
    const auto shearImplex = runShearCycleTest(kn, kt, mu, true, 20, 100, 0.002);
    reportContactTests(kn, mu, normalBE, shearBE);
    runPythonScript(buildContactPlotScript(kn, kt, mu, normalBE, normalImplex, shearBE, shearImplex));
}
