// Builds a battery of three culvert-sized products with two top layers at the default mesh sizes
// (0.06 m fine, 0.4 m soil) through the product build cache, and prints the time of the product
// builds, of each of the cache's own steps, the vertex count of the mesh shapes and the time of a
// top-layer change (which rebuilds every product). The products are stand-ins that mesh a soil
// block around a culvert ring with the real face mesher, since the catalogue builders are not
// buildable yet. Each figure is the best of several runs.

#include "BvAllocatorSettings.h"
#include "BvDocumentData.h"
#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMeshShapeMaker.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherDomainMerger.h"
#include "BvMesherLinearToQuadratic.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderPrivate.h"
#include "BvSkylineBuilder.h"
#include "BvStageAssigner.h"
#include "BvSurfaceShapeMaker.h"
#include "BvTopLayerBuilder.h"
#include "HxOccShape.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"

#include <QCoreApplication>
#include <TopoDS.hxx>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace
{
const int repeats = 3;
const double halfWidth = 12.5, bottom = -3.0, top = 9.0, radius = 2.4, centreY = 2.5;

typedef boost::shared_ptr<HxShapeEdge> Polyline;
typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Seconds spent in the products' build calls of the current rebuild.
double buildSeconds = 0.0;

// A stand-in product: a 25 x 12 m soil block around a 2.4 m culvert ring, meshed, made quadratic,
// joined to the ring by interfaces, its sides held along x and its bottom in both directions.
class BenchProduct : public BvProductBuilder
{
public:
    // The base class gets a new private data object, reached below through d; every setter and
    // getter here reads or writes that object.
    BenchProduct() : BvProductBuilder(boost::make_shared<BvProductBuilderPrivate>()) {}

    BvProfileType::Value profileType() const override { return BvProfileType::K200; }
    const QString& displayName() const override
    {
        // A function-local static, so the returned reference stays valid after the call;
        // configurationCodes does the same with an empty list.
        static const QString name("Bench");
        return name;
    }
    const QStringList& configurationCodes() const override
    {
        static const QStringList codes;
        return codes;
    }
    BvProductBuilderVRepContainer visualShapes() const override { return {}; }
    void setMeshSizes(double fine, double soil) override
    {
        d->fineMeshSize = fine;
        d->soilMeshSize = soil;
    }
    void setParameters(const BvProductData& row) override { d->row = row; }
    bool parametersCorrected() const override { return false; }
    BvProductBuilderPrivate* privateData() override { return d.get(); }
    // Returned in the product's own coordinates, without the offset: soil from -12.5 to 12.5,
    // bottom -3, top 9, and the ring's sides at -2.4 and 2.4. setOffset stores the offset
    // separately.
    void extents(double& soilLeft, double& soilRight, double& b, double& t, double& sL,
                 double& sR) const override
    {
        soilLeft = -halfWidth, soilRight = halfWidth, b = bottom, t = top, sL = -radius, sR = radius;
    }
    void setOffset(double x, double y) override { d->offsetX = x, d->offsetY = y; }
    void offset(double& x, double& y) const override { x = d->offsetX, y = d->offsetY; }
    boost::shared_ptr<BvMesherDomain> mesherDomain() const override { return d->mesherDomain; }
    bool slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const override
    {
        // The ends of the ring's bottom arc, at 240 and 300 degrees.
        x1 = d->offsetX - radius * 0.5, x2 = d->offsetX + radius * 0.5;
        // With sin 60 degrees = 0.866, both ends lie at offsetY + 2.5 - 2.4 x 0.866, about offsetY
        // + 0.42, with x at offsetX -1.2 and +1.2. The result is true only once build has stored a
        // domain.
        y1 = y2 = d->offsetY + centreY - radius * 0.8660254037844386;
        return static_cast<bool>(d->mesherDomain);
    }

    void build() override
    {
        // The time from here to the end of a successful build is added to buildSeconds. A throw
        // skips that addition.
        const auto start = Clock::now();
        const double fine = d->fineMeshSize, soil = d->soilMeshSize;
        const Polyline ring = BvGeometryUtils::joinEdges(
            {BvGeometryUtils::arcXy(radius, 0.0, centreY, 360.0, 0.0, {}, fine, true)}, true);
        const Polyline base = BvGeometryUtils::lineXy(-halfWidth, bottom, halfWidth, bottom, soil);
        const Polyline right = BvGeometryUtils::lineXy(halfWidth, bottom, halfWidth, top, soil);
        const Polyline cover = BvGeometryUtils::lineXy(halfWidth, top, -halfWidth, top, soil);
        const Polyline left = BvGeometryUtils::lineXy(-halfWidth, top, -halfWidth, bottom, soil);
        // The four sides run end to start: bottom left to right, up the right, the top right to
        // left, and down the left. That gives joinEdges one closed outline.
        const Polyline outline = BvGeometryUtils::joinEdges({base, right, cover, left}, true);
        // The ring is passed as the second boundary, so the face is the block with the culvert
        // hole.
        const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace({outline, ring});
        if (!face)
            throw std::runtime_error("no soil face");

        // Ring vertices become the first nodes, with ids equal to their positions (0 to n-1). This
        // lets the line elements below use the ring's indices directly as node numbers.
        auto domain = boost::make_shared<BvMesherDomain>();
        for (size_t i = 0; i < ring->vertices().size(); ++i)
        {
            BvMesherDomain::node n;
            n.x = ring->vertices()[i].x;
            n.y = ring->vertices()[i].y;
            n.id = static_cast<std::int32_t>(i);
            domain->nodes.push_back(n);
        }
        const std::vector<std::int32_t>& ix = ring->indices();
        // Each consecutive pair of ring indices gives one steel line, so k indices give k-1 lines.
        // index is the product's slot, inherited from the base class.
        for (size_t i = 0; i + 1 < ix.size(); ++i)
        {
            BvMesherDomain::line_element line;
            line.node0 = ix[i], line.node1 = ix[i + 1];
            line.id = static_cast<std::int32_t>(i);
            line.flags = BvMesherDomain::SteelLine;
            line.product = index;
            domain->lineElements.push_back(line);
        }
        // Soil nodes are appended after the ring nodes. nextNode and nextElement start past the
        // ring's nodes and lines, so the mesher's new ids continue the ring's numbering.
        const size_t firstSoil = domain->nodes.size();
        std::vector<BvMesherDomain::node> nodes;
        std::vector<BvMesherDomain::triangle_element> triangles;
        int nextNode = static_cast<int>(firstSoil),
            nextElement = static_cast<int>(domain->lineElements.size());
        BvFaceMesher mesher;
        mesher.setFace(TopoDS::Face(face->GetShape()));
        if (!mesher.mesh(nodes, triangles, nextNode, nextElement))
            throw std::runtime_error("meshing failed");
        domain->nodes.insert(domain->nodes.end(), nodes.begin(), nodes.end());
        for (BvMesherDomain::triangle_element t : triangles)
        {
            // The mesher's triangles refer to positions in its own nodes vector. Adding firstSoil
            // moves them past the ring nodes: with 300 ring nodes, local node 5 becomes node 305.
            t.node0 += firstSoil, t.node1 += firstSoil, t.node2 += firstSoil;
            t.flags = BvMesherDomain::SoilTriangle;
            domain->triangleElements.push_back(t);
        }
        std::string error;
        // The order matters: conversion first, then interfaces with tolerance 0.001, then boundary
        // flags on the soil nodes from firstSoil on. The || stops at the first failure, and the
        // exception carries error as filled so far.
        if (!BvMesherLinearToQuadratic::convert(error, *domain) ||
            !BvMesherCohesiveBuilder::build(error, *domain, 0.001) ||
            !BvMesherBoundaryFlags::apply(*domain, firstSoil, {left, right, base}, {base}, 0.001))
            throw std::runtime_error(error);
        // The domain is stored only after every step succeeded, so slopeAnchorPoints and
        // mesherDomain never see a partial mesh.
        d->mesherDomain = domain;
        buildSeconds += seconds(start);
    }
};

// Best-of figures of one rebuild.
struct Figures
{
    // Every figure starts at 1e300, so the first measured value always replaces it through best.
    double rebuild = 1e300, builds = 1e300, merge = 1e300, skyline = 1e300, topLayers = 1e300, stages = 1e300,
           meshShapes = 1e300, surfaceShapes = 1e300;
};

void best(double& figure, double value)
{
    figure = std::min(figure, value);
}

// Runs f and gives its time.
double timed(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return seconds(start);
}

// Schedules a rebuild by changing the document and runs the event loop until it completed; gives
// the wall time of the rebuild.
double rebuildAfter(BvProductBuildCache& cache, const std::function<void()>& change)
{
    // The slot is connected before change runs. A rebuild that completed within change is
    // therefore still seen.
    bool completed = false;
    const QMetaObject::Connection c =
        QObject::connect(&cache, &BvProductBuildCache::buildCompleted, [&]() { completed = true; });
    // Reset here, so buildSeconds covers only the product builds of this rebuild.
    buildSeconds = 0.0;
    const auto start = Clock::now();
    change();
    // The loop only ends on buildCompleted. If the cache never emits it, this spins forever.
    while (!completed)
        QCoreApplication::processEvents();
    const double s = seconds(start);
    // Disconnecting keeps later signals from writing to completed, which is local to this call.
    QObject::disconnect(c);
    return s;
}

// Times the cache's steps on the cache's own builders, step by step as the rebuild runs them.
void timeSteps(const BvProductBuildCache& cache, const BvDocumentData& document, Figures& f)
{
    // The inputs are rebuilt from the cache's current builders. The steps then run in dependency
    // order: the merged domain feeds top layers, stages and mesh shapes, and the skyline points
    // feed top layers and stages.
    std::vector<BvMesherDomainMerger::Part> parts;
    std::vector<BvSkylineBuilder::Product> products;
    for (size_t i = 0; i < cache.builderCount(); ++i)
    {
        const boost::shared_ptr<BvProductBuilder> b = cache.builder(i);
        BvMesherDomainMerger::Part part;
        part.domain = b->mesherDomain();
        b->offset(part.offsetX, part.offsetY);
        parts.push_back(part);
        BvSkylineBuilder::Product p;
        // Takes bottom and both ring sides, which the skyline does not use; the same variable is
        // simply overwritten.
        double unused;
        b->offset(p.offsetX, p.offsetY);
        b->extents(p.soilLeft, p.soilRight, unused, p.top, unused, unused);
        p.hasAnchors = b->slopeAnchorPoints(p.x1, p.y1, p.x2, p.y2);
        products.push_back(p);
    }
    boost::shared_ptr<BvMesherDomain> merged;
    std::vector<BvSkylinePoint> points;
    std::vector<std::pair<double, double>> skyline;
    std::vector<double> heights;
    for (const BvTopLayer& layer : document.topLayers())
        heights.push_back(layer.height);
    best(f.merge, timed([&]() { merged = BvMesherDomainMerger::merge(parts); }));
    best(f.skyline, timed(
                        [&]()
                        {
                            points = BvSkylineBuilder::build(products);
                            // The conversion to (x, surfaceY) pairs runs inside the timed lambda,
                            // so it counts towards the skyline figure.
                            for (const BvSkylinePoint& p : points)
                                skyline.emplace_back(p.x, p.surfaceY);
                        }));
    best(f.topLayers, timed(
                          [&]() {
                              BvTopLayerBuilder::build(*merged, skyline, heights, document.meshSizeFine(),
                                                       document.meshSizeSoil());
                          }));
    best(f.stages, timed([&]() { BvStageAssigner::assign(*merged, points, document.numLayers()); }));
    best(f.meshShapes, timed([&]() { BvMeshShapeMaker::make(*merged); }));
    best(f.surfaceShapes, timed([&]() { BvSurfaceShapeMaker::make(cache.productSurfaceStrips(), heights); }));
}

// Sums vertex lists of faces, edges, mesh edges and each shape's vertex set. A vertex listed in
// several of them is counted once per list.
size_t meshVertices(const BvProductBuildCache& cache)
{
    size_t count = 0;
    for (const boost::shared_ptr<HxShape>& s : cache.meshShapes())
    {
        for (const auto& f : s->faces())
            count += f->vertices().size();
        for (const auto& e : s->edges())
            count += e->vertices().size();
        for (const auto& e : s->meshEdges())
            count += e->vertices().size();
        count += s->vertices()->vertices().size();
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    QCoreApplication app(argc, argv);
    // Netgen's own notes go to std::cout; keep the figures readable.
    std::ostringstream netgenNotes;
    // Output through std::cout is captured until the buffer is restored. The printf calls write to
    // stdout directly and are never captured.
    std::streambuf* const console = std::cout.rdbuf(netgenNotes.rdbuf());

    BvDocumentData document;
    // Three products and two top layers. The creation function ignores the product type, so every
    // slot gets a BenchProduct.
    document.setProductDataCount(3);
    document.setTopLayerCount(2);
    BvProductBuildCache cache(&document);
    cache.setBuilderCreation([](BvProductType::Value) { return boost::make_shared<BenchProduct>(); });

    Figures f;
    for (int k = 0; k < repeats; ++k)
    {
        // onMeshSizesChanged schedules a full rebuild with unchanged sizes. Each figure keeps its
        // own best, so the best rebuild, builds and step times may come from different runs.
        best(f.rebuild, rebuildAfter(cache, [&]() { cache.onMeshSizesChanged(); }));
        best(f.builds, buildSeconds);
        timeSteps(cache, document, f);
    }
    double layerChange = 1e300;
    for (int k = 0; k < repeats; ++k)
    {
        BvTopLayer layer = document.topLayer(1);
        // The height alternates: 0.25 for k = 0 and 2, 0.1 for k = 1. Consecutive runs therefore
        // always set a different value.
        layer.height = k % 2 ? 0.1 : 0.25;
        best(layerChange, rebuildAfter(cache, [&]() { document.setTopLayer(1, layer); }));
    }
    std::cout.rdbuf(console);

    // The merged domain left by the last rebuild, a top-layer change.
    const BvMesherDomain& d = *cache.mesherDomain();
    // The cache's own steps are the sum of independent best times, compared with the best
    // product-build time.
    const double own = f.merge + f.skyline + f.topLayers + f.stages + f.meshShapes + f.surfaceShapes;
    std::printf(
        "battery of %zu products, %zu top layers, fine %.2f m, soil %.2f m: %zu nodes, %zu triangles, "
        "%zu interfaces, %zu steel lines\n",
        cache.builderCount(), document.topLayers().size(), document.meshSizeFine(), document.meshSizeSoil(),
        d.nodes.size(), d.triangleQuadraticElements.size(), d.cohesiveQuadraticElements.size(),
        d.lineQuadraticElements.size());
    std::printf("product builds          %8.4f s\n", f.builds);
    std::printf("merge                   %8.4f s\n", f.merge);
    std::printf("skyline                 %8.4f s\n", f.skyline);
    std::printf("top layers              %8.4f s\n", f.topLayers);
    std::printf("stages                  %8.4f s\n", f.stages);
    std::printf("mesh shapes             %8.4f s (%zu vertices)\n", f.meshShapes, meshVertices(cache));
    std::printf("surface shapes          %8.4f s\n", f.surfaceShapes);
    std::printf("cache's own steps       %8.4f s = %.1f %% of the product builds\n", own,
                100.0 * own / f.builds);
    std::printf("whole rebuild           %8.4f s (builds, steps, loads update)\n", f.rebuild);
    std::printf("top-layer change        %8.4f s (rebuilds every product)\n", layerChange);
    return 0;
}
