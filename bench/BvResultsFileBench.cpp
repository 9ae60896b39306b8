// Stored results in the document file: capture, save, open and reconstruct of synthetic analysed
// models, with the file size, the bytes per node and step, and the peak memory of saving and of
// opening as a multiple of the history's own size. Saving and opening each run in a child process
// of their own, so that each peak is that phase's; the file goes to a folder on disk (the text of
// 100,000 nodes by 100 steps is about 5 GB), as the program writes and reads it. The values are
// those of a culvert model: soil nodes (90 %) with displacements, stresses and plastic status, beam
// nodes (5 %) with rotations and section forces, interface nodes (4 %) with tractions, supports
// (1 %) with reactions; what a node does not have is 0 with its mask false. file= instead opens a
// saved document with its results and saves it again (for example one that BvEndToEnd_bench --keep
// wrote). Run by hand:
//   BvResultsFile_bench [dir=folder] [file=document.bcx] [nodes steps]...
//   (default: the system's temporary folder; 25000 10, 25000 100, 100000 10, 100000 100)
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
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory of this process so far.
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
    const auto kind = [](std::size_t node) { return node % 100; };
    const auto soil = [&](std::size_t node) { return kind(node) < 90; };
    const auto beam = [&](std::size_t node) { return kind(node) >= 90 && kind(node) < 95; };
    const auto face = [&](std::size_t node) { return kind(node) >= 95 && kind(node) < 99; };
    const auto support = [&](std::size_t node) { return kind(node) == 99; };
    const std::size_t N = std::size_t(n);
    // k values per node, the first `used` of them set on the nodes that have the kind.
    const auto fill = [&](std::size_t k, std::size_t used, const std::function<bool(std::size_t)>& has,
                          std::vector<double>& values, std::vector<bool>* mask)
    {
        values.assign(k * N, 0.0);
        if (mask)
            mask->assign(N, false);
        for (std::size_t i = 0; i < N; ++i)
        {
            if (!has(i))
                continue;
            for (std::size_t c = 0; c < used; ++c)
                values[k * i + c] = value(random);
            if (mask)
                (*mask)[i] = true;
        }
    };
    for (int step = 0; step < s; ++step)
    {
        BvHistoryRecord r;
        r.stage = step / 10;
        r.step = step % 10 + 1;
        r.lambda = (step % 10 + 1) / 10.0;
        fill(
            6, 2, [](std::size_t) { return true; }, r.U, nullptr);
        for (std::size_t i = 0; i < N; ++i)
            if (beam(i))
                r.U[6 * i + 5] = value(random);
        fill(
            6, 2, [](std::size_t) { return true; }, r.U_rel, nullptr);
        fill(14, 14, soil, r.stress, &r.hasStress);
        fill(3, 3, beam, r.beamForces, &r.hasBeamForces);
        fill(3, 3, beam, r.beamStress, &r.hasBeamStress);
        fill(2, 2, face, r.interfaceTractions, &r.hasInterfaceTractions);
        fill(2, 0, soil, r.plasticStatus, &r.hasPlasticStatus);
        fill(3, 2, support, r.reaction, &r.hasReaction);
        mesh->history.push_back(std::move(r));
    }
    mesh->historyComplete = true;
    return mesh;
}

