// Opening a document with stored results as the program's Open does it: the read with results, then
// the rebuild of the results' model; prints the outcome, the times and the peak resident memory of
// the process (run it under `/usr/bin/time -v` for the same figure from outside). Also writes the
// documents that cost the most memory per byte of file, and measures what each object of a rebuilt
// model takes on the heap (the figures BvMeshResultsIO estimates from).
//
// Measured (peak resident memory of the whole process): 2,000,000 triangles on six nodes (64 MB)
// are refused while read at 80 MB; one triangle with 100,000,000 ids (200 MB) at 12 MB; 500,000
// triangles (16 MB) are restored at 0.9 GB; 600,000 nodes, 500,000 triangles and 100,000
// interfaces with one step (36 MB) at 1.3 GB.
//
// Usage: BvDocumentOpen_bench <document.bcx>
//        BvDocumentOpen_bench triangles <document.bcx> [count=2000000]
//            count six-node triangles, all on the same six nodes, and one step
//        BvDocumentOpen_bench ids <document.bcx> [count=100000000]
//            one triangle whose node id list holds count valid ids, and one step
//        BvDocumentOpen_bench costs [count=200000]
//            heap bytes per node, beam, triangle and interface of a rebuilt model
#include "BvAllocatorSettings.h"
#include "BvDocumentSerializer.h"
#include "BvMesh.h"
#include "BvMeshResultsIO.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace
{
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A document with an empty model and results on six nodes: elements written by writeElements, one
// step with zero displacements.
bool writeDocument(const std::string& path, const std::function<void(std::ofstream&)>& writeElements)
{
    std::ofstream out(path, std::ios::binary);
    out << "{\"format\": \"vantrel\", \"schema_version\": 1, \"model\": {}, \"results\": {\"node_count\": 6, "
           "\"nodes\": {\"x\": [0, 1, 2, 0, 1, 0], \"y\": [0, 0, 0, 1, 1, 2], \"stage\": [0, 0, 0, 0, 0, "
           "0]}, "
           "\"elements\": [";
    writeElements(out);
    std::string zeros = "[0";
    for (int k = 1; k < 36; ++k)
        zeros += ",0";
    zeros += "]";
    out << "], \"interfaces\": [], \"history\": [{\"stage\": 0, \"step\": 1, \"lambda\": 1.0, \"U\": "
        << zeros << ", \"U_rel\": " << zeros << "}]}}";
    out.close();
    return bool(out);
}

int writeTriangles(const std::string& path, long count)
{
    return writeDocument(path,
                         [count](std::ofstream& out)
                         {
                             for (long k = 0; k < count; ++k)
                                 out << (k ? "," : "") << "{\"kind\":1,\"conn\":[0,1,2,3,4,5]}";
                         })
               ? 0
               : 1;
}

int writeIds(const std::string& path, long count)
{
    return writeDocument(path,
                         [count](std::ofstream& out)
                         {
                             out << "{\"kind\":1,\"conn\":[";
                             std::string ids;
                             for (long k = 0; k < count; ++k)
                             {
                                 ids += k ? "," : "";
                                 ids += char('0' + k % 6);
                                 if (ids.size() > (1 << 20))
                                 {
                                     out << ids;
                                     ids.clear();
                                 }
                             }
                             out << ids << "]}";
                         })
               ? 0
               : 1;
}

int open(const std::string& path)
{
    BvAllocatorSettings::applyAtStartup();
    auto start = std::chrono::steady_clock::now();
    BvDocumentContents contents;
    BvMeshResultsSnapshot results;
    try
    {
        BvDocumentSerializer::readFile(path, contents, &results);
    }
    catch (const std::exception& error)
    {
        std::printf("refused: %s (%.2f s, peak %.0f MiB)\n", error.what(), seconds(start), peakMiB());
        return 0;
    }
    std::printf(
        "read %.2f s, peak %.0f MiB: %zu nodes, %zu elements, %zu interfaces, %zu steps%s%s\n",
        seconds(start), peakMiB(), results.nodeX.size(), results.elements.size(), results.interfaces.size(),
        results.history.size(),
        results.notLoadedReason.empty() ? "" : "; results not loaded: ", results.notLoadedReason.c_str());
    if (results.history.empty())
        return 0;
    start = std::chrono::steady_clock::now();
    const auto mesh = BvMesh::create();
    const bool restored = BvMeshResultsIO::reconstruct(mesh, results);
    std::printf("reconstruct %s, %.2f s, peak %.0f MiB\n", restored ? "restored" : "refused", seconds(start),
                peakMiB());
    return 0;
}

// Heap bytes per object: count objects of each kind rebuilt in one model, measured as the growth of
// the heap in use.
int costs(long count)
{
    const auto inUse = [] { return double(mallinfo2().uordblks); };
    const auto measure = [&](const char* what, int kind, long nodes, long elements, long interfaces)
    {
        BvMeshResultsSnapshot snapshot;
        snapshot.nodeX.assign(nodes, 0.0);
        snapshot.nodeY.assign(nodes, 0.0);
        snapshot.nodeStage.assign(nodes, 0);
        snapshot.history.resize(1);
        snapshot.history[0].U.assign(6 * nodes, 0.0);
        snapshot.history[0].U_rel.assign(6 * nodes, 0.0);
        BvMeshResultsElement element;
        element.kind = kind;
        element.conn = kind == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1, 2, 3, 4, 5};
        snapshot.elements.assign(elements, element);
        BvMeshResultsInterface face;
        face.conn = {0, 1, 2, 3, 4, 5};
        snapshot.interfaces.assign(interfaces, face);
        const auto mesh = BvMesh::create();
        const double before = inUse();
        std::clog.setstate(std::ios::failbit);
        const bool restored = BvMeshResultsIO::reconstruct(mesh, snapshot, std::size_t(-1));
        std::clog.clear();
        const double objects = double(std::max({nodes, elements, interfaces}));
        std::printf("  %-10s %8.0f bytes each%s\n", what, (inUse() - before) / objects,
                    restored ? "" : " (not restored)");
    };
    std::printf("heap bytes per object of the rebuilt model, %ld objects:\n", count);
    measure("node", 1, count, 0, 0);
    measure("beam", 0, 6, count, 0);
    measure("triangle", 1, 6, count, 0);
    measure("interface", 1, 6, 0, count);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto countArgument = [&](int k, long fallback) { return argc > k ? std::atol(argv[k]) : fallback; };
    if (mode == "triangles" && argc > 2)
        return writeTriangles(argv[2], countArgument(3, 2000000));
    if (mode == "ids" && argc > 2)
        return writeIds(argv[2], countArgument(3, 100000000));
    if (mode == "costs")
        return costs(countArgument(2, 200000));
    if (!mode.empty())
        return open(mode);
    std::fprintf(stderr,
                 "usage: BvDocumentOpen_bench <document.bcx> | triangles <document.bcx> [count] | ids "
                 "<document.bcx> [count] | costs [count]\n");
    return 2;
}
