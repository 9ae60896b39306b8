#pragma once

#include "BvMaterial.h"

// Isotropic linear elasticity on six components: stress = D * strain with
// G = E / (2 (1 + nu)), lambda = E nu / ((1 - 2 nu)(1 + nu)); D holds lambda + 2G on the normal
// diagonal, lambda off it within the normal block and G on the shear diagonal (engineering shears).
// Used for concrete footings, top layers and the placeholders of a model rebuilt from stored results.
class BvMaterialElasticIsotropic3D : public BvMaterial
{
public:
    // E in Pa, rho in kg/m3. Throws std::invalid_argument when nu lies outside (-1, 0.5), where D
    // would be infinite or not positive definite.
    BvMaterialElasticIsotropic3D(double E, double nu, double rho);
    ~BvMaterialElasticIsotropic3D() override;

    boost::shared_ptr<BvMaterial> clone() const override;
    // Returns false and changes nothing when the strain does not have six components.
    bool setStrain(const Eigen::VectorXd& strain) override;
    const Eigen::VectorXd& stress() const override { return m_stress; }
    const Eigen::MatrixXd& tangent() const override { return m_D; }
    double density() const override { return m_rho; }

private:
    double m_E;
    double m_nu;
    double m_rho;
    Eigen::MatrixXd m_D;
    Eigen::VectorXd m_stress;
};
