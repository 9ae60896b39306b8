/*
 * Holds a flat vector of nodal displacements recorded once, and subtracts it from later ones so
 * that deformation counts only from that moment. captureAtBirth decides when to record, capture
 * records, and relative reads the difference; both loops walk the same node-major layout.
 */
#include "BvReferenceDisplacements.h"

#include "BvElement.h"
#include "BvMesh.h"
#include "BvNode.h"

// m_dofIds is declared before m_values, so it has already been moved in when the size is computed.
BvReferenceDisplacements::BvReferenceDisplacements(std::size_t nodeCount, std::vector<int> dofIds)
    : m_dofIds(std::move(dofIds)),
      m_values(Eigen::VectorXd::Zero(static_cast<Eigen::Index>(nodeCount * m_dofIds.size())))
{
}

BvReferenceDisplacements::~BvReferenceDisplacements() = default;

void BvReferenceDisplacements::capture(const BvMesh& mesh,
                                       const std::vector<boost::shared_ptr<BvNode>>& nodes)
{
    Eigen::Index row = 0;
    // With two dof ids, entry 2k+j belongs to node k and dof j; surplus nodes are cut off at a
    // node boundary.
    for (std::size_t k = 0; k < nodes.size() && row < m_values.size(); ++k)
        for (const int dof : m_dofIds)
            m_values[row++] = mesh.displacement(*nodes[k], dof);
}

void BvReferenceDisplacements::relative(const BvMesh& mesh,
                                        const std::vector<boost::shared_ptr<BvNode>>& nodes,
                                        Eigen::Ref<Eigen::VectorXd> out) const
{
    Eigen::Index row = 0;
    for (std::size_t k = 0; k < nodes.size() && row < m_values.size(); ++k)
        for (const int dof : m_dofIds)
        {
            // out must hold at least size() entries; no size check is made here.
            out[row] = mesh.displacement(*nodes[k], dof) - m_values[row];
            ++row;
        }
}

void BvReferenceDisplacements::captureAtBirth(const BvElement& element)
{
    // An expired mesh leaves the stored values unchanged.
    const boost::shared_ptr<BvMesh> model = element.mesh.lock();
    if (model && model->currentStage == element.stage)
        capture(*model, element.nodes);
}
