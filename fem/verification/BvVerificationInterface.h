#pragma once

#include <array>
#include <string>

// The built-in check of the six-node interface: a master edge from (0, 0) to (L, 0) held fixed and
// a slave edge on it whose nodes are moved by imposed displacements. The linear interface law gives
// the tractions ST = Kt * jump_t and SN = Kn * jump_n at each Simpson point xi = -1, 0, +1; the
// computed tractions are those of the interface's integration points at the same xi, so computed
// and closed-form values describe the same points.
namespace BvVerification
{
namespace InterfaceTest
{
constexpr double length = 100.0;
constexpr double normalStiffness = 100.0;
constexpr double tangentialStiffness = 200.0;
constexpr double uxImposed = 1.0;
// On the slave nodes s0, s1, s2 (x = 0, L, L/2).
constexpr std::array<double, 3> uyImposed{-1.0, 1.0, 0.0};
// The closed-form tractions at xi = -1, 0, +1.
constexpr std::array<double, 3> stAnalytical{200.0, 200.0, 200.0};
constexpr std::array<double, 3> snAnalytical{-100.0, 0.0, 100.0};
} // namespace InterfaceTest

struct InterfaceResult
{
    bool solved = false;
    std::string error;
    // Displacements of the slave nodes in node order s0, s1, s2.
    std::array<double, 3> ux{};
    std::array<double, 3> uy{};
    // Displacements of the master nodes in node order (held by penalty supports, so not exactly 0).
    std::array<double, 3> masterUx{};
    std::array<double, 3> masterUy{};
    // Tractions of the integration points at xi = -1, 0, +1.
    std::array<double, 3> st{};
    std::array<double, 3> sn{};
};

InterfaceResult runInterfaceElement();
std::string interfaceReport(const InterfaceResult& result);
// The plot of the interface test; every triple is in the order xi = -1, 0, +1.
std::string buildInterfacePlotScript(double L, double Kn, double Kt, double uxImposed,
                                     const std::array<double, 3>& uyImposed,
                                     const std::array<double, 3>& uxActual,
                                     const std::array<double, 3>& uyActual,
                                     const std::array<double, 3>& stNodal,
                                     const std::array<double, 3>& snNodal);
} // namespace BvVerification
