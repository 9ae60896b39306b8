#include "BvNonlinearSolver.h"

#include "BvException.h"
#include "BvMesh.h"
#include "BvPardisoLU.h"

#include <QObject>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{
// Buffer groups in the order of a serial assembly.
enum AssemblyPhase
{
    ElementPhase = 0,
    ConstraintPhase = 1,
    LoadPhase = 2,
    PhaseCount = 3
};

// Fewest entities worth a thread of their own in an assembly loop.
const long long minEntitiesPerThread = 128;
// Entities each assembling thread computes between two looks at the Cancel request.
const long long cancelPollInterval = 256;
// Fewest stiffness entries worth a parallel search of their matrix positions.
const long long minParallelEntries = 200000;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* dofName(int dof)
{
    static const char* const names[BvNode::DofCount] = {"ux", "uy", "uz", "rx", "ry", "rz"};
    return names[dof];
}

} // namespace

int BvNonlinearSolver::activateDofs()
{
    BvMesh& mesh = *m_mesh;
    m_stiffnessEstimate.fill(0);
    auto mark = [](const BvElement& entity, std::size_t& estimate)
    {
        const std::size_t count = static_cast<std::size_t>(std::max(0, entity.stiffnessDofCount()));
        estimate += count * count;
        for (const auto& pair : entity.dofs())
        {
            if (pair.first >= entity.nodes.size() || pair.second < 0 || pair.second >= BvNode::DofCount)
                throw std::logic_error("Entity " + std::to_string(entity.id) + " lists dof (" +
                                       std::to_string(pair.first) + ", " + std::to_string(pair.second) +
                                       ") outside its nodes");
            entity.nodes[pair.first]->dofs[static_cast<std::size_t>(pair.second)].active = true;
        }
    };
    for (const auto& entry : mesh.elements)
        mark(*entry.second, m_stiffnessEstimate[ElementPhase]);
    for (const auto& entry : mesh.constraints)
        mark(*entry.second, m_stiffnessEstimate[ConstraintPhase]);
    // A load brings no stiffness: a dof that only a load lists would make the system singular.
    for (const auto& entry : mesh.loads)
    {
        const BvLoad& load = *entry.second;
        for (const auto& pair : load.dofs())
            if (pair.first < load.nodes.size() && pair.second >= 0 && pair.second < BvNode::DofCount &&
                !load.nodes[pair.first]->dofs[static_cast<std::size_t>(pair.second)].active)
                throw BvException("Load " + std::to_string(load.id) + " acts on " + dofName(pair.second) +
                                      " of node " + std::to_string(load.nodes[pair.first]->id) +
                                      ", which no element or support stiffens in stage " +
                                      std::to_string(mesh.currentStage + 1) + ".",
                                  __FILE__, __LINE__, "BvNonlinearSolver::activateDofs");
        mark(load, m_stiffnessEstimate[LoadPhase]);
    }

    int counter = 0;
    for (const auto& entry : mesh.nodes)
        for (BvNode::Dof& dof : entry.second->dofs)
            if (dof.active)
                dof.equation = counter++;
    if (counter == 0)
        return 0;
    tabulateEquations(m_elements, m_equationTables[ElementPhase]);
    tabulateEquations(m_constraints, m_equationTables[ConstraintPhase]);
    tabulateEquations(m_loads, m_equationTables[LoadPhase]);

    mesh.globalStiffness.resize(counter, counter);
    mesh.U.setZero(counter);
    mesh.R.setZero(counter);
    mesh.dU.setZero(counter);
    // Equation numbers changed: the pattern of the new stage is learnt at its first factorisation.
    m_patternKnown = false;
    m_valuePosition.clear();
    m_learntBlocks.clear();
    m_lu.reset();
    return counter;
}

template <typename Entity>
void BvNonlinearSolver::tabulateEquations(const std::vector<boost::shared_ptr<Entity>>& entities,
                                          EquationTable& table)
{
    // Every listed dof was checked and activated by the numbering above.
    table.equations.clear();
    table.start.assign(1, 0);
    for (const auto& entity : entities)
    {
        for (const auto& pair : entity->dofs())
            table.equations.push_back(
                entity->nodes[pair.first]->dofs[static_cast<std::size_t>(pair.second)].equation);
        table.start.push_back(table.equations.size());
    }
}

