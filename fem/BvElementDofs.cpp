/*
 * Lays out an element's dofs node by node and keeps their displacements at the element's birth, so
 * strains are measured from that state.
 */
#include "BvElementDofs.h"

#include "BvMesh.h"
#include "BvNode.h"

BvElementDofs::BvElementDofs(std::size_t nodeCount, const std::vector<int>& dofIds)
{
    // For 3 nodes and ids {Ux, Uy, Rz}, the list is (0,Ux), (0,Uy), (0,Rz), (1,Ux), and so on, so
    // entry i belongs to node i / dofIds.size().
    for (std::size_t k = 0; k < nodeCount; ++k)
        for (const int dof : dofIds)
            m_list.emplace_back(k, dof);
    m_reference = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(m_list.size()));
}

BvElementDofs::~BvElementDofs() = default;

const BvElement::DofList& BvElementDofs::of(const BvElement& element) const
{
    // A function-local static, so the reference returned for an inactive element stays valid after
    // the call.
    static const BvElement::DofList none;
    return element.isActive() ? m_list : none;
}

int BvElementDofs::countOf(const BvElement& element) const
{
    return element.isActive() ? static_cast<int>(m_list.size()) : 0;
}

void BvElementDofs::captureAtBirth(const BvElement& element)
{
    const boost::shared_ptr<BvMesh> model = element.mesh.lock();
    // A lost mesh, or any stage other than the element's own, leaves the stored reference as it
    // is, so later stages never reset it.
    if (!model || model->currentStage != element.stage)
        return;
    for (std::size_t i = 0; i < m_list.size(); ++i)
        m_reference[static_cast<Eigen::Index>(i)] =
            model->displacement(*element.nodes[m_list[i].first], m_list[i].second);
}

void BvElementDofs::relative(const BvMesh& mesh, const BvElement& element,
                             Eigen::Ref<Eigen::VectorXd> out) const
{
    for (std::size_t i = 0; i < m_list.size(); ++i)
    {
        const Eigen::Index row = static_cast<Eigen::Index>(i);
        // Writes one entry per list entry and never resizes `out`.
        out[row] = mesh.displacement(*element.nodes[m_list[i].first], m_list[i].second) - m_reference[row];
    }
}
