#pragma once

// One wheel of the source tandem of a road load model, for drawing.
struct BvRoadTandemWheel
{
    double x = 0.0;    // axle position along the model [m]
    double s = 0.0;    // out-of-plane position [m]
    double load = 0.0; // wheel load [N]
};
