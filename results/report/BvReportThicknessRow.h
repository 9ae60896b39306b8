#pragma once

// The section properties of one sheet thickness in report units.
struct BvReportThicknessRow
{
    double thickness = 0.0; // [mm]
    double I = 0.0;         // [mm⁴/mm]
    double Wel = 0.0;       // [mm³/mm]
    double Wpl = 0.0;       // [mm³/mm]
    double A = 0.0;         // [mm²/mm]
    double ratio = 0.0;     // Wpl/Wel, 0 when Wel <= 0
};