template <typename Phase> void inChild(Phase phase)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        phase();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// User and system time of this process so far: a fairer figure than the wall time on a busy machine.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void runCase(const std::string& dir, int n, int s)
{
    const double historyMiB = double(n) * s * (39 * 8 + 6.0 / 8) / (1024.0 * 1024.0);
    const std::string path =
        dir + "/BvResultsFile_bench-" + std::to_string(n) + "x" + std::to_string(s) + ".bcx";
    inChild(
        [&]
        {
            auto mesh = syntheticMesh(n, s);
            const double modelMiB = peakMiB();
            auto t = std::chrono::steady_clock::now();
            const BvMeshResultsSnapshot snapshot = BvMeshResultsIO::capture(*mesh);
            const double capture = seconds(t);
            t = std::chrono::steady_clock::now();
            const double cpu = cpuSeconds();
            const std::string note = BvDocumentSerializer::writeFile(path, BvDocumentContents(), &snapshot);
            const double write = seconds(t);
            const double writeCpu = cpuSeconds() - cpu;
            struct stat info
            {
            };
            const double bytes = stat(path.c_str(), &info) == 0 ? double(info.st_size) : 0.0;
            std::printf("%7d nodes %4d steps: history %.1f MiB, file %.1f MiB (%.1f bytes/node/step)\n", n, s,
                        historyMiB, bytes / 1048576.0, bytes / (double(n) * s));
            std::printf("    save: capture %.2f s, write %.2f s (cpu %.2f s), peak %.1f MiB = %.2fx history "
                        "(the model's own history and the captured copy included; %.2fx over the model)\n",
                        capture, write, writeCpu, peakMiB(), peakMiB() / historyMiB,
                        (peakMiB() - modelMiB) / historyMiB);
            if (!note.empty())
                std::printf("    %s\n", note.c_str());
        });
    inChild(
        [&]
        {
            const double base = peakMiB();
            auto t = std::chrono::steady_clock::now();
            const double cpu = cpuSeconds();
            BvDocumentContents contents;
            BvMeshResultsSnapshot read;
            BvDocumentSerializer::readFile(path, contents, &read);
            const double readTime = seconds(t);
            const double readCpu = cpuSeconds() - cpu;
            t = std::chrono::steady_clock::now();
            auto rebuilt = BvMesh::create();
            std::clog.setstate(std::ios::failbit);
            const bool ok = BvMeshResultsIO::reconstruct(rebuilt, read);
            std::clog.clear();
            const double reconstruct = seconds(t);
            std::printf(
                "    open: read %.2f s (cpu %.2f s), reconstruct %.3f s (%s, %zu steps), peak %.1f MiB = "
                "%.2fx history\n",
                readTime, readCpu, reconstruct, ok ? "ok" : "FAILED", rebuilt->history.size(),
                peakMiB() - base, (peakMiB() - base) / historyMiB);
        });
    std::remove(path.c_str());
}
// Opens a saved document with results and saves it again into dir, each timed in a child process.
void runFile(const std::string& dir, const std::string& file)
{
    const std::string copy = dir + "/BvResultsFile_bench-copy.bcx";
    inChild(
        [&]
        {
            const double base = peakMiB();
            auto t = std::chrono::steady_clock::now();
            double cpu = cpuSeconds();
            BvDocumentContents contents;
            BvMeshResultsSnapshot results;
            BvDocumentSerializer::readFile(file, contents, &results);
            const double read = seconds(t);
            const double readCpu = cpuSeconds() - cpu;
            const double readPeak = peakMiB() - base;
            t = std::chrono::steady_clock::now();
            cpu = cpuSeconds();
            BvDocumentSerializer::writeFile(copy, contents, &results);
            const double write = seconds(t);
            std::printf("%s: %zu nodes, %zu steps; open %.2f s (cpu %.2f s, peak %.1f MiB), save %.2f s (cpu "
                        "%.2f s)\n",
                        file.c_str(), results.nodeX.size(), results.history.size(), read, readCpu, readPeak,
                        write, cpuSeconds() - cpu);
        });
    std::remove(copy.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    std::vector<std::pair<int, int>> cases;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("dir=", 0) == 0)
            dir = arg.substr(4);
        else if (arg.rfind("file=", 0) == 0)
            files.push_back(arg.substr(5));
        else if (i + 1 < argc)
        {
            cases.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
            ++i;
        }
    }
    if (cases.empty() && files.empty())
        cases = {{25000, 10}, {25000, 100}, {100000, 10}, {100000, 100}};
    std::printf("results memory limit %.0f MiB, document budget %.0f MiB (text outside the results)\n",
                BvDocumentReadLimit::resultsMemoryLimit() / 1048576.0,
                BvDocumentReadLimit::memoryLimit() / 1048576.0);
    for (const std::string& file : files)
        runFile(dir, file);
    for (const auto& c : cases)
        runCase(dir, c.first, c.second);
    return 0;
}
