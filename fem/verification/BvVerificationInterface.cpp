/*
 * Builds the six-node interface test on a BvVerificationModel, solves it, collects the slave and
 * master displacements and the integration-point tractions, and formats them as a text report and
 * a Python plot script. runInterfaceElement lays a master and a slave edge on the same segment
 * (0,0)-(L,0), with nodes in the order x = 0, L, L/2. It fixes the masters in x and y and imposes
 * the slave displacements. interfaceReport prints the result beside the InterfaceTest constants,
 * and UnitTest_InterfaceElement reorders the node triples into xi order for the plot script.
 */
#include "BvVerificationInterface.h"

#include "BvConstraintFix.h"
#include "BvConstraintImposedDof.h"
#include "BvConstraintInterface2D6N.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMesh.h"
#include "BvPythonLauncher.h"
#include "BvVerificationModel.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <boost/make_shared.hpp>
#include <iostream>
#include <sstream>

namespace BvVerification
{
namespace
{
// Writes "(a, b, c)" in whatever format the stream currently has.
void writeTriple(std::ostream& out, const std::array<double, 3>& values)
{
    out << "(" << values[0] << ", " << values[1] << ", " << values[2] << ")";
}

// Defines one three-element numpy array in the generated script.
void writeArray(std::ostream& out, const char* name, const std::array<double, 3>& values)
{
    out << name << " = np.array([" << values[0] << ", " << values[1] << ", " << values[2] << "])\n";
}

// Expects L, Kn, Kt, ux_imp, xi_n, x_n, uy_imp, ux_act, uy_act, ST_n and SN_n to be defined, with
// every triple in xi order. Because the master is fixed, the normal jump is the slave uy, so
// SN_ref is Kn times the interpolated imposed uy, for example 100 * (-1) = -100 at xi = -1. ST_ref
// is constant at Kt * ux_imp = 200. The deformed shape is drawn scaled by 5.
const char* const interfacePlotPart = R"(def lag(xi, y):
    # Quadratic Lagrange interpolation through (xi_n[i], y[i]).
    result = np.zeros_like(xi)
    for i in range(3):
        term = np.full_like(xi, y[i])
        for j in range(3):
            if j != i:
                term = term * (xi - xi_n[j]) / (xi_n[i] - xi_n[j])
        result = result + term
    return result

xi = np.linspace(-1.0, 1.0, 200)
x = (xi + 1.0) * 0.5 * L
ST_fit = lag(xi, ST_n)
SN_fit = lag(xi, SN_n)
ST_ref = np.full_like(xi, Kt * ux_imp)
SN_ref = Kn * lag(xi, uy_imp)

fig, axes = plt.subplots(3, 1, figsize=(10, 12))

ax = axes[0]
ax.plot([0.0, L], [0.0, 0.0], 'k-o', label='master (fixed)')
ax.plot(x_n + 5.0 * ux_act, 5.0 * uy_act, 'r-o', label='slave deformed (scale=5)')
for i in range(3):
    ax.plot([x_n[i], x_n[i] + 5.0 * ux_act[i]], [0.0, 5.0 * uy_act[i]], 'b--')
ax.set_title('Interface element: deformed configuration')
ax.set_xlabel('x [m]')
ax.set_ylabel('y (scaled) [m]')
ax.set_aspect('equal')

ax = axes[1]
ax.plot(x, ST_ref, 'k--', label='analytical (Kt * ux_imp)')
ax.plot(x, ST_fit, 'b-', label='computed (Lagrange)')
ax.plot(x_n, ST_n, 'ro', label='nodal values')
ax.set_title('Tangential traction ST(x)')
ax.set_xlabel('x [m]')
ax.set_ylabel('ST [N/m^2]')

ax = axes[2]
ax.plot(x, SN_ref, 'k--', label='analytical (Kn * uy_slave(xi))')
ax.plot(x, SN_fit, 'b-', label='computed (Lagrange)')
ax.plot(x_n, SN_n, 'ro', label='nodal values')
ax.set_title('Normal traction SN(x)')
ax.set_xlabel('x [m]')
ax.set_ylabel('SN [N/m^2]')

for ax in axes:
    ax.legend(loc='best')
    ax.grid(True, alpha=0.3)

plt.tight_layout()
plt.show()
)";
} // namespace

