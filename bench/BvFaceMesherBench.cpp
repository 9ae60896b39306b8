// Meshes a soil block around a culvert-sized hole, the way a product builder does, at the default
// mesh sizes (0.06 m along the culvert, 0.4 m along the block) and at sizes four times finer, and
// then finishes the domain (quadratic conversion, interfaces, boundary flags). Prints triangles per
// second of the face mesher and the time of the finishing steps; each figure is the best of
// several runs.

#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
const int repeats = 3;
const double blockHalfWidth = 12.5, blockBottom = -3.0, blockTop = 9.0;
const double culvertRadius = 2.4, culvertCentreY = 2.5;

typedef boost::shared_ptr<HxShapeEdge> Polyline;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The culvert ring, clockwise, cut into pieces of about fine metres.
Polyline ring(double fine)
{
    return BvGeometryUtils::joinEdges(
        {BvGeometryUtils::arcXy(culvertRadius, 0.0, culvertCentreY, 360.0, 0.0, {}, fine, true)}, true);
}

// The block's outline, counter-clockwise, cut into pieces of about soil metres.
Polyline block(double soil)
{
    const double l = -blockHalfWidth, r = blockHalfWidth;
    return BvGeometryUtils::joinEdges({BvGeometryUtils::lineXy(l, blockBottom, r, blockBottom, soil),
                                       BvGeometryUtils::lineXy(r, blockBottom, r, blockTop, soil),
                                       BvGeometryUtils::lineXy(r, blockTop, l, blockTop, soil),
                                       BvGeometryUtils::lineXy(l, blockTop, l, blockBottom, soil)},
                                      true);
}

struct Figures
{
    size_t nodes = 0;
    size_t triangles = 0;
    double meshSeconds = 1e300;
    double finishSeconds = 1e300;
};

// One product's domain: the ring as steel line elements, the meshed block, then the finishing steps.
bool buildDomain(const Polyline& steel, const TopoDS_Face& face, const Polyline& outline, Figures& figures)
{
    BvMesherDomain d;
    const std::vector<HxVertex>& v = steel->vertices();
    const std::vector<std::int32_t>& ix = steel->indices();
    for (size_t i = 0; i < v.size(); ++i)
    {
        BvMesherDomain::node n;
        n.x = v[i].x;
        n.y = v[i].y;
        n.id = static_cast<std::int32_t>(i);
        d.nodes.push_back(n);
    }
    for (size_t i = 0; i + 1 < ix.size(); ++i)
    {
        BvMesherDomain::line_element line;
        line.node0 = ix[i];
        line.node1 = ix[i + 1];
        line.id = static_cast<std::int32_t>(i);
        line.flags = BvMesherDomain::SteelLine;
        line.product = 0;
        d.lineElements.push_back(line);
    }
    const size_t firstSoilNode = d.nodes.size();

    std::vector<BvMesherDomain::node> nodes;
    std::vector<BvMesherDomain::triangle_element> triangles;
    int nextNode = static_cast<int>(d.nodes.size()), nextElement = static_cast<int>(d.lineElements.size());
    const auto meshStart = std::chrono::steady_clock::now();
    BvFaceMesher mesher;
    mesher.setFace(face);
    if (!mesher.mesh(nodes, triangles, nextNode, nextElement))
        return false;
    figures.meshSeconds = std::min(figures.meshSeconds, seconds(meshStart));
    figures.nodes = nodes.size();
    figures.triangles = triangles.size();

    const auto finishStart = std::chrono::steady_clock::now();
    d.nodes.insert(d.nodes.end(), nodes.begin(), nodes.end());
    for (BvMesherDomain::triangle_element t : triangles)
    {
        t.node0 += firstSoilNode;
        t.node1 += firstSoilNode;
        t.node2 += firstSoilNode;
        t.flags = BvMesherDomain::SoilTriangle;
        d.triangleElements.push_back(t);
    }
    std::string error;
    if (!BvMesherLinearToQuadratic::convert(error, d) || !BvMesherCohesiveBuilder::build(error, d, 0.001) ||
        !BvMesherBoundaryFlags::apply(d, firstSoilNode, {outline}, {outline}, 0.001))
    {
        std::cerr << error << "\n";
        return false;
    }
    figures.finishSeconds = std::min(figures.finishSeconds, seconds(finishStart));
    return true;
}

bool run(const char* name, double fine, double soil)
{
    const Polyline steel = ring(fine);
    const Polyline outline = block(soil);
    const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace({outline, steel});
    if (!face)
        return false;
    Figures figures;
    for (int k = 0; k < repeats; ++k)
        if (!buildDomain(steel, TopoDS::Face(face->GetShape()), outline, figures))
            return false;
    std::printf("%-28s fine %.3f m, soil %.3f m: %zu steel nodes, %zu nodes, %zu triangles\n", name, fine,
                soil, steel->vertices().size(), figures.nodes, figures.triangles);
    std::printf("%-28s face mesher %.3f s, %.0f triangles/s; conversion, interfaces, flags %.3f s\n", "",
                figures.meshSeconds, figures.triangles / figures.meshSeconds, figures.finishSeconds);
    return true;
}
} // namespace

int main()
{
    // Netgen's own notes go to std::cout; keep the figures readable.
    std::ostringstream netgenNotes;
    std::streambuf* const console = std::cout.rdbuf(netgenNotes.rdbuf());
    bool ok = true;
    ok = run("default mesh sizes", 0.06, 0.4) && ok;
    ok = run("4x finer mesh sizes", 0.015, 0.1) && ok;
    std::cout.rdbuf(console);
    if (!ok)
        std::fprintf(stderr, "\nmeshing failed\n");
    return ok ? 0 : 1;
}
