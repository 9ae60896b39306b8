#pragma once

// Accumulator of the IMPL-EX integration error over the material points of the model; the solver
// turns it into a relative error that controls the sub-step size.
struct BvImplexErrorStats
{
    double maxError = 0.0;
    double maxReference = 0.0;
    double sumError = 0.0;
    double sumReference = 0.0;
    int count = 0;

    // Takes one IMPL-EX point: raises the maxima, adds to the sums and counts it.
    void addPoint(double error, double reference);
};
