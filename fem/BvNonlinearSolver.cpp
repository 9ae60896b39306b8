#include "BvNonlinearSolver.h"

#include "BvException.h"
#include "BvImplexErrorStats.h"
#include "BvMesh.h"
#include "BvPardisoLU.h"
#include "BvProgressMonitorInterface.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace
{
// A sub-step that would leave less than this part of its step undone closes the step instead, so
// that the round-off of the summed increments never asks for a sliver of a sub-step.
const double closingTolerance = 1e-9;
// Most history records reserved in advance; the history grows past it when it must.
const double maxReservedRecords = 100000.0;
} // namespace

BvNonlinearSolver::BvNonlinearSolver(const boost::shared_ptr<BvMesh>& mesh) : m_mesh(mesh) {}

BvNonlinearSolver::~BvNonlinearSolver() = default;

bool BvNonlinearSolver::run(BvProgressMonitorInterface* monitor)
{
    m_monitor = monitor;
    m_times.clear();
    m_mesh->errorText.clear();
    m_mesh->history.clear();
    m_mesh->currentStep = 0;
    bool result = false;
    try
    {
        result = runStages();
    }
    catch (...)
    {
        setProgress(1.0);
        throw;
    }
    setProgress(1.0);
    // A sub-step that was rejected and cut back left its failure text; a completed run reports none.
    if (result)
        m_mesh->errorText.clear();
    return result;
}

