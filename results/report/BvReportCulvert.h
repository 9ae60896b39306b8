#pragma once

#include "BvReportSupport.h"

#include <QString>

// One verified product of the report: the texts of its row, its heights [m], the buckling
// geometry of its builder and the reactions at its two pinned feet (left = smaller x).
struct BvReportCulvert
{
    int productIndex = -1;
    QString profile;
    QString thickness;
    QString category;
    QString steelGrade;
    QString boltSize;
    QString boltClass;
    int boltsPerMetre = 0;
    double soilHeight = 0.0;
    double asphaltHeight = 0.0;
    double coverHeight = 0.0;
    double topRadius = 0.0;
    double span = 0.0;
    bool geometryKnown = false; // topRadius > 0: R_t and D are printed only then
    bool hasSupports = false;
    BvReportSupport leftSupport;
    BvReportSupport rightSupport;
};