InterfaceResult runInterfaceElement()
{
    using namespace InterfaceTest;
    const double L = length;
    BvVerificationModel model;
    // Nodes are ordered end, end, middle (x = 0, L, L/2). The slaves coincide with the masters, so
    // the initial gap is zero.
    BvVerificationModel::NodeList masters{model.addNode(0.0, 0.0), model.addNode(L, 0.0),
                                          model.addNode(L / 2.0, 0.0)};
    BvVerificationModel::NodeList slaves{model.addNode(0.0, 0.0), model.addNode(L, 0.0),
                                         model.addNode(L / 2.0, 0.0)};
    const auto material =
        boost::make_shared<BvMaterialCohesiveElastic2D>(normalStiffness, tangentialStiffness);
    // The interface takes the three masters followed by the three slaves, each in the same x
    // order.
    const auto interface =
        model.addInterface({masters[0], masters[1], masters[2], slaves[0], slaves[1], slaves[2]}, material);
    // x and y are held on every master; rotation is left free.
    for (const auto& master : masters)
        model.addFix(master, true, true, false);
    // Every slave gets ux = 1 and its own uy from uyImposed in node order, for example s1 at x = L
    // gets +1.
    for (std::size_t j = 0; j < 3; ++j)
    {
        model.addImposedDof(slaves[j], BvNode::Ux, uxImposed);
        model.addImposedDof(slaves[j], BvNode::Uy, uyImposed[j]);
    }

    InterfaceResult result;
    // Displacements and tractions are read whatever the outcome; the report shows solved and error
    // beside them.
    result.solved = model.solve(&result.error);
    for (std::size_t j = 0; j < 3; ++j)
    {
        result.ux[j] = model.displacement(slaves[j]->id, BvNode::Ux);
        result.uy[j] = model.displacement(slaves[j]->id, BvNode::Uy);
        result.masterUx[j] = model.displacement(masters[j]->id, BvNode::Ux);
        result.masterUy[j] = model.displacement(masters[j]->id, BvNode::Uy);
    }
    // Point i sits at xi = -1, 0, +1; its traction is the law's value there, unlike the element's
    // output block, which carries the mean traction in every row.
    for (std::size_t i = 0; i < 3; ++i)
    {
        // If a point has no material or a stress of another size, st and sn stay at their zero
        // initial values.
        const boost::shared_ptr<BvMaterial>& point = interface->material(i);
        if (point && point->stress().size() == 2)
        {
            result.st[i] = point->stress()[0];
            result.sn[i] = point->stress()[1];
        }
    }
    return result;
}

// Compares the computed and closed-form triples line by line.
std::string interfaceReport(const InterfaceResult& result)
{
    using namespace InterfaceTest;
    std::ostringstream out;
    out << ruleLine() << "UnitTest_InterfaceElement (interface 2D6N)\n"
        << "  L                              = " << length << " m\n"
        << "  Kn (normal)                    = " << normalStiffness << " N/m^3\n"
        << "  Kt (tangential)                = " << tangentialStiffness << " N/m^3\n"
        << "  Imposed Ux on all slaves       = " << uxImposed << "\n"
        << "  Imposed Uy at slaves (s0,s1,s2)= ";
    writeTriple(out, uyImposed);
    out << "\n"
        << "  Analysis succeeded             = " << yesNo(result.solved) << "\n"
        << "  Last error                     = " << quoted(result.error) << "\n"
        << separatorLine() << "  Slave Ux actual (s0, s1, s2)   = ";
    writeTriple(out, result.ux);
    out << "\n  Slave Uy actual (s0, s1, s2)   = ";
    writeTriple(out, result.uy);
    // The tractions are already in xi order and can be set beside the analytic triples directly;
    // ux and uy above stay in node order.
    out << "\n" << separatorLine() << "  ST at xi=(-1, 0, +1) computed  = ";
    writeTriple(out, result.st);
    out << "\n  ST at xi=(-1, 0, +1) analytic  = ";
    writeTriple(out, stAnalytical);
    out << "\n  SN at xi=(-1, 0, +1) computed  = ";
    writeTriple(out, result.sn);
    out << "\n  SN at xi=(-1, 0, +1) analytic  = ";
    writeTriple(out, snAnalytical);
    out << "\n" << ruleLine();
    return out.str();
}

// xi_n and x_n are fixed here as -1, 0, +1 and 0, L/2, L, so the caller must pass every triple in
// that order.
std::string buildInterfacePlotScript(double L, double Kn, double Kt, double uxImposed,
                                     const std::array<double, 3>& uyImposed,
                                     const std::array<double, 3>& uxActual,
                                     const std::array<double, 3>& uyActual,
                                     const std::array<double, 3>& stNodal,
                                     const std::array<double, 3>& snNodal)
{
    std::ostringstream out;
    setScriptFormat(out);
    out << scriptImports() << "\n"
        << "L  = " << L << "\nKn = " << Kn << "\nKt = " << Kt << "\nux_imp = " << uxImposed << "\n";
    writeArray(out, "xi_n", {-1.0, 0.0, 1.0});
    writeArray(out, "x_n", {0.0, L * 0.5, L});
    writeArray(out, "uy_imp", uyImposed);
    writeArray(out, "ux_act", uxActual);
    writeArray(out, "uy_act", uyActual);
    writeArray(out, "ST_n", stNodal);
    writeArray(out, "SN_n", snNodal);
    out << "\n" << interfacePlotPart;
    return out.str();
}
} // namespace BvVerification

void UnitTest_InterfaceElement()
{
    using namespace BvVerification;
    // The model is solved once; the report and the plot share this one result.
    const InterfaceResult r = runInterfaceElement();
    std::cout << interfaceReport(r) << std::flush;
    // The plot takes every triple in xi order: slave s0 (x = 0), s2 (L/2), s1 (L).
    runPythonScript(buildInterfacePlotScript(InterfaceTest::length, InterfaceTest::normalStiffness,
                                             InterfaceTest::tangentialStiffness, InterfaceTest::uxImposed,
                                             {-1.0, 0.0, 1.0}, {r.ux[0], r.ux[2], r.ux[1]},
                                             {r.uy[0], r.uy[2], r.uy[1]}, r.st, r.sn));
}
