// Shapes from PDF vector data on synthetic pages of 10k, 100k and 1M primitives: segments sharing ends,
// 10 % cubics, 5 % repeats of an earlier primitive (half of them reversed), four groups. Prints the
// time per primitive of snapping, edge making, chaining and wrapping, with every option off and all
// on, and the peak memory per primitive. Run by hand; each measurement runs in its own child process
// so that peak memory is its own, and the fastest of three runs is kept.
#include "BvAllocatorSettings.h"
#include "HxOccPdfShapeBuilder.h"

#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
HxOccPdfVectorData syntheticPage(size_t count)
{
    HxOccPdfVectorData data;
    data.cropX0 = 0, data.cropY0 = 0, data.cropX1 = 2000, data.cropY1 = 2000;
    data.rotation = 0;
    data.userUnit = 1;
    data.groups.resize(4);
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    std::uniform_real_distribution<double> start(0.0, 2000.0);
    std::vector<size_t> offsets;
    double x = 1000, y = 1000;
    for (size_t i = 0; i < count; ++i)
    {
        const int group = static_cast<int>((i / 64) % 4);
        if (i % 20 == 19 && !offsets.empty())
        {
            // A repeat of an earlier primitive, reversed every other time.
            const size_t p = std::uniform_int_distribution<size_t>(0, offsets.size() - 1)(random);
            const int verb = data.verbs[p];
            const int points = verb == 0 ? 2 : 4;
            std::vector<double> c(data.coordinates.begin() + static_cast<long>(offsets[p]),
                                  data.coordinates.begin() + static_cast<long>(offsets[p]) + 2 * points);
            offsets.push_back(data.coordinates.size());
            data.verbs.push_back(verb);
            data.groupIndices.push_back(data.groupIndices[p]);
            for (int k = 0; k < points; ++k)
            {
                const int from = i % 40 == 39 ? points - 1 - k : k;
                data.coordinates.push_back(c[static_cast<size_t>(2 * from)]);
                data.coordinates.push_back(c[static_cast<size_t>(2 * from + 1)]);
            }
            continue;
        }
        if (i % 200 == 0)
            x = start(random), y = start(random);
        offsets.push_back(data.coordinates.size());
        const double nx = x + step(random), ny = y + step(random);
        data.groupIndices.push_back(group);
        if (i % 10 == 3)
        {
            data.verbs.push_back(1);
            data.coordinates.insert(data.coordinates.end(),
                                    {x, y, x + 0.3, y + 0.5, nx - 0.3, ny + 0.5, nx, ny});
        }
        else
        {
            data.verbs.push_back(0);
            data.coordinates.insert(data.coordinates.end(), {x, y, nx, ny});
        }
        x = nx, y = ny;
    }
    return data;
}

long statusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name)
    {
        if (name == key)
        {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

double seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Build time in seconds and the peak bytes it added, measured in a child process.
struct Figure
{
    double seconds = 0;
    double peakBytes = 0;
    double wrapSeconds = 0;
};

Figure measureOnce(size_t count, const HxOccPdfBuildOptions& options)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const HxOccPdfVectorData data = syntheticPage(count);
        const long before = statusKiB("VmRSS:");
        HxOccPdfBuildResult result;
        const auto start = std::chrono::steady_clock::now();
        HxOccPdfShapeBuilder::Build(data, options, result);
        Figure figure;
        figure.seconds = seconds(start);
        figure.peakBytes = 1024.0 * static_cast<double>(statusKiB("VmHWM:") - before);
        // Wrapping again the compounds made: the cost of the topology maps alone.
        const auto wrapStart = std::chrono::steady_clock::now();
        for (const auto& shape : result.shapes)
            HxOccShape again(shape->GetShape());
        figure.wrapSeconds = seconds(wrapStart);
        if (write(channel[1], &figure, sizeof figure) != sizeof figure)
            _exit(1);
        _exit(0);
    }
    close(channel[1]);
    Figure figure;
    if (read(channel[0], &figure, sizeof figure) != sizeof figure)
        std::fprintf(stderr, "measurement of %zu primitives failed\n", count);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return figure;
}
// The fastest of three runs, so that the load of a shared machine disturbs the figures less.
Figure measure(size_t count, const HxOccPdfBuildOptions& options)
{
    Figure best = measureOnce(count, options);
    for (int run = 1; run < 3; ++run)
    {
        const Figure figure = measureOnce(count, options);
        best.seconds = std::min(best.seconds, figure.seconds);
        best.wrapSeconds = std::min(best.wrapSeconds, figure.wrapSeconds);
        best.peakBytes = std::min(best.peakBytes, figure.peakBytes);
    }
    return best;
}
} // namespace

int main()
{
    BvAllocatorSettings::applyAtStartup();
    std::printf(
        "primitives  options  snap µs/prim  edges µs/prim  chain µs/prim  wrap µs/prim  total µs/prim  "
        "peak B/prim\n");
    for (size_t count : {size_t(10000), size_t(100000), size_t(1000000)})
    {
        for (bool allOn : {false, true})
        {
            HxOccPdfBuildOptions options;
            options.scale = 1;
            options.snapTolerance = 0.001;
            options.splitByGroup = allOn;
            options.removeDuplicates = allOn;
            // Snapping alone: every primitive is snapped, then dropped by the size test.
            HxOccPdfBuildOptions snapOnly = options;
            snapOnly.minimumSize = 1e9;
            const Figure snap = measure(count, snapOnly);
            const Figure noWires = measure(count, options);
            options.makeWires = allOn;
            const Figure full = allOn ? measure(count, options) : noWires;
            const double perPrimitive = 1e6 / static_cast<double>(count);
            std::printf("%10zu  %7s  %12.3f  %13.3f  %13.3f  %12.3f  %13.3f  %11.0f\n", count,
                        allOn ? "all on" : "off", snap.seconds * perPrimitive,
                        (noWires.seconds - snap.seconds - noWires.wrapSeconds) * perPrimitive,
                        (full.seconds - noWires.seconds) * perPrimitive, full.wrapSeconds * perPrimitive,
                        full.seconds * perPrimitive, full.peakBytes / static_cast<double>(count));
            std::fflush(stdout);
        }
    }
    return 0;
}
