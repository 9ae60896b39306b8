#include "BvCulvertFixture.h"

#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <TopoDS.hxx>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace
{
typedef std::pair<double, double> Xy;
typedef std::vector<Xy> Points;
typedef BvMesherDomain D;

const double W = BvCulvertFixture::halfWidth;
const double foundationBottom = -2.0;
const double layerTop = 2.4;
const double surfaceY = BvCulvertFixture::surface;
const double topY = BvCulvertFixture::surface + BvCulvertFixture::topLayerHeight;

// The straight side from a to b in n pieces, both ends included. A side shared by two faces is
// made once and reversed for the second, so both get the very same vertices.
Points side(const Xy& a, const Xy& b, int n)
{
    Points p;
    for (int k = 0; k <= n; ++k)
        p.emplace_back(a.first + (b.first - a.first) * k / n, a.second + (b.second - a.second) * k / n);
    p.back() = b;
    return p;
}

Points reversed(Points p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// The sides joined end to end (each side's first point is the previous side's last); the last
// point, equal to the first, is dropped when closed.
Points join(const std::vector<Points>& sides, bool closed)
{
    Points p;
    for (const Points& piece : sides)
        for (const Xy& point : piece)
            if (p.empty() || p.back() != point)
                p.push_back(point);
    if (closed && p.size() > 1 && p.front() == p.back())
        p.pop_back();
    return p;
}

boost::shared_ptr<HxShapeEdge> polyline(const Points& points, bool closed)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    for (const Xy& p : points)
    {
        edge->indices().push_back(static_cast<std::int32_t>(edge->vertices().size()));
        edge->vertices().emplace_back(p.first, p.second, 0.0);
    }
    if (closed)
        edge->indices().push_back(0);
    return edge;
}

// Meshes the face bounded by the closed counter-clockwise polygon and appends its nodes and
// triangles; nodes in `shared` at the very same place are reused (sides shared by faces).
void meshFace(D& domain, const Points& outline, int flags, int stage, std::map<Xy, std::int64_t>* shared,
              int product = -1, int footingSide = -1)
{
    const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace(polyline(outline, true));
    if (!face)
        throw std::runtime_error("fixture face could not be made");
    std::vector<D::node> nodes;
    std::vector<D::triangle_element> triangles;
    int nextNode = 0, nextElement = 0;
    BvFaceMesher mesher;
    mesher.setFace(TopoDS::Face(face->GetShape()));
    if (!mesher.mesh(nodes, triangles, nextNode, nextElement))
        throw std::runtime_error("fixture face could not be meshed");
    std::vector<std::int64_t> position(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Xy at(nodes[i].x, nodes[i].y);
        if (shared && shared->count(at))
        {
            position[i] = shared->at(at);
            continue;
        }
        D::node n = nodes[i];
        n.id = static_cast<std::int32_t>(domain.nodes.size());
        position[i] = n.id;
        domain.nodes.push_back(n);
        if (shared)
            (*shared)[at] = n.id;
    }
    for (D::triangle_element t : triangles)
    {
        t.node0 = position[t.node0];
        t.node1 = position[t.node1];
        t.node2 = position[t.node2];
        t.flags = flags;
        t.stage = stage;
        t.product = product;
        t.side = footingSide;
        t.id = static_cast<std::int32_t>(domain.triangleElements.size());
        domain.triangleElements.push_back(t);
    }
}

// Interfaces along the outline of the triangles with `flags` where they meet the soil: side A on
// the region's edge, oriented with the soil on its left, side B the soil's nodes at the same places.
void joinToSoil(D& domain, int regionFlags, int interfaceFlags)
{
    typedef std::pair<std::int64_t, std::int64_t> Edge;
    auto place = [&](std::int64_t n) { return Xy(domain.nodes[n].x, domain.nodes[n].y); };
    std::map<Edge, std::pair<int, std::int64_t>> regionEdges; // (a, b) in CCW order -> count, mid
    std::map<std::pair<Xy, Xy>, std::pair<std::int64_t, std::int64_t>> soilEdges; // places -> (a, mid), b
    std::map<std::pair<Xy, Xy>, std::int64_t> soilEnd;
    for (const D::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        const std::int64_t sides[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& s : sides)
        {
            if (t.flags == regionFlags)
            {
                auto& entry = regionEdges[Edge(std::min(s[0], s[1]), std::max(s[0], s[1]))];
                ++entry.first;
                entry.second = s[2];
            }
            else if (t.flags == D::SoilTriangle)
            {
                soilEdges[std::make_pair(place(s[0]), place(s[1]))] = std::make_pair(s[0], s[2]);
                soilEnd[std::make_pair(place(s[0]), place(s[1]))] = s[1];
            }
        }
    }
    for (const D::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        if (t.flags != regionFlags)
            continue;
        const std::int64_t sides[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& s : sides)
        {
            if (regionEdges[Edge(std::min(s[0], s[1]), std::max(s[0], s[1]))].first != 1)
                continue;
            // The soil triangle runs the same edge the other way round.
            const auto soil = soilEdges.find(std::make_pair(place(s[1]), place(s[0])));
            if (soil == soilEdges.end())
                continue;
            D::cohesive_quadratic_element c;
            c.a0 = s[1];
            c.a1 = s[0];
            c.aMid = s[2];
            c.b0 = soil->second.first;
            c.bMid = soil->second.second;
            c.b1 = soilEnd.at(soil->first);
            c.flags = interfaceFlags;
            c.id = static_cast<std::int32_t>(domain.cohesiveQuadraticElements.size());
            domain.cohesiveQuadraticElements.push_back(c);
        }
    }
}

// A node takes the lowest stage of its elements, an interface the highest of its nodes.
void assignStages(D& domain)
{
    std::vector<std::int32_t> stage(domain.nodes.size(), std::numeric_limits<std::int32_t>::max());
    auto lower = [&](std::int64_t n, std::int32_t s) { stage[n] = std::min(stage[n], s); };
    for (const D::line_quadratic_element& l : domain.lineQuadraticElements)
        for (std::int64_t n : {l.node0, l.node1, l.mid})
            lower(n, l.stage);
    for (const D::triangle_quadratic_element& t : domain.triangleQuadraticElements)
        for (std::int64_t n : {t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20})
            lower(n, t.stage);
    for (size_t i = 0; i < domain.nodes.size(); ++i)
        domain.nodes[i].stage = stage[i] == std::numeric_limits<std::int32_t>::max() ? 0 : stage[i];
    for (D::cohesive_quadratic_element& c : domain.cohesiveQuadraticElements)
    {
        c.stage = 0;
        for (std::int64_t n : {c.a0, c.a1, c.aMid, c.b0, c.b1, c.bMid})
            c.stage = std::max(c.stage, domain.nodes[n].stage);
    }
}
} // namespace

