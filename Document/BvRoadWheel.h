#pragma once

// One wheel of a road load model, seen across the carriageway.
struct BvRoadWheel
{
    double s = 0.0;    // out-of-plane position across the carriageway [m]
    double load = 0.0; // wheel load [N]
};
