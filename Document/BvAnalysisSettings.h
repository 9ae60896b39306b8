#pragma once

// Settings of the staged Newton-Raphson analysis.
struct BvAnalysisSettings
{
    int maxIter = 20;            // most Newton-Raphson iterations per sub-step
    int numSteps = 10;           // recorded steps per construction stage
    int numInitialSubSteps = 10; // initial split of each step, refined by the adaptive driver
    double tolR = 0.001;         // absolute tolerance on the residual norm
    double tolU = 0.001;         // absolute tolerance on the norm of the Newton increment
    bool tieContact = false;     // bond every soil interface: no sliding, no gap opening
};
