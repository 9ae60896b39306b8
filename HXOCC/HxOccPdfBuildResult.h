#pragma once

#include "HxOccShape.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

// What one HxOccPdfShapeBuilder::Build produced: the compounds with their labels and groups, every
// dropped primitive counted by reason, and the message of a failed build.
struct HxOccPdfBuildResult
{
    // One compound per non-empty group in increasing group order, or one for the page.
    std::vector<boost::shared_ptr<HxOccShape>> shapes;
    // Per shape: the group's name, its colour as "#RRGGBB", or "PDF page".
    std::vector<std::string> labels;
    // Per shape: the group index, or -1 when the build was not split by group.
    std::vector<int> shapeGroups;
    std::uint64_t primitiveCount = 0;
    // Dropped because both ends merged into one point.
    std::uint64_t collapsedCount = 0;
    // Dropped by the minimum size.
    std::uint64_t tooSmallCount = 0;
    // Dropped as repetitions of an earlier primitive.
    std::uint64_t duplicateCount = 0;
    // In groups that were not selected.
    std::uint64_t unselectedCount = 0;
    // Whose edge could not be built.
    std::uint64_t failedEdgeCount = 0;
    // Distinct merged end points used by edges.
    std::uint64_t vertexCount = 0;
    std::uint64_t edgeCount = 0;
    std::uint64_t wireCount = 0;
    // Edges put into the compounds singly, outside any wire.
    std::uint64_t looseEdgeCount = 0;
    // Merged end points used by edges of more than one group (split builds with several groups only).
    std::uint64_t sharedVertexCount = 0;
    // The merge tolerance used, model units.
    double snapTolerance = 0.0;
    // True when at least one vertex was made; the box then bounds the vertices in model coordinates.
    bool hasBoundingBox = false;
    double xMin = 0.0;
    double yMin = 0.0;
    double zMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    double zMax = 0.0;
    // Why the build failed; empty after a successful build.
    std::string message;
};
