#pragma once

#include "BvConstraint.h"

// Prescribed displacement of one node dof by a penalty spring: stiffness [SP], force
// [-SP * (u - value)]; the value applies in full from the constraint's stage on.
class BvConstraintImposedDof : public BvConstraint
{
public:
    // dof is a node dof id 0 to 5; throws std::invalid_argument for any other.
    BvConstraintImposedDof(int id, const boost::shared_ptr<BvNode>& node, int dof, double value,
                           const boost::shared_ptr<BvMesh>& mesh);
    ~BvConstraintImposedDof() override;

    // (0, dof) while active.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    const BvElementResult& compute(int what) override;

    int dof() const { return m_dof; }
    double value() const { return m_value; }

private:
    int m_dof;
    double m_value;
};
