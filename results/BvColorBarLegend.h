#pragma once

#include <QString>

// What the legend shows: the value range of the bar (bottom min, top max) and the three header
// texts. Filled by the result mesh and handed to BvColorBar::setLegend.
struct BvColorBarLegend
{
    double min = 0.0;
    double max = 0.0;
    QString name;
    QString componentLabel;
    QString description;
};
