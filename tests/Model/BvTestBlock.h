#pragma once

#include "BvMesherDomain.h"

#include <boost/shared_ptr.hpp>

// Hand-made quadratic soil blocks for the build-cache tests: nx x ny cells over [x0, x1] x [y0, y1],
// two counter-clockwise six-node soil triangles per cell, node ids equal to positions, the lateral
// sides flagged fixX and the bottom fixX and fixY, as the builders flag their soil blocks.
class BvTestBlock
{
public:
    // With steel, a three-node steel line on nodes of its own under the middle cell's bottom edge,
    // restrained in both directions, and one steel-to-soil interface joining it to that edge: the
    // smallest domain a product may hand over. nx must be odd for the middle cell to exist.
    static boost::shared_ptr<BvMesherDomain> make(double x0, double x1, double y0, double y1, int nx, int ny,
                                                  bool steel);
    // Position of the grid node (i, j) of a block made without steel, i along x and j along y on the
    // quadratic grid (0 .. 2 nx, 0 .. 2 ny).
    static std::int64_t gridNode(int nx, int i, int j);
};
