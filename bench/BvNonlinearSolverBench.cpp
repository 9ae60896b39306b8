// The staged solver on plane-strain blocks of six-node triangles at about 20k, 100k and 400k
// unknowns: first elastic under self weight, then Drucker-Prager soil under self weight and a strip
// load. Prints per Newton iteration the assembly, matrix build, factorisation and solve times and
// the share of assembly plus matrix build in the iteration, the peak memory, then on the final
// stiffness matrix our factorisation against bare UMFPACK calls, and the assembly time against the
// thread count. Run it on a quiet machine; OMP_NUM_THREADS applies, the BLAS runs the program's
// fixed thread count. Arguments: "quick" runs the smallest size only, "verbose" echoes the
// solver's log. Two other modes:
//   staged [nx]   the document's step control (10 steps, 10 initial sub-steps) on a block of nx
//                 cells across (78: about 25k unknowns), elastic and with the soil law and a strip
//                 load, with and without reuse of the factors of a bit-identical matrix: per stage
//                 the factorisations run and reused and their time.
//   threads nx... one elastic solve per BLAS thread count (1, 2, 4, 8) and block size: assembly,
//                 first factorisation, solve and the whole run. Run it under taskset and with
//                 OMP_NUM_THREADS set to compare thread splits.

#include "BvAllocatorSettings.h"
#include "BvAnalysisSettings.h"
#include "BvBlasThreads.h"
#include "BvBlockModel.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvNonlinearSolver.h"
#include "BvPardisoLU.h"
#include "BvProgressMonitorInterface.h"

#include <QString>

#include <omp.h>
#include <sys/resource.h>
#include <umfpack.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using SolverTest::TriangleGrid;
typedef Eigen::SparseMatrix<double, Eigen::ColMajor, int> ColMatrix;

// Echoes the solver's log to the error stream when asked for ("verbose").
class EchoMonitor : public BvProgressMonitorInterface
{
public:
    void setRange(double, double) override {}
    void log(const QString& text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
    void setProgress(double) override {}
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return false; }
};

bool verbose = false;

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A 40 m x 20 m soil block of nx x nx/2 cells; with `footing` a 150 kPa strip load on the middle
// fifth of the top, applied in stage 1 after the self weight of stage 0.
TriangleGrid makeModel(int nx, bool soil, bool footing)
{
    boost::shared_ptr<BvMaterial> material;
    if (soil)
        material =
            boost::make_shared<BvMaterialDruckerPragerHyperbolic>(30e6, 0.3, 1900.0, 10e3, 30.0, 0.0, false);
    else
        material = boost::make_shared<BvMaterialElasticIsotropic3D>(30e6, 0.3, 1900.0);
    TriangleGrid grid = SolverTest::makeBlock(40.0, 20.0, nx, nx / 2, material);
    if (footing)
        grid.addTopPressure(4 * nx / 5, 6 * nx / 5, 150e3, 1);
    return grid;
}

// Bare UMFPACK on the column-compressed matrix: analysis plus factorisation, then factorisation
// with the analysis reused.
struct BareFigures
{
    double full = 1e300;
    double numeric = 1e300;
};

BareFigures bareUmfpack(const ColMatrix& a, int repeats)
{
    BareFigures figures;
    double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
    umfpack_di_defaults(control);
    const int n = static_cast<int>(a.rows());
    for (int r = 0; r < repeats; ++r)
    {
        void* symbolic = nullptr;
        void* numeric = nullptr;
        figures.full = std::min(figures.full,
                                seconds(
                                    [&]
                                    {
                                        umfpack_di_symbolic(n, n, a.outerIndexPtr(), a.innerIndexPtr(),
                                                            a.valuePtr(), &symbolic, control, info);
                                        umfpack_di_numeric(a.outerIndexPtr(), a.innerIndexPtr(), a.valuePtr(),
                                                           symbolic, &numeric, control, info);
                                    }));
        umfpack_di_free_numeric(&numeric);
        figures.numeric = std::min(
            figures.numeric, seconds(
                                 [&]
                                 {
                                     umfpack_di_numeric(a.outerIndexPtr(), a.innerIndexPtr(), a.valuePtr(),
                                                        symbolic, &numeric, control, info);
                                 }));
        umfpack_di_free_numeric(&numeric);
        umfpack_di_free_symbolic(&symbolic);
    }
    return figures;
}

