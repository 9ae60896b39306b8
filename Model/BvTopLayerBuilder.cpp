/*
 * Lays top-layer elements onto the soil mesh in four steps. It finds soil-triangle edges used once
 * whose midside node lies on the skyline, and chains them by x into runs. For each run it adds a
 * grid of new nodes above the skyline, two quadratic triangles per edge and sub-layer, and
 * interfaces joining the grid's bottom row to the soil edges. build checks the thicknesses and
 * size limits before it adds anything, so on false the domain is unchanged. Messages go to
 * standard error. firstUncovered then tests the ranges build recorded against a wanted x range.
 */
#include "BvTopLayerBuilder.h"

#include "BvMesherDomain.h"
#include "BvSkylineHeightAt.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>

namespace
{

struct SurfaceEdge
{
    std::int64_t a = 0; // end with the smaller x
    std::int64_t b = 0;
    std::int64_t mid = 0;
    double xa = 0.0;
    double xb = 0.0;
    double xmid = 0.0;
};

void warn(const std::string& text)
{
    std::cerr << "[BvTopLayerBuilder] " << text;
}

// The soil boundary edges whose midside node lies on the skyline within tol, sorted by xa.
std::vector<SurfaceEdge> surfaceEdges(const BvMesherDomain& domain,
                                      const std::vector<std::pair<double, double>>& skyline, double tol)
{
    // (smaller node, larger node) -> (number of soil triangles using the edge, midside node)
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<int, std::int64_t>> census;
    // An edge shared by a soil triangle and a non-soil triangle counts once here, so it can pass
    // as a boundary edge if its midside node lies on the skyline.
    for (const BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        if (!(t.flags & BvMesherDomain::SoilTriangle))
            continue;
        const std::int64_t sides[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& s : sides)
        {
            std::pair<int, std::int64_t>& entry = census[{std::min(s[0], s[1]), std::max(s[0], s[1])}];
            ++entry.first;
            // For an edge seen twice, the last triangle's midside node is kept; such edges are
            // dropped by the count anyway.
            entry.second = s[2];
        }
    }
    std::vector<SurfaceEdge> edges;
    for (const auto& entry : census)
    {
        // A count of 1 means exactly one soil triangle uses the edge: it lies on the soil's
        // boundary.
        if (entry.second.first != 1)
            continue;
        const BvMesherDomain::node& m = domain.nodes[entry.second.second];
        // Only the midside node is tested against the skyline; the negated comparison also rejects
        // NaN heights.
        if (!(std::abs(m.y - skylineHeightAt(skyline, m.x)) <= tol))
            continue;
        SurfaceEdge e;
        e.a = entry.first.first;
        e.b = entry.first.second;
        // The map key is ordered by node index, so the ends are swapped into x order.
        if (domain.nodes[e.a].x > domain.nodes[e.b].x)
            std::swap(e.a, e.b);
        e.mid = entry.second.second;
        e.xa = domain.nodes[e.a].x;
        e.xb = domain.nodes[e.b].x;
        e.xmid = m.x;
        edges.push_back(e);
    }
    // The stable sort keeps the map's node-index order among edges with equal xa.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const SurfaceEdge& l, const SurfaceEdge& r) { return l.xa < r.xa; });
    return edges;
}

// Splits the sorted edges into runs where each edge starts where the one before ends. An edge that
// starts before its run's end, or has no width, would give overlapping or flat triangles: left out.
std::vector<std::vector<SurfaceEdge>> chainRuns(const std::vector<SurfaceEdge>& edges)
{
    const double tol = BvTopLayerBuilder::chainTolerance;
    std::vector<std::vector<SurfaceEdge>> runs;
    for (const SurfaceEdge& e : edges)
    {
        std::ostringstream text;
        // xb ≥ xa after the swap, so this catches edges at most chainTolerance wide.
        if (!(e.xb - e.xa > tol))
            text << "WARNING: a surface edge at x = " << e.xa << " m has no width; it gets no top layer.";
        else if (!runs.empty() && e.xa < runs.back().back().xb - tol)
            text << "WARNING: the surface edge from x = " << e.xa << " m to " << e.xb
                 << " m overlaps the one before it; it gets no top layer.";
        if (!text.str().empty())
        {
            warn(text.str());
            continue;
        }
        // A gap is reported but the edge is kept and starts a new run. Text is empty here unless
        // this message is written, because the two rejections above continue.
        if (!runs.empty() && e.xa > runs.back().back().xb + tol)
        {
            text << "WARNING: the soil surface is broken between x = " << runs.back().back().xb << " m and "
                 << e.xa << " m; the top layers are laid in separate pieces on either side.";
            warn(text.str());
        }
        if (runs.empty() || !text.str().empty())
            runs.emplace_back();
        runs.back().push_back(e);
    }
    return runs;
}

// Lays one run: a grid of (2M + 1) columns by (2N + 1) levels, triangles and interfaces.
void layRun(BvMesherDomain& domain, const std::vector<SurfaceEdge>& run,
            const std::vector<std::pair<double, double>>& skyline, const std::vector<double>& levels,
            const std::vector<int>& subLayerOwner)
{
    // m edges give 2m + 1 columns. For example, edges [0, 1] and [1, 2] give 0, mid, 1, mid, 2. At
    // a joint the next edge's xa is used, and the previous xb is dropped.
    const size_t m = run.size();
    std::vector<double> columns;
    for (const SurfaceEdge& e : run)
    {
        columns.push_back(e.xa);
        columns.push_back(e.xmid);
    }
    columns.push_back(run.back().xb);

    const size_t numLevels = levels.size();
    // The grid is column-major: column c, level l sits at c · numLevels + l.
    std::vector<std::int64_t> grid(columns.size() * numLevels);
    const auto at = [&](size_t c, size_t l) { return grid[c * numLevels + l]; };
    for (size_t c = 0; c < columns.size(); ++c)
    {
        // Column heights come from the skyline at the column's x, not from the soil node's y, so
        // the grid's bottom row lies exactly on the skyline.
        const double g = skylineHeightAt(skyline, columns[c]);
        for (size_t l = 0; l < numLevels; ++l)
        {
            BvMesherDomain::node n;
            n.x = columns[c];
            n.y = g + levels[l];
            n.id = static_cast<std::int32_t>(domain.nodes.size());
            grid[c * numLevels + l] = static_cast<std::int64_t>(domain.nodes.size());
            domain.nodes.push_back(n);
        }
    }
    // A column above a laterally held soil node is held too, so the pavement follows the side.
    for (size_t j = 0; j < m; ++j)
    {
        // soil[k] sits under column 2j + k; a joint column is held if either neighbouring edge's
        // node is held.
        const std::int64_t soil[3] = {run[j].a, run[j].mid, run[j].b};
        for (size_t k = 0; k < 3; ++k)
            if (domain.nodes[soil[k]].fixX)
                for (size_t l = 0; l < numLevels; ++l)
                    domain.nodes[at(2 * j + k, l)].fixX = true;
    }
    for (size_t j = 0; j < m; ++j)
    {
        const size_t c0 = 2 * j, c1 = c0 + 1, c2 = c0 + 2;
        for (size_t s = 0; s < subLayerOwner.size(); ++s)
        {
            // Sub-layer s spans levels 2s to 2s + 2, with 2s + 1 as its midlevel; build makes
            // levels 2 · owner.size() + 1 long to match.
            const size_t l0 = 2 * s, l1 = l0 + 1, l2 = l0 + 2;
            BvMesherDomain::triangle_quadratic_element t;
            t.flags = BvMesherDomain::TopLayerTriangle;
            // topLayer records the index of the thickness this sub-layer came from.
            t.topLayer = subLayerOwner[s];
            t.id = static_cast<std::int32_t>(domain.triangleQuadraticElements.size());
            // Each cell is split along the diagonal from (c0, l0) to (c2, l2): first the
            // lower-right triangle, then the upper-left one. Their midside nodes are the grid's
            // middle column and level.
            t.node0 = at(c0, l0), t.node1 = at(c2, l0), t.node2 = at(c2, l2);
            t.mid01 = at(c1, l0), t.mid12 = at(c2, l1), t.mid20 = at(c1, l1);
            domain.triangleQuadraticElements.push_back(t);
            t.id = static_cast<std::int32_t>(domain.triangleQuadraticElements.size());
            t.node0 = at(c0, l0), t.node1 = at(c2, l2), t.node2 = at(c0, l2);
            t.mid01 = at(c1, l1), t.mid12 = at(c1, l2), t.mid20 = at(c0, l1);
            domain.triangleQuadraticElements.push_back(t);
        }
    }
    for (size_t j = 0; j < m; ++j)
    {
        BvMesherDomain::cohesive_quadratic_element c;
        // Side a is the soil edge and side b is the grid's bottom row; the grid nodes are new, so
        // only this interface ties the layers to the soil.
        c.a0 = run[j].a, c.a1 = run[j].b, c.aMid = run[j].mid;
        c.b0 = at(2 * j, 0), c.b1 = at(2 * j + 2, 0), c.bMid = at(2 * j + 1, 0);
        c.id = static_cast<std::int32_t>(domain.cohesiveQuadraticElements.size());
        c.flags = BvMesherDomain::SkylineTopLayerInterface;
        domain.cohesiveQuadraticElements.push_back(c);
    }
}

} // namespace

