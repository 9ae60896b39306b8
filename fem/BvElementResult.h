#pragma once

#include <Eigen/Core>

// What an element, constraint or load hands to the solver and the step record: its stiffness and
// residual contribution in the order of its dofs list, and up to two per-node output blocks.
struct BvElementResult
{
    // Kinds of the output blocks; the primary block carries 1 to 3, the secondary 4 or 5.
    enum OutputKind
    {
        NoOutput = 0,
        BeamForces = 1,         // N, M, V per node
        Stress = 2,             // xx, yy, zz, xy, yz, xz in Pa per node
        InterfaceTractions = 3, // St, Sn per node
        PlasticStatus = 4,      // plastic flag (0, 1, 2), return-mapping iterations
        BeamFibreStress = 5     // extrados, intrados
    };

    // n x n, rows and columns in the order of the object's dofs list.
    Eigen::MatrixXd stiffness;
    // Contribution to R = applied minus internal force (elements give their internal force negated).
    Eigen::VectorXd force;
    // One row per node of the object, one column per component.
    Eigen::MatrixXd primaryOutput;
    int primaryKind = NoOutput;
    Eigen::MatrixXd secondaryOutput;
    int secondaryKind = NoOutput;

    // Back to the empty record: no stiffness, no force, no output blocks.
    void clear();
};
