#pragma once

#include <Eigen/Core>

// One request of HxOccNurbs::editSurfacePoles: pole (i, j), 0-based, gets a new position (or a
// displacement, for a relative edit) and/or a new weight. Positions are in the input shape's placed
// coordinates.
struct HxOccNurbsPoleEdit
{
    int i = 0;
    int j = 0;
    bool hasPosition = false;
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    bool hasWeight = false;
    double weight = 1.0;
};
