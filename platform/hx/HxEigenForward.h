#pragma once

// Names the few Eigen types that appear in the library's interface without pulling Eigen's templates
// into every file that includes a display shape. Include <Eigen/Core> where the values are used.
namespace Eigen
{
template <typename Scalar, int Rows, int Cols, int Options, int MaxRows, int MaxCols> class Matrix;
}

// Eigen::Matrix4d (column-major), Eigen::Vector3d and Eigen::Vector2d spelled out in full.
using HxMatrix4d = Eigen::Matrix<double, 4, 4, 0, 4, 4>;
using HxVector3d = Eigen::Matrix<double, 3, 1, 0, 3, 1>;
using HxVector2d = Eigen::Matrix<double, 2, 1, 0, 2, 1>;
