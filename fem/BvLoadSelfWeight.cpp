/*
 * Spreads an element's weight over its nodes as forces on uy. Node i gets ramp * w_i * q, with w
 * from the element's nodalWeights and q = -gamma * sectionArea * density * gravity. The weights
 * are read once and kept until reset().
 */
#include "BvLoadSelfWeight.h"

#include "BvMesh.h"
#include "BvNode.h"

#include <stdexcept>
#include <string>

namespace
{
std::vector<boost::shared_ptr<BvNode>> nodesOf(const boost::shared_ptr<BvElement>& element)
{
    // A null element yields no nodes, so the load lists no dofs and compute returns an empty
    // result.
    return element ? element->nodes : std::vector<boost::shared_ptr<BvNode>>();
}
} // namespace

BvLoadSelfWeight::BvLoadSelfWeight(int id, const boost::shared_ptr<BvElement>& element,
                                   const boost::shared_ptr<BvMesh>& mesh)
    : BvLoad(id, nodesOf(element), mesh), m_element(element)
{
}

BvLoadSelfWeight::~BvLoadSelfWeight() = default;

const BvElement::DofList& BvLoadSelfWeight::dofs() const
{
    thread_local DofList list;
    list.clear();
    if (isActive())
        for (std::size_t i = 0; i < nodes.size(); ++i)
            list.emplace_back(i, BvNode::Uy);
    return list;
}

int BvLoadSelfWeight::forceDofCount() const
{
    return isActive() ? static_cast<int>(nodes.size()) : 0;
}

const BvElementResult& BvLoadSelfWeight::compute(int what)
{
    thread_local BvElementResult result;
    result.clear();
    // Checked before m_element is used, which covers the null element.
    if (!(what & ForceBit) || nodes.empty())
        return result;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model)
        return result;

    // Weights are cached on first use; reset() clears the flag so the next compute reads them
    // again.
    if (!m_weightsKnown)
    {
        m_weights = m_element->nodalWeights();
        // One weight per node is required, since each weight lands on the matching uy entry of
        // dofs().
        if (m_weights.size() != static_cast<Eigen::Index>(nodes.size()))
            throw std::logic_error("BvLoadSelfWeight: element " + std::to_string(m_element->id) + " gives " +
                                   std::to_string(m_weights.size()) + " nodal weights for " +
                                   std::to_string(nodes.size()) + " nodes");
        m_weightsKnown = true;
    }
    const Eigen::VectorXd& weights = m_weights;
    const double q = -gamma * m_element->sectionArea() * m_element->density() * gravity;
    const double r = ramp(*model);
    result.force.resize(weights.size());
    for (Eigen::Index i = 0; i < weights.size(); ++i)
        result.force[i] = r * weights[i] * q;
    return result;
}

bool BvLoadSelfWeight::reset()
{
    m_weightsKnown = false;
    return true;
}
