#pragma once

class BvMesh;
struct BvHistoryRecord;

// Global equilibrium of a converged step: the support reactions of its record against the
// forces of the loads active at its stage. Element forces cancel in the sum, so the two totals
// differ by no more than the sum of the step's residual entries.
class BvEquilibriumCheck
{
public:
    // Totals per metre out of plane [N/m]; loads positive along +x and +y (gravity gives loadY < 0).
    struct Sums
    {
        double reactionX = 0.0;
        double reactionY = 0.0;
        double loadX = 0.0;
        double loadY = 0.0;
    };

    // record must be one of model's steps. The loads are evaluated at the record's stage and load
    // factor; the model's currentStage and lambda are set to those for the evaluation and restored
    // afterwards (also on exceptions), so it must not run while the model is being solved.
    static Sums sums(BvMesh& model, const BvHistoryRecord& record);
};
