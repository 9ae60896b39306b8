#pragma once

#include "BvGraphicsCounts.h"

#include <array>
#include <vector>

class BvNode;

// The drawing record the result display hands to graphicsSize and appendGraphics of every drawn
// element: running write offsets and the per-node tables of the step shown. The tables are lent,
// indexed by node id, and any of them may be absent.
struct BvGraphicsContext
{
    // Running write positions; elements advance them by exactly what graphicsSize announced.
    BvGraphicsCounts offsets;
    // Three doubles per node: displacement (already scaled) added to the node coordinates.
    const std::vector<double>* deformation = nullptr;
    // Two doubles per node: texture coordinates of the node's value in the colour map.
    const std::vector<double>* texCoords = nullptr;
    int resultKind = 0;
    int component = 0;
    // One double per node: the shown component after the display factor.
    const std::vector<double>* values = nullptr;
    // Length per unit value of the beam and interface diagrams; 0 means no diagrams.
    double diagramFactor = 0.0;
    // The values are classes (the plastic status): each face shows one class, never a blend of its
    // nodes' classes, which would read as a class of its own between them.
    bool classPerFace = false;

    // Node coordinates plus its deformation (none when the table is absent or too short).
    std::array<double, 3> deformedPosition(const BvNode& node) const;
    // The node's texture coordinates; (0.5, -0.5), the "no value" place, when it has none.
    std::array<double, 2> texCoord(const BvNode& node) const;
    // The node's shown value, 0 when it has none.
    double value(const BvNode& node) const;
};
