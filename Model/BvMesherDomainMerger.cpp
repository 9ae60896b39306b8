#include "BvMesherDomainMerger.h"

#include "BvMesherPointLocator.h"

#include <boost/make_shared.hpp>

namespace
{

// Appends the three quadratic lists of source with node references mapped through map; ids become
// merged positions unless keepIds.
void appendElements(BvMesherDomain& target, const BvMesherDomain& source,
                    const std::vector<std::int64_t>& map, bool keepIds)
{
    const auto id = [keepIds](std::int32_t own, size_t position)
    { return keepIds ? own : static_cast<std::int32_t>(position); };
    for (BvMesherDomain::line_quadratic_element e : source.lineQuadraticElements)
    {
        e.node0 = map[e.node0];
        e.node1 = map[e.node1];
        e.mid = map[e.mid];
        e.id = id(e.id, target.lineQuadraticElements.size());
        target.lineQuadraticElements.push_back(e);
    }
    for (BvMesherDomain::triangle_quadratic_element e : source.triangleQuadraticElements)
    {
        for (std::int64_t* n : {&e.node0, &e.node1, &e.node2, &e.mid01, &e.mid12, &e.mid20})
            *n = map[*n];
        e.id = id(e.id, target.triangleQuadraticElements.size());
        target.triangleQuadraticElements.push_back(e);
    }
    for (BvMesherDomain::cohesive_quadratic_element e : source.cohesiveQuadraticElements)
    {
        for (std::int64_t* n : {&e.a0, &e.a1, &e.aMid, &e.b0, &e.b1, &e.bMid})
            *n = map[*n];
        e.id = id(e.id, target.cohesiveQuadraticElements.size());
        target.cohesiveQuadraticElements.push_back(e);
    }
}

} // namespace

boost::shared_ptr<BvMesherDomain> BvMesherDomainMerger::merge(const std::vector<Part>& parts)
{
    if (parts.empty())
        return {};
    auto merged = boost::make_shared<BvMesherDomain>();
    const bool single = parts.size() == 1;
    for (size_t p = 0; p < parts.size(); ++p)
    {
        const BvMesherDomain& source = *parts[p].domain;
        const double ox = parts[p].offsetX;
        const double oy = parts[p].offsetY;

        // Only the sides merged so far can be shared: index their fixX nodes before adding this part.
        BvMesherPointLocator locator;
        if (p > 0)
        {
            std::vector<BvMesherDomain::node> sides;
            for (const BvMesherDomain::node& n : merged->nodes)
                if (n.fixX)
                    sides.push_back(n);
            locator.build(sides, shareTolerance);
        }

        std::vector<std::int64_t> map(source.nodes.size());
        for (size_t i = 0; i < source.nodes.size(); ++i)
        {
            BvMesherDomain::node n = source.nodes[i];
            n.x += ox;
            n.y += oy;
            const int shared = (p > 0 && n.fixX) ? locator.nearest(n) : -1;
            if (shared >= 0)
            {
                BvMesherDomain::node& kept = merged->nodes[static_cast<size_t>(shared)];
                if (!(n.fixY && kept.fixY))
                    kept.fixX = false;
                map[i] = shared;
                continue;
            }
            if (!single)
                n.id = static_cast<std::int32_t>(merged->nodes.size());
            map[i] = static_cast<std::int64_t>(merged->nodes.size());
            merged->nodes.push_back(n);
        }
        appendElements(*merged, source, map, single);
    }
    return merged;
}
