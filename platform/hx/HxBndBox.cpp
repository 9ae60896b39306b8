/*
 * Accumulates an axis-aligned box from points and other boxes, skipping points with a NaN
 * coordinate. Reported coordinates add a per-axis gap to the raw extent.
 */
#include "HxBndBox.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>

HxBndBox::HxBndBox() = default;

void HxBndBox::setEmpty()
{
    *this = HxBndBox();
}

void HxBndBox::add(double x, double y, double z)
{
    if (std::isnan(x) || std::isnan(y) || std::isnan(z))
        return;
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
    {
        // The first point sets both bounds; later ones only widen them.
        m_min[i] = m_empty ? p[i] : std::min(m_min[i], p[i]);
        m_max[i] = m_empty ? p[i] : std::max(m_max[i], p[i]);
    }
    m_empty = false;
}

void HxBndBox::add(const HxVector3d& point)
{
    add(point.x(), point.y(), point.z());
}

void HxBndBox::add(const HxBndBox& other)
{
    if (other.isEmpty())
        return;
    // Adds the other box's reported corners, so its gap becomes part of this box's extent.
    add(other.minCoord(0), other.minCoord(1), other.minCoord(2));
    add(other.maxCoord(0), other.maxCoord(1), other.maxCoord(2));
}

void HxBndBox::setGap(double gap)
{
    setGap(gap, gap, gap);
}

void HxBndBox::setGap(double gapX, double gapY, double gapZ)
{
    m_gap[0] = gapX;
    m_gap[1] = gapY;
    m_gap[2] = gapZ;
}

double HxBndBox::minCoord(int axis) const
{
    if (m_empty)
        return 0.0;
    const double centre = 0.5 * (m_min[axis] + m_max[axis]);
    // A negative gap shrinks the box but never past its centre. With min 0, max 10 and gap -8, 8
    // is capped to 5 here, and maxCoord raises 2 to 5.
    return std::min(m_min[axis] - m_gap[axis], centre);
}

double HxBndBox::maxCoord(int axis) const
{
    if (m_empty)
        return 0.0;
    const double centre = 0.5 * (m_min[axis] + m_max[axis]);
    return std::max(m_max[axis] + m_gap[axis], centre);
}

HxVector3d HxBndBox::minPoint() const
{
    return HxVector3d(minCoord(0), minCoord(1), minCoord(2));
}

HxVector3d HxBndBox::maxPoint() const
{
    return HxVector3d(maxCoord(0), maxCoord(1), maxCoord(2));
}

double HxBndBox::diagonal() const
{
    if (m_empty)
        return 0.0;
    return (maxPoint() - minPoint()).norm();
}
