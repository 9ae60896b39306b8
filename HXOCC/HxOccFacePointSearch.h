#pragma once

#include "HXOCCExport.h"

#include <Eigen/Core>
#include <vector>

// Finds two points well inside a face from its boundary in box coordinates ([0, width] x [0, height]):
// an adaptive quadtree splits cells crossed by two or more boundary segments, segment-free leaves are
// classified by a ray test, and the inside leaf nearest the inside area's centroid wins, large leaves
// favoured. Taking the winner out and searching again gives the second point.
class HXOCC_EXPORT HxOccFacePointSearch
{
public:
    struct Result
    {
        Eigen::Vector2d first = Eigen::Vector2d::Zero();
        // False when no inside leaf was found; second is then zero.
        bool hasSecond = false;
        Eigen::Vector2d second = Eigen::Vector2d::Zero();
    };

    // polylines: one per edge occurrence of the face; consecutive points of one polyline form the
    // boundary segments, nothing joins one polyline to the next.
    static Result find(const std::vector<std::vector<Eigen::Vector2d>>& polylines, double width,
                       double height);
};
