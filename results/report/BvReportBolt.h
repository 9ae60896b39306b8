#pragma once

#include <QString>

// One (bolt size, bolt class) pair in use: ultimate strength [Pa] and tightening torques [N·m]
// (0 when the pair has none).
struct BvReportBolt
{
    QString size;
    QString boltClass;
    double fub = 0.0;
    double torqueMin = 0.0;
    double torqueMax = 0.0;
};
