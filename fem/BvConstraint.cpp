/*
 * Gives every constraint the defaults of no traction output and no support reaction; the
 * constructor only forwards to BvElement.
 */
#include "BvConstraint.h"

BvConstraint::BvConstraint(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                           const boost::shared_ptr<BvMesh>& mesh)
    : BvElement(id, nodes, mesh)
{
}

BvConstraint::~BvConstraint() = default;

bool BvConstraint::hasOutput() const
{
    return false;
}

bool BvConstraint::reaction(int&, double&, double&, double&) const
{
    return false;
}
