#pragma once

#include "BvElement.h"
#include "BvReferenceDisplacements.h"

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

    // Section of one metre of sheet: A in m2/m, I in m4/m, Wel in m3/m, shear correction factor k.
    // Throws std::invalid_argument unless there are three nodes.
    BvElementBeam2D3N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes, double A, double I,
                      double Wel, double shearFactor, const boost::shared_ptr<BvMesh>& mesh);
    ~BvElementBeam2D3N() override;

    // Shear correction factor of a corrugation profile (0, 1, 2 as BvThicknessType::profile gives
    // them): 0.8, 0.75, and 0.5 for every other value.
    static double shearFactorOfProfile(int profile);

    // (0, 0), (0, 1), (0, 5), (1, 0), ..., (2, 5) while active.
    const DofList& dofs() const override;
    int stiffnessDofCount() const override;
    int forceDofCount() const override;
    const BvElementResult& compute(int what) override;
    // Nodal N, M, V (kind 1) and fibre stresses extrados, intrados in Pa (kind 5), extrapolated
    // linearly from the two Gauss points.
    const BvElementResult& output() override;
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

    // diag(E A, E I, k G A).
    const Eigen::Matrix3d& sectionStiffness() const { return m_D; }
    double sectionModulus() const { return m_Wel; }
    const BvReferenceDisplacements& referenceDisplacements() const { return m_reference; }

private:
    bool drawsDiagram(const BvGraphicsContext& context) const;

    Eigen::Matrix3d m_D;
    double m_A;
    double m_Wel;
    BvReferenceDisplacements m_reference;
};
