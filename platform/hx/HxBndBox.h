#pragma once

#include "HxEigenForward.h"
#include "HxExport.h"

#include <QMetaType>

// An axis-aligned bounding box that can be empty, with a gap that widens it on every side.
// The gap is kept apart from the points: minPoint/maxPoint report the points' extent widened by it,
// so points added after setGap still get the gap. A negative gap shrinks the box down to its centre at
// most, never inverts it. An empty box stays empty whatever its gap.
class HX_EXPORT HxBndBox
{
public:
    HxBndBox();

    // Forgets every point and the gap.
    void setEmpty();
    bool isEmpty() const { return m_empty; }

    // Points with a NaN coordinate are ignored.
    void add(double x, double y, double z);
    void add(const HxVector3d& point);
    // Adds the other box's extent, its gap included; an empty box adds nothing.
    void add(const HxBndBox& other);

    void setGap(double gap);
    void setGap(double gapX, double gapY, double gapZ);
    double gap(int axis) const { return m_gap[axis]; }

    // Corners including the gap; (0, 0, 0) for an empty box. Need <Eigen/Core> at the caller.
    HxVector3d minPoint() const;
    HxVector3d maxPoint() const;
    double minCoord(int axis) const;
    double maxCoord(int axis) const;
    // Length of the diagonal including the gap; 0 for an empty box.
    double diagonal() const;

private:
    bool m_empty = true;
    double m_min[3] = {0.0, 0.0, 0.0};
    double m_max[3] = {0.0, 0.0, 0.0};
    double m_gap[3] = {0.0, 0.0, 0.0};
};

Q_DECLARE_METATYPE(HxBndBox)