void BvNonlinearSolver::clearBuffers(int flags)
{
    const std::size_t needed = PhaseCount * static_cast<std::size_t>(omp_get_max_threads());
    if (m_buffers.size() < needed)
        m_buffers.resize(needed);
    for (AssemblyBuffer& buffer : m_buffers)
    {
        if (flags & BvElement::StiffnessBit)
        {
            buffer.blocks.clear();
            buffer.values.clear();
        }
        if (flags & BvElement::ForceBit)
            buffer.forces.clear();
    }
    m_assemblyCancelled.store(false);
}

bool BvNonlinearSolver::assemblyCancelled(long long thread)
{
    if (thread == 0 && cancelRequested())
        m_assemblyCancelled.store(true, std::memory_order_relaxed);
    return m_assemblyCancelled.load(std::memory_order_relaxed);
}

void BvNonlinearSolver::assembleElements(int flags)
{
    assemble(m_elements, flags, ElementPhase);
}

void BvNonlinearSolver::assembleConstraints(int flags)
{
    assemble(m_constraints, flags, ConstraintPhase);
}

void BvNonlinearSolver::assembleLoads(int flags)
{
    assemble(m_loads, flags, LoadPhase);
}

template <typename Entity>
void BvNonlinearSolver::assemble(const std::vector<boost::shared_ptr<Entity>>& entities, int flags, int phase)
{
    const int maxThreads = omp_get_max_threads();
    const std::size_t group = static_cast<std::size_t>(phase) * static_cast<std::size_t>(maxThreads);
    if (m_buffers.size() < group + static_cast<std::size_t>(maxThreads))
        m_buffers.resize(PhaseCount * static_cast<std::size_t>(maxThreads));
    const long long count = static_cast<long long>(entities.size());
    if (count == 0)
        return;
    // Waking threads for a few entities costs more than it saves, above all on a busy machine.
    const int threads =
        static_cast<int>(std::max(1LL, std::min<long long>(maxThreads, count / minEntitiesPerThread)));

    // Each thread takes one contiguous run of entities, thread t the t-th run, so its buffer holds
    // them in ascending order. Exceptions cannot leave a parallel region; they are carried out.
#pragma omp parallel num_threads(threads)
    {
        const long long t = omp_get_thread_num();
        const long long threads = omp_get_num_threads();
        AssemblyBuffer& buffer = m_buffers[group + static_cast<std::size_t>(t)];
        const EquationTable& table = m_equationTables[static_cast<std::size_t>(phase)];
        const long long first = count * t / threads, last = count * (t + 1) / threads;
        try
        {
            // This run's share of the stage's estimate, so that the buffer rarely has to grow.
            const std::size_t share = m_stiffnessEstimate[static_cast<std::size_t>(phase)] *
                                          static_cast<std::size_t>(last - first) /
                                          static_cast<std::size_t>(count) +
                                      64;
            if (buffer.values.capacity() < share)
                buffer.values.reserve(share);
            for (long long i = first; i < last; ++i)
            {
                // A cancelled assembly is never used: the iteration ends after it.
                if ((i - first) % cancelPollInterval == 0 && assemblyCancelled(t))
                    break;
                scatter(*entities[static_cast<std::size_t>(i)], flags, table, static_cast<std::size_t>(i),
                        buffer);
            }
        }
        catch (...)
        {
            buffer.error = std::current_exception();
        }
    }
    for (int t = 0; t < threads; ++t)
    {
        AssemblyBuffer& buffer = m_buffers[group + static_cast<std::size_t>(t)];
        if (buffer.error)
        {
            const std::exception_ptr error = buffer.error;
            for (int u = t; u < threads; ++u)
                m_buffers[group + static_cast<std::size_t>(u)].error = nullptr;
            std::rethrow_exception(error);
        }
    }
}

