#pragma once

#include <QString>

// One soil row of the document as the report lists it (SI units, angles in degrees).
struct BvReportSoilLayer
{
    QString name;
    double E = 0.0;
    double nu = 0.0;
    double rho = 0.0;
    double c = 0.0;
    double phi = 0.0;
    double psi = 0.0;
    bool layingPlane = false; // row 0
};
