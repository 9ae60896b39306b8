/*
 * Turns the vector data of one PDF page into OpenCASCADE compounds. Build resets the result and
 * wraps buildSteps in a catch for every exception. buildSteps validates the data and picks the
 * snapping tolerance. It maps each selected primitive into plane coordinates and merges nearby end
 * points through a hashed grid of cells. It drops collapsed, too small and repeated primitives,
 * then makes shared vertices and edges: segments, or Bézier curves with two inner control points.
 * Finally it puts the edges into one compound per group or one for the page, chained into wires on
 * request. Working data lives in a BuildState per build; only the cell hash key is process-wide.
 */
#include "HxOccPdfShapeBuilder.h"

#include "HxOccPdfVectorDataValidation.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BezierCurve.hxx>
#include <NCollection_Array1.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <random>
#include <unordered_set>

namespace
{
// Lower bound for the merge tolerance, whether it is given or computed automatically.
constexpr double minimumTolerance = 1e-7;
// Points are snapped through 64-bit cell indices x / tol; keeping |x / tol| below 2^62 leaves room for
// the neighbouring cells and the duplicate keys without overflow.
constexpr double cellIndexLimit = 4611686018427387904.0;
// Marks no node, the end of a cell's node list, and a free table slot.
constexpr size_t noIndex = std::numeric_limits<size_t>::max();

// Folds v into the running hash h; DuplicateKeyHash feeds it every key field in turn.
std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// A square of side tol in the plane, indexed by floor(coordinate / tol).
struct Cell
{
    std::int64_t cx;
    std::int64_t cy;
    bool operator==(const Cell& o) const { return cx == o.cx && cy == o.cy; }
};

// First and last node created in a cell; the nodes of a cell are linked in creation order. A slot
// of the cell table whose first node is noIndex is free.
struct CellNodes
{
    size_t first = noIndex;
    size_t last = noIndex;
};

// Hash table from cell to its nodes with open addressing in one flat array, kept at most half full:
// a lookup of an empty neighbour cell, the most common one, ends after a probe or two in adjacent
// slots. The hash is keyed per process so that no page can be drawn to make its cells collide.
class CellTable
{
public:
    // 64 slots, a power of two that grow keeps by doubling, so masking with size - 1 replaces a
    // modulo.
    CellTable() : m_slots(64) {}

    const CellNodes* find(const Cell& cell) const
    {
        const size_t mask = m_slots.size() - 1;
        // Linear probing stops at the first free slot; it always finds one because the table is
        // never more than half full.
        for (size_t i = hash(cell) & mask; m_slots[i].nodes.first != noIndex; i = (i + 1) & mask)
            if (m_slots[i].cell == cell)
                return &m_slots[i].nodes;
        return nullptr;
    }

    // Appends node to the cell's list, making the cell when it has none yet.
    void append(const Cell& cell, size_t node, std::vector<size_t>& nextInCell)
    {
        // Growth happens before an insert would pass half: with 64 slots the 32nd cell still fits,
        // and the 33rd doubles the table to 128.
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        Slot& slot = slotOf(cell);
        if (slot.nodes.first == noIndex)
        {
            slot.cell = cell;
            slot.nodes.first = node;
            ++m_count;
        }
        else
            nextInCell[slot.nodes.last] = node;
        slot.nodes.last = node;
    }

private:
    struct Slot
    {
        Cell cell{0, 0};
        CellNodes nodes;
    };

    static std::uint64_t processKey()
    {
        try
        {
            std::random_device device;
            // Two 32-bit draws fill the 64-bit key.
            return device() | (static_cast<std::uint64_t>(device()) << 32);
        }
        catch (const std::exception&)
        {
            // Without a random source the table still works; only its guard against made-up
            // collisions is weaker.
            return reinterpret_cast<std::uintptr_t>(&processKey);
        }
    }

    static size_t hash(const Cell& cell)
    {
        // Computed once per process on first use; C++ makes the initialisation of a function-local
        // static thread-safe.
        static const std::uint64_t key = processKey();
        const auto finish = [](std::uint64_t h)
        {
            h ^= h >> 33;
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 33;
            h *= 0xC4CEB9FE1A85EC53ull;
            return h ^ (h >> 33);
        };
        // cx is keyed and mixed before cy is added and mixed again, so (1, 2) and (2, 1) hash
        // differently.
        return static_cast<size_t>(
            finish(finish(static_cast<std::uint64_t>(cell.cx) ^ key) + static_cast<std::uint64_t>(cell.cy)));
    }

