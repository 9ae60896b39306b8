/*
 * Prescribes one node dof through a penalty spring. The constructor rejects dof ids outside 0 to
 * DofCount - 1, dofs lists the single entry (0, dof) while active, and compute fills a 1 x 1
 * stiffness SP and a force -SP (u - value).
 */
#include "BvConstraintImposedDof.h"

#include "BvMesh.h"

#include <stdexcept>
#include <string>

BvConstraintImposedDof::BvConstraintImposedDof(int id, const boost::shared_ptr<BvNode>& node, int dof,
                                               double value, const boost::shared_ptr<BvMesh>& mesh)
    : BvConstraint(id, {node}, mesh), m_dof(dof), m_value(value)
{
    if (dof < 0 || dof >= BvNode::DofCount)
        throw std::invalid_argument("BvConstraintImposedDof: dof " + std::to_string(dof) + " is not 0 to 5");
}

BvConstraintImposedDof::~BvConstraintImposedDof() = default;

const BvElement::DofList& BvConstraintImposedDof::dofs() const
{
    thread_local DofList list;
    list.clear();
    if (isActive())
        list.emplace_back(0, m_dof);
    return list;
}

int BvConstraintImposedDof::stiffnessDofCount() const
{
    return isActive() ? 1 : 0;
}

const BvElementResult& BvConstraintImposedDof::compute(int what)
{
    thread_local BvElementResult result;
    result.clear();
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model || !(what & (StiffnessBit | ForceBit)))
        return result;

    if (what & StiffnessBit)
        result.stiffness.setConstant(1, 1, model->SP);
    if (what & ForceBit)
        result.force.setConstant(1, -model->SP * (model->displacement(*nodes[0], m_dof) - m_value));
    return result;
}
