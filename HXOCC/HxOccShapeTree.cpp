/*
 * Builds the display tree of a shape from its topology map: each sub-shape taken from an explicit
 * work list gets its type and its index in the matching map, and its children are the sub-shapes
 * one level down, a compound's being its direct members. mapOf and childType encode the fixed
 * hierarchy from compound solid down to vertex.
 */
#include "HxOccShapeTree.h"

#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <utility>

namespace
{
const TopTools_IndexedMapOfShape* mapOf(const HxOccTopologyMap& topology, TopAbs_ShapeEnum type)
{
    switch (type)
    {
    case TopAbs_COMPOUND:
        return &topology.compounds();
    case TopAbs_COMPSOLID:
        return &topology.compSolids();
    case TopAbs_SOLID:
        return &topology.solids();
    case TopAbs_SHELL:
        return &topology.shells();
    case TopAbs_FACE:
        return &topology.faces();
    case TopAbs_WIRE:
        return &topology.wires();
    case TopAbs_EDGE:
        return &topology.edges();
    case TopAbs_VERTEX:
        return &topology.vertices();
    default:
        return nullptr;
    }
}

// The type one level down for every container except the compound, whose members are iterated.
TopAbs_ShapeEnum childType(TopAbs_ShapeEnum type)
{
    switch (type)
    {
    case TopAbs_COMPSOLID:
        return TopAbs_SOLID;
    case TopAbs_SOLID:
        return TopAbs_SHELL;
    case TopAbs_SHELL:
        return TopAbs_FACE;
    case TopAbs_FACE:
        return TopAbs_WIRE;
    case TopAbs_WIRE:
        return TopAbs_EDGE;
    case TopAbs_EDGE:
        return TopAbs_VERTEX;
    default:
        return TopAbs_SHAPE;
    }
}

std::vector<TopoDS_Shape> childrenOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> result;
    if (shape.ShapeType() == TopAbs_COMPOUND)
    {
        // Direct members only, with the compound's orientation and location composed into each, so
        // the FindIndex below matches the located sub-shapes the topology map holds.
        for (TopoDS_Iterator it(shape, true, true); it.More(); it.Next())
            result.push_back(it.Value());
        return result;
    }
    const TopAbs_ShapeEnum type = childType(shape.ShapeType());
    if (type == TopAbs_SHAPE)
        return result;
    // The explorer yields every occurrence, so a sub-shape used twice in its parent, such as a
    // seam edge in a wire, becomes two children with the same index; a vertex has no child type
    // and stays a leaf.
    for (TopExp_Explorer it(shape, type); it.More(); it.Next())
        result.push_back(it.Current());
    return result;
}
} // namespace

HxOccShapeTree::HxOccShapeTree(const boost::shared_ptr<HxOccShape>& shape)
{
    if (!shape || shape->IsNull())
    {
        root.type = TopAbs_SHAPE;
        root.index = 8;
        return;
    }
    const HxOccTopologyMap& topology = shape->GetTopologyMap();
    std::vector<std::pair<HxOccShapeTreeNode*, TopoDS_Shape>> pending{{&root, shape->GetShape()}};
    while (!pending.empty())
    {
        // Moved out of the work list before pop_back destroys the pair.
        auto [node, subShape] = std::move(pending.back());
        pending.pop_back();
        node->type = subShape.ShapeType();
        const TopTools_IndexedMapOfShape* map = mapOf(topology, node->type);
        // FindIndex ignores orientation and returns 0 for a shape not in the map.
        node->index = map ? map->FindIndex(subShape) : 0;

        // All children are added before any pointer into the child list is kept; pushed in reverse so
        // they are filled in exploration order.
        const std::vector<TopoDS_Shape> subShapes = childrenOf(subShape);
        node->children.reserve(subShapes.size());
        for (size_t i = 0; i < subShapes.size(); ++i)
            node->addChild();
        for (size_t i = subShapes.size(); i-- > 0;)
            pending.emplace_back(&node->children[i], subShapes[i]);
    }
}
