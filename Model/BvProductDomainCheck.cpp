/*
 * Checks a meshed domain in one pass, stopping at the first failed rule: quadratic elements
 * present, no linear ones left, node ids equal to their positions, then every element's node
 * references inside the node list.
 */
#include "BvProductDomainCheck.h"

#include "BvMesherDomain.h"

#include <cstddef>
#include <initializer_list>

bool BvProductDomainCheck::isComplete(const BvMesherDomain* domain)
{
    if (!domain)
        return false;
    const BvMesherDomain& d = *domain;
    if (d.lineQuadraticElements.empty() || d.triangleQuadraticElements.empty() ||
        d.cohesiveQuadraticElements.empty())
        return false;
    // A linear element left over means the quadratic conversion did not replace them all, so the
    // domain is rejected.
    if (!d.lineElements.empty() || !d.triangleElements.empty() || !d.cohesiveElements.empty())
        return false;
    for (std::size_t i = 0; i < d.nodes.size(); ++i)
        if (d.nodes[i].id < 0 || static_cast<std::size_t>(d.nodes[i].id) != i)
            return false;
    // Negative references are refused before the unsigned cast, so -1 cannot wrap into a huge
    // index that passes the size test.
    const auto inside = [&d](std::initializer_list<std::int64_t> refs)
    {
        for (std::int64_t r : refs)
            if (r < 0 || static_cast<std::uint64_t>(r) >= d.nodes.size())
                return false;
        return true;
    };
    for (const BvMesherDomain::line_quadratic_element& e : d.lineQuadraticElements)
        if (!inside({e.node0, e.node1, e.mid}))
            return false;
    for (const BvMesherDomain::triangle_quadratic_element& t : d.triangleQuadraticElements)
        if (!inside({t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20}))
            return false;
    for (const BvMesherDomain::cohesive_quadratic_element& c : d.cohesiveQuadraticElements)
        if (!inside({c.a0, c.a1, c.aMid, c.b0, c.b1, c.bMid}))
            return false;
    return true;
}
