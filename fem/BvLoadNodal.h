#pragma once

#include "BvLoad.h"

// Point force and moment on one node: force vector ramp * (fx, fy, mz) on (ux, uy, rz), ramp being
// the stage load factor during the load's own stage and 1 afterwards. The rotation is listed only
// for a non-zero moment: a load gives no stiffness, so listing it on a soil node would add an
// equation that nothing stiffens.
class BvLoadNodal : public BvLoad
{
public:
    // fx, fy in N per metre out of plane, mz in N*m/m.
    BvLoadNodal(int id, const boost::shared_ptr<BvNode>& node, double fx, double fy, double mz,
                const boost::shared_ptr<BvMesh>& mesh);
    ~BvLoadNodal() override;

    // (0, 0), (0, 1) while active, then (0, 5) when mz is not 0.
    const DofList& dofs() const override;
    int forceDofCount() const override;
    const BvElementResult& compute(int what) override;

    double fx;
    double fy;
    double mz;
};
