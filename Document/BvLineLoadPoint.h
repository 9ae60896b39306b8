#pragma once

// One line load across the culvert; the analysis spreads P/width over [x - width/2, x + width/2].
struct BvLineLoadPoint
{
    double x = 0.0;     // position from the leftmost edge of the model [m]
    double P = 0.0;     // line load, positive downward [N/m]
    double width = 0.4; // in-plane spreading width [m]
};
