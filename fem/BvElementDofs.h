#pragma once

#include "BvElement.h"

#include <Eigen/Core>
#include <vector>

class BvMesh;

// The degrees of freedom of an element: the same dof ids at each of its nodes, node by node, in
// the order of its stiffness and force. Also the displacements of those dofs at the element's
// birth (the start of its activation stage): its strains count from them, so a part placed on an
// already deformed model starts unstrained.
class BvElementDofs
{
public:
    // nodeCount x dofIds.size() dofs; reference displacements zero.
    BvElementDofs(std::size_t nodeCount, const std::vector<int>& dofIds);
    ~BvElementDofs();

    // The (node position, dof id) pairs while the element is active, an empty list otherwise.
    const BvElement::DofList& of(const BvElement& element) const;
    // Their number while the element is active, 0 otherwise.
    int countOf(const BvElement& element) const;

    // The stage-start hook: when the element's model is in the element's own activation stage,
    // stores the model's current displacements of the element's dofs (0 for a dof without
    // equation); at any other stage it does nothing.
    void captureAtBirth(const BvElement& element);
    // Writes the current displacements of the element's dofs minus the stored ones into `out`,
    // which has size() entries.
    void relative(const BvMesh& mesh, const BvElement& element, Eigen::Ref<Eigen::VectorXd> out) const;

    const Eigen::VectorXd& reference() const { return m_reference; }
    Eigen::Index size() const { return m_reference.size(); }

private:
    BvElement::DofList m_list;
    Eigen::VectorXd m_reference;
};
