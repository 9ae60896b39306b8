#pragma once

#include "BvElement.h"

// Base of the objects in the model's constraint map: supports, imposed displacements and
// interfaces. Adds tractions output and support reactions to the element operations.
class BvConstraint : public BvElement
{
public:
    BvConstraint(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                 const boost::shared_ptr<BvMesh>& mesh);
    ~BvConstraint() override;

    // True when the primary output block holds interface tractions.
    virtual bool hasOutput() const;
    // The caller presets nodeId -1 and the forces 0; on true (rx, ry, mz) is the support force on
    // node nodeId. The base answers false and leaves the outputs untouched.
    virtual bool reaction(int& nodeId, double& rx, double& ry, double& mz) const;
};
