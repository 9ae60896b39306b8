// The whole analysis of one document without a window, timed piece by piece: open, product builds,
// assembly of the analysis model, the staged solve (stages, sub-steps, Newton iterations,
// factorisations), verification of every step, save with results and reopen; file size and peak
// memory of the process. Then the share of the solve spent in factorisation, the cost of one
// Newton iteration against one bare factorisation of the model's final matrix, and the result
// figures (crown displacement, largest |N| and |M|, envelope usage factor) to compare two builds.
//
// Usage: BvEndToEnd_bench [--defaults] [--log] [--keep <copy.bcx>] <document.bcx>
//   --defaults: the document's mesh sizes and analysis settings replaced by a new document's.
//   --log: the solver's log on the standard error.
//   --keep: a copy of the saved document with its results, to compare two builds byte for byte.
// Run each document in its own process (peak memory is the process's), pinned with taskset for a
// fixed number of cores, e.g. `OMP_NUM_THREADS=2 taskset -c 0,1 BvEndToEnd_bench doc.bcx`.
#include "BvAllocatorSettings.h"
#include "BvBenchProductBuild.h"
#include "BvBenchResultFigures.h"
#include "BvCacheCulvertVerification.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "BvMesh.h"
#include "BvMeshResultsIO.h"
#include "BvMesherDomain.h"
#include "BvNonlinearSolver.h"
#include "BvPardisoLU.h"
#include "BvProductBuildCache.h"
#include "BvProgressMonitorInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <omp.h>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace
{
using Clock = std::chrono::steady_clock;

template <typename F> double seconds(F&& f)
{
    const Clock::time_point start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Counts the stages and sub-steps the solver reports in its log.
class CountingMonitor : public BvProgressMonitorInterface
{
public:
    void log(const QString& text) override
    {
        if (echo)
            std::fprintf(stderr, "%s\n", text.toStdString().c_str());
        const QString line = text.trimmed();
        if (line.startsWith("Stage "))
            ++stages;
        else if (line.startsWith("Sub-step "))
            ++subSteps;
    }
    void setRange(double, double) override {}
    void setProgress(double) override {}
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return false; }

    int stages = 0;
    int subSteps = 0;
    bool echo = false;
};

int run(const std::string& path, bool defaults, bool echoLog, const std::string& keep)
{
    BvDocumentContents contents;
    const double open = seconds([&] { BvDocumentSerializer::readFile(path, contents); });
    if (defaults)
    {
        const BvDocumentContents fresh;
        contents.meshSizeFine = fresh.meshSizeFine;
        contents.meshSizeSoil = fresh.meshSizeSoil;
        contents.analysisSettings = fresh.analysisSettings;
    }
    BvDocumentData document;
    document.setContents(contents);

    // The cache rebuilds from the event loop, as after an open in the program.
    std::stringstream buildMessages;
    std::stringstream buildNotes;
    std::streambuf* const previousErr = std::cerr.rdbuf(buildMessages.rdbuf());
    std::streambuf* const previousNotes = std::cout.rdbuf(buildNotes.rdbuf());
    BvProductBuildCache cache(&document);
    boost::shared_ptr<BvMesherDomain> domain;
    const double builds = seconds([&] { domain = buildAllProducts(cache); });
    std::cerr.rdbuf(previousErr);
    std::cout.rdbuf(previousNotes);
    if (!domain)
    {
        std::fprintf(stderr, "%s: the products did not build: %s\n", path.c_str(),
                     buildMessages.str().c_str());
        return 1;
    }

    // The program's own output (build notes, solver log) would drown the figures.
    std::stringstream quiet;
    std::streambuf* const previousOut = std::cout.rdbuf(quiet.rdbuf());
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const double assembly = seconds([&] { mesh->build(*domain, document, cache.skyline()); });

    BvNonlinearSolver solver(mesh);
    const BvAnalysisSettings& settings = document.analysisSettings();
    solver.maxIter = settings.maxIter;
    solver.numSteps = settings.numSteps;
    solver.numInitialSubSteps = std::max(1, settings.numInitialSubSteps);
    solver.tolR = settings.tolR;
    solver.tolU = settings.tolU;
    CountingMonitor monitor;
    monitor.echo = echoLog;
    bool solved = false;
    const double analysis = seconds([&] { solved = solver.run(&monitor); });
    mesh->historyComplete = solved;
    std::cout.rdbuf(previousOut);

    int iterations = 0;
    int factorisations = 0;
    int reused = 0;
    double factorisation = 0.0;
    double assemblyTime = 0.0; // element, constraint and load loops of every iteration
    double matrixTime = 0.0;   // sparse matrix fill
    double solveTime = 0.0;    // forward and back substitution
    double iterationTime = 0.0;
    int fullIterations = 0;
    for (const BvNonlinearSolver::IterationTimes& t : solver.iterationTimes())
    {
        ++iterations;
        if (t.factorizationReused)
            ++reused;
        else if (t.factorization > 0.0)
            ++factorisations;
        factorisation += t.factorizationReused ? 0.0 : t.factorization;
        assemblyTime += t.assembly;
        matrixTime += t.matrixBuild;
        solveTime += t.solve;
        // An iteration without a solve is the residual check that ends a sub-step.
        if (t.factorization > 0.0 || t.factorizationReused)
        {
            iterationTime += t.assembly + t.matrixBuild + t.factorization + t.solve;
            ++fullIterations;
        }
    }
    const int equations = solver.iterationTimes().empty() ? 0 : solver.iterationTimes().back().equations;

    // Bare factorisations of the final matrix, best of three: a full one (symbolic and numeric) and
    // a numeric one over a kept symbolic analysis, which is what the solver does while the pattern
    // stays.
    double bare = 0.0;
    double numeric = 0.0;
    if (mesh->globalStiffness.nonZeros() > 0)
    {
        bare = numeric = 1e300;
        BvPardisoLU kept;
        kept.analyzePattern(mesh->globalStiffness);
        for (int k = 0; k < 3; ++k)
        {
            BvPardisoLU lu;
            bare = std::min(bare, seconds([&] { lu.compute(mesh->globalStiffness); }));
            numeric = std::min(numeric, seconds([&] { kept.factorize(mesh->globalStiffness); }));
        }
    }

    std::vector<BvCulvertVerification::UsageFactors> usage;
    std::vector<bool> valid;
    const double verification = seconds(
        [&]
        {
            for (const BvHistoryRecord& record : mesh->history)
                BvCacheCulvertVerification::evaluate(*mesh, record, document, cache, usage, valid);
        });

    const BvBenchResultFigures figures = resultFigures(*mesh, document, cache);

    QTemporaryDir folder;
    const std::string saved = QDir(folder.path()).filePath("saved.bcx").toStdString();
    const double save = seconds(
        [&]
        {
            const BvMeshResultsSnapshot snapshot = BvMeshResultsIO::capture(*mesh);
            BvDocumentSerializer::writeFile(saved, document.contents(), &snapshot);
        });
    const double fileMegabytes = QFileInfo(QString::fromStdString(saved)).size() / 1048576.0;
    if (!keep.empty())
    {
        QFile::remove(QString::fromStdString(keep));
        QFile::copy(QString::fromStdString(saved), QString::fromStdString(keep));
    }
    bool restored = false;
    const double reopen = seconds(
        [&]
        {
            BvDocumentContents again;
            BvMeshResultsSnapshot snapshot;
            BvDocumentSerializer::readFile(saved, again, &snapshot);
            const boost::shared_ptr<BvMesh> model = BvMesh::create();
            std::streambuf* const before = std::cerr.rdbuf(quiet.rdbuf());
            std::streambuf* const beforeLog = std::clog.rdbuf(quiet.rdbuf());
            restored = BvMeshResultsIO::reconstruct(model, snapshot);
            std::cerr.rdbuf(before);
            std::clog.rdbuf(beforeLog);
        });

    std::printf("%s%s\n", QFileInfo(QString::fromStdString(path)).fileName().toStdString().c_str(),
                defaults ? " (document defaults)" : "");
    std::printf("  OpenMP threads %d; mesh sizes %.2f / %.2f m; %zu nodes, %zu triangles; %d equations\n",
                omp_get_max_threads(), document.meshSizeFine(), document.meshSizeSoil(), domain->nodes.size(),
                domain->triangleQuadraticElements.size(), equations);
    std::printf("  open %.3f s, product builds %.3f s, assembly %.3f s\n", open, builds, assembly);
    std::printf("  analysis %.2f s (%s): %d stages, %d sub-steps, %d Newton iterations, %d factorisations "
                "(+%d reused), %.3f s per factorisation\n",
                analysis, solved ? "completed" : mesh->errorText.c_str(), monitor.stages, monitor.subSteps,
                iterations, factorisations, reused, factorisations ? factorisation / factorisations : 0.0);
    std::printf("  factorisation share of the analysis %.1f %% (analysis / sum of factorisations %.2f)\n",
                analysis > 0.0 ? 100.0 * factorisation / analysis : 0.0,
                factorisation > 0.0 ? analysis / factorisation : 0.0);
    const double share = analysis > 0.0 ? 100.0 / analysis : 0.0;
    std::printf("  where the analysis goes: factorisation %.1f %%, assembly %.1f %%, matrix fill %.1f %%, "
                "solve %.1f %%, the rest (stepping, history records) %.1f %%\n",
                factorisation * share, assemblyTime * share, matrixTime * share, solveTime * share,
                (analysis - factorisation - assemblyTime - matrixTime - solveTime) * share);
    const double iteration = fullIterations ? iterationTime / fullIterations : 0.0;
    std::printf(
        "  one Newton iteration %.4f s; one bare factorisation %.4f s (numeric only %.4f s): ratio %.2f "
        "(%.2f to the numeric one)\n",
        iteration, bare, numeric, bare > 0.0 ? iteration / bare : 0.0,
        numeric > 0.0 ? iteration / numeric : 0.0);
    std::printf("  verification %.3f s (%zu steps), save %.3f s, reopen %.3f s (%s), file %.1f MiB, peak "
                "memory %.0f MB\n",
                verification, mesh->history.size(), save, reopen, restored ? "restored" : "NOT restored",
                fileMegabytes, peakMegabytes());
    std::printf(
        "  results: crown uy %.9g mm, max|N| %.9g kN/m, max|M| %.9g kNm/m, envelope usage factor %.9g\n",
        1e3 * figures.crown, 1e-3 * figures.maxN, 1e-3 * figures.maxM, figures.usage);
    return solved && restored ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    QCoreApplication app(argc, argv);
    bool defaults = false;
    bool echoLog = false;
    std::string keep;
    std::string path;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--defaults") == 0)
            defaults = true;
        else if (std::strcmp(argv[i], "--log") == 0)
            echoLog = true;
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else
            path = argv[i];
    }
    if (path.empty())
    {
        std::fprintf(stderr,
                     "usage: BvEndToEnd_bench [--defaults] [--log] [--keep <copy.bcx>] <document.bcx>\n");
        return 2;
    }
    try
    {
        return run(path, defaults, echoLog, keep);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
}
