#pragma once

#include "BvConstraint.h"
#include "BvElementDofs.h"
#include "BvMaterialPoints.h"

class BvMaterial;

// Zero-thickness quadratic interface between two faces on the same curve: nodes 0, 1, 2 (ends,
// middle) of the first face paired with 3, 4, 5 of the second. Jump delta = sum N (u second - u
// first) in the frame of the chord between the end-pair midpoints (tangential, then the left
// normal); t = material(delta); f = integral of B^T t ds and K = integral of B^T D B ds by
// Simpson's rule at xi = -1, 0, 1 (weights 1/3, 4/3, 1/3 times L/2). Dofs ux, uy of the six nodes.
class BvConstraintInterface2D6N : public BvConstraint
{
public:
    // Each integration point gets its own clone of the prototype (none when it is empty).
    // Throws std::invalid_argument unless there are six nodes.
    BvConstraintInterface2D6N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                              const boost::shared_ptr<BvMaterial>& prototype,
                              const boost::shared_ptr<BvMesh>& mesh);
    ~BvConstraintInterface2D6N() override;

    // (0, 0), (0, 1), (1, 0), ..., (5, 1) while active.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    int forceDofCount() const override;
    // With the force bit each point's trial jump is set from the current displacements; with the
    // stiffness bit alone the points' current tangents are integrated.
    const BvElementResult& compute(int what) override;
    // The mean traction (St, Sn) = 1/6, 2/3, 1/6 of the point tractions, in all six rows (kind 3).
    const BvElementResult& output() override;
    // The mid-line and a traction diagram, drawn only for a contact law's traction results.
    BvGraphicsCounts graphicsSize(const BvGraphicsContext& context) const override;
    void appendGraphics(HxShape& shape, BvGraphicsContext& context) const override;
    bool commit() override;
    bool revert() override;
    bool reset() override;
    // At the interface's own stage: the current ux, uy become the reference.
    void onStageStart() override;
    void accumulateImplexError(BvImplexErrorStats& stats) const override;
    void evaluateImplexError() override;
    bool pressesOpenContact() const override;
    // The first point's material is a contact law.
    bool hasOutput() const override;

    // The material of integration point i (0, 1, 2 for xi = -1, 0, 1); may be empty.
    const boost::shared_ptr<BvMaterial>& material(std::size_t i) const { return m_points[i]; }
    // ux, uy of the nodes at the element's birth, in the order of dofs.
    const Eigen::VectorXd& referenceDisplacements() const { return m_dofs.reference(); }

private:
    bool drawsDiagram(const BvGraphicsContext& context) const;
    // z of the drawing: the mean lift of the two faces' regions.
    double lift() const;

    BvMaterialPoints m_points;
    BvElementDofs m_dofs;
};
