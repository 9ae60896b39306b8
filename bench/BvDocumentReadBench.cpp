// Peak memory and time of reading a document file (BvDocumentSerializer::readFile), per shape and
// size: hostile shapes (a long array of zeros, balanced nesting,
// arrays of empty objects, unclosed brackets, one long text), the largest model the row and text
// limits allow, and documents with stored results in the document's "results" layout (written
// here with RapidJSON's writer as the serializer writes numbers).
//
// Every case is written to a file first; then a fresh child process reads it, so the peak resident
// memory (ru_maxrss of that child, from wait4) belongs to that one read. "baseline" is a child that
// reads nothing. "time" is the wall time of the read, "cpu" the child's user and system time (a
// fairer figure on a loaded machine), "budget" what the reader counted against its budget (the text
// outside the stored results and the parse, the most at once; stored results are counted apart).
//
// Usage: BvDocumentRead_bench [quick] [sizes=10,100,400] [steps=1,10,100] [nodes=100000]
//                             [budget=MB, 0 for none] [limit-as=MB] [dir=folder] [keep]
// quick: hostile shapes at 10 MB and results with 1 step only. budget=0 reads without the budget,
// which shows what the tree needs; limit-as puts the reading child under RLIMIT_AS as `ulimit -v`
// does (4000000 KB is limit-as=3906). Big cases need free disk space in dir (default:
// the system's temporary folder): 100 steps of 100,000 nodes are about 5 GB.

#include "BvAllocatorSettings.h"
#include "BvDocumentReadLimit.h"
#include "BvDocumentSerializer.h"
#include "DocumentText.h"
#include "HostileDocuments.h"

#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Options
{
    std::vector<double> sizesMB{10, 100, 400};
    std::vector<int> steps{1, 10, 100};
    int nodes = 100000;
    double budgetMB = -1; // -1: the program's budget
    double limitAsMB = 0; // 0: none
    std::string dir;
    bool keep = false;
};

std::vector<double> numbers(const std::string& list)
{
    std::vector<double> values;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        values.push_back(std::stod(item));
    return values;
}

double megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

