#pragma once

#include <QString>

// One top (asphalt) layer as the report lists it (SI units).
struct BvReportTopLayer
{
    QString name;
    double h = 0.0;
    double E = 0.0;
    double nu = 0.0;
    double rho = 0.0;
};
