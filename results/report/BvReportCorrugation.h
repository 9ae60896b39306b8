#pragma once

#include "BvReportThicknessRow.h"

#include <QString>
#include <vector>

// One corrugation profile in use: its name, the resource path of its drawing (empty when there is
// none) and one row per thickness type used with it, ascending.
struct BvReportCorrugation
{
    QString profile;
    QString image;
    std::vector<BvReportThicknessRow> rows;
};
