#pragma once

// A point of a generic load: x [m], the value (pressure [N/m²] or line load [N/m]) and the spreading
// width [m] (0 for the distributed load).
struct BvReportLoadPoint
{
    double x = 0.0;
    double value = 0.0;
    double width = 0.0;
};
