// The loads of the model assembly: self weight, the distributed surface pressure and the line
// loads (wheels) on the free top surface.
#include "BvMesh.h"

#include "BvDocumentData.h"
#include "BvEdgeLoadWeights.h"
#include "BvLoadLinear.h"
#include "BvLoadSelfWeight.h"
#include "BvMesherDomain.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace
{
typedef std::pair<int, int> CornerKey; // (product, side) of a concrete footing

const BvMesherDomain::node& domainNode(const BvMesherDomain& domain, std::int64_t position)
{
    if (position < 0 || static_cast<std::uint64_t>(position) >= domain.nodes.size())
        throw std::out_of_range("BvMesh: node position " + std::to_string(position) + " outside the domain");
    return domain.nodes[static_cast<size_t>(position)];
}

// A surface load on one edge: its vertical traction per plan length at its peak [Pa] and the
// edge's nodal weights [m] of the load's shape relative to that peak.
struct PartialTraction
{
    double peak = 0.0;
    BvEdgeLoadWeights::Weights weights = {0.0, 0.0, 0.0};

    // The plan integral of the traction over the edge [N/m].
    double total() const { return peak * (weights[0] + weights[1] + weights[2]); }
};

// The pieces of a load over one edge; peak 0 when none covers it.
PartialTraction partialTraction(const BvTopFreeEdge& edge,
                                const std::vector<BvEdgeLoadWeights::Piece>& pieces)
{
    PartialTraction traction;
    const double lo = std::min(edge.xA, edge.xB);
    const double hi = std::max(edge.xA, edge.xB);
    for (const BvEdgeLoadWeights::Piece& p : pieces)
    {
        if (!(std::min(p.x1, hi) > std::max(p.x0, lo)))
            continue;
        // The value of largest magnitude on the covered part lies at one of its ends.
        const double slope = (p.q1 - p.q0) / (p.x1 - p.x0);
        for (const double x : {std::max(p.x0, lo), std::min(p.x1, hi)})
        {
            const double q = p.q0 + slope * (x - p.x0);
            if (std::abs(q) > std::abs(traction.peak))
                traction.peak = q;
        }
    }
    if (traction.peak == 0.0)
        return traction;
    std::vector<BvEdgeLoadWeights::Piece> shape = pieces;
    for (BvEdgeLoadWeights::Piece& p : shape)
    {
        p.q0 /= traction.peak;
        p.q1 /= traction.peak;
    }
    traction.weights = BvEdgeLoadWeights::integrate(edge.xA, edge.xB, edge.xMid, shape);
    return traction;
}

// A vertical traction of peak qy [N/m per plan metre] with the given nodal weights on the edge's two
// end nodes and midside node, from stage on.
void addEdgeLoad(BvMesh& model, int& nextLoadId, const BvMesherDomain& domain, const BvTopFreeEdge& edge,
                 const BvEdgeLoadWeights::Weights& weights, double qy, int stage)
{
    const std::vector<boost::shared_ptr<BvNode>> nodes = {model.node(domainNode(domain, edge.nodeA).id),
                                                          model.node(domainNode(domain, edge.nodeB).id),
                                                          model.node(domainNode(domain, edge.nodeMid).id)};
    auto load =
        boost::make_shared<BvLoadLinear>(nextLoadId++, nodes, weights, 0.0, qy, model.shared_from_this());
    load->stage = stage;
    model.addLoad(load);
}

// How a profile of two or more points lies on the model width [0, width]: the length of its span
// [first x, last x] and of the part of it on the surface [m], and the plan integral of its pressure's
// magnitude beyond the surface [N/m].
struct ProfileCoverage
{
    double span = 0.0;
    double onSurface = 0.0;
    double loadBeyond = 0.0;
};

ProfileCoverage profileCoverage(const std::vector<BvDistributedProfilePoint>& p, double width)
{
    ProfileCoverage coverage;
    coverage.span = p.back().x - p.front().x;
    coverage.onSurface = std::max(0.0, std::min(p.back().x, width) - std::max(p.front().x, 0.0));
    for (size_t i = 0; i + 1 < p.size(); ++i)
    {
        const double d = p[i + 1].x - p[i].x;
        if (!(d > 0.0))
            continue;
        auto f = [&](double t) { return p[i].sigma + (p[i + 1].sigma - p[i].sigma) * (t - p[i].x) / d; };
        const std::pair<double, double> beyond[] = {{p[i].x, std::min(p[i + 1].x, 0.0)},
                                                    {std::max(p[i].x, width), p[i + 1].x}};
        for (const auto& part : beyond)
            if (part.first < part.second)
                coverage.loadBeyond +=
                    std::abs((f(part.first) + f(part.second)) * 0.5 * (part.second - part.first));
    }
    return coverage;
}

// One log row, composed first and written as one piece with its line end, so that the rows stand
// apart on a console as well as in the message terminal.
void log(const std::ostringstream& text)
{
    std::cout << text.str() + '\n';
}
} // namespace

