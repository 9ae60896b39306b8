#pragma once

// One pinned foot of an open culvert in the report: its node position [m] and the reaction the
// support applies there, in the global frame [N/m] (+y up).
struct BvReportSupport
{
    bool valid = false;
    double x = 0.0;
    double y = 0.0;
    double rx = 0.0;
    double ry = 0.0;
};
