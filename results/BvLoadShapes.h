#pragma once

#include "BvProfileFunctions.h"

// The loads of the input model drawn as 3D shapes standing on the ground surface of the built
// culverts, and the ground surface's width that bounds load positions. GUI thread only.

// Width of the active build cache's ground surface (last x - first x); +infinity without a build
// cache or with fewer than two skyline points.
double currentSkylineWidth();
// The same for a given skyline.
double skylineWidth(const BvPolylinePoints& skyline);
