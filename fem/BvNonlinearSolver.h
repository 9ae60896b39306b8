#pragma once

#include "BvNewtonConvergence.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>
#include <array>
#include <atomic>
#include <boost/shared_ptr.hpp>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class BvConstraint;
class BvElement;
class BvLoad;
class BvMesh;
class BvPardisoLU;
class BvProgressMonitorInterface;

// The staged, incremental Newton-Raphson analysis of one model: stage by stage the load factor is
// ramped from 0 to 1 in numSteps steps, each split into adaptive sub-steps (controlled by the Newton
// iteration count and, with IMPL-EX points, by their integration error), each solved by full
// Newton-Raphson on the assembled tangent with a backtracking line search on the residual norm, until
// the residual meets the bound of BvNewtonConvergence. Writes everything into the model: vectors,
// penalties, error text and one history record per completed step. Lives for one run on the
// caller's stack.
class BvNonlinearSolver
{
public:
    // Wall-clock seconds of one Newton iteration (0 for a phase that did not run in it).
    struct IterationTimes
    {
        int stage = 0;
        int equations = 0;
        double assembly = 0.0;
        double matrixBuild = 0.0;
        double factorization = 0.0;
        double solve = 0.0;
        // The matrix was bit-identical to the one last factorised and its factors were reused.
        bool factorizationReused = false;
    };

    explicit BvNonlinearSolver(const boost::shared_ptr<BvMesh>& mesh);
    ~BvNonlinearSolver();
    BvNonlinearSolver(const BvNonlinearSolver&) = delete;
    BvNonlinearSolver& operator=(const BvNonlinearSolver&) = delete;

    // The whole analysis. True, with the model's errorText empty, when every stage was completed;
    // false with the reason in errorText when a sub-step could not be completed, the run was
    // cancelled or there was nothing to solve. The records of completed steps stay in the history.
    // monitor is lent, may be null and is called from this thread only. Exceptions of the model's
    // objects pass through.
    bool run(BvProgressMonitorInterface* monitor);

    // One entry per Newton iteration of the last run, for profiling.
    const std::vector<IterationTimes>& iterationTimes() const { return m_times; }

    int maxIter = 20;             // most Newton-Raphson iterations per sub-step
    double tolR = 1e-3;           // absolute tolerance on ||R||
    double tolU = 1e-4;           // absolute tolerance on ||dU|| of the last iteration
    int maxBacktracks = 6;        // most step shortenings of one line search
    int numSteps = 10;            // steps (history records) per stage
    int numInitialSubSteps = 10;  // initial split of each step
    double factorMax = 1.0;       // upper bound of the sub-step factor
    double factorMin = 1e-6;      // a cut-back below this fails the run
    double growthMax = 1.5;       // largest growth of the factor after one accepted sub-step
    double cutbackMin = 0.0;      // lower bound of the cut-back ratio
    int targetIterations = 0;     // desired iterations per sub-step; <= 0: max(1, maxIter / 2)
    double implexTolRel = 0.05;   // target relative IMPL-EX error; <= 0 switches the control off
    bool aggregation = false;     // IMPL-EX point errors: true mean (sum / sum), false max / max
    double implexSafety = 0.9;    // safety factor of the IMPL-EX step ratio
    double implexExponent = 0.33; // exponent of the IMPL-EX step ratio
    double implexRatioMin = 0.1;  // bounds of the IMPL-EX step ratio
    double implexRatioMax = 10.0;
    double implexFactorMin = 0.02; // floor of the sub-step factor while IMPL-EX is active
    // Least relative fall of the IMPL-EX error between two tries of one sub-step for the error to
    // count as following the step; below it the next try is at the floor.
    double implexErrorDropMin = 0.01;
    // Part of the force scale (loads and reactions) the residual may keep when ||dU|| < tolU ends
    // the iterations (BvNewtonConvergence).
    double relativeResidual = BvNewtonConvergence::defaultRelativeResidual;
    // Solve with the last factors when the assembled matrix is bit-identical to the one they were
    // computed from (elastic stages, an unchanged active set): same results, one factorisation
    // instead of one per iteration. Switched off only to measure what it saves.
    bool reuseFactorization = true;

private:
    // One OpenMP thread's share of one assembly loop: the contributions of a contiguous run of
    // entities, in entity order. Buffers are kept by loop, then by thread, so reading them in that
    // order visits every contribution in the order of a serial assembly, whatever the thread count.
    struct AssemblyBuffer
    {
        // One entity's stiffness: size x size entries of `values`, row by row, on the equations
        // of its dofs (lent by an equation table).
        struct Block
        {
            const int* equations;
            Eigen::Index size;
            bool operator==(const Block& other) const
            {
                return equations == other.equations && size == other.size;
            }
        };
        std::vector<Block> blocks;
        std::vector<double> values;
        std::vector<std::pair<int, double>> forces;
        std::exception_ptr error;
    };

    // The equations of the dofs every entity of one group lists, fixed between two numberings:
    // entity i's are equations[start[i]] up to equations[start[i + 1]].
    struct EquationTable
    {
        std::vector<int> equations;
        std::vector<std::size_t> start;
    };