int BvMesh::surfaceLoadStage(const BvDocumentData& document)
{
    return document.numLayers() + 2 + (document.topLayers().empty() ? 0 : 1);
}

void BvMesh::collectTopFreeEdges(const BvMesherDomain& domain, const BvDocumentData& document,
                                 const BvPolylinePoints& skyline, std::vector<BvTopFreeEdge>& edges)
{
    edges.clear();
    if (skyline.size() < 2)
        return;
    const double H = document.topLayersTotalHeight();
    const int topCount = static_cast<int>(document.topLayers().size());
    // The surface's own nodes lie on the raised skyline. The tolerance stays at a quarter of the last
    // top layer's thickness, well clear of that layer's lower face, so that a layer thinner than the
    // fine mesh size is not loaded on both faces (edges on its flanks have no plan width and take no
    // surface load).
    double tol = 0.5 * document.meshSizeFine();
    if (topCount > 0)
        tol = std::min(tol, 0.25 * document.topLayers().back().height);

    // (smaller, larger) corner position -> (triangles sharing the edge, midside position).
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<int, std::int64_t>> corners;
    for (const BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        const bool uppermost =
            topCount > 0 ? (t.flags & BvMesherDomain::TopLayerTriangle) && t.topLayer == topCount - 1
                         : (t.flags & BvMesherDomain::SoilTriangle) != 0;
        if (!uppermost)
            continue;
        const std::int64_t sides[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& side : sides)
        {
            std::pair<int, std::int64_t>& entry = corners[std::minmax(side[0], side[1])];
            ++entry.first;
            entry.second = side[2];
        }
    }
    for (const auto& item : corners)
    {
        if (item.second.first != 1)
            continue;
        const BvMesherDomain::node& a = domainNode(domain, item.first.first);
        const BvMesherDomain::node& b = domainNode(domain, item.first.second);
        const BvMesherDomain::node& m = domainNode(domain, item.second.second);
        if (!(std::abs(m.y - (polylineValueClamped(skyline, m.x) + H)) <= tol))
            continue;
        BvTopFreeEdge edge;
        edge.nodeA = item.first.first;
        edge.nodeB = item.first.second;
        edge.nodeMid = item.second.second;
        edge.xA = a.x;
        edge.xB = b.x;
        edge.xMid = m.x;
        edge.length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        edges.push_back(edge);
    }
}

