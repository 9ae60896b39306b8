#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

class BvMesh;

// The built-in plane-strain cantilever of six-node triangles: L = 100, h = 2.2, 45 cells of two
// triangles, E = 1000, nu = 0, clamped along x = 0 and loaded at x = L by Fy = -1 lumped 1/6,
// 2/3, 1/6 over the end edge; the work-conjugate end deflection is compared with the Timoshenko
// beam Fy L^3/(3 E I) + Fy L/((5/6) G h).
namespace BvVerification
{
namespace TriangleCantilever
{
constexpr double length = 100.0;
constexpr double height = 2.2;
constexpr int cells = 45;
constexpr double youngsModulus = 1000.0;
constexpr double poissonsRatio = 0.0;
constexpr double density = 0.0;
constexpr double tipForce = -1.0;
// Fy L^3/(3 E I) with I = h^3/12, and Fy L/((5/6) G h) with G = E/(2 (1 + nu)).
constexpr double uyBending = -375.65740045078877;
constexpr double uyShear = -0.10909090909090909;
constexpr double uyAnalytical = -375.7664913598797;
} // namespace TriangleCantilever

struct TriangleCantileverResult
{
    bool solved = false;
    std::string error;
    int nodeCount = 0;
    // uy of the end edge's bottom corner, middle node and top corner.
    double uyBottom = 0.0;
    double uyMiddle = 0.0;
    double uyTop = 0.0;
    // The solved model, for the plot script.
    boost::shared_ptr<BvMesh> mesh;

    // 1/6, 2/3, 1/6 of the three, the weighting of the lumped end load.
    double uyWorkConjugate() const { return uyBottom / 6.0 + 2.0 * uyMiddle / 3.0 + uyTop / 6.0; }
};

TriangleCantileverResult runTriangleCantilever();
std::string triangleCantileverReport(const TriangleCantileverResult& result);
// The plot of the solved mesh: nodes, displacements, nodal sigma_xx and sigma_xy averaged over the
// elements with stress output, and the six-node connectivity, then the plotting part.
std::string buildT6PlotScript(const BvMesh& mesh);
} // namespace BvVerification