std::uint64_t fileSize(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The document's "results" member for a model of `nodes` nodes and `steps` steps, written with
// RapidJSON's pretty writer in the serializer's layout (single-line arrays, shortest round-trip
// doubles). The values are what a plane-strain culvert model holds: soil nodes (90 %) with
// displacements and stresses, beam nodes (5 %) with rotations and section forces, interface nodes
// (4 %) with tractions, supports (1 %) with reactions; components that are zero in 2D stay 0.0.
void writeResultsDocument(const std::string& path, int nodes, int steps)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<char> buffer(1 << 20);
    rapidjson::FileWriteStream stream(file, buffer.data(), buffer.size());
    rapidjson::PrettyWriter<rapidjson::FileWriteStream> w(stream);
    w.SetIndent(' ', 4);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto kind = [](int node)
    { return node % 100; }; // 0-89 soil, 90-94 beam, 95-98 interface, 99 support
    const auto isBeam = [&](int node) { return kind(node) >= 90 && kind(node) < 95; };
    const auto isInterface = [&](int node) { return kind(node) >= 95 && kind(node) < 99; };
    const auto isSupport = [&](int node) { return kind(node) == 99; };
    const auto doubles = [&](const char* key, int perNode, const std::function<double(int, int)>& value)
    {
        w.Key(key);
        w.StartArray();
        for (int n = 0; n < nodes; ++n)
            for (int c = 0; c < perNode; ++c)
                w.Double(value(n, c));
        w.EndArray();
    };
    const auto flags = [&](const char* key, const std::function<bool(int)>& valid)
    {
        w.Key(key);
        w.StartArray();
        for (int n = 0; n < nodes; ++n)
            w.Int(valid(n) ? 1 : 0);
        w.EndArray();
    };

    w.StartObject();
    w.Key("format");
    w.String("Brenvale Culvert Analysis");
    w.Key("schema_version");
    w.Int(1);
    w.Key("app_version");
    w.String("1.0.0");
    w.Key("model");
    w.StartObject();
    w.EndObject();
    w.Key("results");
    w.StartObject();
    w.Key("node_count");
    w.Uint(static_cast<unsigned>(nodes));
    w.Key("nodes");
    w.StartObject();
    doubles("x", 1, [&](int n, int) { return 40.0 * (n % 500) / 500.0 + 1e-3 * unit(random); });
    doubles("y", 1, [&](int n, int) { return -15.0 * (n / 500) / (nodes / 500.0) + 1e-3 * unit(random); });
    w.Key("stage");
    w.StartArray();
    for (int n = 0; n < nodes; ++n)
        w.Int(n % 10);
    w.EndArray();
    w.EndObject();
    // Six-node triangles: about one per two nodes; beams along the culvert; contact interfaces.
    w.Key("elements");
    w.StartArray();
    const int triangles = nodes / 2;
    const int beams = nodes / 50;
    for (int e = 0; e < triangles + beams; ++e)
    {
        const bool beam = e >= triangles;
        w.StartObject();
        w.Key("kind");
        w.Int(beam ? 0 : 1);
        w.Key("conn");
        w.StartArray();
        for (int k = 0; k < (beam ? 3 : 6); ++k)
            w.Int((2 * e + k * 37) % nodes);
        w.EndArray();
        w.Key("stage");
        w.Int(e % 10);
        w.Key("flags");
        w.Int(beam ? 4 : 1);
        if (beam)
        {
            w.Key("thickness");
            w.Int(9);
        }
        w.Key("product_index");
        w.Int(beam ? 0 : -1);
        w.Key("concrete_product_index");
        w.Int(-1);
        w.Key("concrete_side");
        w.Int(-1);
        w.Key("top_layer_index");
        w.Int(-1);
        w.EndObject();
    }
    w.EndArray();
    w.Key("interfaces");
    w.StartArray();
    for (int i = 0; i < nodes / 100; ++i)
    {
        w.StartObject();
        w.Key("conn");
        w.StartArray();
        for (int k = 0; k < 6; ++k)
            w.Int((3 * i + k * 11) % nodes);
        w.EndArray();
        w.Key("stage");
        w.Int(1);
        w.Key("flags");
        w.Int(0);
        w.EndObject();
    }
    w.EndArray();
    w.Key("history");
    w.StartArray();
    for (int s = 0; s < steps; ++s)
    {
        const double lambda = (s % 10 + 1) / 10.0;
        w.StartObject();
        w.Key("stage");
        w.Int(s / 10);
        w.Key("step");
        w.Int(s % 10 + 1);
        w.Key("lambda");
        w.Double(lambda);
        // Displacements: ux, uy, 0, 0, 0, rz (beam nodes rotate).
        const auto displacement = [&](int n, int c)
        {
            if (c == 0 || c == 1)
                return 1e-3 * unit(random);
            return c == 5 && isBeam(n) ? 1e-4 * unit(random) : 0.0;
        };
        doubles("U", 6, displacement);
        doubles("U_rel", 6, displacement);
        // Sxx, Syy, Szz, Sxy, 0, 0, then eight derived measures.
        doubles("stress", 14,
                [&](int n, int c) { return isBeam(n) || c == 4 || c == 5 ? 0.0 : 1e5 * unit(random); });
        flags("hasStress", [&](int n) { return !isBeam(n); });
        doubles("beamForces", 3, [&](int n, int) { return isBeam(n) ? 1e5 * unit(random) : 0.0; });
        flags("hasBeamForces", isBeam);
        doubles("beamStress", 3, [&](int n, int) { return isBeam(n) ? 1e8 * unit(random) : 0.0; });
        flags("hasBeamStress", isBeam);
        doubles("interfaceTractions", 2,
                [&](int n, int) { return isInterface(n) ? 1e4 * unit(random) : 0.0; });
        flags("hasInterfaceTractions", isInterface);
        doubles("plasticStatus", 2,
                [&](int n, int c) { return isBeam(n) ? 0.0
                                           : c == 0  ? double(n % 3)
                                                     : double(n % 7); });
        flags("hasPlasticStatus", [&](int n) { return !isBeam(n); });
        doubles("reaction", 3, [&](int n, int) { return isSupport(n) ? 1e5 * unit(random) : 0.0; });
        flags("hasReaction", isSupport);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    stream.Flush();
    std::fclose(file);
}

struct Measurement
{
    std::string outcome;
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the reading child: less affected by other load
    double budgetMB = 0;
    double maxRssMB = 0;
};

// Reads path in a fresh child process (or does nothing, for the baseline) and measures it.
Measurement measure(const std::string& path, const Options& options)
{
    int channel[2];
    if (pipe(channel) != 0)
        std::exit(1);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        if (options.limitAsMB > 0)
        {
            const rlim_t bytes = static_cast<rlim_t>(options.limitAsMB * 1024 * 1024);
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (options.budgetMB == 0)
            BvDocumentReadLimit::setMemoryLimit(static_cast<std::size_t>(-1));
        else if (options.budgetMB > 0)
            BvDocumentReadLimit::setMemoryLimit(static_cast<std::size_t>(options.budgetMB * 1024 * 1024));
        std::string outcome = "accepted";
        const auto t0 = std::chrono::steady_clock::now();
        if (!path.empty())
        {
            try
            {
                BvDocumentContents contents;
                BvDocumentSerializer::readFile(path, contents);
            }
            catch (const std::exception& e)
            {
                outcome = e.what();
                const std::string prefix = "BvDocumentSerializer::read: ";
                if (outcome.rfind(prefix, 0) == 0)
                    outcome = "refused: " + outcome.substr(prefix.size());
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        char line[1024];
        const int length = std::snprintf(line, sizeof line, "%.3f %.1f %s", seconds,
                                         megabytes(double(BvDocumentReadLimit::lastPeak())), outcome.c_str());
        if (::write(channel[1], line, static_cast<size_t>(std::min<int>(length, sizeof line - 1))) < 0)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[1024];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Measurement m;
    m.maxRssMB = usage.ru_maxrss / 1024.0;
    m.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    if (WIFSIGNALED(status))
    {
        m.outcome = std::string("CRASH: killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                    strsignal(WTERMSIG(status)) + ")";
        return m;
    }
    std::istringstream in(report);
    in >> m.seconds >> m.budgetMB;
    std::getline(in >> std::ws, m.outcome);
    return m;
}

void printRow(const std::string& name, double textMB, const Measurement& m)
{
    std::printf("%-24s %10.1f %9.2f %9.2f %11.1f %11.1f   %s\n", name.c_str(), textMB, m.seconds,
                m.cpuSeconds, m.budgetMB, m.maxRssMB, m.outcome.c_str());
    std::fflush(stdout);
}

void runCase(const std::string& name, const std::string& path, const Options& options)
{
    const double textMB = megabytes(double(fileSize(path)));
    printRow(name, textMB, measure(path, options));
    if (!options.keep)
        std::remove(path.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    Options options;
    const char* tmp = std::getenv("TMPDIR");
    options.dir = tmp && *tmp ? tmp : "/tmp";
    for (int k = 1; k < argc; ++k)
    {
        const std::string arg = argv[k];
        const auto value = [&](const char* key) -> const char*
        {
            const std::string prefix = std::string(key) + "=";
            return arg.rfind(prefix, 0) == 0 ? argv[k] + prefix.size() : nullptr;
        };
        if (arg == "quick")
        {
            options.sizesMB = {10};
            options.steps = {1};
        }
        else if (arg == "keep")
            options.keep = true;
        else if (const char* v = value("sizes"))
            options.sizesMB = numbers(v);
        else if (const char* v = value("steps"))
        {
            options.steps.clear();
            for (double s : numbers(v))
                options.steps.push_back(static_cast<int>(s));
        }
        else if (const char* v = value("nodes"))
            options.nodes = std::atoi(v);
        else if (const char* v = value("budget"))
            options.budgetMB = std::atof(v);
        else if (const char* v = value("limit-as"))
            options.limitAsMB = std::atof(v);
        else if (const char* v = value("dir"))
            options.dir = v;
        else
        {
            std::fprintf(stderr, "unknown argument %s (see the comment at the top of the source)\n",
                         arg.c_str());
            return 2;
        }
    }
    std::string budget = options.budgetMB < 0
                             ? std::to_string(BvDocumentSerializer::maxReadBytes >> 20) + " MB"
                         : options.budgetMB == 0 ? std::string("none")
                                                 : std::to_string(int(options.budgetMB)) + " MB";
    std::printf("Reading document files: budget %s, address-space limit %s, files in %s\n", budget.c_str(),
                options.limitAsMB > 0 ? (std::to_string(int(options.limitAsMB)) + " MB").c_str() : "none",
                options.dir.c_str());
    std::printf("%-24s %10s %9s %9s %11s %11s   %s\n", "case", "text MB", "time s", "cpu s", "budget MB",
                "max RSS MB", "outcome");
    const std::string base = options.dir + "/bv-read-bench-" + std::to_string(getpid());
    printRow("baseline (no read)", 0, measure("", options));

    for (const DocumentTest::HostileShape& shape : DocumentTest::hostileShapes())
    {
        for (double sizeMB : options.sizesMB)
        {
            const std::string path = base + ".json";
            {
                const std::string text = shape.make(static_cast<std::size_t>(sizeMB * 1024 * 1024));
                writeFile(path, text);
            } // freed before the reading child is forked
            runCase(std::string(shape.name) + " " + std::to_string(int(sizeMB)) + " MB", path, options);
        }
    }

    // The largest model the row and text limits allow.
    {
        BvDocumentContents largest;
        largest.products.resize(BvDocumentSerializer::maxProducts);
        largest.soilMaterials.resize(BvDocumentSerializer::maxSoilRows);
        largest.topLayers.resize(BvDocumentSerializer::maxTopLayers);
        largest.distributedLoad.points.assign(BvDocumentSerializer::maxLoadPoints, {1.0 / 3.0, -12345.678});
        largest.lineLoad.points.assign(BvDocumentSerializer::maxLoadPoints, {2.0 / 3.0, -98765.4321, 0.4});
        for (BvSoilMaterial& row : largest.soilMaterials)
            row.name.assign(BvDocumentSerializer::maxTextBytes, 's');
        const std::string path = base + ".bcx";
        writeFile(path, DocumentTest::writeText(largest));
        runCase("largest model", path, options);
    }

    for (int steps : options.steps)
    {
        const std::string path = base + "-results.bcx";
        const auto t0 = std::chrono::steady_clock::now();
        writeResultsDocument(path, options.nodes, steps);
        const double written = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double values = double(options.nodes) * steps * 45.0;
        std::printf("  (results: %d nodes x %d steps = %.0f M stored values, %.1f bytes of text per stored "
                    "value, written in "
                    "%.1f s)\n",
                    options.nodes, steps, values / 1e6, double(fileSize(path)) / values, written);
        runCase("results " + std::to_string(options.nodes / 1000) + "k x " + std::to_string(steps), path,
                options);
    }
    return 0;
}
