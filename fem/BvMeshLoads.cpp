// The loads of the model assembly: self weight, the distributed surface pressure and the line
// loads (wheels) on the free top surface.
#include "BvMesh.h"

#include "BvDocumentData.h"
#include "BvLoadLinear.h"
#include "BvLoadSelfWeight.h"
#include "BvMesherDomain.h"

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

// A uniform vertical traction qy [N/m] on the edge's two end nodes and midside node, from stage on.
void addEdgeLoad(BvMesh& model, int& nextLoadId, const BvMesherDomain& domain, const BvTopFreeEdge& edge,
                 double qy, int stage)
{
    const std::vector<boost::shared_ptr<BvNode>> nodes = {model.node(domainNode(domain, edge.nodeA).id),
                                                          model.node(domainNode(domain, edge.nodeB).id),
                                                          model.node(domainNode(domain, edge.nodeMid).id)};
    auto load = boost::make_shared<BvLoadLinear>(nextLoadId++, nodes, 0.0, qy, model.shared_from_this());
    load->stage = stage;
    model.addLoad(load);
}

// One log line, composed first and written as one piece.
void log(const std::ostringstream& text)
{
    std::cout << text.str();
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
    const double tol = 0.5 * document.meshSizeFine();
    const double H = document.topLayersTotalHeight();
    const int topCount = static_cast<int>(document.topLayers().size());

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
        std::cout << noInterface;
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
            std::cout << noInterface;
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
            std::cout << "[BvMesh::build]   Concrete elements per (product, side):";
            for (const auto& corner : cornerElements)
            {
                std::ostringstream line;
                line << "[BvMesh::build]     (" << corner.first.first << ", " << corner.first.second
                     << ") : " << corner.second << " element(s)";
                log(line);
            }
            std::cout << "[BvMesh::build]   Corner SW stage per (product, side):";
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
    const double x0 = skyline.front().first;
    const double width = skyline.back().first - x0;
    const double expected = profileIntegral(load, width);
    const int stage = surfaceLoadStage(document);
    const double gamma = document.gammaGeneric();
    if (expected == 0.0)
    {
        std::cout << "[BvMesh::build] Distributed load: expected_total = 0, skipped "
                     "(profile fully outside the model or all sigma zero).";
        return;
    }

    // Mean pressure of each edge by Simpson's rule over its ends and midside node.
    std::vector<std::pair<const BvTopFreeEdge*, double>> kept;
    double sum = 0.0;
    for (const BvTopFreeEdge& edge : edges)
    {
        const double t = (profileValueAt(load, x0, edge.xA) + 4.0 * profileValueAt(load, x0, edge.xMid) +
                          profileValueAt(load, x0, edge.xB)) /
                         6.0;
        if (t != 0.0)
        {
            kept.emplace_back(&edge, t);
            sum += t * edge.length;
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

    const double scale = expected / sum;
    int added = 0;
    for (const std::pair<const BvTopFreeEdge*, double>& item : kept)
    {
        addEdgeLoad(*this, nextLoadId, domain, *item.first, -item.second * scale * gamma, stage);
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
        const double start = x0 + x - w / 2.0;
        const double end = x0 + x + w / 2.0;
        std::vector<const BvTopFreeEdge*> selected;
        double covered = 0.0;
        for (const BvTopFreeEdge& edge : edges)
            if (std::max(edge.xA, edge.xB) >= start && std::min(edge.xA, edge.xB) <= end)
            {
                selected.push_back(&edge);
                covered += edge.length;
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
        const double Q = gamma * P / covered;
        for (const BvTopFreeEdge* edge : selected)
        {
            addEdgeLoad(*this, nextLoadId, domain, *edge, -Q, stage);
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
