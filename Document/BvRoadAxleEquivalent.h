#pragma once

// The plane line load equivalent to one axle of a road load model: the peak vertical stress of
// the wheels (Boussinesq) at the depth of the soil cover, matched by a Flamant line load.
struct BvRoadAxleEquivalent
{
    double x = 0.0;        // axle position along the model [m]
    double H = 0.0;        // soil cover at x [m]
    double asphalt = 0.0;  // total top-layer thickness [m]
    double z = 0.0;        // depth H + asphalt [m]
    double sigmaMax = 0.0; // peak vertical stress at depth z [Pa]
    double sPeak = 0.0;    // out-of-plane position of the peak [m]
    double p = 0.0;        // equivalent line load [N/m]
    double q = 0.0;        // p spread over the contact width [Pa]
};
