#pragma once

#include "BvElement.h"

// Base of the objects in the model's load map: they add applied forces to the residual and no
// stiffness. A load grows with the stage load factor during its own stage and acts in full later.
class BvLoad : public BvElement
{
public:
    BvLoad(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
           const boost::shared_ptr<BvMesh>& mesh);
    ~BvLoad() override;

protected:
    // The model's lambda while the model is in this load's own stage, else 1.
    double ramp(const BvMesh& model) const;
};
