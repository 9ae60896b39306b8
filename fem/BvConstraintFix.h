#pragma once

#include "BvConstraint.h"

// Penalty support of one node: a spring of the model's stiffness SP on each fixed dof (ux, uy,
// rz). Stiffness SP * I, force -SP * u, so a fixed dof stays within (applied force / SP) of zero;
// the same force is the support reaction.
class BvConstraintFix : public BvConstraint
{
public:
    // All flags off and tag -1; the creator sets flags and stage.
    BvConstraintFix(int id, const boost::shared_ptr<BvNode>& node, const boost::shared_ptr<BvMesh>& mesh);
    ~BvConstraintFix() override;

    // (0, 0) if fixX, (0, 1) if fixY, (0, 5) if fixRz, in that order; empty while inactive.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    const BvElementResult& compute(int what) override;
    // Resets the outputs; while active gives the node id and -SP * u of each fixed dof.
    bool reaction(int& nodeId, double& rx, double& ry, double& mz) const override;

    bool fixX = false;
    bool fixY = false;
    bool fixRz = false;
    // Constraint tag of the meshed node, kept for reference only.
    int tag = -1;

private:
    int fixedCount() const;
};
