/*
 * Linear elastic interface law with no history: setStrain multiplies the jump by the diagonal
 * matrix D, which is also the tangent, and setSolverContext refreshes an automatic penalty on
 * every call.
 */
#include "BvMaterialCohesiveElastic2D.h"

#include "BvMesh.h"

#include <boost/make_shared.hpp>

// D stays zero until setSolverContext, so before that call the interface carries no traction.
BvMaterialCohesiveElastic2D::BvMaterialCohesiveElastic2D()
    : m_automaticPenalty(true), m_D(Eigen::MatrixXd::Zero(2, 2)), m_traction(Eigen::VectorXd::Zero(2))
{
}

BvMaterialCohesiveElastic2D::BvMaterialCohesiveElastic2D(double kn, double kt)
    : m_automaticPenalty(false), m_D(Eigen::MatrixXd::Zero(2, 2)), m_traction(Eigen::VectorXd::Zero(2))
{
    setStiffness(kn, kt);
}

BvMaterialCohesiveElastic2D::~BvMaterialCohesiveElastic2D() = default;

boost::shared_ptr<BvMaterial> BvMaterialCohesiveElastic2D::clone() const
{
    auto copy = boost::make_shared<BvMaterialCohesiveElastic2D>();
    copy->m_automaticPenalty = m_automaticPenalty;
    copy->setStiffness(m_kn, m_kt);
    return copy;
}

void BvMaterialCohesiveElastic2D::setSolverContext(const boost::shared_ptr<BvMesh>& mesh)
{
    if (!m_automaticPenalty)
        return;
    const double penalty = mesh ? mesh->MP : 0.0;
    setStiffness(penalty, penalty);
}

bool BvMaterialCohesiveElastic2D::setStrain(const Eigen::VectorXd& jump)
{
    if (jump.size() != 2)
        return false;
    m_traction.noalias() = m_D * jump;
    return true;
}

void BvMaterialCohesiveElastic2D::setStiffness(double kn, double kt)
{
    m_kn = kn;
    m_kt = kt;
    // Only the diagonal is written; the off-diagonals stay zero from construction, which keeps the
    // two directions uncoupled.
    m_D(0, 0) = kt;
    m_D(1, 1) = kn;
}