void BvMesh::addSelfWeightLoads(int& nextLoadId, const BvDocumentData& document)
{
    const boost::shared_ptr<BvMesh> self = shared_from_this();
    std::map<CornerKey, int> cornerElements;
    std::map<int, CornerKey> cornerOfNode;
    for (const auto& item : elements)
    {
        const BvElement& element = *item.second;
        if (!(element.flags & BvElement::ConcreteRegion))
            continue;
        const CornerKey key(element.concreteProductIndex, element.concreteSide);
        ++cornerElements[key];
        for (const boost::shared_ptr<BvNode>& n : element.nodes)
            cornerOfNode[n->id] = key;
    }

    // A footing's weight comes on with the latest of its concrete-soil interfaces.
    const char* const noInterface =
        "[BvMesh::build] No concrete-soil cohesive interfaces found; corner-triangle "
        "self-weight stays on the element's own stage.";
    std::map<CornerKey, int> cornerStage;
    if (constraints.empty())
        std::cout << std::string(noInterface) + '\n';
    else
    {
        int scanned = 0, unmapped = 0;
        for (const auto& item : constraints)
        {
            const BvConstraint& c = *item.second;
            if (!(c.flags & BvElement::ConcreteSoilInterface))
                continue;
            ++scanned;
            bool mapped = false;
            for (const boost::shared_ptr<BvNode>& n : c.nodes)
            {
                const auto found = cornerOfNode.find(n->id);
                if (found == cornerOfNode.end())
                    continue;
                const auto known = cornerStage.find(found->second);
                cornerStage[found->second] =
                    known == cornerStage.end() ? std::max(0, c.stage) : std::max(known->second, c.stage);
                mapped = true;
                break;
            }
            if (!mapped)
                ++unmapped;
        }
        if (scanned == 0)
            std::cout << std::string(noInterface) + '\n';
        else
        {
            std::ostringstream summary;
            summary << "[BvMesh::build] Corner-triangle self-weight: " << scanned
                    << " concrete-soil cohesive interfaces scanned, " << cornerStage.size()
                    << " distinct (product,side) corner(s) found";
            if (unmapped > 0)
                summary << ", " << unmapped << " unmapped (no concrete node match)";
            summary << ".";
            log(summary);
            std::cout << "[BvMesh::build]   Concrete elements per (product, side):\n";
            for (const auto& corner : cornerElements)
            {
                std::ostringstream line;
                line << "[BvMesh::build]     (" << corner.first.first << ", " << corner.first.second
                     << ") : " << corner.second << " element(s)";
                log(line);
            }
            std::cout << "[BvMesh::build]   Corner SW stage per (product, side):\n";
            for (const auto& corner : cornerStage)
            {
                std::ostringstream line;
                line << "[BvMesh::build]     (" << corner.first.first << ", " << corner.first.second
                     << ") -> stage " << (corner.second + 1);
                log(line);
            }
        }
    }

    std::map<std::pair<int, int>, int> shifted; // (element stage, load stage) -> count
    for (const auto& item : elements)
    {
        const boost::shared_ptr<BvElement>& element = item.second;
        auto load = boost::make_shared<BvLoadSelfWeight>(nextLoadId++, element, self);
        load->gamma = document.gammaSelfWeight();
        load->stage = element->stage;
        load->flags = element->flags;
        if (element->flags & BvElement::ConcreteRegion)
        {
            const auto corner =
                cornerStage.find(CornerKey(element->concreteProductIndex, element->concreteSide));
            if (corner != cornerStage.end())
                load->stage = corner->second;
            if (load->stage != element->stage)
                ++shifted[std::make_pair(element->stage, load->stage)];
        }
        addLoad(load);
    }
    for (const auto& pair : shifted)
    {
        std::ostringstream line;
        line << "[BvMesh::build]   " << pair.second << " SW for concrete element shifted from stage "
             << (pair.first.first + 1) << " to stage " << (pair.first.second + 1) << ".";
        log(line);
    }
}

void BvMesh::addDistributedLoad(int& nextLoadId, const BvMesherDomain& domain, const BvDocumentData& document,
                                const BvPolylinePoints& skyline, const std::vector<BvTopFreeEdge>& edges)
{
    if (skyline.empty())
        return;
    const BvGenericDistributedLoad& load = document.distributedLoad();
    const std::vector<BvDistributedProfilePoint>& points = load.points;
    const double x0 = skyline.front().first;
    const double width = skyline.back().first - x0;
    const double expected = profileIntegral(load, width);
    const int stage = surfaceLoadStage(document);
    const double gamma = document.gammaGeneric();
    if (expected == 0.0)
    {
        std::cout << "[BvMesh::build] Distributed load: expected_total = 0, skipped "
                     "(profile fully outside the model or all sigma zero).\n";
        return;
    }

    // A profile that runs on beyond the model loads only the part on its surface.
    if (points.size() >= 2)
    {
        const ProfileCoverage coverage = profileCoverage(points, width);
        if (coverage.loadBeyond > 0.0)
        {
            std::ostringstream line;
            line << "[BvMesh::build] WARNING: distributed load (x=" << points.front().x << " to "
                 << points.back().x << "): only " << coverage.onSurface << " m of its " << coverage.span
                 << " m length lies on the model's surface; that share of the load is applied, "
                 << coverage.loadBeyond << " N/m beyond the surface is not.";
            log(line);
        }
    }

    // The profile's pieces over the model width, in battery coordinates.
    std::vector<BvEdgeLoadWeights::Piece> pieces;
    if (points.size() == 1)
        pieces.push_back({x0, x0 + width, points[0].sigma, points[0].sigma});
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const double a = std::max(points[i].x, 0.0);
        const double b = std::min(points[i + 1].x, width);
        if (!(a < b) || !(points[i + 1].x > points[i].x))
            continue;
        const double slope = (points[i + 1].sigma - points[i].sigma) / (points[i + 1].x - points[i].x);
        pieces.push_back({x0 + a, x0 + b, points[i].sigma + slope * (a - points[i].x),
                          points[i].sigma + slope * (b - points[i].x)});
    }

    // Each edge takes the consistent nodal forces of the part of the profile above it.
    std::vector<std::pair<const BvTopFreeEdge*, PartialTraction>> kept;
    double sum = 0.0;
    for (const BvTopFreeEdge& edge : edges)
    {
        const PartialTraction traction = partialTraction(edge, pieces);
        if (traction.peak != 0.0)
        {
            kept.emplace_back(&edge, traction);
            sum += traction.total();
        }
    }
    if (sum == 0.0)
    {
        std::ostringstream line;
        line << "[BvMesh::build] WARNING: distributed load: expected_total = " << expected
             << " but no edge sampled a non-zero sigma. Load "
             << "not applied \u2014 consider refining the mesh or widening the profile.";
        log(line);
        return;
    }

    // 1 up to round-off when the edges cover the model width.
    const double scale = expected / sum;
    int added = 0;
    for (const auto& item : kept)
    {
        addEdgeLoad(*this, nextLoadId, domain, *item.first, item.second.weights,
                    -item.second.peak * scale * gamma, stage);
        ++added;
    }
    std::ostringstream line;
    line << "[BvMesh::build] Distributed load: expected_total = " << expected
         << ", applied_total_pre_scale = " << sum << ", scale = " << scale << ", gamma = " << gamma << ", "
         << kept.size() << " edge(s) used \u2192 " << added << " BvLoadLinear instance(s) added at stage "
         << (stage + 1) << " (1-based).";
    log(line);
}