    // The slot holding the cell, or the free slot where it belongs.
    Slot& slotOf(const Cell& cell)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash(cell) & mask;
        while (m_slots[i].nodes.first != noIndex && !(m_slots[i].cell == cell))
            i = (i + 1) & mask;
        return m_slots[i];
    }

    void grow()
    {
        // The doubled table is swapped in and every used slot is reinserted; the count and the
        // node lists are unchanged.
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.nodes.first != noIndex)
                slotOf(slot.cell) = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// A merged end point in plane coordinates, after rotation and scaling.
struct Node
{
    double x;
    double y;
};

// first <= second always, so a primitive and its reverse give the same record; group is 0 when the
// build is not split by group.
struct EdgeRecord
{
    size_t first;
    size_t second;
    int verb;
    int group;
    // Position of the two inner control points in the inner-point list; -1 for a segment.
    std::ptrdiff_t inner;
};

// For a segment, inner stays all zero.
struct DuplicateKey
{
    int group;
    int verb;
    size_t first;
    size_t second;
    std::int64_t inner[4];
    bool operator==(const DuplicateKey& o) const
    {
        return group == o.group && verb == o.verb && first == o.first && second == o.second &&
               std::equal(inner, inner + 4, o.inner);
    }
};

struct DuplicateKeyHash
{
    size_t operator()(const DuplicateKey& k) const
    {
        std::uint64_t h =
            mix(mix(0, static_cast<std::uint64_t>(k.group)), static_cast<std::uint64_t>(k.verb));
        h = mix(mix(h, k.first), k.second);
        for (std::int64_t v : k.inner)
            h = mix(h, static_cast<std::uint64_t>(v));
        return static_cast<size_t>(h);
    }
};

// A built edge with the nodes it joins, kept for bucketing, shared-vertex counting and chaining.
struct BuiltEdge
{
    TopoDS_Edge edge;
    int group;
    size_t first;
    size_t second;
};

// Working data of one build.
struct BuildState
{
    // tol2 lets snapPoint compare squared distances without a square root.
    BuildState(const HxOccPdfBuildOptions& o, double t) : options(o), tol(t), tol2(t * t) {}
    // A reference, so the options must outlive the state; both live within one buildSteps call.
    const HxOccPdfBuildOptions& options;
    double tol;
    double tol2;
    std::vector<Node> nodes;
    // Parallel to nodes: the next node created in the same cell, or noIndex.
    std::vector<size_t> nextInCell;
    CellTable cells;
    // Parallel to nodes once resized after snapping; each entry stays null until an edge needs
    // that node.
    std::vector<TopoDS_Vertex> vertices;
    std::uint64_t vertexCount = 0;
    // Minimum X, Y, Z, then maximum X, Y, Z of the vertices made so far.
    double box[6] = {0, 0, 0, 0, 0, 0};
};

std::string occFailureText(const Standard_Failure& failure)
{
    const char* text = failure.GetMessageString();
    // An empty or missing message gives "(no message)".
    return std::string("OCC exception: ") + (text && *text ? text : "(no message)");
}

// Writes the exception being handled as one line on the error stream.
void reportCurrentException()
{
    try
    {
        // Rethrows the exception currently being handled; this must only be called from inside a
        // catch block, since a bare throw with no active exception calls std::terminate.
        throw;
    }
    catch (const Standard_Failure& failure)
    {
        const char* text = failure.GetMessageString();
        std::cerr << "OCC exception: " << (text ? text : "") << '\n';
    }
    catch (const std::exception& e)
    {
        std::cerr << "STD exception: " << e.what() << '\n';
    }
    catch (...)
    {
        std::cerr << "Unknown exception" << '\n';
    }
}

// The node within tol of (x, y), searched over the nine cells around the point's cell, first match in
// visiting order; a new node at exactly (x, y) when there is none. The caller keeps |x|, |y| / tol
// below the cell index limit.
size_t snapPoint(BuildState& state, double x, double y)
{
    // floor, not truncation, keeps negative points in the right cell: x = -0.5 with tol 1 falls in
    // cell -1, not 0.
    const auto cx = static_cast<std::int64_t>(std::floor(x / state.tol));
    const auto cy = static_cast<std::int64_t>(std::floor(y / state.tol));
    // Cells are tol wide, so any node within tol lies in one of these nine cells.
    for (std::int64_t i = -1; i <= 1; ++i)
        for (std::int64_t j = -1; j <= 1; ++j)
        {
            const CellNodes* cell = state.cells.find(Cell{cx + i, cy + j});
            if (!cell)
                continue;
            for (size_t n = cell->first; n != noIndex; n = state.nextInCell[n])
            {
                const double dx = state.nodes[n].x - x;
                const double dy = state.nodes[n].y - y;
                // The first node within tol wins, not the nearest, so the result depends on the
                // order in which nodes were created.
                if (dx * dx + dy * dy <= state.tol2)
                    return n;
            }
        }
    const size_t index = state.nodes.size();
    state.nodes.push_back(Node{x, y});
    state.nextInCell.push_back(noIndex);
    state.cells.append(Cell{cx, cy}, index, state.nextInCell);
    return index;
}

// plane 1 maps (x, y) to (x, offset, y), plane 2 to (offset, x, y), and anything else to (x, y,
// offset).
gp_Pnt placed(const BuildState& state, double x, double y)
{
    const double o = state.options.planeOffset;
    switch (state.options.plane)
    {
    case 1:
        return gp_Pnt(x, o, y);
    case 2:
        return gp_Pnt(o, x, y);
    default:
        return gp_Pnt(x, y, o);
    }
}

// The one vertex of a node, made on first use; every edge ending at the node shares it.
const TopoDS_Vertex& vertexOf(BuildState& state, size_t node)
{
    TopoDS_Vertex& vertex = state.vertices[node];
    if (vertex.IsNull())
    {
        const gp_Pnt p = placed(state, state.nodes[node].x, state.nodes[node].y);
        vertex = BRepBuilderAPI_MakeVertex(p).Vertex();
        const double c[3] = {p.X(), p.Y(), p.Z()};
        for (int k = 0; k < 3; ++k)
        {
            // The first vertex sets the box; later ones widen it.
            state.box[k] = state.vertexCount == 0 ? c[k] : std::min(state.box[k], c[k]);
            state.box[k + 3] = state.vertexCount == 0 ? c[k] : std::max(state.box[k + 3], c[k]);
        }
        ++state.vertexCount;
    }
    return vertex;
}

// One chain of edges into the compound: a single edge loose, a longer chain as one wire, or its edges
// loose when the wire cannot be made.
void addChain(const std::vector<BuiltEdge>& edges, const std::vector<size_t>& chain,
              TopoDS_Compound& compound, HxOccPdfBuildResult& result)
{
    BRep_Builder builder;
    // A single edge is always added loose.
    if (chain.size() > 1)
    {
        TopoDS_Wire wire;
        try
        {
            BRepBuilderAPI_MakeWire maker;
            bool added = true;
            for (size_t e : chain)
            {
                maker.Add(edges[e].edge);
                // One failed Add discards the whole wire, and its edges are then added loose.
                if (!maker.IsDone())
                {
                    added = false;
                    break;
                }
            }
            if (added)
                wire = maker.Wire();
        }
        catch (...)
        {
            // An exception leaves the wire null, so the edges fall back to loose ones.
            reportCurrentException();
            wire.Nullify();
        }
        if (!wire.IsNull())
        {
            builder.Add(compound, wire);
            ++result.wireCount;
            return;
        }
    }
    for (size_t e : chain)
        builder.Add(compound, edges[e].edge);
    result.looseEdgeCount += chain.size();
}

// Chains the edges of one bucket: nodes numbered in order of first appearance, chains started first at
// free ends and junctions, then anywhere (closed loops), each followed through nodes of degree 2.
// localOf maps global nodes to local ones; it is noIndex everywhere on entry and on return.
void chainBucket(const std::vector<BuiltEdge>& edges, const std::vector<size_t>& bucket,
                 std::vector<size_t>& localOf, TopoDS_Compound& compound, HxOccPdfBuildResult& result)
{
    // Local numbering keeps the work per bucket proportional to its own edges, not to every node
    // of the page.
    std::vector<size_t> globalOf;
    std::vector<std::pair<size_t, size_t>> ends(bucket.size());
    const auto local = [&](size_t node)
    {
        if (localOf[node] == noIndex)
        {
            localOf[node] = globalOf.size();
            globalOf.push_back(node);
        }
        return localOf[node];
    };
    for (size_t k = 0; k < bucket.size(); ++k)
    {
        const size_t a = local(edges[bucket[k]].first);
        ends[k] = {a, local(edges[bucket[k]].second)};
    }
    const size_t nodeCount = globalOf.size();
    // Adjacency in compressed form: count each node's edge ends, take prefix sums, then fill. For
    // ends (0,1) and (1,2) the counts are 1, 2, 1 and the offsets 0, 1, 3, 4.
    std::vector<size_t> offset(nodeCount + 1, 0);
    for (const auto& e : ends)
    {
        ++offset[e.first + 1];
        ++offset[e.second + 1];
    }
    for (size_t n = 0; n < nodeCount; ++n)
        offset[n + 1] += offset[n];
    std::vector<size_t> incident(offset[nodeCount]);
    std::vector<size_t> fill(offset.begin(), offset.end() - 1);
    for (size_t k = 0; k < ends.size(); ++k)
    {
        incident[fill[ends[k].first]++] = k;
        // An edge from a node to itself is listed twice at that node and adds 2 to its degree.
        incident[fill[ends[k].second]++] = k;
    }
    const auto degree = [&](size_t n) { return offset[n + 1] - offset[n]; };
    const auto other = [&](size_t k, size_t n)
    { return ends[k].first == n ? ends[k].second : ends[k].first; };

    std::vector<char> used(bucket.size(), 0);
    std::vector<size_t> chain;
    // Pass 0 starts only at free ends and junctions, so open chains run end to end. Pass 1 catches
    // what is left: loops whose nodes all have degree 2.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t start = 0; start < nodeCount; ++start)
        {
            if (pass == 0 && degree(start) == 2)
                continue;
            for (size_t i = offset[start]; i < offset[start + 1]; ++i)
            {
                size_t current = incident[i];
                if (used[current])
                    continue;
                used[current] = 1;
                chain.assign(1, bucket[current]);
                size_t node = other(current, start);
                // The walk goes through degree-2 nodes and stops at a junction, a free end or back
                // at the start; each edge is used once.
                while (node != start && degree(node) == 2)
                {
                    size_t next = noIndex;
                    for (size_t j = offset[node]; j < offset[node + 1] && next == noIndex; ++j)
                        if (incident[j] != current && !used[incident[j]])
                            next = incident[j];
                    if (next == noIndex)
                        break;
                    used[next] = 1;
                    chain.push_back(bucket[next]);
                    node = other(next, node);
                    current = next;
                }
                addChain(edges, chain, compound, result);
            }
        }
    // localOf is reset only at this bucket's nodes, ready for the next bucket.
    for (size_t node : globalOf)
        localOf[node] = noIndex;
}

std::string colourText(const HxOccPdfVectorData::group_t& group)
{
    const auto clamp = [](int v) { return std::min(255, std::max(0, v)); };
    // Room for '#', six hex digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", clamp(group.red), clamp(group.green),
                  clamp(group.blue));
    return text;
}

