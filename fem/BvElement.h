#pragma once

#include "BvElementResult.h"
#include "BvGraphicsCounts.h"
#include "BvIndexedObject.h"

#include <Eigen/Core>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstddef>
#include <utility>
#include <vector>

class BvMesh;
class BvNode;
class HxShape;
struct BvGraphicsContext;
struct BvImplexErrorStats;

// Base of every element, constraint and load of the analysis model. An object takes part in the
// analysis from its activation stage on, as long as its model exists.
//
// Threading: compute, output, dofs and nodalWeights return references to buffers that each class
// keeps per thread; a reference stays valid until the same thread calls the same operation of the
// same class again, so the solver may compute different objects on several threads at once.
class BvElement : public BvIndexedObject
{
public:
    // Bits of the `what` argument of compute.
    enum ComputeBit
    {
        StiffnessBit = 2,
        ForceBit = 4
    };

    // Region bits of `flags`, written by the meshed domain.
    enum RegionFlag
    {
        SoilRegion = 0x2,
        ConcreteRegion = 0x4,
        SteelRegion = 0x8,
        SteelConcreteInterface = 0x10,
        SteelSoilInterface = 0x20,
        ConcreteSoilInterface = 0x40,
        TopLayerRegion = 0x80,
        TopLayerSoilInterface = 0x100
    };

    // (position of the node in `nodes`, dof id 0 to 5)
    using DofList = std::vector<std::pair<std::size_t, int>>;

    // The node list is copied; the model is held only by a weak reference.
    BvElement(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
              const boost::shared_ptr<BvMesh>& mesh);
    ~BvElement() override;

    // Empty while inactive.
    virtual const DofList& dofs() const;
    const BvElementResult& stiffness() { return compute(StiffnessBit); }
    const Eigen::VectorXd& internalForce() { return compute(ForceBit).force; }
    // Rows of the stiffness while active (the length of dofs), 0 while inactive.
    virtual int stiffnessDofCount() const;
    virtual int forceDofCount() const;
    // `what` combines StiffnessBit and ForceBit; a part not asked for is left empty. ForceBit sets
    // the trial state from the current displacements; StiffnessBit alone integrates the tangent of
    // the state the last force computation left, so forces and then stiffness at the same
    // displacements equal both together. Inactive objects return the empty record.
    virtual const BvElementResult& compute(int what);
    // The output blocks of the converged state.
    virtual const BvElementResult& output();
    virtual double measure() const;
    // Cross-section area per metre (1 for plane elements).
    virtual double sectionArea() const;
    // Integral of each node's shape function over the element; base: 1/n each.
    virtual const Eigen::VectorXd& nodalWeights() const;
    // kg/m3.
    virtual double density() const;
    virtual BvGraphicsCounts graphicsSize(const BvGraphicsContext& context) const;
    // Writes exactly what graphicsSize announced at the context's offsets and advances them.
    virtual void appendGraphics(HxShape& shape, BvGraphicsContext& context) const;
    virtual bool commit();
    virtual bool revert();
    virtual bool reset();
    // Called by the solver at the start of every stage, after it has set the model's stage.
    virtual void onStageStart();
    virtual void accumulateImplexError(BvImplexErrorStats& stats) const;
    virtual void evaluateImplexError();
    // The last displacements pressed into contact a point that was open at the last commit.
    virtual bool pressesOpenContact() const;

    // The model exists and its current stage is at least this object's stage.
    bool isActive() const;

    boost::weak_ptr<BvMesh> mesh;
    std::vector<boost::shared_ptr<BvNode>> nodes;
    // Region word of the meshed domain (RegionFlag bits).
    int flags = 0;
    // Activation stage, counted from 0.
    int stage = 0;
    // Concrete triangle: the product row whose corner footing it belongs to, and its side (0 left, 1 right).
    int concreteProductIndex = -1;
    int concreteSide = -1;
    // Top-layer triangle: its top-layer row.
    int topLayerIndex = -1;
    // Beam: the product row whose steel sheet it models.
    int productIndex = -1;

protected:
    // The model while this object is active, else null.
    boost::shared_ptr<BvMesh> activeMesh() const;
};