void compareFactorisation(const boost::shared_ptr<BvMesh>& mesh)
{
    const auto& K = mesh->globalStiffness;
    const ColMatrix column = K;
    const int repeats = K.rows() > 200000 ? 2 : 3;
    const BareFigures bare = bareUmfpack(column, repeats);
    double full = 1e300, numeric = 1e300;
    for (int r = 0; r < repeats; ++r)
    {
        BvPardisoLU lu;
        full = std::min(full, seconds([&] { lu.compute(K); }));
        numeric = std::min(numeric, seconds([&] { lu.factorize(K); }));
    }
    std::printf("  final matrix, n = %ld, nnz = %ld (best of %d)\n", long(K.rows()), long(K.nonZeros()),
                repeats);
    std::printf("    analyse + factorise: ours %.3f s, bare UMFPACK %.3f s, ratio %.3f\n", full, bare.full,
                full / bare.full);
    std::printf("    factorise, analysis reused: ours %.3f s, bare UMFPACK %.3f s, ratio %.3f\n", numeric,
                bare.numeric, numeric / bare.numeric);
}

// Seconds of a whole run with the output stream silenced; the solver is configured by the caller.
double timedRun(BvNonlinearSolver& solver, bool& ok)
{
    std::ostringstream quiet;
    std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
    EchoMonitor echo;
    const double total = seconds([&] { ok = solver.run(verbose ? &echo : nullptr); });
    std::cout.rdbuf(previous);
    return total;
}

void runModel(const char* name, int nx, bool soil)
{
    TriangleGrid grid = makeModel(nx, soil, soil);
    BvNonlinearSolver solver(grid.mesh);
    solver.numSteps = soil ? 2 : 1;
    solver.numInitialSubSteps = 1;
    // The program's tolerances (the document's defaults).
    solver.tolR = 1e-3;
    solver.tolU = 1e-3;
    bool ok = false;
    const double total = timedRun(solver, ok);

    const auto& times = solver.iterationTimes();
    std::printf("\n%s: %d elements, %d unknowns, %d OpenMP threads, %s in %.2f s\n", name,
                int(grid.mesh->elements.size()), times.empty() ? 0 : times.front().equations,
                omp_get_max_threads(), ok ? "converged" : grid.mesh->errorText.c_str(), total);
    std::printf("  %4s %10s %10s %10s %10s %10s %8s\n", "iter", "assembly", "build", "factorise", "solve",
                "total", "asm+bld");
    for (std::size_t i = 0; i < times.size(); ++i)
    {
        const auto& t = times[i];
        const double sum = t.assembly + t.matrixBuild + t.factorization + t.solve;
        // An iteration without a factorisation is the residual check that ends a sub-step.
        if (t.factorizationReused)
            std::printf("  %4zu %10.4f %10.4f %10s %10.4f\n", i, t.assembly, t.matrixBuild, "reused",
                        t.solve);
        else if (t.factorization == 0.0)
            std::printf("  %4zu %10.4f %54s\n", i, t.assembly, "converged: residual check only");
        else
            std::printf("  %4zu %10.4f %10.4f %10.4f %10.4f %10.4f %7.1f%%\n", i, t.assembly, t.matrixBuild,
                        t.factorization, t.solve, sum, 100.0 * (t.assembly + t.matrixBuild) / sum);
    }
    std::printf("  peak memory so far: %.0f MB\n", peakMegabytes());
    if (!times.empty())
        compareFactorisation(grid.mesh);
}

// Mean assembly time per iteration of one elastic solve, per thread count.
void assemblyScaling(int nx)
{
    TriangleGrid grid = makeModel(nx, false, false);
    const int available = omp_get_max_threads();
    std::printf("\nassembly against threads (elastic, %d elements)\n", int(grid.mesh->elements.size()));
    double serial = 0.0;
    for (int threads = 1; threads <= available; threads *= 2)
    {
        omp_set_num_threads(threads);
        BvNonlinearSolver solver(grid.mesh);
        solver.numSteps = 1;
        solver.numInitialSubSteps = 1;
        bool ok = false;
        timedRun(solver, ok);
        double best = 1e300;
        for (const auto& t : solver.iterationTimes())
            best = std::min(best, t.assembly);
        if (threads == 1)
            serial = best;
        std::printf("  %2d threads: %.4f s (speed-up %.2f)\n", threads, best, serial / best);
    }
    omp_set_num_threads(available);
}

