/*
 * Penalty support of one node: each set flag among fixX, fixY, fixRz adds a spring of stiffness
 * SP, always in the order ux, uy, rz. dofs, compute and reaction all follow that order, so row k
 * of the stiffness and force belongs to the k-th dof entry. While inactive, the dof list and the
 * stiffness count are empty.
 */
#include "BvConstraintFix.h"

#include "BvMesh.h"

BvConstraintFix::BvConstraintFix(int id, const boost::shared_ptr<BvNode>& node,
                                 const boost::shared_ptr<BvMesh>& mesh)
    : BvConstraint(id, {node}, mesh)
{
}

BvConstraintFix::~BvConstraintFix() = default;

const BvElement::DofList& BvConstraintFix::dofs() const
{
    // The list is thread_local and rebuilt on each call. A returned reference therefore holds only
    // until the same thread calls dofs again on any BvConstraintFix.
    thread_local DofList list;
    list.clear();
    if (!isActive())
        return list;
    if (fixX)
        list.emplace_back(0, BvNode::Ux);
    if (fixY)
        list.emplace_back(0, BvNode::Uy);
    if (fixRz)
        list.emplace_back(0, BvNode::Rz);
    return list;
}

int BvConstraintFix::stiffnessDofCount() const
{
    return isActive() ? fixedCount() : 0;
}

const BvElementResult& BvConstraintFix::compute(int what)
{
    thread_local BvElementResult result;
    result.clear();
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model || !(what & (StiffnessBit | ForceBit)))
        return result;

    const int n = fixedCount();
    if (what & StiffnessBit)
        result.stiffness = model->SP * Eigen::MatrixXd::Identity(n, n);
    if (what & ForceBit)
    {
        result.force.resize(n);
        const BvNode& node = *nodes[0];
        int row = 0;
        if (fixX)
            result.force[row++] = -model->SP * model->displacement(node, BvNode::Ux);
        if (fixY)
            result.force[row++] = -model->SP * model->displacement(node, BvNode::Uy);
        if (fixRz)
            result.force[row++] = -model->SP * model->displacement(node, BvNode::Rz);
    }
    return result;
}

bool BvConstraintFix::reaction(int& nodeId, double& rx, double& ry, double& mz) const
{
    // The outputs are reset before the mesh check, so an empty mesh leaves nodeId at -1 and all
    // forces at zero.
    nodeId = -1;
    rx = ry = mz = 0.0;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model)
        return false;
    const BvNode& node = *nodes[0];
    nodeId = node.id;
    if (fixX)
        rx = -model->SP * model->displacement(node, BvNode::Ux);
    if (fixY)
        ry = -model->SP * model->displacement(node, BvNode::Uy);
    if (fixRz)
        mz = -model->SP * model->displacement(node, BvNode::Rz);
    return true;
}

int BvConstraintFix::fixedCount() const
{
    return int(fixX) + int(fixY) + int(fixRz);
}
