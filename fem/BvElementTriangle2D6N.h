#pragma once

#include "BvElement.h"
#include "BvElementDofs.h"
#include "BvMaterialPoints.h"

#include <Eigen/Core>
#include <array>

class BvMaterial;

// Quadratic six-node plane-strain triangle: strains (exx, eyy, gxy) = B u from the quadratic shape
// functions, passed to the material as (exx, eyy, 0, gxy, 0, 0); f = integral of B^T sigma dA and
// K = integral of B^T D B dA over the three-point rule (1/6, 1/6), (2/3, 1/6), (1/6, 2/3) with
// weights 1/6 |det J|; D and sigma are the xx, yy, xy part of the material's tangent and stress.
// Corners 0, 1, 2 in either direction, then the midside nodes of edges 0-1, 1-2, 2-0; dofs ux, uy.
class BvElementTriangle2D6N : public BvElement
{
public:
    // Each integration point gets its own clone of the prototype (none when it is empty).
    // Throws std::invalid_argument unless there are six nodes.
    BvElementTriangle2D6N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                          const boost::shared_ptr<BvMaterial>& prototype,
                          const boost::shared_ptr<BvMesh>& mesh);
    ~BvElementTriangle2D6N() override;

    // (0, 0), (0, 1), (1, 0), ..., (5, 1) while active.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    int forceDofCount() const override;
    // With the force bit each point's trial strain is set from the current displacements; with the
    // stiffness bit alone the points' current tangents are integrated.
    const BvElementResult& compute(int what) override;
    // Nodal stresses (kind 2) extrapolated linearly from the three points' current states, and the
    // plastic status (kind 4) when a point's material reports one.
    const BvElementResult& output() override;
    // Area of a straight-sided triangle.
    double measure() const override;
    const Eigen::VectorXd& nodalWeights() const override;
    // Density of the first point's material, 0 without one.
    double density() const override;
    // Outline in the mesh edges; the face too except for beam-force (2) and traction (5) results.
    BvGraphicsCounts graphicsSize(const BvGraphicsContext& context) const override;
    void appendGraphics(HxShape& shape, BvGraphicsContext& context) const override;
    bool commit() override;
    bool revert() override;
    bool reset() override;
    // At the element's own stage: the current ux, uy become the reference.
    void onStageStart() override;
    void accumulateImplexError(BvImplexErrorStats& stats) const override;
    void evaluateImplexError() override;

    // The material of integration point i (0, 1, 2); may be empty.
    const boost::shared_ptr<BvMaterial>& material(std::size_t i) const { return m_points[i]; }
    // ux, uy of the nodes at the element's birth, in the order of dofs.
    const Eigen::VectorXd& referenceDisplacements() const { return m_dofs.reference(); }

private:
    // B and |det J| at an integration point; the node positions do not move during a run.
    struct PointGeometry
    {
        Eigen::Matrix<double, 3, 12, Eigen::DontAlign> B;
        double detJ = 0.0;
    };

    static bool drawsFace(const BvGraphicsContext& context);
    static PointGeometry geometryAt(const std::vector<boost::shared_ptr<BvNode>>& nodes, double xi,
                                    double eta);
    // The geometry of the three points, worked out at the first assembly after a reset.
    const std::array<PointGeometry, 3>& geometry();

    BvMaterialPoints m_points;
    BvElementDofs m_dofs;
    std::array<PointGeometry, 3> m_geometry;
    bool m_geometryKnown = false;
};