// The document's step control with and without reuse of identical factors, per stage.
void stagedRuns(int nx)
{
    const BvAnalysisSettings settings;
    for (const bool soil : {false, true})
        for (const bool reuse : {false, true})
        {
            TriangleGrid grid = makeModel(nx, soil, soil);
            BvNonlinearSolver solver(grid.mesh);
            solver.maxIter = settings.maxIter;
            solver.numSteps = settings.numSteps;
            solver.numInitialSubSteps = settings.numInitialSubSteps;
            solver.tolR = settings.tolR;
            solver.tolU = settings.tolU;
            solver.reuseFactorization = reuse;
            bool ok = false;
            const double total = timedRun(solver, ok);
            const auto& times = solver.iterationTimes();
            std::printf("\n%s, %d unknowns, factors of an identical matrix %s: %s in %.1f s\n",
                        soil ? "Drucker-Prager block with strip load" : "elastic block",
                        times.empty() ? 0 : times.front().equations, reuse ? "reused" : "recomputed",
                        ok ? "converged" : grid.mesh->errorText.c_str(), total);
            struct Stage
            {
                int iterations = 0, factorised = 0, reused = 0;
                double factorisation = 0.0, other = 0.0;
            };
            std::map<int, Stage> stages;
            for (const auto& t : times)
            {
                Stage& stage = stages[t.stage];
                ++stage.iterations;
                stage.factorised += t.factorization > 0.0 && !t.factorizationReused ? 1 : 0;
                stage.reused += t.factorizationReused ? 1 : 0;
                stage.factorisation += t.factorization;
                stage.other += t.assembly + t.matrixBuild + t.solve;
            }
            std::printf("  %5s %10s %12s %8s %15s %22s\n", "stage", "iterations", "factorised", "reused",
                        "factorise [s]", "assembly+build+solve [s]");
            for (const auto& entry : stages)
                std::printf("  %5d %10d %12d %8d %15.2f %22.2f\n", entry.first + 1, entry.second.iterations,
                            entry.second.factorised, entry.second.reused, entry.second.factorisation,
                            entry.second.other);
        }
}

// Elastic solves per BLAS thread count: where the time goes for each split of the threads. The
// counts run forwards and then backwards so that warming up and drifting load even out; the best
// of the two is printed. Above 300k unknowns only 1 and 2 run, once each (about 3 GB per model).
void threadRuns(const std::vector<int>& sizes)
{
    struct Figures
    {
        int equations = 0;
        double assembly = 1e300, factorisation = 1e300, solve = 1e300, run = 1e300;
    };
    std::printf("OpenMP threads %d; figures in seconds, best of the runs\n", omp_get_max_threads());
    std::printf("  %9s %5s %10s %12s %8s %8s\n", "unknowns", "BLAS", "assembly", "factorise", "solve", "run");
    for (int nx : sizes)
    {
        const bool large = nx >= 300;
        const std::vector<int> counts = large ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 4, 8};
        std::map<int, Figures> best;
        std::vector<int> order = counts;
        if (!large)
            order.insert(order.end(), counts.rbegin(), counts.rend());
        for (int blas : order)
        {
            BvBlasThreads::setCount(blas);
            TriangleGrid grid = makeModel(nx, false, false);
            BvNonlinearSolver solver(grid.mesh);
            solver.numSteps = 1;
            solver.numInitialSubSteps = 1;
            bool ok = false;
            const double total = timedRun(solver, ok);
            const auto& times = solver.iterationTimes();
            if (!ok || times.empty())
            {
                std::printf("  failed: %s\n", grid.mesh->errorText.c_str());
                continue;
            }
            Figures& f = best[blas];
            f.equations = times.front().equations;
            f.assembly = std::min(f.assembly, times.front().assembly);
            f.factorisation = std::min(f.factorisation, times.front().factorization);
            f.solve = std::min(f.solve, times.front().solve);
            f.run = std::min(f.run, total);
        }
        for (const auto& entry : best)
            std::printf("  %9d %5d %10.3f %12.3f %8.3f %8.2f\n", entry.second.equations, entry.first,
                        entry.second.assembly, entry.second.factorisation, entry.second.solve,
                        entry.second.run);
    }
    BvBlasThreads::setCount(BvBlasThreads::programCount);
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        verbose = verbose || arg == "verbose";
    if (!args.empty() && args[0] == "staged")
    {
        stagedRuns(args.size() > 1 ? std::stoi(args[1]) : 78);
        return 0;
    }
    if (!args.empty() && args[0] == "threads")
    {
        std::vector<int> sizes;
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i] != "verbose")
                sizes.push_back(std::stoi(args[i]));
        threadRuns(sizes.empty() ? std::vector<int>{78} : sizes);
        return 0;
    }
    // 70, 158 and 316 cells across (half as many up) give 20k, 100k and 400k unknowns; "quick"
    // runs the first only.
    std::vector<int> sizes{70, 158, 316};
    for (const std::string& arg : args)
        if (arg == "quick")
            sizes.resize(1);
    for (int nx : sizes)
    {
        runModel("elastic block", nx, false);
        runModel("Drucker-Prager block with strip load", nx, true);
    }
    assemblyScaling(sizes.size() > 1 ? sizes[1] : sizes[0]);
    return 0;
}
