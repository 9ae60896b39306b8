/*
 * Adds a midside node to every edge of the linear line and triangle elements and rewrites them as
 * quadratic elements, copying id, stage, flags and product. A single MidsideNodes cache, keyed by
 * the edge's ordered node pair, appends each new node to the domain's node list. It returns that
 * same index to every later element on the edge.
 */
#include "BvMesherLinearToQuadratic.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace
{
// The midside nodes made so far, one per edge; an edge is keyed by its two node indices in
// ascending order, so both directions find the same node.
class MidsideNodes
{
public:
    // Ids of new nodes continue from the node count at construction; with four nodes, the first
    // midside node gets id 4.
    explicit MidsideNodes(std::vector<BvMesherDomain::node>& nodes)
        : m_nodes(nodes), m_nextId(static_cast<std::int32_t>(nodes.size()))
    {
    }

    std::int64_t of(std::int64_t a, std::int64_t b)
    {
        // Triangle (0, 1, 2) creates the node for key (1, 2). A neighbour (2, 1, 3) asks for (2,
        // 1), gets the same key and reuses that node.
        const std::pair<std::int64_t, std::int64_t> key(std::min(a, b), std::max(a, b));
        const auto found = m_known.find(key);
        if (found != m_known.end())
            return found->second;
        // These references are read before push_back, which may reallocate the node vector.
        const BvMesherDomain::node& na = m_nodes[a];
        const BvMesherDomain::node& nb = m_nodes[b];
        BvMesherDomain::node mid;
        mid.x = (na.x + nb.x) * 0.5;
        mid.y = (na.y + nb.y) * 0.5;
        mid.z = (na.z + nb.z) * 0.5;
        mid.id = m_nextId++;
        const std::int64_t index = static_cast<std::int64_t>(m_nodes.size());
        m_nodes.push_back(mid);
        m_known.emplace(key, index);
        return index;
    }

private:
    std::vector<BvMesherDomain::node>& m_nodes;
    std::int32_t m_nextId;
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> m_known;
};
} // namespace

bool BvMesherLinearToQuadratic::convert(std::string& error, BvMesherDomain& domain)
{
    error.clear();
    // All three checks run before any change, so a refused domain is left as it was.
    if (!domain.lineQuadraticElements.empty() || !domain.triangleQuadraticElements.empty())
    {
        error = "BvMesherLinearToQuadratic: quadratic elements already present; domain must be fully linear "
                "before conversion.";
        return false;
    }
    if (!domain.cohesiveElements.empty() || !domain.cohesiveQuadraticElements.empty())
    {
        error = "BvMesherLinearToQuadratic: cohesive elements must not exist before conversion; create "
                "cohesive elements after converting to quadratic.";
        return false;
    }
    if (domain.lineElements.empty() && domain.triangleElements.empty())
    {
        error = "BvMesherLinearToQuadratic: no linear elements to convert.";
        return false;
    }

    MidsideNodes midside(domain.nodes);
    domain.lineQuadraticElements.reserve(domain.lineElements.size());
    for (const BvMesherDomain::line_element& line : domain.lineElements)
    {
        BvMesherDomain::line_quadratic_element q;
        q.node0 = line.node0;
        q.node1 = line.node1;
        q.mid = midside.of(line.node0, line.node1);
        q.id = line.id;
        q.stage = line.stage;
        q.flags = line.flags;
        q.product = line.product;
        domain.lineQuadraticElements.push_back(q);
    }
    domain.triangleQuadraticElements.reserve(domain.triangleElements.size());
    for (const BvMesherDomain::triangle_element& t : domain.triangleElements)
    {
        BvMesherDomain::triangle_quadratic_element q;
        q.node0 = t.node0;
        q.node1 = t.node1;
        q.node2 = t.node2;
        q.mid01 = midside.of(t.node0, t.node1);
        q.mid12 = midside.of(t.node1, t.node2);
        q.mid20 = midside.of(t.node2, t.node0);
        q.id = t.id;
        q.stage = t.stage;
        q.flags = t.flags;
        q.product = t.product;
        q.side = t.side;
        // Quadratic triangles start with no top layer, marked -1.
        q.topLayer = -1;
        domain.triangleQuadraticElements.push_back(q);
    }
    // Emptying the linear lists leaves only one element set active, which the interface builder
    // requires.
    domain.lineElements.clear();
    domain.triangleElements.clear();
    return true;
}
