#pragma once

#include "BvLoad.h"

// Uniform traction (qx, qy) per unit length on a quadratic edge (end nodes 0 and 1, midside
// node 2), integrated with two Gauss points: w_i = ramp * sum N_i(xi) J(xi) with
// N0 = xi (xi - 1) / 2, N1 = xi (xi + 1) / 2, N2 = 1 - xi^2 and J = |(xi + 0.5) L - 2 xi s2|,
// s2 the midside position along the chord of length L; force (w_i qx, w_i qy) on node i.
class BvLoadLinear : public BvLoad
{
public:
    // qx, qy in N/m per metre out of plane. Throws std::invalid_argument unless there are three nodes.
    BvLoadLinear(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes, double qx, double qy,
                 const boost::shared_ptr<BvMesh>& mesh);
    ~BvLoadLinear() override;

    // (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1) while active.
    const DofList& dofs() const override;
    int forceDofCount() const override;
    const BvElementResult& compute(int what) override;

    double qx;
    double qy;
};
