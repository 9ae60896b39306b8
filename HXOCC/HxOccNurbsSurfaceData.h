#pragma once

#include <Eigen/Core>
#include <vector>

// The control net of a face's B-spline surface as HxOccNurbs::surfaceData reads it: row i, entry j
// of poles and weights is pole (i + 1, j + 1) of the surface; the knots are the distinct ones with
// their multiplicities. Degrees are in HxOccNurbsSurfaceInfo.
struct HxOccNurbsSurfaceData
{
    bool isBSpline = false;
    std::vector<std::vector<Eigen::Vector3d>> poles;
    // 1.0 everywhere for a non-rational surface.
    std::vector<std::vector<double>> weights;
    std::vector<double> uKnots;
    std::vector<int> uMultiplicities;
    std::vector<double> vKnots;
    std::vector<int> vMultiplicities;
};
