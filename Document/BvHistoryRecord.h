#pragma once

#include <array>
#include <vector>

class BvMesh;

// The results of one converged analysis step, a plain value record. Every per-node array is indexed
// by node id (node ids run 0 .. N-1) and holds N blocks or is empty; a mask entry false means the
// node has no value of that kind and its block holds zeros. The document stores it with its
// results; the collect operations are defined by the analysis engine (fem/BvHistoryRecord.cpp).
struct BvHistoryRecord
{
    // Fills U and U_rel from the model's U through the nodes' equation numbers; stageStart holds six
    // displacements per node id at the start of the stage (empty: all zero).
    void collectDisplacements(const BvMesh& mesh, const std::vector<double>& stageStart);
    // Averages the output blocks of the active elements and contact interfaces per node (the
    // plastic status takes the worst flag and the most iterations instead) and derives the stress
    // measures. Throws std::logic_error when a node id lies outside 0 .. N-1.
    void collectResults(const BvMesh& mesh);
    // Sums the support reactions per node; a reaction naming a node outside 0 .. N-1 is ignored.
    void collectReactions(const BvMesh& mesh);

    // Principal max, mid, min, mean stress, J2, von Mises, octahedral shear and Tresca of a stress
    // (tension positive), from the trigonometric solution of the characteristic cubic.
    static std::array<double, 8> stressInvariants(double sxx, double syy, double szz, double sxy, double syz,
                                                  double sxz);

    int stage = 0;
    // Step within the stage, from 1.
    int step = 0;
    // Load factor of the stage at the end of the step.
    double lambda = 0.0;
    // Six per node: ux, uy, uz, rx, ry, rz (m, rad).
    std::vector<double> U;
    // U minus the displacements at the start of the stage.
    std::vector<double> U_rel;
    // Fourteen per node: Sxx, Syy, Szz, Sxy, Syz, Sxz (Pa, averaged), then the derived measures.
    std::vector<double> stress;
    std::vector<bool> hasStress;
    // Three per node: N (N/m), M (N*m/m), V (N/m).
    std::vector<double> beamForces;
    std::vector<bool> hasBeamForces;
    // Three per node: extrados, intrados, larger absolute value of the two (Pa).
    std::vector<double> beamStress;
    std::vector<bool> hasBeamStress;
    // Two per node: St, Sn (Pa).
    std::vector<double> interfaceTractions;
    std::vector<bool> hasInterfaceTractions;
    // Two per node: plastic flag (0, 1, 2), return-mapping iterations.
    std::vector<double> plasticStatus;
    std::vector<bool> hasPlasticStatus;
    // Three per node: rx, ry (N/m), mz, summed over the node's supports.
    std::vector<double> reaction;
    std::vector<bool> hasReaction;
};
