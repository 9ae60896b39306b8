#pragma once

#include "BvLoad.h"

#include <array>
#include <optional>

// Traction (qx, qy) per unit length on a quadratic edge (end nodes 0 and 1, midside node 2); force
// ramp * w_i * (qx, qy) on node i. Over the whole edge the traction is uniform and w is integrated
// here with two Gauss points: w_i = sum N_i(xi) J(xi) with N0 = xi (xi - 1) / 2,
// N1 = xi (xi + 1) / 2, N2 = 1 - xi^2 and J = |(xi + 0.5) L - 2 xi s2|, s2 the midside position
// along the chord of length L. A traction on part of the edge comes with its w integrated by the
// caller: w_i = integral of N_i times the traction's shape relative to (qx, qy).
class BvLoadLinear : public BvLoad
{
public:
    // qx, qy in N/m per metre out of plane, uniform over the whole edge. Throws
    // std::invalid_argument unless there are three nodes.
    BvLoadLinear(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes, double qx, double qy,
                 const boost::shared_ptr<BvMesh>& mesh);
    // The traction (qx, qy) at its peak, with the nodal weights [m] of its shape over the part of the
    // edge it covers (nodes 0, 1, 2). Throws std::invalid_argument unless there are three nodes.
    BvLoadLinear(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                 const std::array<double, 3>& weights, double qx, double qy,
                 const boost::shared_ptr<BvMesh>& mesh);
    ~BvLoadLinear() override;

    // (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1) while active.
    const DofList& dofs() const override;
    int forceDofCount() const override;
    const BvElementResult& compute(int what) override;

    double qx;
    double qy;

private:
    // The caller's weights of a partial traction; none for a uniform traction over the whole edge.
    Eigen::Vector3d wholeEdgeWeights() const;

    std::optional<std::array<double, 3>> m_weights;
};