    // Stepping (BvNonlinearSolver.cpp).
    bool runStages();
    void collectEntities();
    void checkNodeIds() const;
    void restoreFromLastRecord();
    void startStage();
    void resetState();
    void commitState();
    void revertState();
    // Every element, then every constraint, then every load, in id order.
    void callOnAll(bool (BvElement::*operation)());
    double aggregateImplexError() const;
    double implexFactor(double err) const;
    double cutbackRatio(int iterTarget) const;
    bool fail(const std::string& reason);
    void log(const std::string& text) const;
    void setProgress(double fraction) const;
    // The user asked to stop (polled on this thread only).
    bool cancelRequested() const;
    // The parts one after the other, numbers in the stream's default format (six significant digits).
    template <typename... Parts> static std::string compose(const Parts&... parts)
    {
        std::ostringstream stream;
        (stream << ... << parts);
        return stream.str();
    }

    // Assembly and linear solution (BvNonlinearSolverAssembly.cpp).
    int activateDofs();
    void assembleElements(int flags);
    void assembleConstraints(int flags);
    void assembleLoads(int flags);
    template <typename Entity>
    void assemble(const std::vector<boost::shared_ptr<Entity>>& entities, int flags, int phase);
    // After a numbering: the equations of every entity's listed dofs, entity by entity.
    template <typename Entity>
    void tabulateEquations(const std::vector<boost::shared_ptr<Entity>>& entities, EquationTable& table);
    // Empties the buffers' stiffness, forces or both (ComputeBit flags) and clears the Cancel state.
    void clearBuffers(int flags);
    // Entity `index` of the group whose equations `table` holds.
    void scatter(BvElement& entity, int flags, const EquationTable& table, std::size_t index,
                 AssemblyBuffer& buffer) const;
    // Polled by every assembling thread between chunks of entities; thread 0, the solver's own
    // thread, asks the monitor and passes the answer on.
    bool assemblyCancelled(long long thread);
    // Adds the buffered forces into R in buffer order and measures the applied loads.
    void mergeForces();
    // Forces of every active object at the model's U into the buffers and R, setting the objects'
    // trial states; returns the seconds it took.
    double assembleForces();
    // Stiffness of every active object at the trial states of the last force assembly into the
    // buffers; returns the seconds it took.
    double assembleStiffness();
    double forceScale() const;
    void calibratePenalty();
    // Calls visit(row, column, value) for every buffered stiffness entry, in buffer order.
    template <typename Visit> void forEachStiffnessEntry(Visit visit) const;
    // Fills the model's matrix from the buffers; true when its pattern had to be (re)learnt.
    bool buildMatrix();
    // The buffered blocks are those the pattern was learnt from, in the same order.
    bool followsLearntBlocks() const;
    void learnPattern(std::size_t total);
    // Adds the buffered values at their learnt positions.
    void addValues();
    // Sets `reused` when the factors of the same matrix were kept.
    bool factorize(bool newPattern, bool& reused);
    // Leaves the Newton correction in the model's dU; U is not changed.
    bool solveLinear();
    // Moves U from its value along the correction dU by the longest step length (1, then shorter)
    // that lowers ||R|| enough, leaving the forces assembled there and dU the step taken.
    // Adds the assembly seconds to `seconds`. False when no length lowered it enough (U is then left
    // at the best length tried). In the first iteration of a sub-step the full step is kept when it
    // presses open contact points in.
    bool lineSearch(double residual, bool firstIteration, double& seconds);
    // Whether the displacements last assembled press in a contact point open at the last commit.
    bool pressesOpenContact() const;
    bool iterate();
    // Brings the model back into equilibrium at the step's load factor after IMPL-EX points have
    // corrected their state at commit: Newton with no load increment, so no new slip is extrapolated.
    // The balanced state is not committed (the points keep their committed history); the next
    // sub-step starts from it. False when it does not converge.
    bool rebalance();

    boost::shared_ptr<BvMesh> m_mesh;
    std::vector<boost::shared_ptr<BvElement>> m_elements;
    std::vector<boost::shared_ptr<BvConstraint>> m_constraints;
    std::vector<boost::shared_ptr<BvLoad>> m_loads;
    std::vector<AssemblyBuffer> m_buffers;
    // Elements, constraints, loads.
    std::array<EquationTable, 3> m_equationTables;
    // Stiffness entries of the current stage's elements, constraints and loads (sums of squared dof
    // counts), from which the buffers are sized before they fill.
    std::array<std::size_t, 3> m_stiffnessEstimate{};
    // Position in the matrix's value array of every buffered stiffness value, in buffer order, and
    // the blocks they came in, while the pattern of the current stage is known; lets later
    // iterations refill the values without a rebuild.
    std::vector<int> m_valuePosition;
    std::vector<AssemblyBuffer::Block> m_learntBlocks;
    bool m_patternKnown = false;
    std::unique_ptr<BvPardisoLU> m_lu;
    bool m_implexActive = false;
    // The applied nodal loads of the last assembly and their norm; the residual of the last iteration.
    Eigen::VectorXd m_loadForces;
    double m_loadNorm = 0.0;
    double m_lastResidual = 0.0;
    BvProgressMonitorInterface* m_monitor = nullptr;
    std::atomic<bool> m_assemblyCancelled{false};
    std::vector<IterationTimes> m_times;
};
