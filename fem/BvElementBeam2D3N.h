#pragma once

#include "BvElement.h"
#include "BvElementDofs.h"

// Three-node shear-flexible (Timoshenko) beam of one metre of corrugated sheet, straight along the
// chord of its end nodes. Local u (along the chord), w (left normal), theta = rz; quadratic shape
// functions; strains (du/ds, dtheta/ds, dw/ds - theta); section forces (N, M, V) = diag(E A, E I,
// k G A) * strains; K = integral of B^T D B ds by two Gauss points, which keeps thin beams free of
// shear locking. Linear elastic steel, small displacements; dofs ux, uy, rz of ends 0, 1, middle 2.
class BvElementBeam2D3N : public BvElement
{
public:
    // Steel: Young's modulus and shear modulus (E / 2.6, Poisson's ratio 0.3) in Pa, kg/m3.
    static constexpr double youngsModulus = 2.1e11;
    static constexpr double shearModulus = 80769230769.23077;
    static constexpr double steelDensity = 7850.0;

    // The section of one metre of sheet of the thickness type (BvThicknessType::properties: A, I,
    // Wel) with the shear correction factor of its profile: 0.8 for K70, 0.75 for K100, 0.5 for K200.
    // Throws BvException for a thickness type outside the table and std::invalid_argument unless
    // there are three nodes (ends first, middle last).
    BvElementBeam2D3N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes, int thicknessType,
                      const boost::shared_ptr<BvMesh>& mesh);
    ~BvElementBeam2D3N() override;

    // (0, 0), (0, 1), (0, 5), (1, 0), ..., (2, 5) while active.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    int forceDofCount() const override;
    const BvElementResult& compute(int what) override;
    // Nodal N, M, V (kind 1) and fibre stresses extrados, intrados in Pa (kind 5), extrapolated
    // linearly from the two Gauss points. Which fibre is which follows the running direction
    // (node 0 to node 1): the extrados is the fibre on its left, the side of extradosNormal().
    const BvElementResult& output() override;
    // Unit normal (-s, c) to the left of the chord direction (c, s): the side of the fibre that
    // output() reports as the extrados. That is the soil side only when the soil lies to the left
    // of the line, so steel lines run clockwise around the opening they enclose.
    Eigen::Vector2d extradosNormal() const;
    // Chord length between the end nodes.
    double measure() const override;
    double sectionArea() const override { return m_A; }
    const Eigen::VectorXd& nodalWeights() const override;
    double density() const override { return steelDensity; }
    // The line, and a diagram of the shown beam force, beam stress or usage factor.
    BvGraphicsCounts graphicsSize(const BvGraphicsContext& context) const override;
    void appendGraphics(HxShape& shape, BvGraphicsContext& context) const override;
    // At the beam's own stage: the current ux, uy, rz become the reference.
    void onStageStart() override;

    int thicknessType() const { return m_thicknessType; }
    // diag(E A, E I, k G A).
    const Eigen::Matrix3d& sectionStiffness() const { return m_D; }
    double sectionModulus() const { return m_Wel; }
    // ux, uy, rz of the nodes at the element's birth, in the order of dofs.
    const Eigen::VectorXd& referenceDisplacements() const { return m_dofs.reference(); }

private:
    bool drawsDiagram(const BvGraphicsContext& context) const;

    int m_thicknessType;
    Eigen::Matrix3d m_D;
    double m_A = 0.0;
    double m_Wel = 0.0;
    BvElementDofs m_dofs;
};
