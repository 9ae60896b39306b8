#pragma once

#include "BvMesherDomain.h"

// Makes the common vertical soil side of two touching product domains conform before their nodes
// are shared. Each product divides its lateral sides by its own rule (the split near its own
// structure, its own block height), so the corner levels of the two sides need not match; here the
// triangles along the side of each domain are split at the other's corner levels, so that both
// sides end up with the same corner and midside nodes and no node hangs on an edge of the other.
// A lateral side edge is a vertical triangle edge whose three nodes carry fixX.
class BvCommonSideConformer
{
public:
    // Where two sides on one vertical line span different heights (metres, battery coordinates).
    struct Mismatch
    {
        double x = 0.0;
        double leftBottom = 0.0, leftTop = 0.0;
        double rightBottom = 0.0, rightTop = 0.0;
    };

    // left: the domain laid so far, right: the next product's domain, both in battery coordinates;
    // tolerance (m): how far apart two positions may be and still count as one. Every line on which
    // both have lateral side edges is conformed: split edges get their corners and midside nodes
    // (fixX, on the side) and fan edges toward the opposite corner their midside nodes (free); new
    // nodes and triangles are appended with ids equal to their positions. Answers false, changing
    // nothing, when the two sides of such a line do not span the same heights (mismatch says where);
    // raises BvException, leaving both partly changed, when an edge to split carries an interface.
    static bool conform(BvMesherDomain& left, BvMesherDomain& right, double tolerance, Mismatch& mismatch);

private:
    BvCommonSideConformer() = delete;
};
