/*
 * Builds a small dense model on a mesh for element tests. addNode gives each listed dof the next
 * equation number and grows U to match. setDisplacement writes into U through those numbers. The
 * two assemble methods add each element's stiffness or force into full arrays indexed by the same
 * numbers, so all nodes must be added before assembly.
 */
#include "BvTestModel.h"

#include <boost/make_shared.hpp>

BvTestModel::BvTestModel() : mesh(BvMesh::create()) {}

boost::shared_ptr<BvNode> BvTestModel::addNode(double x, double y, std::initializer_list<int> dofs)
{
    const double xyz[3] = {x, y, 0.0};
    const auto node = boost::make_shared<BvNode>(m_nextId++, xyz, mesh);
    // conservativeResize keeps old displacements but leaves new entries unset, so only the new
    // tail is zeroed; e.g. with 4 equations and dofs {0, 1}, the node gets equations 4 and 5 and U
    // grows to 6.
    const Eigen::Index before = m_equations;
    for (const int dof : dofs)
        node->dofs[static_cast<std::size_t>(dof)] = {true, m_equations++};
    mesh->addNode(node);
    mesh->U.conservativeResize(m_equations);
    mesh->U.tail(m_equations - before).setZero();
    return node;
}

void BvTestModel::setDisplacement(const BvNode& node, int dof, double value)
{
    mesh->U[equation(node, dof)] = value;
}

void BvTestModel::setElementDisplacements(const BvElement& element, const Eigen::VectorXd& u)
{
    const BvElement::DofList& dofs = element.dofs();
    // u is read in the element's dof order, so it needs at least dofs.size() entries.
    for (std::size_t i = 0; i < dofs.size(); ++i)
        setDisplacement(*element.nodes[dofs[i].first], dofs[i].second, u[static_cast<Eigen::Index>(i)]);
}

Eigen::MatrixXd
BvTestModel::assembleStiffness(const std::vector<boost::shared_ptr<BvElement>>& elements) const
{
    Eigen::MatrixXd K = Eigen::MatrixXd::Zero(m_equations, m_equations);
    for (const auto& element : elements)
    {
        const Eigen::MatrixXd ke = element->compute(BvElement::StiffnessBit).stiffness;
        const BvElement::DofList dofs = element->dofs();
        // ke(i, j) is added at the global equations of local dofs i and j, so nodes that elements
        // share sum their contributions.
        for (std::size_t i = 0; i < dofs.size(); ++i)
            for (std::size_t j = 0; j < dofs.size(); ++j)
                K(equation(*element->nodes[dofs[i].first], dofs[i].second),
                  equation(*element->nodes[dofs[j].first], dofs[j].second)) +=
                    ke(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
    }
    return K;
}

Eigen::VectorXd BvTestModel::assembleForce(const std::vector<boost::shared_ptr<BvElement>>& elements) const
{
    Eigen::VectorXd R = Eigen::VectorXd::Zero(m_equations);
    for (const auto& element : elements)
    {
        const Eigen::VectorXd fe = element->compute(BvElement::ForceBit).force;
        const BvElement::DofList dofs = element->dofs();
        for (std::size_t i = 0; i < dofs.size(); ++i)
            R[equation(*element->nodes[dofs[i].first], dofs[i].second)] += fe[static_cast<Eigen::Index>(i)];
    }
    return R;
}
