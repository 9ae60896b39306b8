/*
 * Default behaviour shared by every element, constraint and load. Each virtual returns an empty or
 * neutral answer, so a subclass overrides only what it models: no dofs, zero dof counts, empty
 * result records, zero measure and density, unit section area, equal nodal weights, and success
 * from commit, revert and reset. Whether the object is active comes from its weak model reference
 * and its stage.
 */
#include "BvElement.h"

#include "BvGraphicsContext.h"
#include "BvImplexErrorStats.h"
#include "BvMesh.h"
#include "BvNode.h"

BvElement::BvElement(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                     const boost::shared_ptr<BvMesh>& mesh)
    : BvIndexedObject(id), mesh(mesh), nodes(nodes)
{
}

BvElement::~BvElement() = default;

const BvElement::DofList& BvElement::dofs() const
{
    // The per-thread list is cleared on every call, so the base never hands out dofs.
    thread_local DofList list;
    list.clear();
    return list;
}

int BvElement::stiffnessDofCount() const
{
    return 0;
}

int BvElement::forceDofCount() const
{
    return 0;
}

const BvElementResult& BvElement::compute(int)
{
    thread_local BvElementResult result;
    // Clearing on each call keeps the per-thread record empty for every caller of the base.
    result.clear();
    return result;
}

const BvElementResult& BvElement::output()
{
    thread_local BvElementResult result;
    result.clear();
    return result;
}

double BvElement::measure() const
{
    return 0.0;
}

double BvElement::sectionArea() const
{
    return 1.0;
}

const Eigen::VectorXd& BvElement::nodalWeights() const
{
    // Each node gets an equal share, for example 1/3 each for three nodes, so the weights sum to
    // 1.
    thread_local Eigen::VectorXd weights;
    // An object without nodes gets an empty vector rather than the weights of the previous call.
    if (nodes.empty())
        weights.resize(0);
    else
        weights.setConstant(static_cast<Eigen::Index>(nodes.size()), 1.0 / static_cast<double>(nodes.size()));
    return weights;
}

double BvElement::density() const
{
    return 0.0;
}

BvGraphicsCounts BvElement::graphicsSize(const BvGraphicsContext&) const
{
    return BvGraphicsCounts();
}

void BvElement::appendGraphics(HxShape&, BvGraphicsContext&) const {}

bool BvElement::commit()
{
    return true;
}

bool BvElement::revert()
{
    return true;
}

bool BvElement::reset()
{
    return true;
}

void BvElement::onStageStart() {}

void BvElement::accumulateImplexError(BvImplexErrorStats&) const {}

void BvElement::evaluateImplexError() {}

bool BvElement::pressesOpenContact() const
{
    return false;
}

bool BvElement::isActive() const
{
    return static_cast<bool>(activeMesh());
}

boost::shared_ptr<BvMesh> BvElement::activeMesh() const
{
    // A model that no longer exists leaves the pointer null, so the object counts as inactive. An
    // object with stage 2 is active from model stage 2 onwards.
    boost::shared_ptr<BvMesh> model = mesh.lock();
    if (model && model->currentStage >= stage)
        return model;
    return boost::shared_ptr<BvMesh>();
}
