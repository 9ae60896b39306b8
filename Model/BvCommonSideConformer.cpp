/*
 * Makes two quadratic-triangle meshing domains agree along the vertical lines where their lateral
 * sides meet, so both sides end up with the same corner heights. lateralEdges collects each
 * domain's vertical triangle edges whose three nodes are fixed in x. conform groups the right
 * domain's edges into lines by x, pairs each line with the left edges at that x, and returns a
 * Mismatch when the two vertical extents differ. Only after every line has passed does it merge
 * both sides' corner heights, and SideSplitter fans each side triangle into pieces at the heights
 * inside its edge, appending nodes and triangles to the domain in place with ids equal to their
 * vector positions.
 */
#include "BvCommonSideConformer.h"

#include "BvException.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace
{
typedef BvMesherDomain Domain;

// One triangle edge on a lateral side, from a to b with the opposite corner o, so that (a, b, o)
// runs as the triangle does; mid is the edge's midside node, midBO and midOA those of the others.
struct SideEdge
{
    // triangle indexes triangleQuadraticElements; the other integers index nodes; x is the side's
    // x, set by lateralEdges.
    size_t triangle;
    std::int64_t a, b, mid, o, midBO, midOA;
    double x;
};

SideEdge edgeOf(const Domain::triangle_quadratic_element& t, size_t triangle, int edge)
{
    // Each case rotates the corners so that (a, b, o) keeps the triangle's own winding.
    switch (edge)
    {
    case 0:
        return {triangle, t.node0, t.node1, t.mid01, t.node2, t.mid12, t.mid20, 0.0};
    case 1:
        return {triangle, t.node1, t.node2, t.mid12, t.node0, t.mid20, t.mid01, 0.0};
    default:
        return {triangle, t.node2, t.node0, t.mid20, t.node1, t.mid01, t.mid12, 0.0};
    }
}

std::vector<SideEdge> lateralEdges(const Domain& d, double tolerance)
{
    std::vector<SideEdge> edges;
    for (size_t k = 0; k < d.triangleQuadraticElements.size(); ++k)
        for (int e = 0; e < 3; ++e)
        {
            SideEdge s = edgeOf(d.triangleQuadraticElements[k], k, e);
            const Domain::node& a = d.nodes[static_cast<size_t>(s.a)];
            const Domain::node& b = d.nodes[static_cast<size_t>(s.b)];
            // An edge is kept only if a, b and mid are all fixed in x, its x values agree within
            // tolerance, and its y values differ by more; a = (3,0), b = (3,2) is kept with x = 3.
            if (!(a.fixX && b.fixX && d.nodes[static_cast<size_t>(s.mid)].fixX) ||
                std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) <= tolerance)
                continue;
            s.x = 0.5 * (a.x + b.x);
            edges.push_back(s);
        }
    return edges;
}

std::vector<SideEdge> onLine(const std::vector<SideEdge>& edges, double x, double tolerance)
{
    std::vector<SideEdge> found;
    for (const SideEdge& e : edges)
        if (std::fabs(e.x - x) <= tolerance)
            found.push_back(e);
    return found;
}

void span(const Domain& d, const std::vector<SideEdge>& edges, double& bottom, double& top)
{
    // Starts from the first edge's a, so edges must be non-empty; conform passes left lists
    // checked non-empty and right lists that contain the edge that made the line.
    bottom = top = d.nodes[static_cast<size_t>(edges.front().a)].y;
    for (const SideEdge& e : edges)
        for (std::int64_t n : {e.a, e.b})
        {
            bottom = std::min(bottom, d.nodes[static_cast<size_t>(n)].y);
            top = std::max(top, d.nodes[static_cast<size_t>(n)].y);
        }
}

