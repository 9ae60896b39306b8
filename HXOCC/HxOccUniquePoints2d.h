#pragma once

#include "HXOCCExport.h"

#include <Eigen/Core>
#include <cstddef>
#include <vector>

// Merges 2D points that lie within tolerance of each other in both coordinates. The result holds the
// kept points sorted lexicographically (x, then y); indexMap[k] is the result index standing for
// input point k.
HXOCC_EXPORT std::vector<Eigen::Vector2d> uniquePoints2d(const std::vector<Eigen::Vector2d>& points,
                                                         std::vector<size_t>& indexMap, double tolerance);