bool BvNonlinearSolver::runStages()
{
    BvMesh& mesh = *m_mesh;
    if (mesh.nodes.empty())
        return fail("Nothing to solve: the model has no nodes.");
    checkNodeIds();

    // Every object active, for the numbering that sizes the calibration assembly.
    const int N = mesh.stageCount();
    mesh.currentStage = N - 1;
    mesh.lambda = 0.0;
    collectEntities();
    // A run starts from the virgin state of every object, whatever an earlier run left behind.
    resetState();
    for (const auto& entry : mesh.nodes)
        for (BvNode::Dof& dof : entry.second->dofs)
            dof.active = false;
    if (activateDofs() == 0)
        return fail("Nothing to solve: the model has no free degree of freedom.");

    // The penalties of an earlier run must not stiffen the diagonal they are calibrated from.
    mesh.SP = 0.0;
    mesh.MP = 0.0;
    clearBuffers(BvElement::StiffnessBit | BvElement::ForceBit);
    assembleElements(BvElement::StiffnessBit);
    assembleConstraints(BvElement::StiffnessBit);
    calibratePenalty();

    BvImplexErrorStats census;
    for (const auto& element : m_elements)
        element->accumulateImplexError(census);
    for (const auto& constraint : m_constraints)
        constraint->accumulateImplexError(census);
    m_implexActive = census.count > 0;
    if (m_implexActive)
    {
        if (implexTolRel > 0.0)
            log(compose("IMPL-EX adaptive control active (target relative error = ", implexTolRel,
                        ", aggregation = ", aggregation ? "mean" : "max", ")"));
        else
            log("IMPL-EX materials present; error control disabled (implexTolRel <= 0), NR-iteration "
                "controller only.");
    }

    const double totalSteps = static_cast<double>(N) * numSteps;
    if (totalSteps > 0.0)
        mesh.history.reserve(static_cast<std::size_t>(std::min(totalSteps, maxReservedRecords)));
    auto progressOf = [totalSteps](double completed)
    { return totalSteps > 0.0 ? completed / totalSteps : 1.0; };
    double completed = 0.0;
    const std::size_t nodeCount = mesh.nodes.size();

    for (int L = 0; L < N; ++L)
    {
        mesh.currentStage = L;
        mesh.currentStep = 0; // no step of this stage has begun
        for (const auto& entry : mesh.nodes)
            for (BvNode::Dof& dof : entry.second->dofs)
                dof.active = false;
        const int n = activateDofs();
        restoreFromLastRecord();
        startStage();
        const std::vector<double> stageStart =
            L == 0 || mesh.history.empty() ? std::vector<double>(6 * nodeCount, 0.0) : mesh.history.back().U;
        log(compose("Stage ", L + 1, "/", N));
        const int S = numSteps;
        if (n == 0)
        {
            completed += S;
            setProgress(progressOf(completed));
            continue;
        }

        mesh.Ustart = mesh.U;
        const double V = 1.0 / S;
        const double dInit = V / std::max(1, numInitialSubSteps);
        const int iterTarget = targetIterations > 0 ? targetIterations : std::max(1, maxIter / 2);
        double f = 1.0;
        double rejectedError = 0.0; // IMPL-EX error of the last rejection of the current sub-step
        for (int i = 1; i <= S; ++i)
        {
            mesh.currentStep = i;
            const double q = totalSteps > 0.0 ? (completed + 1.0) / totalSteps : 1.0;
            log(compose("   Step ", i, "/", S, " (", static_cast<int>(q * 100.0 + 0.5), "%)"));
            if (m_monitor)
                m_monitor->setStatus(
                    QString::fromStdString(compose("Stage ", L + 1, "/", N, ", step ", i, "/", S)));
            double done = 0.0;
            int k = 0;
            while (V > done)
            {
                if (m_monitor && m_monitor->isCancelled())
                {
                    mesh.errorText = "Analysis cancelled by user";
                    log(mesh.errorText);
                    revertState();
                    return false;
                }
                double W = std::min(f * dInit, V - done);
                const bool closing = (V - done) - W <= closingTolerance * V;
                if (closing)
                    W = V - done;
                mesh.lambda = closing ? static_cast<double>(i) / S : (i - 1) * V + done + W;
                mesh.dlambda = W;
                ++k;
                log(compose("      Sub-step ", k, "  lambda = ", mesh.lambda, "  dlambda = ", W,
                            "  factor = ", f));

                if (!iterate())
                {
                    if (cancelRequested())
                    {
                        mesh.U = mesh.Ustart;
                        continue; // stopped at the loop's head, the sub-step reverted
                    }
                    revertState();
                    f *= cutbackRatio(iterTarget);
                    if (f < factorMin)
                    {
                        log(compose("      Adaptive sub-stepping failed: factor below factorMin = ",
                                    factorMin));
                        revertState();
                        return false;
                    }
                    mesh.U = mesh.Ustart;
                    log(compose("      Reducing factor (NR non-convergence): factor = ", f));
                    continue;
                }

                double err = 0.0;
                if (m_implexActive && implexTolRel > 0.0)
                {
                    for (const auto& element : m_elements)
                        element->evaluateImplexError();
                    for (const auto& constraint : m_constraints)
                        constraint->evaluateImplexError();
                    err = aggregateImplexError();
                    if (err > implexTolRel && f > implexFactorMin * 1.000000001)
                    {
                        revertState();
                        // An error that hardly falls when the same sub-step is retried smaller does
                        // not follow the step: typically contact points taking up the imbalance left
                        // by the last commit. Shrinking it by the ratio would only repeat the sub-step
                        // down to the floor, where it is accepted whatever the error; go there at once.
                        const bool errorIgnoresStep =
                            rejectedError > 0.0 && err > (1.0 - implexErrorDropMin) * rejectedError;
                        f = errorIgnoresStep ? implexFactorMin
                                             : std::max(implexFactor(err) * f, implexFactorMin);
                        rejectedError = err;
                        mesh.U = mesh.Ustart;
                        log(compose("      IMPL-EX error too high (rel = ", err, " > target ", implexTolRel,
                                    "): rejecting sub-step, factor = ", f));
                        continue;
                    }
                }

                commitState();
                rejectedError = 0.0;
                mesh.Ustart = mesh.U;
                done = closing ? V : done + W;
                completed += W / V;
                setProgress(progressOf(completed));

                double g =
                    std::min(static_cast<double>(iterTarget) / std::max(1, mesh.lastIterations), growthMax);
                if (m_implexActive)
                {
                    g = std::min(g, implexFactor(err));
                    log(compose("      IMPL-EX error (rel) = ", err, "  target = ", implexTolRel,
                                "  factor x", g));
                }
                double fNew = std::min(g * f, factorMax);
                if (m_implexActive)
                    fNew = std::max(fNew, implexFactorMin);
                if (fNew > f)
                    log(compose("      Increasing factor (fast convergence): factor = ", fNew));
                f = fNew;
            }

            if (m_implexActive && !rebalance())
                return fail(compose("The model could not be brought back into equilibrium after the "
                                    "correction of its sliding contacts at step ",
                                    i, "/", S, " of stage ", L + 1, " (final ||R|| = ", m_lastResidual,
                                    ")."));
            log(compose("   End of step ", i, "/", S, ": final ||R|| = ", m_lastResidual, " (tolR = ", tolR,
                        ")"));
            BvHistoryRecord record;
            record.stage = mesh.currentStage;
            record.step = i;
            record.lambda = mesh.lambda;
            record.collectDisplacements(mesh, stageStart);
            record.collectResults(mesh);
            record.collectReactions(mesh);
            mesh.history.push_back(std::move(record));
        }
    }

    // The last stage always has free equations, so only a step count below 1 gets here without a
    // record; that is no analysis.
    if (mesh.history.empty())
        return fail(compose("No step was computed: the number of steps per stage is ", numSteps, "."));
    return true;
}

