#pragma once

#include <QString>

// One steel grade in use: its standard, yield strength and tensile-strength range [Pa].
struct BvReportSteelGrade
{
    QString name;
    QString standard;
    double fy = 0.0;
    double rmMin = 0.0;
    double rmMax = 0.0;
};
