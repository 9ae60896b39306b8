/*
 * Implements part commit and the geometric transform. Each commit takes a new process-wide
 * revision. transform moves positions with a divide by w and turns normals by the inverse
 * transpose of the linear part, then commits a committed part again so its revision changes.
 */
#include "HxShapePart.h"

#include "HxBndBox.h"

#include "HxRevision.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <type_traits>

// Makes sure the forward-declared aliases are exactly Eigen's types, so the Eigen calls here
// operate on them.
static_assert(std::is_same<HxMatrix4d, Eigen::Matrix4d>::value, "HxMatrix4d must name Eigen::Matrix4d");
static_assert(std::is_same<HxVector3d, Eigen::Vector3d>::value, "HxVector3d must name Eigen::Vector3d");
static_assert(std::is_same<HxVector2d, Eigen::Vector2d>::value, "HxVector2d must name Eigen::Vector2d");

void HxShapePart::commitChanges()
{
    m_revision = HxRevision::next();
}

void HxShapePart::transform(const HxMatrix4d& matrix)
{
    const Eigen::Matrix3d linear = matrix.topLeftCorner<3, 3>();
    // isIdentity(0.0) demands an exact identity; only then are the normals left alone, as under a
    // pure translation.
    const bool turnNormals = !linear.isIdentity(0.0);
    // Normals follow the inverse transpose; a singular linear part leaves them as they are.
    Eigen::Matrix3d normalMatrix = Eigen::Matrix3d::Identity();
    if (turnNormals)
    {
        bool invertible = false;
        linear.computeInverseWithCheck(normalMatrix, invertible);
        normalMatrix = invertible ? Eigen::Matrix3d(normalMatrix.transpose()) : Eigen::Matrix3d::Identity();
    }
    for (HxVertex& v : m_vertices)
    {
        const Eigen::Vector4d p = matrix * Eigen::Vector4d(v.x, v.y, v.z, 1.0);
        // A zero w is treated as 1 to avoid a division by zero; affine matrices give w = 1.
        const double w = p.w() != 0.0 ? p.w() : 1.0;
        v.x = p.x() / w;
        v.y = p.y() / w;
        v.z = p.z() / w;
        if (turnNormals)
        {
            const Eigen::Vector3d n(v.nx, v.ny, v.nz);
            // The normal keeps its original length. A scale by 2 on x turns (1,0,0) into
            // (0.5,0,0), which is rescaled to (1,0,0).
            const double length = n.norm();
            Eigen::Vector3d turned = normalMatrix * n;
            const double turnedLength = turned.norm();
            // Zero-length normals and zero-length results are not rescaled.
            if (length > 0.0 && turnedLength > 0.0)
                turned *= length / turnedLength;
            v.nx = turned.x();
            v.ny = turned.y();
            v.nz = turned.z();
        }
    }
    // Only a part that was committed is committed again.
    if (isCommitted())
        commitChanges();
}

void HxShapePart::addToBox(HxBndBox& box) const
{
    // Only widens the box; emptying it first is up to the caller, as HxShape::commitChanges does.
    for (const HxVertex& v : m_vertices)
        box.add(v.x, v.y, v.z);
}
