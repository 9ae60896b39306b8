#pragma once

// Section properties of one corrugated sheet thickness, per metre of sheet width.
struct BvThicknessProperties
{
    double t;   // sheet thickness [mm]
    double A;   // cross-section area [m²/m]
    double I;   // second moment of area [m⁴/m]
    double Wel; // elastic section modulus [m³/m]
    double Wpl; // plastic section modulus [m³/m]
};
