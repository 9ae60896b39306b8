#pragma once

#include "HxOccShape.h"

#include <boost/shared_ptr.hpp>

// One boundary constraint of a filled face: an edge the filling passes through, and optionally a
// neighbouring face it meets with tangent (1) or curvature (2) continuity along that edge.
struct HxOccNurbsFillingConstraint
{
    // Must wrap a shape of type edge.
    boost::shared_ptr<HxOccShape> edge;
    // Used only with continuity 1 or 2, and only when it wraps a face.
    boost::shared_ptr<HxOccShape> supportFace;
    // 0: position only; 1: G1 with supportFace; 2: G2 with supportFace; other values act as 0.
    int continuity = 0;
};