void BvNonlinearSolver::scatter(BvElement& entity, int flags, const EquationTable& table, std::size_t index,
                                AssemblyBuffer& buffer) const
{
    const BvElementResult& result = entity.compute(flags);
    const Eigen::Index m = (flags & BvElement::StiffnessBit) ? result.stiffness.rows() : 0;
    const Eigen::Index nf = (flags & BvElement::ForceBit) ? result.force.size() : 0;
    if (m == 0 && nf == 0)
        return;
    const int* equations = table.equations.data() + table.start[index];
    const Eigen::Index listed = static_cast<Eigen::Index>(table.start[index + 1] - table.start[index]);
    if (result.stiffness.cols() != result.stiffness.rows() || listed < std::max(m, nf))
        throw std::logic_error("Entity " + std::to_string(entity.id) + " returns a stiffness of " +
                               std::to_string(result.stiffness.rows()) + " x " +
                               std::to_string(result.stiffness.cols()) + " and " + std::to_string(nf) +
                               " forces for " + std::to_string(listed) + " dofs");

    for (Eigen::Index i = 0; i < nf; ++i)
        buffer.forces.emplace_back(equations[i], result.force[i]);
    if (m == 0)
        return;
    // Zero entries are kept: the pattern then stays the same through a stage.
    buffer.blocks.push_back({equations, m});
    for (Eigen::Index i = 0; i < m; ++i)
        for (Eigen::Index j = 0; j < m; ++j)
            buffer.values.push_back(result.stiffness(i, j));
}

void BvNonlinearSolver::mergeForces()
{
    // Buffer order is serial entity order, so R is summed the same way for any thread count.
    BvMesh& mesh = *m_mesh;
    double* R = mesh.R.data();
    for (const AssemblyBuffer& buffer : m_buffers)
        for (const auto& force : buffer.forces)
            R[force.first] += force.second;
    // The applied loads alone, for the force scale of the convergence test.
    m_loadForces.setZero(mesh.R.size());
    const std::size_t loadGroup = LoadPhase * static_cast<std::size_t>(omp_get_max_threads());
    for (std::size_t b = loadGroup; b < m_buffers.size(); ++b)
        for (const auto& force : m_buffers[b].forces)
            m_loadForces[force.first] += force.second;
    m_loadNorm = m_loadForces.norm();
}

double BvNonlinearSolver::assembleForces()
{
    const Clock::time_point start = Clock::now();
    clearBuffers(BvElement::StiffnessBit | BvElement::ForceBit);
    m_mesh->R.setZero();
    assembleElements(BvElement::ForceBit);
    assembleConstraints(BvElement::ForceBit);
    assembleLoads(BvElement::ForceBit);
    mergeForces();
    return secondsSince(start);
}

double BvNonlinearSolver::assembleStiffness()
{
    const Clock::time_point start = Clock::now();
    clearBuffers(BvElement::StiffnessBit);
    assembleElements(BvElement::StiffnessBit);
    assembleConstraints(BvElement::StiffnessBit);
    return secondsSince(start);
}

double BvNonlinearSolver::forceScale() const
{
    double squares = m_loadNorm * m_loadNorm;
    for (const auto& constraint : m_constraints)
    {
        int node = -1;
        double rx = 0.0, ry = 0.0, mz = 0.0;
        if (constraint->reaction(node, rx, ry, mz))
            squares += rx * rx + ry * ry + mz * mz;
    }
    return std::sqrt(squares);
}

void BvNonlinearSolver::calibratePenalty()
{
    BvMesh& mesh = *m_mesh;
    const Eigen::Index n = mesh.U.size();
    std::vector<double> diagonal(static_cast<std::size_t>(n), 0.0);
    forEachStiffnessEntry(
        [&diagonal](int row, int column, double value)
        {
            if (row == column)
                diagonal[static_cast<std::size_t>(row)] += value;
        });
    double largest = 0.0;
    for (double d : diagonal)
        largest = std::max(largest, std::abs(d));
    // A zero or broken diagonal gives the penalties of a unit stiffness rather than no number at all.
    if (n == 0 || largest == 0.0 || !std::isfinite(largest))
        largest = 1.0;
    const int e = static_cast<int>(std::floor(std::log10(largest)));
    mesh.SP = std::pow(10.0, e + 4);
    mesh.MP = std::pow(10.0, e + 2);
    std::cout << compose("Penalty factors calibrated: SP = ", mesh.SP, ", MP = ", mesh.MP);
}

