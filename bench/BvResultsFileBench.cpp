// Stored results in the document file: capture, write, read and reconstruct of synthetic analysed
// models, with the file size, the bytes per node and step, the peak memory as a multiple of the
// history's own size, and the largest nodes x steps that still fit the reader's budget. Each case
// runs in a child process so that its peak memory is its own. Run by hand:
//   BvResultsFile_bench [nodes steps]...   (default: 25000 10, 25000 100, 100000 10, 100000 100)
#include "BvAllocatorSettings.h"
#include "BvDocumentReadLimit.h"
#include "BvDocumentSerializer.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesh.h"
#include "BvMeshResultsIO.h"
#include "BvNode.h"

#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// n nodes on a grid, one six-node triangle per 6 nodes, s steps with every result vector filled.
boost::shared_ptr<BvMesh> syntheticMesh(int n, int s)
{
    auto mesh = BvMesh::create();
    for (int i = 0; i < n; ++i)
    {
        const double xyz[3] = {0.01 * (i % 500), 0.01 * (i / 500), 0.0};
        mesh->addNode(boost::make_shared<BvNode>(i, xyz, mesh));
    }
    auto material = boost::make_shared<BvMaterialElasticIsotropic3D>(2e7, 0.3, 1800.0);
    for (int e = 0; e + 6 <= n; e += 6)
    {
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (int k = 0; k < 6; ++k)
            nodes.push_back(mesh->nodes.at(e + k));
        mesh->addElement(boost::make_shared<BvElementTriangle2D6N>(e / 6, nodes, material, mesh));
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-1e-3, 1e-3);
    auto fill = [&](std::size_t count)
    {
        std::vector<double> v(count);
        for (double& x : v)
            x = value(random);
        return v;
    };
    const std::size_t N = std::size_t(n);
    for (int step = 0; step < s; ++step)
    {
        BvHistoryRecord r;
        r.stage = step / 10;
        r.step = step % 10 + 1;
        r.lambda = (step % 10 + 1) / 10.0;
        r.U = fill(6 * N);
        r.U_rel = fill(6 * N);
        r.stress = fill(14 * N);
        r.hasStress.assign(N, true);
        r.beamForces = fill(3 * N);
        r.hasBeamForces.assign(N, true);
        r.beamStress = fill(3 * N);
        r.hasBeamStress.assign(N, true);
        r.interfaceTractions = fill(2 * N);
        r.hasInterfaceTractions.assign(N, true);
        r.plasticStatus = fill(2 * N);
        r.hasPlasticStatus.assign(N, true);
        r.reaction = fill(3 * N);
        r.hasReaction.assign(N, true);
        mesh->history.push_back(std::move(r));
    }
    mesh->historyComplete = true;
    return mesh;
}

void runCase(int n, int s)
{
    const double historyMiB = double(n) * s * (39 * 8 + 6.0 / 8) / (1024.0 * 1024.0);
    auto mesh = syntheticMesh(n, s);
    const double base = peakMiB();
    auto t = std::chrono::steady_clock::now();
    BvMeshResultsSnapshot snapshot = BvMeshResultsIO::capture(*mesh);
    const double capture = seconds(t);
    t = std::chrono::steady_clock::now();
    std::stringstream file;
    const std::string note = BvDocumentSerializer::write(file, BvDocumentContents(), &snapshot);
    const double write = seconds(t);
    const double savePeak = peakMiB() - base;
    snapshot = BvMeshResultsSnapshot();
    const std::size_t bytes = file.str().size();
    const double numbers = double(n) * s * 45;
    std::printf("%7d nodes %4d steps: history %8.1f MiB, capture %6.2f s, write %6.2f s, file %8.1f MiB, "
                "%6.1f bytes/node/step, save peak %4.1fx history\n",
                n, s, historyMiB, capture, write, bytes / 1048576.0, double(bytes) / (double(n) * s),
                savePeak / historyMiB);
    if (!note.empty())
    {
        std::printf("    %s\n", note.c_str());
        return;
    }
    mesh.reset();
    const double base2 = peakMiB();
    t = std::chrono::steady_clock::now();
    BvDocumentContents contents;
    BvMeshResultsSnapshot read;
    BvDocumentSerializer::read(file, contents, &read);
    const double readTime = seconds(t);
    t = std::chrono::steady_clock::now();
    auto rebuilt = BvMesh::create();
    std::clog.setstate(std::ios::failbit);
    const bool ok = BvMeshResultsIO::reconstruct(rebuilt, read);
    std::clog.clear();
    const double reconstruct = seconds(t);
    const double openPeak = std::max(0.0, peakMiB() - base2) + bytes / 1048576.0;
    std::printf("    read %6.2f s, reconstruct %6.3f s (%s), open peak %4.1fx history; "
                "write+read %.1f ns per stored number\n",
                readTime, reconstruct, ok ? "ok" : "FAILED", openPeak / historyMiB,
                (write + readTime) * 1e9 / numbers);
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    std::vector<std::pair<int, int>> cases = {{25000, 10}, {25000, 100}, {100000, 10}, {100000, 100}};
    if (argc > 2)
    {
        cases.clear();
        for (int i = 1; i + 1 < argc; i += 2)
            cases.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    }
    // About 10 text bytes and 20 reader bytes per stored number, 45 numbers per node and step.
    std::printf("read budget %.0f MiB: largest nodes x steps that fits about %.2e\n",
                BvDocumentReadLimit::memoryLimit() / 1048576.0,
                double(BvDocumentReadLimit::memoryLimit()) / (30.0 * 45.0));
    for (const auto& c : cases)
    {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
        {
            runCase(c.first, c.second);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
