/*
 * Sums the x and y support reactions stored in a step's record and the x and y forces of the loads
 * active at that step. For the load evaluation the model's stage and load factor are set to the
 * record's, and a scoped guard puts them back.
 */
#include "BvEquilibriumCheck.h"

#include "BvHistoryRecord.h"
#include "BvMesh.h"

namespace
{
// Puts the model's stage and load factor back on every way out.
class StageRestorer
{
public:
    explicit StageRestorer(BvMesh& model)
        : m_model(model), m_stage(model.currentStage), m_lambda(model.lambda)
    {
    }
    // Runs when sums() returns or throws, so a failing load compute cannot leave the model at the
    // record's stage.
    ~StageRestorer()
    {
        m_model.currentStage = m_stage;
        m_model.lambda = m_lambda;
    }
    StageRestorer(const StageRestorer&) = delete;
    StageRestorer& operator=(const StageRestorer&) = delete;

private:
    BvMesh& m_model;
    int m_stage;
    double m_lambda;
};
} // namespace

BvEquilibriumCheck::Sums BvEquilibriumCheck::sums(BvMesh& model, const BvHistoryRecord& record)
{
    Sums sums;
    // Reactions hold three values per node (rx, ry, mz), and the bound on reaction.size() keeps a
    // short array from being read past its end.
    for (size_t n = 0; n < record.hasReaction.size() && 3 * n + 1 < record.reaction.size(); ++n)
        if (record.hasReaction[n])
        {
            sums.reactionX += record.reaction[3 * n];
            sums.reactionY += record.reaction[3 * n + 1];
        }

    StageRestorer restorer(model);
    model.currentStage = record.stage;
    model.lambda = record.lambda;
    for (const auto& item : model.loads)
    {
        BvLoad& load = *item.second;
        if (!load.isActive())
            continue;
        // Taken by value because the shown loads return a per-thread buffer that the next dofs()
        // call of the same class refills.
        const BvElement::DofList dofs = load.dofs();
        const Eigen::VectorXd& force = load.compute(BvElement::ForceBit).force;
        for (size_t k = 0; k < dofs.size() && static_cast<Eigen::Index>(k) < force.size(); ++k)
        {
            if (dofs[k].second == BvNode::Ux)
                sums.loadX += force[static_cast<Eigen::Index>(k)];
            else if (dofs[k].second == BvNode::Uy)
                sums.loadY += force[static_cast<Eigen::Index>(k)];
        }
    }
    return sums;
}
