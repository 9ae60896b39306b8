/*
 * Builds a column of two stacked beams that are switched on in two stages, solves it, and collects
 * the final node displacements, the reference displacements the upper beam stored at its birth,
 * and both beams' axial forces. stagedColumnLoads gives the closed-form quantities.
 * stagedColumnReport turns a result into text without running anything, so running and reporting
 * stay separate.
 */
#include "BvVerificationStagedColumn.h"

#include "BvConstraintFix.h"
#include "BvElementBeam2D3N.h"
#include "BvMesh.h"
#include "BvVerificationModel.h"
#include "BvVerificationSteel.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <Eigen/Core>
#include <iostream>
#include <sstream>

namespace BvVerification
{
namespace
{
// N at bottom (end 1), middle and top (end 2) of a beam standing along y.
std::array<double, 3> axialForces(BvElement& beam)
{
    // Block rows follow the beam's node order (end 1, end 2, middle). Rows 0, 2 and 1 are
    // therefore returned as bottom, middle and top. Any other block shape gives three zeros.
    const Eigen::MatrixXd& block = beam.output().primaryOutput;
    if (block.rows() != 3 || block.cols() < 1)
        return {};
    return {block(0, 0), block(2, 0), block(1, 0)};
}
} // namespace

StagedColumnLoads stagedColumnLoads()
{
    StagedColumnLoads loads;
    loads.q = Steel::rho * Steel::g * Steel::A;
    loads.W1 = loads.q * StagedColumn::L1;
    loads.W2 = loads.q * StagedColumn::L2;
    loads.EA = Steel::E * Steel::A;
    return loads;
}

StagedColumnResult runStagedColumn()
{
    BvVerificationModel model;
    // Ids follow creation order, 0 to 4, which the uy loop below relies on. Nodes 3 and 4 appear
    // only in stage 1, and node 1 is shared by both beams.
    const auto n0 = model.addNode(0.0, 0.0, 0);
    const auto n1 = model.addNode(0.0, 1.0, 0);
    const auto n2 = model.addNode(0.0, 0.5, 0);
    const auto n3 = model.addNode(0.0, 2.0, 1);
    const auto n4 = model.addNode(0.0, 1.5, 1);
    const auto beam1 = model.addBeam({n0, n1, n2}, 0, 0);
    // End 1 of the upper beam is the shared node 1, so its bottom inherits whatever node 1 reached
    // in stage 0.
    const auto beam2 = model.addBeam({n1, n3, n4}, 0, 1);
    model.addFix(n0, true, true, true, 0);
    // Stage 0 carries only the lower beam's weight. The upper beam's weight is added together with
    // the beam in stage 1.
    model.addSelfWeight(beam1, 0);
    model.addSelfWeight(beam2, 1);

    StagedColumnResult result;
    // Results are collected even when the solve fails, so the report can show them next to the
    // error text.
    result.solved = model.solve(&result.error);
    for (int id = 0; id < 5; ++id)
        result.uy[static_cast<std::size_t>(id)] = model.displacement(id, BvNode::Uy);
    // Reference entries run ux, uy, rz per node in the beam's node order (node 1, 3, 4).
    const Eigen::VectorXd& reference = beam2->referenceDisplacements();
    // Nine entries are three nodes times (ux, uy, rz). Indices 1, 4 and 7 are therefore the uy of
    // nodes 1, 3 and 4.
    if (reference.size() == 9)
    {
        result.u0Bottom = reference[1];
        result.u0Top = reference[4];
        result.u0Middle = reference[7];
    }
    result.beam1N = axialForces(*beam1);
    result.beam2N = axialForces(*beam2);
    result.supportPenalty = model.mesh()->SP;
    return result;
}

std::string stagedColumnReport(const StagedColumnResult& result)
{
    using namespace StagedColumn;
    const StagedColumnLoads loads = stagedColumnLoads();
    // This is the shortening at the top of a bar of length L1 under its own uniform weight q: the
    // integral of q (L1 - y)/EA from 0 to L1. It is what node 1 should reach in stage 0.
    const double uStage0 = -loads.q * L1 * L1 / (2.0 * loads.EA);
    std::ostringstream out;
    out << ruleLine() << "UnitTest_StagedColumn (2 stacked beams, 2 stages)\n"
        << "  L1, L2                         = " << L1 << ", " << L2 << " m\n"
        << "  E, rho, A                      = " << Steel::E << ", " << Steel::rho << ", " << Steel::A << "\n"
        << "  q = rho*g*A                    = " << loads.q << " N/m\n"
        << "  W1, W2                         = " << loads.W1 << ", " << loads.W2 << " N\n"
        << "  EA                             = " << loads.EA << " N\n"
        << "  Analysis succeeded             = " << yesNo(result.solved) << "\n"
        << "  Last error                     = " << quoted(result.error) << "\n"
        << separatorLine() << "  beam 2 U0 at bottom (node 1 Uy)= " << result.u0Bottom << "\n"
        << "  expected (u_stage0(L1))        = " << uStage0 << "\n"
        << "  beam 2 U0 at top    (node 3 Uy)= " << result.u0Top << "  (expected 0)\n"
        << "  beam 2 U0 at mid    (node 4 Uy)= " << result.u0Middle << "  (expected 0)\n"
        << separatorLine() << "  Final Uy at node 0 (base, fix) = " << result.uy[0] << "\n"
        << "  Final Uy at node 1 (shared)    = " << result.uy[1] << "\n"
        << "  Final Uy at node 2 (mid b1)    = " << result.uy[2] << "\n"
        << "  Final Uy at node 3 (top b2)    = " << result.uy[3] << "\n"
        << "  Final Uy at node 4 (mid b2)    = " << result.uy[4] << "\n"
        << separatorLine() << "  Beam 1 axial N (bot,mid,top)   = (" << result.beam1N[0] << ", "
        << result.beam1N[1] << ", " << result.beam1N[2] << ")\n"
        << "    naive monolithic expected    = (" << -(loads.W1 + loads.W2) << ",      , " << -loads.W2
        << ")\n"
        << "  Beam 2 axial N (bot,mid,top)   = (" << result.beam2N[0] << ", " << result.beam2N[1] << ", "
        << result.beam2N[2] << ")\n"
        << "    naive monolithic expected    = (" << -loads.W2 << ",      , 0)\n"
        << ruleLine();
    return out.str();
}
} // namespace BvVerification

void UnitTest_StagedColumn()
{
    std::cout << BvVerification::stagedColumnReport(BvVerification::runStagedColumn()) << std::flush;
}
