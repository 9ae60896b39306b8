#pragma once

#include <string>

// One linear-elastic (asphalt) layer laid on the soil surface.
struct BvTopLayer
{
    std::string name;     // layer name
    double height = 0.1;  // layer thickness h [m]
    double E = 3e10;      // Young's modulus [Pa]
    double poisson = 0.2; // Poisson's ratio
    double rho = 2500.0;  // density [kg/m³]
};