// Adds the corner heights of edges that no height in levels already stands for.
void addLevels(const Domain& d, const std::vector<SideEdge>& edges, double tolerance,
               std::vector<double>& levels)
{
    for (const SideEdge& e : edges)
        for (std::int64_t n : {e.a, e.b})
        {
            const double y = d.nodes[static_cast<size_t>(n)].y;
            // A height within tolerance of a stored level counts as that level, and the first one
            // seen is kept.
            if (std::none_of(levels.begin(), levels.end(),
                             [&](double level) { return std::fabs(level - y) <= tolerance; }))
                levels.push_back(y);
        }
}

// Splits the side triangles of one domain at given corner heights, fanning each out from the
// corner opposite its side edge.
class SideSplitter
{
public:
    SideSplitter(Domain& d, double tolerance) : m_d(d), m_tolerance(tolerance)
    {
        // Every node of every cohesive element counts as an interface node.
        for (const Domain::cohesive_quadratic_element& c : d.cohesiveQuadraticElements)
            m_interfaceNodes.insert({c.a0, c.a1, c.aMid, c.b0, c.b1, c.bMid});
    }

    void split(const SideEdge& e, const std::vector<double>& levels)
    {
        const Domain::node a = m_d.nodes[static_cast<size_t>(e.a)];
        const Domain::node b = m_d.nodes[static_cast<size_t>(e.b)];
        const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        std::vector<double> inner;
        for (double y : levels)
            if (y > low + m_tolerance && y < high - m_tolerance)
                inner.push_back(y);
        if (inner.empty())
            return;
        // Checked only once a split is needed, so interface edges whose heights already match pass
        // untouched.
        if (m_interfaceNodes.count(e.mid))
            throw BvException("a soil side edge to be split carries an interface", __FILE__, __LINE__,
                              "BvCommonSideConformer::conform");
        std::sort(inner.begin(), inner.end());
        // Sorting and then reversing when a lies above b makes inner run from a to b: a.y = 4, b.y
        // = 0 and levels {1,3} give corners a, 3, 1, b.
        if (a.y > b.y)
            std::reverse(inner.begin(), inner.end());

        // The old midside node stays as a corner where a new corner falls on it; otherwise it is
        // moved to serve as the first new node on the side, so no node is left unused.
        const double midY = m_d.nodes[static_cast<size_t>(e.mid)].y;
        const bool midIsCorner = std::any_of(inner.begin(), inner.end(),
                                             [&](double y) { return std::fabs(y - midY) <= m_tolerance; });
        // The old midside node is held for reuse by the first on-side addNode call.
        m_spare = midIsCorner ? -1 : e.mid;

        std::vector<std::int64_t> corners{e.a};
        for (double y : inner)
            corners.push_back(std::fabs(y - midY) <= m_tolerance ? e.mid : addNode(e.x, y, a.z, true));
        corners.push_back(e.b);
        const size_t pieces = corners.size() - 1;
        std::vector<std::int64_t> sideMids, fanMids(corners.size(), -1);
        for (size_t i = 0; i < pieces; ++i)
            sideMids.push_back(addNode(e.x, 0.5 * (y(corners[i]) + y(corners[i + 1])), a.z, true));
        const Domain::node o = m_d.nodes[static_cast<size_t>(e.o)];
        // fanMids[i] joins inner corner i to o and is shared by pieces i-1 and i; the two outer
        // pieces reuse the triangle's existing midOA and midBO.
        for (size_t i = 1; i < pieces; ++i)
        {
            const Domain::node& c = m_d.nodes[static_cast<size_t>(corners[i])];
            fanMids[i] = addNode(0.5 * (c.x + o.x), 0.5 * (c.y + o.y), 0.5 * (c.z + o.z), false);
        }

        // Copied by value before the loop because the first piece overwrites this slot, and
        // push_back may reallocate the vector.
        const Domain::triangle_quadratic_element whole = m_d.triangleQuadraticElements[e.triangle];
        for (size_t i = 0; i < pieces; ++i)
        {
            Domain::triangle_quadratic_element t = whole;
            t.node0 = corners[i];
            t.node1 = corners[i + 1];
            t.node2 = e.o;
            t.mid01 = sideMids[i];
            t.mid12 = i + 1 == pieces ? e.midBO : fanMids[i + 1];
            t.mid20 = i == 0 ? e.midOA : fanMids[i];
            // Piece 0 replaces the original triangle and keeps its id; the other pieces are
            // appended with id equal to their position.
            if (i == 0)
                m_d.triangleQuadraticElements[e.triangle] = t;
            else
            {
                t.id = static_cast<std::int32_t>(m_d.triangleQuadraticElements.size());
                m_d.triangleQuadraticElements.push_back(t);
            }
        }
    }

private:
    double y(std::int64_t n) const { return m_d.nodes[static_cast<size_t>(n)].y; }

