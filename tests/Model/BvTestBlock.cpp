/*
 * Builds quadratic soil blocks for tests: nodes on a (2nx+1) x (2ny+1) grid laid row by row, then
 * two six-node triangles per cell, and optionally a steel line with one interface to the soil.
 * gridNode computes the row-major position that make itself uses and that tests use to find grid
 * nodes.
 */
#include "BvTestBlock.h"

#include <boost/make_shared.hpp>

std::int64_t BvTestBlock::gridNode(int nx, int i, int j)
{
    // Row-major with rows of 2nx+1 nodes; for nx = 2, node (1, 4) is 4 * 5 + 1 = 21.
    return static_cast<std::int64_t>(j) * (2 * nx + 1) + i;
}

boost::shared_ptr<BvMesherDomain> BvTestBlock::make(double x0, double x1, double y0, double y1, int nx,
                                                    int ny, bool steel)
{
    auto d = boost::make_shared<BvMesherDomain>();
    for (int j = 0; j <= 2 * ny; ++j)
        for (int i = 0; i <= 2 * nx; ++i)
        {
            BvMesherDomain::node n;
            // Half-cell spacing: even i are cell corners, odd i edge midpoints.
            n.x = x0 + (x1 - x0) * i / (2.0 * nx);
            n.y = y0 + (y1 - y0) * j / (2.0 * ny);
            n.id = static_cast<std::int32_t>(d->nodes.size());
            n.fixX = i == 0 || i == 2 * nx || j == 0;
            n.fixY = j == 0;
            d->nodes.push_back(n);
        }
    const auto g = [nx](int i, int j) { return gridNode(nx, i, j); };
    for (int cj = 0; cj < ny; ++cj)
        for (int ci = 0; ci < nx; ++ci)
        {
            // Each cell's lower-left corner sits at even grid indices.
            const int i = 2 * ci, j = 2 * cj;
            BvMesherDomain::triangle_quadratic_element t;
            t.flags = BvMesherDomain::SoilTriangle;
            t.id = static_cast<std::int32_t>(d->triangleQuadraticElements.size());
            // The cell centre (i+1, j+1) is mid20 here and mid01 of the second triangle, so both
            // share the diagonal's midpoint.
            t.node0 = g(i, j), t.node1 = g(i + 2, j), t.node2 = g(i + 2, j + 2);
            t.mid01 = g(i + 1, j), t.mid12 = g(i + 2, j + 1), t.mid20 = g(i + 1, j + 1);
            d->triangleQuadraticElements.push_back(t);
            // t is reused, so only the id and nodes change; the flags carry over.
            t.id = static_cast<std::int32_t>(d->triangleQuadraticElements.size());
            t.node0 = g(i, j), t.node1 = g(i + 2, j + 2), t.node2 = g(i, j + 2);
            t.mid01 = g(i + 1, j + 1), t.mid12 = g(i + 1, j + 2), t.mid20 = g(i, j + 1);
            d->triangleQuadraticElements.push_back(t);
        }
    if (!steel)
        return d;

    // With odd nx this is the middle cell's left corner; for nx = 3 it gives i = 2.
    const int i = 2 * (nx / 2);
    // Ends first, then midpoint, in the order the line and interface take their nodes.
    const std::int64_t soil[3] = {g(i, 0), g(i + 2, 0), g(i + 1, 0)};
    std::int64_t line[3];
    for (int k = 0; k < 3; ++k)
    {
        // Copies the soil node's coordinates onto a new, fully restrained node whose id is its
        // position.
        BvMesherDomain::node n = d->nodes[soil[k]];
        n.id = static_cast<std::int32_t>(d->nodes.size());
        n.fixX = n.fixY = true;
        line[k] = n.id;
        d->nodes.push_back(n);
    }
    BvMesherDomain::line_quadratic_element l;
    l.node0 = line[0], l.node1 = line[1], l.mid = line[2];
    l.flags = BvMesherDomain::SteelLine;
    l.product = 0;
    d->lineQuadraticElements.push_back(l);
    BvMesherDomain::cohesive_quadratic_element c;
    c.a0 = line[0], c.a1 = line[1], c.aMid = line[2];
    c.b0 = soil[0], c.b1 = soil[1], c.bMid = soil[2];
    // The steel side is a, the soil side b; they meet only through this interface, not through
    // shared nodes.
    c.flags = BvMesherDomain::SteelSoilInterface;
    d->cohesiveQuadraticElements.push_back(c);
    return d;
}
