#include "BvNewtonConvergence.h"

#include <gtest/gtest.h>
#include <limits>

// The acceptance rule of one Newton iteration with tolR = 1 N/m, tolU = 1 mm and the default relative
// bound 1e-3: a force scale of 1e5 N/m lets the correction test end the iterations at up to 100 N/m.
// Regression: a small correction alone used to accept sub-steps at residuals of kilonewtons per metre.
TEST(BvNewtonConvergence, acceptsOnlyResidualsWithinTheirBound)
{
    struct Case
    {
        const char* name;
        int iteration;
        double residual;
        double correction;
        double scale;
        bool converged;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"residual below tolR", 3, 0.5, 1.0, 1e5, true},
        {"residual below tolR before any correction", 0, 0.5, 0.0, 1e5, true},
        {"residual at tolR", 3, 1.0, 1.0, 0.0, false},
        {"small correction, residual within the relative bound", 3, 90.0, 1e-4, 1e5, true},
        {"small correction, residual at the relative bound", 3, 100.0, 1e-4, 1e5, true},
        {"small correction, residual just above the relative bound", 3, 100.001, 1e-4, 1e5, false},
        {"small correction, residual above the relative bound", 3, 7200.0, 1e-4, 1e5, false},
        {"small correction without any load", 3, 2.0, 1e-4, 0.0, false},
        {"no correction yet", 0, 9.0, 0.0, 1e5, false},
        {"correction at tolU", 3, 9.0, 1e-3, 1e5, false},
        {"residual not a number", 3, nan, 0.0, 1e5, false},
    };
    BvNewtonConvergence rule;
    rule.tolR = 1.0;
    rule.tolU = 1e-3;
    ASSERT_EQ(rule.relativeResidual, 1e-3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rule.converged(c.iteration, c.residual, c.correction, c.scale), c.converged);
    }
}