template <typename Visit> void BvNonlinearSolver::forEachStiffnessEntry(Visit visit) const
{
    for (const AssemblyBuffer& buffer : m_buffers)
    {
        const double* value = buffer.values.data();
        for (const AssemblyBuffer::Block& block : buffer.blocks)
            for (Eigen::Index i = 0; i < block.size; ++i)
                for (Eigen::Index j = 0; j < block.size; ++j)
                    visit(block.equations[i], block.equations[j], *value++);
    }
}

bool BvNonlinearSolver::buildMatrix()
{
    std::size_t total = 0;
    for (const AssemblyBuffer& buffer : m_buffers)
        total += buffer.values.size();
    // Within a stage the block sequence repeats, so the pattern learnt at its first build holds.
    const bool known = m_patternKnown && total == m_valuePosition.size() && followsLearntBlocks();
    if (!known)
        learnPattern(total);
    addValues();
    return !known;
}

bool BvNonlinearSolver::followsLearntBlocks() const
{
    std::size_t k = 0;
    for (const AssemblyBuffer& buffer : m_buffers)
        for (const AssemblyBuffer::Block& block : buffer.blocks)
            if (k >= m_learntBlocks.size() || !(m_learntBlocks[k++] == block))
                return false;
    return k == m_learntBlocks.size();
}

void BvNonlinearSolver::learnPattern(std::size_t total)
{
    Eigen::SparseMatrix<double, Eigen::RowMajor, int>& K = m_mesh->globalStiffness;
    const int n = static_cast<int>(K.rows());
    const bool parallel = static_cast<long long>(total) >= minParallelEntries;

    // Bucket the column of every entry by row, in buffer order; m_valuePosition first holds each
    // entry's bucket slot.
    std::vector<int> start(static_cast<std::size_t>(n) + 1, 0);
    forEachStiffnessEntry([&start](int row, int, double) { ++start[static_cast<std::size_t>(row) + 1]; });
    for (int r = 0; r < n; ++r)
        start[static_cast<std::size_t>(r) + 1] += start[static_cast<std::size_t>(r)];
    std::vector<int> next(start.begin(), start.end() - 1);
    std::vector<int> column(total);
    m_valuePosition.resize(total);
    std::size_t k = 0;
    forEachStiffnessEntry(
        [&](int row, int col, double)
        {
            const int slot = next[static_cast<std::size_t>(row)]++;
            column[static_cast<std::size_t>(slot)] = col;
            m_valuePosition[k++] = slot;
        });

    // Per row: its distinct columns in ascending order, and for every slot the index of its
    // column among them. The distinct columns overwrite the front of the row's bucket.
    std::vector<int> local(total);
    std::vector<int> rowSize(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(static) if (parallel)
    for (int r = 0; r < n; ++r)
    {
        thread_local std::vector<int> distinct;
        int* first = column.data() + start[static_cast<std::size_t>(r)];
        int* last = column.data() + start[static_cast<std::size_t>(r) + 1];
        distinct.assign(first, last);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (int* c = first; c != last; ++c)
            local[static_cast<std::size_t>(c - column.data())] =
                static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), *c) - distinct.begin());
        std::copy(distinct.begin(), distinct.end(), first);
        rowSize[static_cast<std::size_t>(r)] = static_cast<int>(distinct.size());
    }

    K.resize(n, n);
    int* outer = K.outerIndexPtr();
    outer[0] = 0;
    for (int r = 0; r < n; ++r)
        outer[r + 1] = outer[r] + rowSize[static_cast<std::size_t>(r)];
    K.resizeNonZeros(outer[n]);
    int* inner = K.innerIndexPtr();
