#pragma once

#include "BvMaterial.h"

// Linear traction-separation law of a tied interface: (t_t, t_n) = diag(kt, kn) * (jump_t, jump_n),
// tangential first, opening positive. In the automatic-penalty form kn = kt = the model's
// interface penalty MP, taken at every setSolverContext.
class BvMaterialCohesiveElastic2D : public BvMaterial
{
public:
    // Automatic penalty: kn = kt = 0 until setSolverContext.
    BvMaterialCohesiveElastic2D();
    // Given stiffnesses in Pa/m.
    BvMaterialCohesiveElastic2D(double kn, double kt);
    ~BvMaterialCohesiveElastic2D() override;

    boost::shared_ptr<BvMaterial> clone() const override;
    // Automatic penalty: kn = kt = the model's MP, or 0 for a null model.
    void setSolverContext(const boost::shared_ptr<BvMesh>& mesh) override;
    // Returns false and changes nothing when the jump does not have two components.
    bool setStrain(const Eigen::VectorXd& jump) override;
    const Eigen::VectorXd& stress() const override { return m_traction; }
    const Eigen::MatrixXd& tangent() const override { return m_D; }

    double kn() const { return m_kn; }
    double kt() const { return m_kt; }
    bool automaticPenalty() const { return m_automaticPenalty; }

private:
    void setStiffness(double kn, double kt);

    double m_kn = 0.0;
    double m_kt = 0.0;
    bool m_automaticPenalty;
    Eigen::MatrixXd m_D;
    Eigen::VectorXd m_traction;
};
