/*
 * Turns an edge traction into six nodal forces, ux and uy on each of the three edge nodes, scaled
 * by the ramp. The weights come from the caller for a partial traction, else from two-point Gauss
 * integration along the edge.
 */
#include "BvLoadLinear.h"

#include "BvMesh.h"

#include <cmath>
#include <stdexcept>

BvLoadLinear::BvLoadLinear(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes, double qx, double qy,
                           const boost::shared_ptr<BvMesh>& mesh)
    : BvLoad(id, nodes, mesh), qx(qx), qy(qy)
{
    if (nodes.size() != 3)
        throw std::invalid_argument("BvLoadLinear: a quadratic edge needs three nodes, got " +
                                    std::to_string(nodes.size()));
}

BvLoadLinear::BvLoadLinear(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                           const std::array<double, 3>& weights, double qx, double qy,
                           const boost::shared_ptr<BvMesh>& mesh)
    : BvLoadLinear(id, nodes, qx, qy, mesh)
{
    // The delegated constructor checks the nodes first, so a partial traction with the wrong node
    // count throws before its weights are stored.
    m_weights = weights;
}

BvLoadLinear::~BvLoadLinear() = default;

const BvElement::DofList& BvLoadLinear::dofs() const
{
    // One buffer per thread, shared by all loads of this class; a held reference sees it refilled
    // by the next call.
    thread_local DofList list;
    list.clear();
    if (isActive())
        list = {{0, BvNode::Ux}, {0, BvNode::Uy}, {1, BvNode::Ux},
                {1, BvNode::Uy}, {2, BvNode::Ux}, {2, BvNode::Uy}};
    return list;
}

int BvLoadLinear::forceDofCount() const
{
    return isActive() ? 6 : 0;
}

const BvElementResult& BvLoadLinear::compute(int what)
{
    thread_local BvElementResult result;
    result.clear();
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!(what & ForceBit) || !model)
        return result;

    const Eigen::Vector3d w =
        ramp(*model) *
        (m_weights ? Eigen::Vector3d((*m_weights)[0], (*m_weights)[1], (*m_weights)[2]) : wholeEdgeWeights());

    result.force.resize(6);
    for (int i = 0; i < 3; ++i)
    {
        result.force[2 * i] = w[i] * qx;
        result.force[2 * i + 1] = w[i] * qy;
    }
    return result;
}

Eigen::Vector3d BvLoadLinear::wholeEdgeWeights() const
{
    const BvNode& n0 = *nodes[0];
    const BvNode& n1 = *nodes[1];
    const BvNode& n2 = *nodes[2];
    const double L = std::sqrt((n1.x - n0.x) * (n1.x - n0.x) + (n1.y - n0.y) * (n1.y - n0.y) +
                               (n1.z - n0.z) * (n1.z - n0.z));
    // Coinciding end nodes: integrate along x rather than divide by zero.
    double ex = 1.0;
    double ey = 0.0;
    // Below this length the chord has no usable direction, so x is kept.
    if (L > 2.220446049250313e-16)
    {
        ex = (n1.x - n0.x) / L;
        ey = (n1.y - n0.y) / L;
    }
    // s2 is the midside node's distance from node 0 along the chord, projected in the x-y plane.
    const double s2 = (n2.x - n0.x) * ex + (n2.y - n0.y) * ey;

    const double gauss = std::sqrt(1.0 / 3.0);
    Eigen::Vector3d w = Eigen::Vector3d::Zero();
    // Two-point rule with unit weights. A straight edge with its midside node halfway has J = L/2
    // throughout, giving w = (L/6, L/6, 2L/3), which sums to L.
    for (const double xi : {-gauss, gauss})
    {
        const double J = std::abs((xi + 0.5) * L - 2.0 * xi * s2);
        w += J * Eigen::Vector3d(xi * (xi - 1.0) / 2.0, xi * (xi + 1.0) / 2.0, 1.0 - xi * xi);
    }
    return w;
}
