#pragma once

#include <string>

// One soil row: row 0 of the document is the laying plane, the rows above are the soil layers
// from the bottom up. The values of a new record are also those of a failed lookup.
struct BvSoilMaterial
{
    std::string name;     // row name
    double E = 2e7;       // Young's modulus [Pa]
    double poisson = 0.3; // Poisson's ratio
    double rho = 1800.0;  // density [kg/m³]
    double c = 0.0;       // cohesion [Pa]
    double phi = 0.0;     // friction angle [°]
    double psi = 0.0;     // dilation angle [°]
};
