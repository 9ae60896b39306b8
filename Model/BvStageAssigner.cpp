/*
 * Splits the skyline into base and surface polylines, gives each triangle a stage from its
 * centroid, then derives each node's stage as the minimum over its elements and each interface's
 * as the maximum over its nodes. The passes depend on one another in that order: node stages need
 * the final line and triangle stages, and interface stages need the node stages.
 */
#include "BvStageAssigner.h"

#include "BvMesherDomain.h"
#include "BvSkylineHeightAt.h"

#include <algorithm>
#include <limits>

void BvStageAssigner::assign(BvMesherDomain& domain, const std::vector<BvSkylinePoint>& skyline,
                             int numLayers)
{
    if (skyline.size() < 2)
        return;
    std::vector<std::pair<double, double>> base;
    std::vector<std::pair<double, double>> surface;
    for (const BvSkylinePoint& p : skyline)
    {
        base.emplace_back(p.x, p.baseY);
        surface.emplace_back(p.x, p.surfaceY);
    }
    // For example, numLayers 3 gives soil stages 2, 3 and 4 and top-layer stage 5.
    const int topStage = numLayers + 2;
    std::vector<BvMesherDomain::node>& nodes = domain.nodes;

    for (BvMesherDomain::line_quadratic_element& e : domain.lineQuadraticElements)
        e.stage = 1;
    for (BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        if (t.flags & BvMesherDomain::TopLayerTriangle)
        {
            t.stage = topStage;
            continue;
        }
        if (t.stage == 1) // footings are placed with the structure by their builder
            continue;
        const double xc = (nodes[t.node0].x + nodes[t.node1].x + nodes[t.node2].x) / 3.0;
        const double yc = (nodes[t.node0].y + nodes[t.node1].y + nodes[t.node2].y) / 3.0;
        const double b = skylineHeightAt(base, xc);
        const double s = skylineHeightAt(surface, xc);
        // A centroid under the base line is ground; where the surface does not rise above the
        // base, the triangle goes to the first soil layer.
        if (b > yc)
            t.stage = 0;
        else if (s - b < 1e-12)
            t.stage = 2;
        else
        {
            // Clamped as a double first: a centroid far above a thin soil cover would overflow int.
            const double share = (yc - b) / (s - b) * numLayers;
            const int m = share < numLayers ? static_cast<int>(share) : numLayers - 1;
            // yc ≥ b and s − b ≥ 1e-12 keep share at 0 or more, so the max matters only for
            // numLayers ≤ 0, where numLayers − 1 is negative.
            t.stage = 2 + std::max(m, 0);
        }
    }

    // The sentinel lets std::min take the first element's stage and marks nodes that no line or
    // triangle uses.
    const int unset = std::numeric_limits<int>::max();
    for (BvMesherDomain::node& n : nodes)
        n.stage = unset;
    const auto lower = [&nodes](std::int64_t n, int stage)
    { nodes[n].stage = std::min(nodes[n].stage, stage); };
    for (const BvMesherDomain::line_quadratic_element& e : domain.lineQuadraticElements)
        for (std::int64_t n : {e.node0, e.node1, e.mid})
            lower(n, e.stage);
    for (const BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
        for (std::int64_t n : {t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20})
            lower(n, t.stage);
    for (BvMesherDomain::node& n : nodes)
        if (n.stage == unset)
            n.stage = 0;

    for (BvMesherDomain::cohesive_quadratic_element& c : domain.cohesiveQuadraticElements)
    {
        // An interface takes the highest stage among its six nodes.
        c.stage = 0;
        for (std::int64_t n : {c.a0, c.a1, c.aMid, c.b0, c.b1, c.bMid})
            c.stage = std::max(c.stage, nodes[n].stage);
    }
}