void BvNonlinearSolver::collectEntities()
{
    m_elements.clear();
    m_constraints.clear();
    m_loads.clear();
    for (const auto& entry : m_mesh->elements)
        m_elements.push_back(entry.second);
    for (const auto& entry : m_mesh->constraints)
        m_constraints.push_back(entry.second);
    for (const auto& entry : m_mesh->loads)
        m_loads.push_back(entry.second);
}

void BvNonlinearSolver::checkNodeIds() const
{
    // Step records store per-node results at the node id; a gap or an id past the count would
    // write outside them.
    const auto& nodes = m_mesh->nodes;
    if (nodes.begin()->first != 0 || nodes.rbegin()->first != static_cast<int>(nodes.size()) - 1)
        throw BvException("The model's node ids must run from 0 to " + std::to_string(nodes.size() - 1) +
                              " without gaps",
                          __FILE__, __LINE__, "BvNonlinearSolver::run");
}

void BvNonlinearSolver::restoreFromLastRecord()
{
    const BvMesh& mesh = *m_mesh;
    if (mesh.history.empty())
        return;
    const std::vector<double>& last = mesh.history.back().U;
    for (const auto& entry : mesh.nodes)
        for (int d = 0; d < BvNode::DofCount; ++d)
        {
            const BvNode::Dof& dof = entry.second->dofs[static_cast<std::size_t>(d)];
            if (dof.active)
                m_mesh->U[dof.equation] =
                    last[6 * static_cast<std::size_t>(entry.first) + static_cast<std::size_t>(d)];
        }
}

void BvNonlinearSolver::startStage()
{
    for (const auto& element : m_elements)
        element->onStageStart();
    for (const auto& constraint : m_constraints)
        constraint->onStageStart();
    for (const auto& load : m_loads)
        load->onStageStart();
}

void BvNonlinearSolver::resetState()
{
    callOnAll(&BvElement::reset);
}

bool BvNonlinearSolver::rebalance()
{
    BvMesh& mesh = *m_mesh;
    const double increment = mesh.dlambda;
    mesh.dlambda = 0.0;
    log("      Balancing the corrected contact state");
    const bool balanced = iterate();
    mesh.dlambda = increment;
    if (balanced)
        mesh.Ustart = mesh.U;
    return balanced;
}

void BvNonlinearSolver::commitState()
{
    callOnAll(&BvElement::commit);
}

void BvNonlinearSolver::revertState()
{
    callOnAll(&BvElement::revert);
}

void BvNonlinearSolver::callOnAll(bool (BvElement::*operation)())
{
    // Their answers carry nothing the run could act on.
    for (const auto& element : m_elements)
        ((*element).*operation)();
    for (const auto& constraint : m_constraints)
        ((*constraint).*operation)();
    for (const auto& load : m_loads)
        ((*load).*operation)();
}

double BvNonlinearSolver::aggregateImplexError() const
{
    BvImplexErrorStats stats;
    for (const auto& element : m_elements)
        element->accumulateImplexError(stats);
    for (const auto& constraint : m_constraints)
        constraint->accumulateImplexError(stats);
    if (aggregation)
        return stats.sumReference > 0.0 ? stats.sumError / stats.sumReference : 0.0;
    return stats.maxReference > 0.0 ? stats.maxError / stats.maxReference : 0.0;
}

double BvNonlinearSolver::implexFactor(double err) const
{
    if (!(implexTolRel > 0.0) || !(err / implexTolRel > 0.0))
        return implexRatioMax;
    return std::min(implexRatioMax,
                    std::max(implexRatioMin, implexSafety * std::pow(implexTolRel / err, implexExponent)));
}

double BvNonlinearSolver::cutbackRatio(int iterTarget) const
{
    const double ratio = std::max(static_cast<double>(iterTarget) / maxIter, cutbackMin);
    // A ratio of 1 or more (maxIter 1, or a target at or above maxIter) would retry the same
    // sub-step forever; halving keeps the sub-stepping finite.
    return ratio < 1.0 ? ratio : 0.5;
}

bool BvNonlinearSolver::fail(const std::string& reason)
{
    m_mesh->errorText = reason;
    return false;
}

void BvNonlinearSolver::log(const std::string& text) const
{
    if (m_monitor)
        m_monitor->log(QString::fromStdString(text));
}

void BvNonlinearSolver::setProgress(double fraction) const
{
    if (m_monitor)
        m_monitor->setProgress(fraction);
}

bool BvNonlinearSolver::cancelRequested() const
{
    return m_monitor && m_monitor->isCancelled();
}
