/*
 * Groups the entries of an indexed shape map by building an undirected graph and splitting it into
 * connected components. linkFaces and linkSolids make each entry a node and join entries
 * containing the same edge or face. linkEdges makes the vertices the nodes and maps each component
 * back to the entries whose edges touch it. groupShape turns each 1-based member list into the
 * lone entry or a new wire, shell or compound solid.
 */
#include "HxOccShapeLinker.h"

#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <deque>
#include <map>

namespace
{
using Graph = std::vector<std::vector<int>>;

void link(Graph& graph, int a, int b)
{
    graph[a].push_back(b);
    graph[b].push_back(a);
}

// Components numbered in the order of their lowest node; members are node number + 1, found depth-first.
std::map<int, std::vector<int>> connectedComponents(const Graph& graph)
{
    std::map<int, std::vector<int>> components;
    std::vector<bool> visited(graph.size(), false);
    int next = 0;
    for (int start = 0; start < static_cast<int>(graph.size()); ++start)
    {
        if (visited[start])
            continue;
        std::vector<int>& members = components[next++];
        // A deque used as a stack avoids recursion on long chains; a node can be pushed several
        // times before it is visited, so it is checked again when popped.
        std::deque<int> stack{start};
        while (!stack.empty())
        {
            const int node = stack.back();
            stack.pop_back();
            if (visited[node])
                continue;
            visited[node] = true;
            // One-based so members index the map entries directly; a node without links forms a
            // component of its own.
            members.push_back(node + 1);
            for (int neighbour : graph[node])
                if (!visited[neighbour])
                    stack.push_back(neighbour);
        }
    }
    return components;
}

void sortUnique(std::vector<int>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// One entry by itself, or a new container of the given kind holding the entries in ascending order.
TopoDS_Shape groupShape(const TopTools_IndexedMapOfShape& shapes, const std::vector<int>& members,
                        TopAbs_ShapeEnum containerType)
{
    if (members.size() == 1)
        return shapes.FindKey(members.front());
    BRep_Builder builder;
    TopoDS_Shape container;
    if (containerType == TopAbs_WIRE)
    {
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        container = wire;
    }
    else if (containerType == TopAbs_SHELL)
    {
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        container = shell;
    }
    else
    {
        // Any other container type, as passed by linkSolids, gets a compound solid.
        TopoDS_CompSolid compSolid;
        builder.MakeCompSolid(compSolid);
        container = compSolid;
    }
    for (int member : members)
        builder.Add(container, shapes.FindKey(member));
    return container;
}

// Entries sharing a sub-shape of sharedType are linked; each connected group becomes one shape.
std::vector<TopoDS_Shape> linkByShared(const TopTools_IndexedMapOfShape& shapes, TopAbs_ShapeEnum sharedType,
                                       TopAbs_ShapeEnum containerType)
{
    std::vector<TopoDS_Shape> result;
    const int count = shapes.Extent();
    if (count == 0)
        return result;
    TopTools_IndexedMapOfShape shared;
    std::vector<std::vector<int>> owners;
    for (int d = 1; d <= count; ++d)
    {
        TopTools_IndexedMapOfShape own;
        TopExp::MapShapes(shapes.FindKey(d), sharedType, own);
        for (int k = 1; k <= own.Extent(); ++k)
        {
            // Add returns the old index for a sub-shape already seen and Extent + 1 for a new one,
            // so owners grows by at most one slot; own holds each sub-shape once, so an entry is
            // listed once per shared sub-shape.
            const int s = shared.Add(own.FindKey(k));
            if (s > static_cast<int>(owners.size()))
                owners.resize(s);
            owners[s - 1].push_back(d);
        }
    }
    Graph graph(count);
    // Linking every owner to the first is enough for connectivity: three faces on one edge give
    // links 1-2 and 1-3.
    for (const std::vector<int>& owner : owners)
        for (size_t k = 1; k < owner.size(); ++k)
            link(graph, owner.front() - 1, owner[k] - 1);

    for (auto& component : connectedComponents(graph))
    {
        std::vector<int>& members = component.second;
        // Members are already distinct; sorting orders them: faces 1 and 3 sharing an edge with
        // face 2 alone give a shell of 1 and 3, then face 2.
        sortUnique(members);
        result.push_back(groupShape(shapes, members, containerType));
    }
    return result;
}
} // namespace

std::vector<TopoDS_Shape> HxOccShapeLinker::linkEdges(const TopTools_IndexedMapOfShape& shapes)
{
    std::vector<TopoDS_Shape> result;
    const int count = shapes.Extent();
    TopTools_IndexedMapOfShape vertices;
    for (int j = 1; j <= count; ++j)
        TopExp::MapShapes(shapes.FindKey(j), TopAbs_VERTEX, vertices);
    Graph graph(vertices.Extent());
    std::vector<std::vector<int>> inputsOfVertex(vertices.Extent());

    for (int j = 1; j <= count; ++j)
    {
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shapes.FindKey(j), TopAbs_EDGE, edges);
        for (int e = 1; e <= edges.Extent(); ++e)
        {
            TopTools_IndexedMapOfShape ends;
            TopExp::MapShapes(edges.FindKey(e), TopAbs_VERTEX, ends);
            // A closed edge has one vertex, a vertexless edge none; the whole entry is passed on,
            // even if its other edges also join a group.
            if (ends.Extent() != 2)
            {
                result.push_back(shapes.FindKey(j));
                continue;
            }
            const int a = vertices.FindIndex(ends.FindKey(1)) - 1;
            const int b = vertices.FindIndex(ends.FindKey(2)) - 1;
            link(graph, a, b);
            inputsOfVertex[a].push_back(j);
            inputsOfVertex[b].push_back(j);
        }
    }

    for (const auto& component : connectedComponents(graph))
    {
        std::vector<int> inputs;
        for (int vertex : component.second)
            inputs.insert(inputs.end(), inputsOfVertex[vertex - 1].begin(), inputsOfVertex[vertex - 1].end());
        sortUnique(inputs);
        // Vertices reached only by edges passed on alone have no inputs and give no group; an
        // entry with edges in two vertex components appears in both. Edges 1 (A-B), 2 (B-C), 3
        // (D-E) give a wire of 1 and 2, then edge 3.
        if (!inputs.empty())
            result.push_back(groupShape(shapes, inputs, TopAbs_WIRE));
    }
    return result;
}

std::vector<TopoDS_Shape> HxOccShapeLinker::linkFaces(const TopTools_IndexedMapOfShape& shapes)
{
    return linkByShared(shapes, TopAbs_EDGE, TopAbs_SHELL);
}

std::vector<TopoDS_Shape> HxOccShapeLinker::linkSolids(const TopTools_IndexedMapOfShape& shapes)
{
    return linkByShared(shapes, TopAbs_FACE, TopAbs_COMPSOLID);
}
