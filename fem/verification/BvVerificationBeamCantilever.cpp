/*
 * Builds two small cantilever models from quadratic beams, solves them and prints the numerical
 * tip deflection and section forces beside closed-form Timoshenko values. runBeamCantilever and
 * runBeamCantileverSelfWeight fill result structs, the report functions turn these into text, and
 * the UnitTest_ entry points chain the two and print to std::cout. Each beam's output is read as a
 * 3x3 block whose rows are its nodes in insertion order and whose columns are N, M and V.
 */
#include "BvVerificationBeamCantilever.h"

#include "BvConstraintFix.h"
#include "BvElementBeam2D3N.h"
#include "BvMesh.h"
#include "BvVerificationModel.h"
#include "BvVerificationSteel.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <cmath>
#include <iostream>
#include <sstream>

namespace BvVerification
{
namespace
{
constexpr double cantileverLength = 100.0;
constexpr double tipForce = -1.0;

// The section forces of a beam's last output, or zeros when the beam reports none.
Eigen::Matrix3d sectionForces(BvElement& beam)
{
    // Any other shape, such as an empty block after a failed solve, yields zeros so that the
    // report still prints.
    const Eigen::MatrixXd& block = beam.output().primaryOutput;
    if (block.rows() != 3 || block.cols() != 3)
        return Eigen::Matrix3d::Zero();
    return block;
}

void writeRow(std::ostream& out, const Eigen::Matrix3d& forces, int row)
{
    out << forces(row, 0) << ", " << forces(row, 1) << ", " << forces(row, 2);
}

double relativeError(double numerical, double analytical)
{
    const double difference = numerical - analytical;
    // Falls back to the absolute difference when the reference is zero; e.g. 1.02 against 1.0
    // gives 0.02.
    return std::abs(analytical) > 0.0 ? std::abs(difference / analytical) : std::abs(difference);
}

// The self-weight line load of thickness type 0: -rho g A, pointing along -y.
double selfWeightLoad()
{
    return -Steel::rho * Steel::g * Steel::A;
}
} // namespace

double selfWeightMoment(double q, double L, double x)
{
    // Moment of a uniform load q over the overhang L - x; with q = -2, L = 100 and x = 50 it is
    // -2500.
    return q * (L - x) * (L - x) / 2.0;
}

double selfWeightShear(double q, double L, double x)
{
    // Shear at x equals the load on the overhang; with q = -2, L = 100 and x = 50 it is -100.
    return q * (L - x);
}

BeamCantileverResult runBeamCantilever()
{
    const double L = cantileverLength;
    BvVerificationModel model;
    const auto clamp = model.addNode(0.0, 0.0);
    const auto tip = model.addNode(L, 0.0);
    const auto middle = model.addNode(L / 2.0, 0.0);
    // Node order is end, end, middle, so the output rows are clamp 0, tip 1 and middle 2.
    const auto beam = model.addBeam({clamp, tip, middle}, 0);
    // Fixing all three dofs of the first node makes it a clamped end.
    model.addFix(clamp, true, true, true);
    model.addNodalLoad(tip, 0.0, tipForce, 0.0);

    BeamCantileverResult result;
    // Displacement and forces are read even when the solve fails, so solved tells whether they
    // hold results.
    result.solved = model.solve(nullptr);
    result.uyTip = model.displacement(tip->id, BvNode::Uy);
    result.forces = sectionForces(*beam);
    return result;
}

std::string beamCantileverReport(const BeamCantileverResult& result)
{
    std::ostringstream out;
    out << ruleLine() << "UnitTest_BeamCantilever\n"
        << "  L                       = " << cantileverLength << " m\n"
        << "  Fy (tip)                = " << tipForce << " N\n"
        << "  Uy numerical (tip)      = " << result.uyTip << "\n"
        << "  Uy analytical (Timo.)   = " << tipLoadUyAnalytical << "\n"
        << "      bending part        = " << tipLoadUyBending << "\n"
        << "      shear   part        = " << tipLoadUyShear << "\n"
        << "  relative error          = " << relativeError(result.uyTip, tipLoadUyAnalytical) << "\n"
        << "  internal forces (local frame, [N, M, V])\n";
    // Rows are printed in position order (clamp, middle, tip), which is not their row order.
    out << "    node 0 (clamp, x=0)   = [";
    writeRow(out, result.forces, 0);
    out << "]\n    node 2 (mid,   x=L/2) = [";
    writeRow(out, result.forces, 2);
    out << "]\n    node 1 (tip,   x=L)   = [";
    writeRow(out, result.forces, 1);
    out << "]\n" << ruleLine();
    return out.str();
}

BeamSelfWeightResult runBeamCantileverSelfWeight()
{
    const double L = cantileverLength;
    BvVerificationModel model;
    BvVerificationModel::NodeList nodes;
    // Five nodes at quarter points; nodes 1 and 3 become the mid nodes of the two elements.
    for (int i = 0; i <= 4; ++i)
        nodes.push_back(model.addNode(L / 4.0 * i, 0.0));
    const auto beam0 = model.addBeam({nodes[0], nodes[2], nodes[1]}, 0);
    const auto beam1 = model.addBeam({nodes[2], nodes[4], nodes[3]}, 0);
    model.addFix(nodes[0], true, true, true);
    model.addSelfWeight(beam0);
    model.addSelfWeight(beam1);

    BeamSelfWeightResult result;
    result.solved = model.solve(nullptr);
    result.uyTip = model.displacement(nodes[4]->id, BvNode::Uy);
    result.forces0 = sectionForces(*beam0);
    result.forces1 = sectionForces(*beam1);
    return result;
}

std::string beamSelfWeightReport(const BeamSelfWeightResult& result)
{
    const double L = cantileverLength;
    const double q = selfWeightLoad();
    // Tip deflection of a Timoshenko cantilever under a uniform load: bending qL^4/(8EI) plus
    // shear qL^2/(2 kappa G A).
    const double bending = q * std::pow(L, 4) / (8.0 * Steel::E * Steel::I);
    const double shear = q * L * L / (2.0 * Steel::kappa * Steel::G * Steel::A);
    const double analytical = bending + shear;

    std::ostringstream out;
    out << ruleLine() << "UnitTest_BeamCantileverSelfWeight (2 elements)\n"
        << "  L                       = " << L << " m\n"
        << "  q (= -rho*g*A)          = " << q << " N/m\n"
        << "  Uy numerical (tip)      = " << result.uyTip << "\n"
        << "  Uy analytical (Timo.)   = " << analytical << "\n"
        << "      bending part        = " << bending << "\n"
        << "      shear   part        = " << shear << "\n"
        << "  relative error (Uy tip) = " << relativeError(result.uyTip, analytical) << "\n"
        << "  Internal forces at 5 stations (local frame, [N, M, V])\n";
    const auto station = [&](const char* label, const Eigen::Matrix3d& forces, int row, double x)
    {
        out << label;
        writeRow(out, forces, row);
        out << "]  ref M=" << selfWeightMoment(q, L, x) << " V=" << selfWeightShear(q, L, x) << "\n";
    };
    station("    x=0    (clamp)  num=[", result.forces0, 0, 0.0);
    station("    x=L/4  (mid1)   num=[", result.forces0, 2, L / 4.0);
    // Row 1 of the first element is its end node at L/2.
    station("    x=L/2  e1->end  num=[", result.forces0, 1, L / 2.0);
    // The second element's first row sits at the same node; it is printed without a reference
    // value, to be compared with the line above.
    out << "    x=L/2  e2->beg  num=[";
    writeRow(out, result.forces1, 0);
    out << "]  (continuity check)\n";
    station("    x=3L/4 (mid2)   num=[", result.forces1, 2, 3.0 * L / 4.0);
    station("    x=L    (tip)    num=[", result.forces1, 1, L);
    out << ruleLine();
    return out.str();
}
} // namespace BvVerification

void UnitTest_BeamCantilever()
{
    // Runs the model and prints its report in one expression; the flush pushes the report out at
    // once.
    std::cout << BvVerification::beamCantileverReport(BvVerification::runBeamCantilever()) << std::flush;
}

void UnitTest_BeamCantileverSelfWeight()
{
    std::cout << BvVerification::beamSelfWeightReport(BvVerification::runBeamCantileverSelfWeight())
              << std::flush;
}