#pragma omp parallel for schedule(static) if (parallel)
    for (int r = 0; r < n; ++r)
        std::copy_n(column.data() + start[static_cast<std::size_t>(r)], rowSize[static_cast<std::size_t>(r)],
                    inner + outer[r]);
    k = 0;
    forEachStiffnessEntry(
        [&](int row, int, double)
        {
            int& position = m_valuePosition[k++];
            position = outer[row] + local[static_cast<std::size_t>(position)];
        });
    m_learntBlocks.clear();
    for (const AssemblyBuffer& buffer : m_buffers)
        m_learntBlocks.insert(m_learntBlocks.end(), buffer.blocks.begin(), buffer.blocks.end());
    m_patternKnown = true;
}

void BvNonlinearSolver::addValues()
{
    // In buffer order, which is serial entity order: duplicates are summed the same way for any
    // thread count.
    Eigen::SparseMatrix<double, Eigen::RowMajor, int>& K = m_mesh->globalStiffness;
    double* values = K.valuePtr();
    std::fill(values, values + K.nonZeros(), 0.0);
    const int* position = m_valuePosition.data();
    for (const AssemblyBuffer& buffer : m_buffers)
        for (const double value : buffer.values)
            values[*position++] += value;
}

bool BvNonlinearSolver::factorize(bool newPattern, bool& reused)
{
    const auto& K = m_mesh->globalStiffness;
    reused = !newPattern && reuseFactorization && m_lu && m_lu->holdsFactorsOf(K);
    if (reused)
        return true;
    // While the pattern stays, the symbolic analysis of the first factorisation is reused; UMFPACK's
    // analysis reads only the pattern, so the factors are the same as from a full computation.
    if (newPattern || !m_lu)
    {
        m_lu.reset(new BvPardisoLU);
        // Refinement only after pivot growth: Newton recomputes the residual in every iteration,
        // so round-off in a direction costs nothing, and refining every solve would cost the
        // solves several times over.
        m_lu->pardisoParameterArray()[7] = 0;
        m_lu->compute(K);
    }
    else
    {
        m_lu->factorize(K);
        if (m_lu->info() == Eigen::InvalidInput)
            m_lu->compute(K);
    }
    if (m_lu->info() != Eigen::Success)
    {
        m_mesh->errorText = QObject::tr("Error in matrix factorization").toStdString();
        return false;
    }
    return true;
}

bool BvNonlinearSolver::solveLinear()
{
    BvMesh& mesh = *m_mesh;
    mesh.dU = m_lu->solve(mesh.R);
    if (m_lu->info() != Eigen::Success)
    {
        mesh.errorText = QObject::tr("Error in linear solve").toStdString();
        return false;
    }
    return true;
}

bool BvNonlinearSolver::lineSearch(double residual, bool firstIteration, double& seconds)
{
    // Backtracking on ||R||: accept step length s when ||R(U + s dU)|| <= (1 - c s) ||R(U)||, else
    // shorten it to the minimiser of the parabola through ||R||^2 at 0 (slope -2 ||R||^2 along a
    // Newton direction) and at s, kept within [0.1 s, 0.5 s]. Near the solution s = 1 passes at
    // once and Newton keeps its quadratic rate; far from it, or where soil points switch between
    // the cone and the apex, the shorter step stops the iteration from cycling.
    const double sufficientDecrease = 1e-4;
    // Largest rise of ||R|| at which a full step that closes contact points is still kept.
    const double closingStepResidualRise = 1e3;
    BvMesh& mesh = *m_mesh;
    const Eigen::VectorXd start = mesh.U;
    const Eigen::VectorXd direction = mesh.dU;
    double s = 1.0;
    double bestLength = 1.0;
    double bestResidual = std::numeric_limits<double>::infinity();
    bool found = true;
    for (int trial = 0;; ++trial)
    {
        mesh.U = start + s * direction;
        seconds += assembleForces();
        if (cancelRequested())
            break;
        const double r = mesh.R.norm();
        if (r < bestResidual)
        {
            bestResidual = r;
            bestLength = s;
        }
        if (r <= (1.0 - sufficientDecrease * s) * residual)
            break;
        // Contact points the full step closes take their normal stiffness only at the next
        // iterate; the penetration forces of this one are what that iterate removes. A shorter
        // step would leave them open and creep towards the steel a fraction at a time. A step
        // that runs far into the steel overshoots, and is shortened like any other.
        if (trial == 0 && firstIteration && r <= closingStepResidualRise * residual && pressesOpenContact())
            break;
        if (trial >= maxBacktracks)
        {
            // No length lowers the residual enough: go on from the best one seen.
            log(compose("         Line search failed (||R|| = ", r, " at s = ", s,
                        "); continuing from s = ", bestLength));
            if (bestLength != s)
            {
                s = bestLength;
                mesh.U = start + s * direction;
                seconds += assembleForces();
            }
            found = false;
            break;
        }
        const double r0 = residual * residual;
        const double rs = std::isfinite(r) ? r * r : std::numeric_limits<double>::max();
        const double denominator = rs - r0 + 2.0 * s * r0;
        const double next = denominator > 0.0 ? s * s * r0 / denominator : 0.5 * s;
        s = std::min(0.5 * s, std::max(0.1 * s, next));
    }
    if (s != 1.0)
        log(compose("         Line search: step length ", s));
    mesh.dU = s * direction;
    return found;
}

