/*
 * Builds the isotropic stiffness matrix once from E and nu, then turns each six-component strain
 * into stress with one matrix product. clone rebuilds the matrix from the three stored constants.
 */
#include "BvMaterialElasticIsotropic3D.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <sstream>
#include <stdexcept>

BvMaterialElasticIsotropic3D::BvMaterialElasticIsotropic3D(double E, double nu, double rho)
    : m_E(E), m_nu(nu), m_rho(rho), m_D(Eigen::MatrixXd::Zero(6, 6)), m_stress(Eigen::VectorXd::Zero(6))
{
    // The negated test also refuses NaN.
    if (!(nu > -1.0 && nu < 0.5))
    {
        std::ostringstream text;
        text << "BvMaterialElasticIsotropic3D: Poisson's ratio " << nu << " lies outside (-1, 0.5)";
        throw std::invalid_argument(text.str());
    }
    // With E = 3e10 and nu = 0.2: G = 1.25e10, lambda = 6e9 / 0.72 ≈ 8.33e9, so the normal
    // diagonal is ≈ 3.33e10.
    const double G = E / (2.0 * (1.0 + nu));
    const double lambda = E * nu / ((1.0 - 2.0 * nu) * (1.0 + nu));
    // The whole normal block gets lambda first and the loop then overwrites its diagonal, so this
    // order is required.
    m_D.topLeftCorner(3, 3).setConstant(lambda);
    for (int i = 0; i < 3; ++i)
    {
        m_D(i, i) = lambda + 2.0 * G;
        m_D(i + 3, i + 3) = G;
    }
}

BvMaterialElasticIsotropic3D::~BvMaterialElasticIsotropic3D() = default;

boost::shared_ptr<BvMaterial> BvMaterialElasticIsotropic3D::clone() const
{
    // A clone starts with zero stress, because only E, nu and rho pass over.
    return boost::make_shared<BvMaterialElasticIsotropic3D>(m_E, m_nu, m_rho);
}

bool BvMaterialElasticIsotropic3D::setStrain(const Eigen::VectorXd& strain)
{
    if (strain.size() != 6)
        return false;
    m_stress.noalias() = m_D * strain;
    return true;
}
