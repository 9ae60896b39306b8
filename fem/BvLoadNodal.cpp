/*
 * Gives one node a point force, plus a moment only when mz is non-zero, all scaled by the ramp of
 * BvLoad.
 */
#include "BvLoadNodal.h"

#include "BvMesh.h"

BvLoadNodal::BvLoadNodal(int id, const boost::shared_ptr<BvNode>& node, double fx, double fy, double mz,
                         const boost::shared_ptr<BvMesh>& mesh)
    : BvLoad(id, {node}, mesh), fx(fx), fy(fy), mz(mz)
{
}

BvLoadNodal::~BvLoadNodal() = default;

const BvElement::DofList& BvLoadNodal::dofs() const
{
    thread_local DofList list;
    list.clear();
    if (isActive())
    {
        list = {{0, BvNode::Ux}, {0, BvNode::Uy}};
        if (mz != 0.0)
            list.push_back({0, BvNode::Rz});
    }
    return list;
}

int BvLoadNodal::forceDofCount() const
{
    if (!isActive())
        return 0;
    return mz != 0.0 ? 3 : 2;
}

const BvElementResult& BvLoadNodal::compute(int what)
{
    thread_local BvElementResult result;
    result.clear();
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!(what & ForceBit) || !model)
        return result;
    const double r = ramp(*model);
    // The force length, 3 or 2, follows the same mz test as dofs() and forceDofCount(), keeping
    // the three in step.
    if (mz != 0.0)
        result.force = r * Eigen::Vector3d(fx, fy, mz);
    else
        result.force = r * Eigen::Vector2d(fx, fy);
    return result;
}
