#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct BvMesherDomain;

// Lays the top layers (pavement) over the soil surface of the battery's domain: each layer cut into
// sub-layers no thicker than the soil mesh size, two six-node triangles per surface edge and
// sub-layer, following the skyline, and one six-node interface per surface edge joining the lowest
// row to the soil. The surface edges are the soil boundary edges whose midside node lies on the
// skyline within half the fine mesh size.
class BvTopLayerBuilder
{
public:
    // Two surface edges join when one's end and the next one's start lie this close along x (m).
    static constexpr double chainTolerance = 1e-4;
    // Grids beyond these bounds are refused rather than allocated.
    static constexpr std::size_t maxSubLayers = 10000;
    static constexpr std::size_t maxNodes = 10000000;

    // Appends the layers' nodes (stage 0, free), triangles (flags 0x80, topLayer set) and interfaces
    // (flags 0x100) to domain; thicknesses are the layers' heights from the bottom up (m). Adds
    // nothing with fewer than two skyline points, no layer or no surface edge. The surface is laid
    // in one grid per unbroken run of edges; a gap between runs is reported on std::cerr and an edge
    // overlapping its run is left out. Returns false, adding nothing and writing the reason to
    // std::cerr, when a thickness is not a finite number above 0 or the grid would exceed the bounds.
    // laid, when given, receives the x ranges the layers cover, one per run, left to right.
    static bool build(BvMesherDomain& domain, const std::vector<std::pair<double, double>>& skyline,
                      const std::vector<double>& thicknesses, double fineMeshSize, double soilMeshSize,
                      std::vector<std::pair<double, double>>* laid = nullptr);
    // The first stretch of [from, to] longer than chainTolerance that no range of laid (left to right,
    // as build gives them) covers, in gapFrom and gapTo; false when the ranges cover it all.
    static bool firstUncovered(const std::vector<std::pair<double, double>>& laid, double from, double to,
                               double& gapFrom, double& gapTo);
};
