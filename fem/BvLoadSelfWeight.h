#pragma once

#include "BvLoad.h"

// Gravity on one element: the vertical nodal force F_i = -ramp * gamma * A * rho * g * w_i on uy of
// node i, with A the element's section area, rho its density, w its nodal weights (the integral of
// each node's shape function), g = 9.80665 m/s2 and ramp the stage load factor on the load's own
// stage, 1 afterwards. It adds no stiffness.
class BvLoadSelfWeight : public BvLoad
{
public:
    // Takes a copy of the element's node list (none for a null element) and keeps the element alive.
    BvLoadSelfWeight(int id, const boost::shared_ptr<BvElement>& element,
                     const boost::shared_ptr<BvMesh>& mesh);
    ~BvLoadSelfWeight() override;

    // (i, uy) for every node position i while active.
    const DofList& dofs() const override;
    int forceDofCount() const override;
    // Throws std::logic_error when the element's weights do not match its node count.
    const BvElementResult& compute(int what) override;
    // Forgets the element's nodal weights, which are otherwise asked for once per run: the nodes
    // do not move during one.
    bool reset() override;

    const boost::shared_ptr<BvElement>& element() const { return m_element; }

    // Load multiplier (the partial factor of self weight).
    double gamma = 1.0;

    static constexpr double gravity = 9.80665;

private:
    boost::shared_ptr<BvElement> m_element;
    Eigen::VectorXd m_weights;
    bool m_weightsKnown = false;
};