void BvMesh::addLineLoads(int& nextLoadId, const BvMesherDomain& domain, const BvDocumentData& document,
                          const BvPolylinePoints& skyline, const std::vector<BvTopFreeEdge>& edges)
{
    if (skyline.empty())
        return;
    const double x0 = skyline.front().first;
    const int stage = surfaceLoadStage(document);
    const double gamma = document.gammaGeneric();
    const std::vector<BvLineLoadPoint>& points = document.lineLoad().points;
    int added = 0;
    for (size_t k = 0; k < points.size(); ++k)
    {
        const double x = points[k].x, P = points[k].P, w = points[k].width;
        if (w <= 0.0)
        {
            std::ostringstream line;
            line << "[BvMesh::build] WARNING: line-load wheel index " << k << ": width = " << w
                 << " (non-positive), skipped.";
            log(line);
            continue;
        }
        if (P == 0.0)
            continue;
        // The wheel presses gamma P / w on the plan window [start, end], on the part of each edge under it.
        const double start = x0 + x - w / 2.0;
        const double end = x0 + x + w / 2.0;
        const std::vector<BvEdgeLoadWeights::Piece> window = {{start, end, 1.0, 1.0}};
        std::vector<std::pair<const BvTopFreeEdge*, PartialTraction>> selected;
        double covered = 0.0;
        for (const BvTopFreeEdge& edge : edges)
        {
            const double part = BvEdgeLoadWeights::coveredLength(edge.xA, edge.xB, start, end);
            if (!(part > 0.0))
                continue;
            selected.emplace_back(&edge, partialTraction(edge, window));
            covered += part;
        }
        if (selected.empty() || covered <= 0.0)
        {
            std::ostringstream line;
            line << "[BvMesh::build] WARNING: line-load wheel index " << k << " (x=" << x << ", w=" << w
                 << "): no top-free edge in window, load NOT applied. "
                 << "Wheel may be outside the model or narrower than the mesh.";
            log(line);
            continue;
        }
        // Whatever of the window is off the surface carries nothing: say so rather than lose it quietly.
        if (covered < w * (1.0 - 1e-9))
        {
            std::ostringstream line;
            line << "[BvMesh::build] WARNING: line-load wheel index " << k << " (x=" << x << ", w=" << w
                 << "): only " << covered << " m of its " << w
                 << " m width lies on the model's surface; that share of the load is applied.";
            log(line);
        }
        const double Q = gamma * P / w;
        for (const auto& item : selected)
        {
            addEdgeLoad(*this, nextLoadId, domain, *item.first, item.second.weights, -Q, stage);
            ++added;
        }
        std::ostringstream line;
        line << "[BvMesh::build] Line-load wheel index " << k << ": x=" << x << ", P=" << P << ", w=" << w
             << ", gamma=" << gamma << ", Wnum=" << covered << ", Q=" << Q << ", " << selected.size()
             << " edge(s), applied_total = " << Q * covered << ".";
        log(line);
    }
    std::ostringstream line;
    line << "[BvMesh::build] Line loads: " << added << " BvLoadLinear instance(s) added at stage "
         << (stage + 1) << " (1-based) for " << points.size() << " wheel(s).";
    log(line);
}
