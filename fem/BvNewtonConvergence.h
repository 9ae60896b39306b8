#pragma once

// When a Newton-Raphson iteration of one sub-step may end. The residual norm ||R|| within the
// user's absolute bound tolR always ends it. A small correction ||dU|| <= tolU ends it only when the
// residual is also within relativeResidual of the force scale (the norm of the applied loads and the
// support reactions together), so a stalled iteration is never taken for equilibrium.
struct BvNewtonConvergence
{
    // Part of the force scale the residual may keep when the correction test ends the iterations.
    static constexpr double defaultRelativeResidual = 1e-3;

    double tolR = 1e-3;
    double tolU = 1e-4;
    double relativeResidual = defaultRelativeResidual;

    // iteration counts from 0 (no correction yet); norms in N/m and m, forceScale in N/m.
    bool converged(int iteration, double residualNorm, double correctionNorm, double forceScale) const
    {
        if (residualNorm < tolR)
            return true;
        return iteration > 0 && correctionNorm < tolU && residualNorm <= relativeResidual * forceScale;
    }
};