bool BvNonlinearSolver::pressesOpenContact() const
{
    for (const auto& constraint : m_constraints)
        if (constraint->pressesOpenContact())
            return true;
    for (const auto& element : m_elements)
        if (element->pressesOpenContact())
            return true;
    return false;
}

bool BvNonlinearSolver::iterate()
{
    BvMesh& mesh = *m_mesh;
    mesh.dU.setZero();
    mesh.blendedSoilTangent = false;
    double correction = 0.0; // norm of the last full Newton correction, before any line search
    BvNewtonConvergence rule;
    rule.tolR = tolR;
    rule.tolU = tolU;
    rule.relativeResidual = relativeResidual;
    double assemblySeconds = assembleForces();
    for (int i = 0; i < maxIter; ++i)
    {
        if (cancelRequested())
            return false;
        IterationTimes times;
        times.stage = mesh.currentStage;
        times.equations = static_cast<int>(mesh.U.size());
        times.assembly = assemblySeconds;
        assemblySeconds = 0.0;

        const double nR = mesh.R.norm();
        const double nU = correction;
        const double scale = forceScale();
        m_lastResidual = nR;
        log(compose("         Iteration ", i, "   ||R|| = ", nR, "   ||dU|| = ", nU));
        if (rule.converged(i, nR, nU, scale))
        {
            m_times.push_back(times);
            mesh.lastIterations = i;
            return true;
        }
        // The stiffness only now that the iteration goes on: most sub-steps end at the check above.
        // Every path here has just assembled the forces, so it is the tangent at the current U.
        times.assembly += assembleStiffness();
        if (cancelRequested())
        {
            m_times.push_back(times);
            return false;
        }
        Clock::time_point start = Clock::now();
        const bool newPattern = buildMatrix();
        times.matrixBuild = secondsSince(start);
        start = Clock::now();
        const bool factorised = factorize(newPattern, times.factorizationReused);
        times.factorization = secondsSince(start);
        bool solved = false;
        if (factorised)
        {
            start = Clock::now();
            solved = solveLinear();
            times.solve = secondsSince(start);
        }
        m_times.push_back(times);
        if (!solved)
        {
            mesh.lastIterations = maxIter;
            return false;
        }
        // The correction of the last allowed iteration is not checked: the sub-step has failed.
        if (i + 1 == maxIter)
            break;
        correction = mesh.dU.norm();
        if (!lineSearch(nR, i == 0, assemblySeconds) && !mesh.blendedSoilTangent)
        {
            log("         The soil tangent gets an elastic share for the rest of this sub-step");
            mesh.blendedSoilTangent = true;
            assemblySeconds += assembleForces();
        }
    }
    mesh.lastIterations = maxIter;
    mesh.errorText = compose("Newton-Raphson failed to converge in ", maxIter,
                             " iterations (final ||R|| = ", mesh.R.norm(), ", tolR = ", tolR,
                             ", final ||dU|| = ", mesh.dU.norm(), ", tolU = ", tolU, ")");
    return false;
}
