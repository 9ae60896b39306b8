/*
 * Builds one steel-soil interface element per steel line element by finding, for each line node,
 * the soil node at the same position. The domain's element sets choose the linear or the quadratic
 * path, and one template does the work for both. It collects the nodes used by soil triangles,
 * indexes them in a point locator and pairs the line's end nodes (and midside node) against that
 * index.
 */
#include "BvMesherCohesiveBuilder.h"

#include "BvMesherPointLocator.h"

#include <algorithm>
#include <type_traits>

namespace
{
typedef BvMesherDomain D;

void appendNodes(const D::triangle_element& t, std::vector<std::int64_t>& out)
{
    out.insert(out.end(), {t.node0, t.node1, t.node2});
}

void appendNodes(const D::triangle_quadratic_element& t, std::vector<std::int64_t>& out)
{
    out.insert(out.end(), {t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20});
}

// The interface along a steel line, side B taken from the soil nodes at the positions of side A;
// false when one of them is missing.
bool pairWithSoil(const D::line_element& line, const BvMesherPointLocator& locator,
                  const std::vector<D::node>& nodes, D::cohesive_element& c)
{
    c.a0 = line.node0;
    c.a1 = line.node1;
    // The locator holds soil-triangle nodes only, so the steel node itself, though at the same
    // spot, is never the match.
    c.b0 = locator.nearest(nodes[line.node0]);
    c.b1 = locator.nearest(nodes[line.node1]);
    return c.b0 >= 0 && c.b1 >= 0;
}

bool pairWithSoil(const D::line_quadratic_element& line, const BvMesherPointLocator& locator,
                  const std::vector<D::node>& nodes, D::cohesive_quadratic_element& c)
{
    c.a0 = line.node0;
    c.a1 = line.node1;
    c.aMid = line.mid;
    c.b0 = locator.nearest(nodes[line.node0]);
    c.b1 = locator.nearest(nodes[line.node1]);
    c.bMid = locator.nearest(nodes[line.mid]);
    return c.b0 >= 0 && c.b1 >= 0 && c.bMid >= 0;
}

template <typename Line, typename Triangle, typename Interface>
bool joinToSoil(std::string& error, const std::vector<D::node>& nodes, const std::vector<Line>& lines,
                const std::vector<Triangle>& triangles, std::vector<Interface>& interfaces, double tolerance,
                const char* lineKind)
{
    std::vector<std::int64_t> used;
    // A linear triangle has three nodes and a quadratic one six; this is an upper bound, since
    // shared nodes are removed next.
    used.reserve(triangles.size() * (std::is_same<Triangle, D::triangle_element>::value ? 3 : 6));
    for (const Triangle& t : triangles)
        appendNodes(t, used);
    // Sorting and then unique leaves each soil node index once, however many triangles share it.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<D::node> soil;
    soil.reserve(used.size());
    for (std::int64_t index : used)
        soil.push_back(nodes[index]);
    BvMesherPointLocator locator;
    locator.build(soil, tolerance);

    interfaces.reserve(lines.size());
    for (const Line& line : lines)
    {
        Interface c;
        if (!pairWithSoil(line, locator, nodes, c))
        {
            error = std::string("BvMesherCohesiveBuilder: no matching soil node found for arc node in ") +
                    lineKind + " " + std::to_string(line.id);
            // Dropping the interfaces made so far gives an all-or-nothing result: one unmatched
            // node leaves no partial list.
            interfaces.clear();
            return false;
        }
        // The id is the position in the list, so the first interface gets 0.
        c.id = static_cast<std::int32_t>(interfaces.size());
        c.stage = 0;
        c.flags = D::SteelSoilInterface;
        interfaces.push_back(c);
    }
    return true;
}
} // namespace

bool BvMesherCohesiveBuilder::build(std::string& error, BvMesherDomain& domain, double tolerance)
{
    error.clear();
    // Refusing existing interfaces keeps a second call from appending duplicates.
    if (!domain.cohesiveElements.empty() || !domain.cohesiveQuadraticElements.empty())
    {
        error = "BvMesherCohesiveBuilder: cohesive element lists must be empty before build()";
        return false;
    }
    // A set is active only when it has both lines and triangles; lines without triangles, or the
    // reverse, leave it idle.
    const bool linear = !domain.lineElements.empty() && !domain.triangleElements.empty();
    const bool quadratic = !domain.lineQuadraticElements.empty() && !domain.triangleQuadraticElements.empty();
    if (linear && quadratic)
    {
        error = "BvMesherCohesiveBuilder: both linear and quadratic element sets are non-empty; exactly one "
                "path must be active";
        return false;
    }
    if (linear)
        return joinToSoil(error, domain.nodes, domain.lineElements, domain.triangleElements,
                          domain.cohesiveElements, tolerance, "line_element");
    if (quadratic)
        return joinToSoil(error, domain.nodes, domain.lineQuadraticElements, domain.triangleQuadraticElements,
                          domain.cohesiveQuadraticElements, tolerance, "line_quadratic_element");
    // Neither set is active, so there is nothing to join, which counts as success.
    return true;
}
