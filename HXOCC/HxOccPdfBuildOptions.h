#pragma once

#include <vector>

// How HxOccPdfShapeBuilder turns a page into shapes: scale, merge tolerance, size filter, model plane,
// grouping, wire making and duplicate removal.
struct HxOccPdfBuildOptions
{
    // Model units per page unit; every point is multiplied by scale x the page's user unit.
    double scale = 1.0;
    // Model units within which end points merge; not greater than 0 selects the automatic tolerance.
    double snapTolerance = 0.0;
    // Greater than 0: a primitive whose control points all lie closer than this to its start is dropped.
    double minimumSize = 0.0;
    // 0 = XY, 1 = XZ, 2 = YZ; any other value is taken as XY.
    int plane = 0;
    // The third coordinate of every point (Z for XY, Y for XZ, X for YZ).
    double planeOffset = 0.0;
    // One compound per group instead of one for the page.
    bool splitByGroup = false;
    // Chain connected edges into wires.
    bool makeWires = false;
    // Drop primitives that repeat an earlier one (either direction).
    bool removeDuplicates = false;
    // Indices of the groups to import; empty = every group.
    std::vector<int> selectedGroups;
};