bool BvTopLayerBuilder::build(BvMesherDomain& domain, const std::vector<std::pair<double, double>>& skyline,
                              const std::vector<double>& thicknesses, double fineMeshSize,
                              double soilMeshSize, std::vector<std::pair<double, double>>* laid)
{
    // Cleared first so laid holds only this call's runs, also on every early return.
    if (laid)
        laid->clear();
    // Nothing to lay counts as success.
    if (skyline.size() < 2 || thicknesses.empty())
        return true;

    // Sub-layers, counted as doubles first so that no thickness can overflow the count.
    const double hs = soilMeshSize >= 1e-12 ? soilMeshSize : 1e-12;
    std::vector<double> counts;
    double total = 0.0;
    for (size_t i = 0; i < thicknesses.size(); ++i)
    {
        const double h = thicknesses[i];
        // Rejects NaN, infinities, zero and negative thicknesses before anything is counted.
        if (!(std::isfinite(h) && h > 0.0))
        {
            std::ostringstream text;
            text << "ERROR: top layer " << i + 1 << " has the thickness " << h
                 << " m; a thickness must be a number above 0. No top layer is laid.";
            warn(text.str());
            return false;
        }
        counts.push_back(std::max(1.0, std::ceil(h / hs)));
        total += counts.back();
    }

    // Midside nodes within half the fine mesh size of the skyline count as lying on it.
    const std::vector<SurfaceEdge> edges = surfaceEdges(domain, skyline, 0.5 * fineMeshSize);
    if (edges.empty())
        return true;
    // The node estimate is (2 · edges + 1) columns by (2 · sub-layers + 1) levels, computed in
    // doubles. For example, 10 edges and 3 sub-layers give 21 · 7 = 147.
    if (total > static_cast<double>(maxSubLayers) ||
        (2.0 * edges.size() + 1.0) * (2.0 * total + 1.0) > static_cast<double>(maxNodes))
    {
        std::ostringstream text;
        text << "ERROR: the top layers would need " << total << " sub-layers over " << edges.size()
             << " surface edges, more than this application lays (" << maxSubLayers << " sub-layers, "
             << maxNodes
             << " nodes); check the layer thicknesses and the soil mesh size. No top layer is laid.";
        warn(text.str());
        return false;
    }

    std::vector<int> owner;
    std::vector<double> levels(1, 0.0);
    for (size_t i = 0; i < counts.size(); ++i)
    {
        // counts holds whole numbers of at least 1, so the conversion is exact.
        const size_t n = static_cast<size_t>(counts[i]);
        for (size_t k = 0; k < n; ++k)
        {
            owner.push_back(static_cast<int>(i));
            const double below = levels.back();
            // Each sub-layer is thickness / count thick. For example, 0.3 in 3 sub-layers gives
            // levels 0, 0.05, 0.1, 0.15 and so on.
            const double above = below + thicknesses[i] / counts[i];
            levels.push_back((below + above) / 2.0);
            levels.push_back(above);
        }
    }
    // Runs are laid in increasing x, and laid gets [first xa, last xb] for each. Edges that
    // chainRuns rejects get no elements.
    for (const std::vector<SurfaceEdge>& run : chainRuns(edges))
    {
        layRun(domain, run, skyline, levels, owner);
        if (laid)
            laid->emplace_back(run.front().xa, run.back().xb);
    }
    return true;
}

// reached is the furthest x covered so far, taken over the ranges in list order. For example, laid
// (0, 5), (6, 10) with from 0 and to 10 reaches 5, and then 6 > 5 + tol reports the gap (5, 6).
bool BvTopLayerBuilder::firstUncovered(const std::vector<std::pair<double, double>>& laid, double from,
                                       double to, double& gapFrom, double& gapTo)
{
    double reached = from;
    for (const std::pair<double, double>& range : laid)
    {
        // A gap counts only if it opens before to; gapTo is cut at to.
        if (range.first > reached + chainTolerance && reached < to - chainTolerance)
        {
            gapFrom = reached;
            gapTo = std::min(range.first, to);
            return true;
        }
        reached = std::max(reached, range.second);
    }
    // This reports the uncovered tail after the last range.
    if (reached < to - chainTolerance)
    {
        gapFrom = reached;
        gapTo = to;
        return true;
    }
    // The whole range from from to to is covered within chainTolerance.
    return false;
}
