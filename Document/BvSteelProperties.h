#pragma once

// Strength and elasticity of a sheet steel grade.
struct BvSteelProperties
{
    double fy; // yield strength [Pa]
    double fu; // ultimate strength [Pa]
    double E;  // Young's modulus [Pa]
    double nu; // Poisson's ratio
};