BvCulvertFixture::BvCulvertFixture(bool withCornerAndTopLayer)
{
    // The ring: radius 1 m about (0, 0.6), cut flat by the laying plane at x = -0.8 and 0.8; the
    // arc runs counter-clockwise from (0.8, 0) over the crown to (-0.8, 0).
    const double start = -std::asin(0.6), sweep = M_PI + 2.0 * std::asin(0.6);
    Points arc;
    const int arcPieces = 11;
    for (int k = 0; k <= arcPieces; ++k)
    {
        const double a = start + sweep * k / arcPieces;
        arc.emplace_back(std::cos(a), 0.6 + std::sin(a));
    }
    arc.front() = Xy(0.8, 0.0);
    arc.back() = Xy(-0.8, 0.0);

    const Xy cornerLeft(2.0, 0.0), cornerRight(2.8, 0.0), cornerTop(2.0, 0.8);
    const Points bottom = side({-W, foundationBottom}, {W, foundationBottom}, 20);
    const Points foundationLeft = side({-W, foundationBottom}, {-W, 0}, 5);
    const Points foundationRight = side({W, foundationBottom}, {W, 0}, 5);
    const Points leftPlane = side({-W, 0}, {-0.8, 0}, 8);
    const Points invert = side({-0.8, 0}, {0.8, 0}, 4);
    const Points middlePlane = side({0.8, 0}, cornerLeft, 3);
    const Points cornerPlane = side(cornerLeft, cornerRight, 2);
    const Points rightPlane = side(cornerRight, {W, 0}, 3);
    const Points cornerUp = side(cornerLeft, cornerTop, 2);
    const Points cornerSlope = side(cornerTop, cornerRight, 3);
    const Points layerLeft = side({-W, 0}, {-W, layerTop}, 6);
    const Points layerRight = side({W, 0}, {W, layerTop}, 6);
    const Points layerBoundary = side({-W, layerTop}, {W, layerTop}, 20);
    const Points coverLeft = side({-W, layerTop}, {-W, surfaceY}, 3);
    const Points coverRight = side({W, layerTop}, {W, surfaceY}, 3);
    const Points surfaceLine = side({-W, surfaceY}, {W, surfaceY}, 20);

    // Steel first: the nodes run clockwise about the ring, so the soil lies on the left of each line.
    const Points steel = join({reversed(invert), reversed(arc)}, true);
    for (const Xy& p : steel)
    {
        D::node n;
        n.x = p.first;
        n.y = p.second;
        n.id = static_cast<std::int32_t>(domain.nodes.size());
        domain.nodes.push_back(n);
    }
    const std::int64_t steelNodes = static_cast<std::int64_t>(domain.nodes.size());
    for (std::int64_t k = 0; k < steelNodes; ++k)
    {
        D::line_element line;
        line.node0 = k;
        line.node1 = (k + 1) % steelNodes;
        line.id = static_cast<std::int32_t>(k);
        line.stage = 1;
        line.flags = D::SteelLine;
        line.product = 0;
        domain.lineElements.push_back(line);
    }

    // Soil faces share the nodes of their common sides.
    std::map<Xy, std::int64_t> soil;
    const Points plane = join({leftPlane, invert, middlePlane, cornerPlane, rightPlane}, false);
    meshFace(domain, join({bottom, foundationRight, reversed(plane), reversed(foundationLeft)}, true),
             D::SoilTriangle, 0, &soil);
    // The first layer runs over the ring (clockwise about it) and around the footing, or over its
    // place on the laying plane when there is none.
    const Points aroundCorner = withCornerAndTopLayer ? join({cornerUp, cornerSlope}, false) : cornerPlane;
    meshFace(domain,
             join({leftPlane, reversed(arc), middlePlane, aroundCorner, rightPlane, layerRight,
                   reversed(layerBoundary), reversed(layerLeft)},
                  true),
             D::SoilTriangle, 2, &soil);
    meshFace(domain, join({layerBoundary, coverRight, reversed(surfaceLine), reversed(coverLeft)}, true),
             D::SoilTriangle, 3, &soil);
    if (withCornerAndTopLayer)
    {
        meshFace(domain, join({cornerPlane, reversed(cornerSlope), reversed(cornerUp)}, true),
                 D::ConcreteTriangle, 1, nullptr, 0, 1);
        meshFace(domain,
                 join({surfaceLine, side({W, surfaceY}, {W, topY}, 1), side({W, topY}, {-W, topY}, 20),
                       side({-W, topY}, {-W, surfaceY}, 1)},
                      true),
                 D::TopLayerTriangle, 4, nullptr);
    }

    std::string error;
    if (!BvMesherLinearToQuadratic::convert(error, domain))
        throw std::runtime_error(error);
    for (D::triangle_quadratic_element& t : domain.triangleQuadraticElements)
        if (t.flags == D::TopLayerTriangle)
            t.topLayer = 0;
    if (!BvMesherCohesiveBuilder::build(error, domain, 1e-6))
        throw std::runtime_error(error);
    if (withCornerAndTopLayer)
    {
        joinToSoil(domain, D::ConcreteTriangle, D::ConcreteSoilInterface);
        joinToSoil(domain, D::TopLayerTriangle, D::SkylineTopLayerInterface);
    }
    assignStages(domain);

    const Points left = join({foundationLeft, layerLeft, coverLeft}, false);
    const Points right = join({foundationRight, layerRight, coverRight}, false);
    if (!BvMesherBoundaryFlags::apply(domain, static_cast<std::size_t>(steelNodes),
                                      {polyline(left, false), polyline(right, false)},
                                      {polyline(bottom, false)}, 1e-6))
        throw std::runtime_error("fixture boundary flags failed");
    skyline = {{-W, surfaceY}, {W, surfaceY}};
}
