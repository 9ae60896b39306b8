/*
 * Marks soil nodes as fixed in x or y. It looks up each polyline vertex, and each midpoint between
 * consecutive vertices, in a point locator built over the nodes from firstNode on. Both flag kinds
 * share one helper that picks the field through a pointer to member, so the same search serves
 * fixX and fixY.
 */
#include "BvMesherBoundaryFlags.h"

#include "BvMesherPointLocator.h"
#include "HxShapeEdge.h"

#include <iostream>

namespace
{
// Sets the flag chosen by member on the nodes at every vertex of the lines and between consecutive
// vertices; false when a lookup misses.
bool flagAlong(BvMesherDomain& domain, const BvMesherPointLocator& locator,
               const std::vector<boost::shared_ptr<HxShapeEdge>>& lines, bool BvMesherDomain::node::*member)
{
    // Stays true only if every lookup hits. A miss does not stop the walk, so the remaining nodes
    // are still flagged.
    bool allFound = true;
    const auto flagAt = [&](const BvMesherDomain::node& query)
    {
        const int id = locator.nearest(query);
        if (id < 0)
            allFound = false;
        else
            domain.nodes[id].*member = true;
    };
    for (const boost::shared_ptr<HxShapeEdge>& line : lines)
    {
        if (!line)
            continue;
        const std::vector<HxVertex>& vertices = line->vertices();
        for (std::size_t j = 0; j < vertices.size(); ++j)
        {
            BvMesherDomain::node query;
            query.x = vertices[j].x;
            query.y = vertices[j].y;
            flagAt(query);
            // The last vertex has no successor, so a polyline of n vertices makes 2n - 1 lookups;
            // three vertices give five.
            if (j + 1 < vertices.size())
            {
                query.x = (vertices[j].x + vertices[j + 1].x) * 0.5;
                query.y = (vertices[j].y + vertices[j + 1].y) * 0.5;
                flagAt(query);
            }
        }
    }
    return allFound;
}
} // namespace

bool BvMesherBoundaryFlags::apply(BvMesherDomain& domain, std::size_t firstNode,
                                  const std::vector<boost::shared_ptr<HxShapeEdge>>& fixXLines,
                                  const std::vector<boost::shared_ptr<HxShapeEdge>>& fixYLines,
                                  double tolerance)
{
    if (domain.nodes.empty())
        return false;
    std::vector<BvMesherDomain::node> searched;
    // A firstNode at or past the end leaves the locator empty, so every lookup then misses.
    if (firstNode < domain.nodes.size())
        searched.assign(domain.nodes.begin() + static_cast<std::ptrdiff_t>(firstNode), domain.nodes.end());
    BvMesherPointLocator locator;
    locator.build(searched, tolerance);

    const bool xFound = flagAlong(domain, locator, fixXLines, &BvMesherDomain::node::fixX);
    const bool yFound = flagAlong(domain, locator, fixYLines, &BvMesherDomain::node::fixY);
    if (xFound && yFound)
        return true;
    std::cerr << "BvMesherBoundaryFlags: some boundary nodes were not found within tolerance\n";
    return false;
}
