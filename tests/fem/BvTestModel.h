#pragma once

#include "BvMesh.h"

#include <Eigen/Core>
#include <boost/shared_ptr.hpp>
#include <initializer_list>
#include <vector>

// A small analysis model for element tests: nodes whose listed dofs get equations in creation
// order (as the solver's numbering would give them), displacements set per node dof, and a dense
// assembly of element stiffness and force through the elements' own dof lists.
class BvTestModel
{
public:
    BvTestModel();

    // A node at (x, y) whose dofs (ids 0 to 5) get the next equations; U grows with zeros.
    boost::shared_ptr<BvNode> addNode(double x, double y, std::initializer_list<int> dofs);
    // Sets the current displacement of an equation-carrying node dof.
    void setDisplacement(const BvNode& node, int dof, double value);
    // Sets the displacements of an element's dofs, in the order of its dofs list.
    void setElementDisplacements(const BvElement& element, const Eigen::VectorXd& u);
    // The displacement field u(x, y) = (ux, uy) on every node's ux and uy.
    template <typename Field> void setField(Field field)
    {
        for (const auto& entry : mesh->nodes)
        {
            const Eigen::Vector2d u = field(entry.second->x, entry.second->y);
            setDisplacement(*entry.second, BvNode::Ux, u[0]);
            setDisplacement(*entry.second, BvNode::Uy, u[1]);
        }
    }
    // Sum of the elements' stiffness matrices (n x n over all equations).
    Eigen::MatrixXd assembleStiffness(const std::vector<boost::shared_ptr<BvElement>>& elements) const;
    // Sum of the elements' force vectors (R: minus the internal force).
    Eigen::VectorXd assembleForce(const std::vector<boost::shared_ptr<BvElement>>& elements) const;
    // Equation of a node dof.
    static int equation(const BvNode& node, int dof)
    {
        return node.dofs[static_cast<std::size_t>(dof)].equation;
    }

    boost::shared_ptr<BvMesh> mesh;

private:
    int m_equations = 0;
    int m_nextId = 0;
};