    // A node at (x, y): on the side (held horizontally, as the side's own nodes) or inside the soil.
    std::int64_t addNode(double x, double y, double z, bool onSide)
    {
        // The spare midside node is only moved, so it keeps its z, its id and its fixX flag.
        if (onSide && m_spare >= 0)
        {
            Domain::node& moved = m_d.nodes[static_cast<size_t>(m_spare)];
            moved.x = x;
            moved.y = y;
            const std::int64_t k = m_spare;
            m_spare = -1;
            return k;
        }
        Domain::node n;
        n.x = x;
        n.y = y;
        n.z = z;
        // The id equals the node's index, so the returned id can index nodes directly.
        n.id = static_cast<std::int32_t>(m_d.nodes.size());
        n.fixX = onSide;
        m_d.nodes.push_back(n);
        return n.id;
    }

    Domain& m_d;
    double m_tolerance;
    std::unordered_set<std::int64_t> m_interfaceNodes;
    std::int64_t m_spare = -1;
};

struct CommonLine
{
    std::vector<SideEdge> left, right;
};

} // namespace

bool BvCommonSideConformer::conform(BvMesherDomain& left, BvMesherDomain& right, double tolerance,
                                    Mismatch& mismatch)
{
    const std::vector<SideEdge> leftEdges = lateralEdges(left, tolerance);
    const std::vector<SideEdge> rightEdges = lateralEdges(right, tolerance);

    std::vector<CommonLine> lines;
    std::vector<double> seen;
    // Lines are discovered from the right domain's edges, with x values within tolerance treated
    // as one line; an x that appears only on the left is never examined.
    for (const SideEdge& e : rightEdges)
    {
        if (std::any_of(seen.begin(), seen.end(), [&](double x) { return std::fabs(x - e.x) <= tolerance; }))
            continue;
        seen.push_back(e.x);
        CommonLine line{onLine(leftEdges, e.x, tolerance), onLine(rightEdges, e.x, tolerance)};
        if (line.left.empty())
            continue;
        Mismatch m;
        m.x = e.x;
        span(left, line.left, m.leftBottom, m.leftTop);
        span(right, line.right, m.rightBottom, m.rightTop);
        // Left spanning 0..5 against right 0..4.9 with tolerance 0.01 fails here; because
        // splitting starts only after this loop, a mismatch leaves both domains unchanged.
        if (std::fabs(m.leftBottom - m.rightBottom) > tolerance ||
            std::fabs(m.leftTop - m.rightTop) > tolerance)
        {
            mismatch = m;
            return false;
        }
        lines.push_back(line);
    }

    for (const CommonLine& line : lines)
    {
        std::vector<double> levels;
        // Levels are the union of both sides' corner heights, so each side receives the other's
        // corners.
        addLevels(left, line.left, tolerance, levels);
        addLevels(right, line.right, tolerance, levels);
        SideSplitter leftSplitter(left, tolerance), rightSplitter(right, tolerance);
        for (const SideEdge& e : line.left)
            leftSplitter.split(e, levels);
        for (const SideEdge& e : line.right)
            rightSplitter.split(e, levels);
    }
    return true;
}
