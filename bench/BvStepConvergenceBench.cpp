// How far the analysis results of one document move with the step count and the residual tolerance:
// crown vertical displacement (last step, highest sheet node of the first product), largest |N| and
// |M| on the sheet and the envelope usage factor over all steps, for (a) the settings, (b) twice the
// steps and (c) tolR ten times tighter, each at the document's own analysis settings and at a new
// document's; the spread is the largest difference to (a) relative to |(a)|. With --residual-only
// TOL_R it instead runs the document's settings with tolU 0 (only the residual ends an iteration)
// at the given tolR and says whether every stage converged.
//
// Usage: BvStepConvergence_bench [--log] [--residual-only TOL_R] <document.bcx>
//   --log: the solver's log of every run on the standard error.
#include "BvBenchProductBuild.h"
#include "BvBenchResultFigures.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvNonlinearSolver.h"
#include "BvProductBuildCache.h"
#include "BvProgressMonitorInterface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Counts sub-steps and keeps the largest final residual of the steps.
class StepMonitor : public BvProgressMonitorInterface
{
public:
    void log(const QString& text) override
    {
        if (echo)
            std::fprintf(stderr, "%s\n", text.toStdString().c_str());
        const std::string line = text.trimmed().toStdString();
        if (line.rfind("Sub-step ", 0) == 0)
            ++subSteps;
        const std::size_t at = line.find("final ||R|| = ");
        if (line.rfind("End of step ", 0) == 0 && at != std::string::npos)
            worstResidual = std::max(worstResidual, std::stod(line.substr(at + 14)));
    }
    void setRange(double, double) override {}
    void setProgress(double) override {}
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return false; }

    int subSteps = 0;
    double worstResidual = 0.0;
    bool echo = false;
};

// --log: the solver's log of every run goes to the standard error.
bool echoLog = false;

struct Figures
{
    bool solved = false;
    std::string error;
    double crown = 0.0;
    double maxN = 0.0;
    double maxM = 0.0;
    double usage = 0.0;
    int subSteps = 0;
    double worstResidual = 0.0;
    double seconds = 0.0;
};

Figures analyse(const BvDocumentData& document, const BvProductBuildCache& cache,
                const BvMesherDomain& domain, const BvAnalysisSettings& settings)
{
    Figures f;
    std::stringstream quiet;
    std::streambuf* const previousOut = std::cout.rdbuf(quiet.rdbuf());
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    mesh->build(domain, document, cache.skyline());
    BvNonlinearSolver solver(mesh);
    solver.maxIter = settings.maxIter;
    solver.numSteps = settings.numSteps;
    solver.numInitialSubSteps = std::max(1, settings.numInitialSubSteps);
    solver.tolR = settings.tolR;
    solver.tolU = settings.tolU;
    StepMonitor monitor;
    monitor.echo = echoLog;
    const auto start = std::chrono::steady_clock::now();
    f.solved = solver.run(&monitor);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout.rdbuf(previousOut);
    f.error = mesh->errorText;
    f.subSteps = monitor.subSteps;
    f.worstResidual = monitor.worstResidual;
    if (!f.solved || mesh->history.empty())
        return f;

    const BvBenchResultFigures figures = resultFigures(*mesh, document, cache);
    f.crown = figures.crown;
    f.maxN = figures.maxN;
    f.maxM = figures.maxM;
    f.usage = figures.usage;
    return f;
}

double spread(double a, double b)
{
    return a != 0.0 ? 100.0 * (b - a) / std::abs(a) : 0.0;
}

void table(const char* title, const BvDocumentData& document, const BvProductBuildCache& cache,
           const BvMesherDomain& domain, BvAnalysisSettings settings)
{
    std::printf("  %s: maxIter %d, steps %d, initial sub-steps %d, tolR %g N/m, tolU %g m\n", title,
                settings.maxIter, settings.numSteps, settings.numInitialSubSteps, settings.tolR,
                settings.tolU);
    std::printf("    %-22s %12s %12s %12s %9s %9s %11s %8s\n", "run", "crown uy mm", "max|N| kN/m",
                "max|M| kNm/m", "UF", "sub-steps", "worst |R|", "time s");
    const char* names[3] = {"(a) settings", "(b) twice the steps", "(c) tolR / 10"};
    BvAnalysisSettings variants[3] = {settings, settings, settings};
    variants[1].numSteps *= 2;
    variants[2].tolR /= 10.0;
    Figures figures[3];
    for (int k = 0; k < 3; ++k)
    {
        figures[k] = analyse(document, cache, domain, variants[k]);
        const Figures& f = figures[k];
        if (!f.solved)
        {
            std::printf("    %-22s FAILED: %s\n", names[k], f.error.c_str());
            continue;
        }
        std::printf("    %-22s %12.5f %12.4f %12.5f %9.5f %9d %11.3g %8.2f\n", names[k], 1e3 * f.crown,
                    1e-3 * f.maxN, 1e-3 * f.maxM, f.usage, f.subSteps, f.worstResidual, f.seconds);
    }
    for (int k = 1; k < 3; ++k)
        if (figures[0].solved && figures[k].solved)
            std::printf("    %-22s %11.3f%% %11.3f%% %11.3f%% %8.3f%%\n",
                        k == 1 ? "spread (b) - (a)" : "spread (c) - (a)",
                        spread(figures[0].crown, figures[k].crown), spread(figures[0].maxN, figures[k].maxN),
                        spread(figures[0].maxM, figures[k].maxM), spread(figures[0].usage, figures[k].usage));
}

int run(const std::string& path, double residualOnly)
{
    BvDocumentContents contents;
    BvDocumentSerializer::readFile(path, contents);
    BvDocumentData document;
    document.setContents(contents);
    std::stringstream messages;
    std::streambuf* const previousErr = std::cerr.rdbuf(messages.rdbuf());
    std::streambuf* const previousOut = std::cout.rdbuf(messages.rdbuf());
    BvProductBuildCache cache(&document);
    const boost::shared_ptr<BvMesherDomain> domain = buildAllProducts(cache);
    std::cerr.rdbuf(previousErr);
    std::cout.rdbuf(previousOut);
    if (!domain)
    {
        std::fprintf(stderr, "%s: the products did not build: %s\n", path.c_str(), messages.str().c_str());
        return 1;
    }
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    if (residualOnly > 0.0)
    {
        BvAnalysisSettings settings = document.analysisSettings();
        settings.tolR = residualOnly;
        settings.tolU = 0.0;
        const Figures f = analyse(document, cache, *domain, settings);
        std::printf("%s: residual test alone at tolR %g N/m: %s (%d sub-steps, worst final ||R|| %.3g N/m, "
                    "%.2f s)\n",
                    name.c_str(), residualOnly, f.solved ? "converged" : f.error.c_str(), f.subSteps,
                    f.worstResidual, f.seconds);
        return f.solved ? 0 : 1;
    }
    std::printf("%s\n", name.c_str());
    table("own settings", document, cache, *domain, document.analysisSettings());
    table("new-document settings", document, cache, *domain, BvDocumentContents().analysisSettings);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    double residualOnly = 0.0;
    std::string path;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--log") == 0)
            echoLog = true;
        else if (std::strcmp(argv[i], "--residual-only") == 0 && i + 1 < argc)
            residualOnly = std::stod(argv[++i]);
        else
            path = argv[i];
    }
    if (path.empty())
    {
        std::fprintf(stderr, "usage: BvStepConvergence_bench [--residual-only TOL_R] <document.bcx>\n");
        return 2;
    }
    try
    {
        return run(path, residualOnly);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
}