std::int64_t roundedKey(double v, double inverseTol)
{
    // Keys are the coordinate in units of tol, rounded: with tol 0.01, 0.123 gives 12.
    return static_cast<std::int64_t>(std::llround(v * inverseTol));
}

bool buildSteps(const HxOccPdfVectorData& data, const HxOccPdfBuildOptions& options,
                HxOccPdfBuildResult& result)
{
    // On failure, validatePdfVectorData sets the message.
    if (!validatePdfVectorData(data, result.message))
        return false;
    const size_t primitiveCount = data.verbs.size();
    result.primitiveCount = primitiveCount;
    if (primitiveCount == 0)
    {
        result.message = "the page has no vector geometry";
        return false;
    }
    double tol = options.snapTolerance > 0
                     ? options.snapTolerance
                     : HxOccPdfShapeBuilder::AutomaticSnapTolerance(data, options.scale);
    if (tol < minimumTolerance)
        tol = minimumTolerance;
    result.snapTolerance = tol;

    // Indices outside the group range are ignored; if every given index is out of range, nothing
    // is selected.
    std::vector<char> selected(data.groups.size(), options.selectedGroups.empty() ? 1 : 0);
    for (int g : options.selectedGroups)
        if (g >= 0 && static_cast<size_t>(g) < data.groups.size())
            selected[static_cast<size_t>(g)] = 1;

    const double width = data.cropX1 - data.cropX0;
    const double height = data.cropY1 - data.cropY0;
    const double k = data.userUnit * options.scale;
    const auto transform = [&](double x, double y, double& tx, double& ty)
    {
        const double u = x - data.cropX0;
        const double v = y - data.cropY0;
        // Coordinates are taken relative to the crop origin, then turned; for 90 degrees (u, v)
        // becomes (v, width - u). Any other rotation value leaves them unturned.
        switch (data.rotation)
        {
        case 90:
            tx = v, ty = width - u;
            break;
        case 180:
            tx = width - u, ty = height - v;
            break;
        case 270:
            tx = height - v, ty = u;
            break;
        default:
            tx = u, ty = v;
        }
        tx *= k;
        ty *= k;
    };
    // Written so that NaN fails as well.
    const auto snappable = [tol](double c)
    { return std::isfinite(c) && std::fabs(c / tol) < cellIndexLimit; };

    BuildState state(options, tol);
    std::vector<EdgeRecord> records;
    std::vector<double> innerPoints;
    std::unordered_set<DuplicateKey, DuplicateKeyHash> duplicates;
    if (options.removeDuplicates)
        duplicates.reserve(primitiveCount);
    const double inverseTol = 1.0 / tol;
    // Reads two coordinates per point and advances for skipped primitives as well, so later
    // primitives stay aligned with their coordinates.
    size_t position = 0;
    for (size_t p = 0; p < primitiveCount; ++p)
    {
        const int verb = data.verbs[p];
        // Verb 0 is a segment of 2 points; any other verb reads 4.
        const int pointCount = verb == 0 ? 2 : 4;
        // An unselected primitive is only counted: what it holds, even a coordinate that could not be
        // snapped, is no concern of this build.
        const int group = data.groupIndices[p];
        if (!selected[static_cast<size_t>(group)])
        {
            ++result.unselectedCount;
            position += 2 * static_cast<size_t>(pointCount);
            continue;
        }
        double x[4], y[4];
        // A non-finite plane offset makes every selected primitive fail.
        bool finite = std::isfinite(options.planeOffset);
        for (int i = 0; i < pointCount; ++i, position += 2)
        {
            transform(data.coordinates[position], data.coordinates[position + 1], x[i], y[i]);
            finite = finite && snappable(x[i]) && snappable(y[i]);
        }
        if (!finite)
        {
            result.message = "primitive " + std::to_string(p) +
                             " has a coordinate that is not finite or too large for the snapping tolerance";
            return false;
        }
        // h is the largest distance from the first control point to any other.
        double h = 0.0;
        for (int i = 1; i < pointCount; ++i)
            h = std::max(h, std::hypot(x[i] - x[0], y[i] - y[0]));
        // Both ends are snapped before the size and collapse tests, so even dropped primitives
        // leave nodes that can attract later points. Vertices are made only for nodes used by
        // edges.
        const size_t a = snapPoint(state, x[0], y[0]);
        const size_t b = snapPoint(state, x[pointCount - 1], y[pointCount - 1]);
        if (options.minimumSize > 0 && h < options.minimumSize)
        {
            ++result.tooSmallCount;
            continue;
        }
        // A segment with merged ends collapses. A curve with merged ends collapses only if all its
        // control points lie within tol of its start; otherwise it is kept as a closed loop.
        if (a == b && (verb == 0 || h <= tol))
        {
            ++result.collapsedCount;
            continue;
        }
        EdgeRecord record{std::min(a, b), std::max(a, b), verb, options.splitByGroup ? group : 0, -1};
        if (verb == 1)
        {
            record.inner = static_cast<std::ptrdiff_t>(innerPoints.size());
            // When the ends are swapped, the inner points are swapped too, so a reversed curve
            // stores the same data as its forward twin.
            const int firstInner = a <= b ? 1 : 2;
            const int secondInner = a <= b ? 2 : 1;
            innerPoints.insert(innerPoints.end(),
                               {x[firstInner], y[firstInner], x[secondInner], y[secondInner]});
        }
        if (options.removeDuplicates)
        {
            DuplicateKey key{record.group, verb, record.first, record.second, {0, 0, 0, 0}};
            if (verb == 1)
                for (int i = 0; i < 4; ++i)
                    key.inner[i] = roundedKey(innerPoints[static_cast<size_t>(record.inner) + i], inverseTol);
            if (!duplicates.insert(key).second)
            {
                ++result.duplicateCount;
                if (verb == 1)
                    innerPoints.resize(static_cast<size_t>(record.inner));
                continue;
            }
        }
        records.push_back(record);
    }
    if (records.empty())
    {
        result.message =
            result.unselectedCount == result.primitiveCount
                ? "no group was selected, so there is nothing to import"
                : "every primitive of the page collapsed: the snapping tolerance is probably too large "
                  "for the scale";
        return false;
    }

    // One vertex slot per node; vertexOf fills them lazily.
    state.vertices.resize(state.nodes.size());
    std::vector<BuiltEdge> edges;
    edges.reserve(records.size());
    for (const EdgeRecord& record : records)
    {
        try
        {
            // Vertices are made before the edge; a failed edge still leaves its vertices counted
            // and in the box.
            const TopoDS_Vertex v1 = vertexOf(state, record.first);
            const TopoDS_Vertex v2 = vertexOf(state, record.second);
            TopoDS_Edge edge;
            if (record.verb == 0)
            {
                BRepBuilderAPI_MakeEdge maker(v1, v2);
                if (maker.IsDone())
                    edge = maker.Edge();
            }
            else
            {
                const Node& n1 = state.nodes[record.first];
                const Node& n2 = state.nodes[record.second];
                const double* inner = &innerPoints[static_cast<size_t>(record.inner)];
                NCollection_Array1<gp_Pnt> poles(1, 4);
                poles.SetValue(1, placed(state, n1.x, n1.y));
                poles.SetValue(2, placed(state, inner[0], inner[1]));
                poles.SetValue(3, placed(state, inner[2], inner[3]));
                poles.SetValue(4, placed(state, n2.x, n2.y));
                Handle(Geom_BezierCurve) curve = new Geom_BezierCurve(poles);
                // The edge spans the curve's whole parameter range between the shared vertices, so
                // touching edges share topology.
                BRepBuilderAPI_MakeEdge maker(curve, v1, v2, curve->FirstParameter(), curve->LastParameter());
                if (maker.IsDone())
                    edge = maker.Edge();
            }
            if (edge.IsNull())
                ++result.failedEdgeCount;
            else
                edges.push_back(BuiltEdge{edge, record.group, record.first, record.second});
        }
        catch (...)
        {
            reportCurrentException();
            ++result.failedEdgeCount;
        }
    }
    result.edgeCount = edges.size();
    result.vertexCount = state.vertexCount;
    // The box bounds vertices only, not curve bulges between them.
    if (state.vertexCount > 0)
    {
        result.hasBoundingBox = true;
        result.xMin = state.box[0], result.yMin = state.box[1], result.zMin = state.box[2];
        result.xMax = state.box[3], result.yMax = state.box[4], result.zMax = state.box[5];
    }
    if (edges.empty())
    {
        result.message = "no edge could be built out of the page";
        return false;
    }

    // One bucket per group index (at least one) when split; otherwise every edge goes to bucket 0,
    // since record.group is 0.
    const size_t bucketCount = options.splitByGroup ? std::max<size_t>(1, data.groups.size()) : 1;
    std::vector<std::vector<size_t>> buckets(bucketCount);
    for (size_t e = 0; e < edges.size(); ++e)
        buckets[static_cast<size_t>(edges[e].group)].push_back(e);

    if (options.splitByGroup && data.groups.size() > 1)
    {
        // A node counts once, the first time an edge of a group other than its first group reaches
        // it.
        std::vector<int> firstGroup(state.nodes.size(), -1);
        std::vector<char> shared(state.nodes.size(), 0);
        for (const BuiltEdge& edge : edges)
            for (size_t node : {edge.first, edge.second})
            {
                if (firstGroup[node] < 0)
                    firstGroup[node] = edge.group;
                else if (firstGroup[node] != edge.group && !shared[node])
                {
                    shared[node] = 1;
                    ++result.sharedVertexCount;
                }
            }
    }

    // localOf is only needed, and so only allocated, when wires are made.
    std::vector<size_t> localOf(options.makeWires ? state.nodes.size() : 0, noIndex);
    BRep_Builder builder;
    for (size_t g = 0; g < bucketCount; ++g)
    {
        if (buckets[g].empty())
            continue;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        if (options.makeWires)
            chainBucket(edges, buckets[g], localOf, compound, result);
        else
        {
            for (size_t e : buckets[g])
                builder.Add(compound, edges[e].edge);
            result.looseEdgeCount += buckets[g].size();
        }
        result.shapes.push_back(boost::make_shared<HxOccShape>(compound));
        result.shapeGroups.push_back(options.splitByGroup ? static_cast<int>(g) : -1);
        if (options.splitByGroup && g < data.groups.size())
        {
            const HxOccPdfVectorData::group_t& group = data.groups[g];
            // An unnamed group is labelled by its colour, for example "#FF8000".
            result.labels.push_back(group.name.empty() ? colourText(group) : group.name);
        }
        else
            result.labels.push_back("PDF page");
    }
    return true;
}
} // namespace

