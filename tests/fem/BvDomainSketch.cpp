/*
 * Builds a BvMesherDomain by hand, so each node id equals its position in domain.nodes. node()
 * reuses a node only when the coordinates match exactly, looked up in m_shared, while
 * separateNode() always appends a new one. triangle() and rectangle() build six-node triangles on
 * shared nodes, so neighbouring elements connect. line() and interfaceOn() use separate nodes,
 * which leaves a line or an interface's second face unconnected until a test links them.
 */
#include "BvDomainSketch.h"

std::int64_t BvDomainSketch::append(double x, double y)
{
    BvMesherDomain::node n;
    n.x = x;
    n.y = y;
    n.id = static_cast<std::int32_t>(domain.nodes.size());
    domain.nodes.push_back(n);
    return n.id;
}

std::int64_t BvDomainSketch::node(double x, double y)
{
    // The lookup needs exactly equal doubles, so two points that differ only by rounding become
    // two distinct nodes.
    const auto found = m_shared.find(Xy(x, y));
    if (found != m_shared.end())
        return found->second;
    const std::int64_t position = append(x, y);
    m_shared[Xy(x, y)] = position;
    return position;
}

std::int64_t BvDomainSketch::separateNode(double x, double y)
{
    return append(x, y);
}

std::size_t BvDomainSketch::triangle(const Xy& a, const Xy& b, const Xy& c, int flags, int stage,
                                     int topLayer, int product, int side)
{
    // Midside nodes also go through node(). A neighbour traversing the shared edge the other way
    // computes 0.5*(q+p), which equals 0.5*(p+q) exactly, so both triangles get the same midside
    // node.
    auto mid = [this](const Xy& p, const Xy& q)
    { return node(0.5 * (p.first + q.first), 0.5 * (p.second + q.second)); };
    BvMesherDomain::triangle_quadratic_element t;
    t.node0 = node(a.first, a.second);
    t.node1 = node(b.first, b.second);
    t.node2 = node(c.first, c.second);
    t.mid01 = mid(a, b);
    t.mid12 = mid(b, c);
    t.mid20 = mid(c, a);
    t.id = static_cast<std::int32_t>(domain.triangleQuadraticElements.size());
    t.stage = stage;
    t.flags = flags;
    t.topLayer = topLayer;
    t.product = product;
    t.side = side;
    domain.triangleQuadraticElements.push_back(t);
    return domain.triangleQuadraticElements.size() - 1;
}

void BvDomainSketch::rectangle(double x0, double y0, double x1, double y1, int nx, int ny, int flags,
                               int stage, int topLayer)
{
    const double dx = (x1 - x0) / nx, dy = (y1 - y0) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // The last cell snaps to x1 (and y1) rather than x0 + nx*dx. Otherwise rounding could
            // leave the far edge slightly off, so a rectangle placed next to it would not share
            // those boundary nodes.
            const double xa = x0 + i * dx, xb = i + 1 == nx ? x1 : x0 + (i + 1) * dx;
            const double ya = y0 + j * dy, yb = j + 1 == ny ? y1 : y0 + (j + 1) * dy;
            // Each cell is split along its diagonal from (xa, ya) to (xb, yb). Both halves keep
            // counter-clockwise corner order.
            triangle({xa, ya}, {xb, ya}, {xb, yb}, flags, stage, topLayer);
            triangle({xa, ya}, {xb, yb}, {xa, yb}, flags, stage, topLayer);
        }
}

std::size_t BvDomainSketch::line(const Xy& a, const Xy& b, int stage, int product)
{
    BvMesherDomain::line_quadratic_element l;
    l.node0 = separateNode(a.first, a.second);
    l.node1 = separateNode(b.first, b.second);
    l.mid = separateNode(0.5 * (a.first + b.first), 0.5 * (a.second + b.second));
    l.stage = stage;
    l.flags = BvMesherDomain::SteelLine;
    l.product = product;
    domain.lineQuadraticElements.push_back(l);
    return domain.lineQuadraticElements.size() - 1;
}

std::size_t BvDomainSketch::interfaceOn(std::int64_t a0, std::int64_t a1, std::int64_t aMid, int flags,
                                        int stage)
{
    BvMesherDomain::cohesive_quadratic_element c;
    c.a0 = a0;
    c.a1 = a1;
    c.aMid = aMid;
    // The nodes are copied by value before separateNode() appends. push_back may reallocate
    // domain.nodes, and a reference taken here would then dangle.
    const BvMesherDomain::node n0 = domain.nodes[a0], n1 = domain.nodes[a1], nm = domain.nodes[aMid];
    c.b0 = separateNode(n0.x, n0.y);
    c.b1 = separateNode(n1.x, n1.y);
    c.bMid = separateNode(nm.x, nm.y);
    c.stage = stage;
    c.flags = flags;
    domain.cohesiveQuadraticElements.push_back(c);
    return domain.cohesiveQuadraticElements.size() - 1;
}
