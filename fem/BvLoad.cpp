/*
 * Gives loads their ramp: the model's load factor during the load's own stage, 1 at any other.
 */
#include "BvLoad.h"

#include "BvMesh.h"

BvLoad::BvLoad(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
               const boost::shared_ptr<BvMesh>& mesh)
    : BvElement(id, nodes, mesh)
{
}

BvLoad::~BvLoad() = default;

double BvLoad::ramp(const BvMesh& model) const
{
    return model.currentStage == stage ? model.lambda : 1.0;
}