double HxOccPdfShapeBuilder::AutomaticSnapTolerance(const HxOccPdfVectorData& data, double factor)
{
    // Uses the page diagonal unless the finite coordinates span a box with a non-zero diagonal.
    // The tolerance is |factor × userUnit| × diagonal × 1e-5, at least minimumTolerance: points
    // spanning 600 × 800 with factor and user unit 1 give 0.01. Coordinates of unselected
    // primitives count too.
    const size_t pairs = data.coordinates.size() / 2;
    double d = std::hypot(data.cropX1 - data.cropX0, data.cropY1 - data.cropY0);
    // A point with a coordinate that is not finite has no place on the page; it would make the
    // tolerance infinite (or NaN) for every other point.
    const double infinity = std::numeric_limits<double>::infinity();
    double xMin = infinity, xMax = -infinity, yMin = infinity, yMax = -infinity;
    for (size_t i = 0; i < pairs; ++i)
    {
        const double x = data.coordinates[2 * i];
        const double y = data.coordinates[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    if (xMin <= xMax)
    {
        const double dx = xMax - xMin;
        const double dy = yMax - yMin;
        const double diagonal = std::hypot(dx, dy);
        // A single point, or points all at one spot, keep the page diagonal.
        if ((dx > 0 || dy > 0) && diagonal > 0)
            d = diagonal;
    }
    return std::max(minimumTolerance, std::fabs(factor * data.userUnit) * d * 1e-5);
}

bool HxOccPdfShapeBuilder::Build(const HxOccPdfVectorData& data, const HxOccPdfBuildOptions& options,
                                 HxOccPdfBuildResult& result)
{
    // Resetting first means no count from an earlier build survives into this one.
    result = HxOccPdfBuildResult();
    try
    {
        return buildSteps(data, options, result);
    }
    catch (const Standard_Failure& failure)
    {
        result.message = occFailureText(failure);
        std::cerr << result.message << '\n';
    }
    catch (const std::exception& e)
    {
        std::cerr << "STD exception: " << e.what() << '\n';
        // The returned message says "exception: ", while the error stream line says "STD
        // exception: ".
        result.message = std::string("exception: ") + e.what();
    }
    catch (...)
    {
        std::cerr << "Unknown exception" << '\n';
        result.message = "unknown exception";
    }
    // After an exception, counts already filled in stay in the result beside the message.
    return false;
}
