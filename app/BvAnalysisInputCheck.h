#pragma once

#include <QString>

class BvDocumentData;

// The settings an analysis cannot run on, refused before the model is built: tolerances and counts
// that would end every iteration at once or loop without bound (possible from a file), and load
// points that are not finite. Soil and top-layer rows and the load factors are refused by the
// model build itself, with the row and field named.
class BvAnalysisInputCheck
{
public:
    BvAnalysisInputCheck() = delete;

    // Most Newton-Raphson iterations per sub-step, steps per stage and initial sub-steps accepted.
    static constexpr int maxIterations = 1000;
    static constexpr int maxStepsPerStage = 10000;
    static constexpr int maxInitialSubSteps = 10000;

    // Empty when the analysis may run; otherwise one line naming the setting, or the point and
    // field, and the accepted range. Points are counted from 1 as the tables show them.
    static QString refusal(const BvDocumentData& document);
};
