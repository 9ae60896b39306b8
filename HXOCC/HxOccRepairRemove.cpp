/*
 * Removes listed vertices, edges, faces and solids from an OpenCASCADE shape and reports whether
 * the shape was left alone, removed whole or turned into new geometries. The caller records
 * 1-based indices from the shape's topology map with the remove calls, then calls perform, which
 * dispatches on the shape type. Compound, compsolid, solid and shell handling recurse: runOn wraps
 * each sub-shape in a fresh tool, maps the recorded indices into that sub-shape's own topology map
 * and performs it. Each level then uses its children's status to keep, replace or drop them. The
 * outcome ends in status and modifiedGeometries.
 */
#include "HxOccRepairRemove.h"

#include "HxOccMakeWire.h"
#include "HxOccShapeLinker.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepClass3d.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <boost/make_shared.hpp>
#include <stdexcept>

namespace
{
using ShapePtr = boost::shared_ptr<HxOccShape>;

// Every result is handed out as a new shared HxOccShape around the OpenCASCADE shape.
ShapePtr wrap(const TopoDS_Shape& shape)
{
    return boost::make_shared<HxOccShape>(shape);
}

std::vector<ShapePtr> wrapAll(const std::vector<TopoDS_Shape>& shapes)
{
    std::vector<ShapePtr> wrapped;
    for (const TopoDS_Shape& shape : shapes)
        wrapped.push_back(wrap(shape));
    return wrapped;
}

// Adds index only when shape is non-null and index lies in 1..Extent of the map picked by the
// member pointer; other indices are silently ignored, and a repeated index collapses in the set.
void recordIfInRange(const ShapePtr& shape,
                     const TopTools_IndexedMapOfShape& (HxOccTopologyMap::*map)() const, int index,
                     std::set<int>& list)
{
    if (shape && !shape->IsNull() && index >= 1 && index <= (shape->GetTopologyMap().*map)().Extent())
        list.insert(index);
}

// Records in target the indices, in target's map, of the sub-shapes listed by source's indices.
void carryOver(const std::set<int>& source, const TopTools_IndexedMapOfShape& sourceMap,
               const TopTools_IndexedMapOfShape& targetMap, std::set<int>& target)
{
    if (targetMap.IsEmpty())
        return;
    for (int index : source)
    {
        // FindIndex answers 0 when the sub-shape is not part of the target, e.g. an edge that
        // belongs to another face of the parent shell, so such indices are not passed down.
        const int found = targetMap.FindIndex(sourceMap.FindKey(index));
        if (found >= 1 && found <= targetMap.Extent())
            target.insert(found);
    }
}

// Closed(false) runs the closure check without updating stored status; only a BRepCheck_NoError
// answer counts as closed.
bool isClosedShell(const TopoDS_Shell& shell)
{
    return BRepCheck_Shell(shell).Closed(false) == BRepCheck_NoError;
}

// Wraps a single face in a new shell so it can be checked for closure or added to a solid maker.
TopoDS_Shell shellOfFace(const TopoDS_Shape& face)
{
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    return shell;
}
} // namespace

HxOccRepairRemove::HxOccRepairRemove(const boost::shared_ptr<HxOccShape>& shape) : shape(shape) {}

void HxOccRepairRemove::removeVertex(int index)
{
    recordIfInRange(shape, &HxOccTopologyMap::vertices, index, verticesToRemove);
}

void HxOccRepairRemove::removeEdge(int index)
{
    recordIfInRange(shape, &HxOccTopologyMap::edges, index, edgesToRemove);
}

void HxOccRepairRemove::removeFace(int index)
{
    recordIfInRange(shape, &HxOccTopologyMap::faces, index, facesToRemove);
}

void HxOccRepairRemove::removeSolid(int index)
{
    recordIfInRange(shape, &HxOccTopologyMap::solids, index, solidsToRemove);
}

// Clearing first makes each call report only its own run; a null shape ends with Unchanged and no
// results.
void HxOccRepairRemove::perform()
{
    modifiedGeometries.clear();
    status = Unchanged;
    if (!shape || shape->IsNull())
        return;
    // Any type not listed here falls to default and stays Unchanged.
    switch (shape->GetShapeType())
    {
    case TopAbs_COMPOUND:
        performCompound();
        break;
    case TopAbs_COMPSOLID:
        performCompSolid();
        break;
    case TopAbs_SOLID:
        performSolid();
        break;
    case TopAbs_SHELL:
        performShell();
        break;
    case TopAbs_FACE:
        performFace();
        break;
    case TopAbs_WIRE:
        performWire();
        break;
    case TopAbs_EDGE:
        performEdge();
        break;
    case TopAbs_VERTEX:
        performVertex();
        break;
    default:
        break;
    }
}

void HxOccRepairRemove::finish(Status result, std::vector<boost::shared_ptr<HxOccShape>> results)
{
    status = result;
    modifiedGeometries = std::move(results);
}

bool HxOccRepairRemove::nothingListed() const
{
    return verticesToRemove.empty() && edgesToRemove.empty() && facesToRemove.empty() &&
           solidsToRemove.empty();
}

// Both tools must hold non-null shapes, since their topology maps are read directly.
void HxOccRepairRemove::transferTo(HxOccRepairRemove& target)
{
    const HxOccTopologyMap& from = shape->GetTopologyMap();
    const HxOccTopologyMap& to = target.shape->GetTopologyMap();
    carryOver(verticesToRemove, from.vertices(), to.vertices(), target.verticesToRemove);
    carryOver(edgesToRemove, from.edges(), to.edges(), target.edgesToRemove);
    carryOver(facesToRemove, from.faces(), to.faces(), target.facesToRemove);
    carryOver(solidsToRemove, from.solids(), to.solids(), target.solidsToRemove);
}

// The caller judges the child's result through its status and modifiedGeometries.
HxOccRepairRemove HxOccRepairRemove::runOn(const TopoDS_Shape& part)
{
    HxOccRepairRemove tool(wrap(part));
    transferTo(tool);
    tool.perform();
    return tool;
}

// Listing a vertex removes every edge that uses it: e.g. with vertex 3 shared by edges 2 and 5 and
// edge 7 listed, the result is {2, 5, 7}. Ancestors come from MapShapesAndAncestors and are
// translated to this shape's edge indices; an edge not found (index 0) is skipped.
std::set<int> HxOccRepairRemove::expandedEdges() const
{
    std::set<int> edges = edgesToRemove;
    const HxOccTopologyMap& topology = shape->GetTopologyMap();
    if (verticesToRemove.empty() || topology.edges().IsEmpty())
        return edges;
    TopTools_IndexedDataMapOfShapeListOfShape edgesOfVertex;
    TopExp::MapShapesAndAncestors(shape->GetShape(), TopAbs_VERTEX, TopAbs_EDGE, edgesOfVertex);
    for (int index : verticesToRemove)
    {
        const TopTools_ListOfShape* owners = edgesOfVertex.Seek(topology.vertices().FindKey(index));
        if (!owners)
            continue;
        for (const TopoDS_Shape& edge : *owners)
        {
            const int edgeIndex = topology.edges().FindIndex(edge);
            if (edgeIndex != 0)
                edges.insert(edgeIndex);
        }
    }
    return edges;
}

// A vertex has nothing left to keep, so any listed vertex removes it entirely.
void HxOccRepairRemove::performVertex()
{
    finish(verticesToRemove.empty() ? Unchanged : Removed);
}

// An edge is removed whole when it or one of its vertices is listed; carryOver has already kept
// only indices present in this edge's own maps.
void HxOccRepairRemove::performEdge()
{
    finish(edgesToRemove.empty() && verticesToRemove.empty() ? Unchanged : Removed);
}

void HxOccRepairRemove::performWire()
{
    const std::set<int> removed = expandedEdges();
    if (removed.empty())
        return finish(Unchanged);
    const TopTools_IndexedMapOfShape& edges = shape->GetTopologyMap().edges();
    // Removing every edge leaves nothing: e.g. 4 edges with {1, 2, 3, 4} removed gives Removed.
    if (static_cast<int>(removed.size()) >= edges.Extent())
        return finish(Removed);

    // The remaining edges, in map order, are joined again by HxOccMakeWire; edges it could not
    // join are returned as separate pieces after the wires.
    std::vector<HxOccMakeWire::item_t> items;
    for (int i = 1; i <= edges.Extent(); ++i)
        if (removed.count(i) == 0)
            items.push_back({edges.FindKey(i), 0, false});
    std::vector<TopoDS_Shape> wires;
    std::vector<HxOccMakeWire::item_t> joined;
    std::vector<HxOccMakeWire::item_t> unjoined;
    HxOccMakeWire::perform(items, wires, joined, unjoined);

    std::vector<ShapePtr> results = wrapAll(wires);
    for (const HxOccMakeWire::item_t& item : unjoined)
        results.push_back(wrap(item.shape));
    finish(Modified, std::move(results));
}

void HxOccRepairRemove::performFace()
{
    // A face's own face map holds only itself, so any listed face removes it.
    if (!facesToRemove.empty())
        return finish(Removed);
    const std::set<int> removed = expandedEdges();
    if (removed.empty())
        return finish(Unchanged);
    const TopTools_IndexedMapOfShape& edges = shape->GetTopologyMap().edges();
    if (static_cast<int>(removed.size()) >= edges.Extent())
        return finish(Removed);

    const TopoDS_Face face = TopoDS::Face(shape->GetShape());
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    if (outer.IsNull())
        throw std::logic_error("Cannot find an outer wire in this shell.\nReturning the input geometry");

    TopTools_IndexedMapOfShape innerWires;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next())
        if (!it.Current().IsEqual(outer))
            innerWires.Add(it.Current());
    TopTools_IndexedMapOfShape removedEdges;
    for (int index : removed)
        removedEdges.Add(edges.FindKey(index));

    // The face is not rebuilt around a cut outer boundary; losing any outer edge drops the whole
    // face.
    for (TopExp_Explorer it(outer, TopAbs_EDGE); it.More(); it.Next())
        if (removedEdges.Contains(it.Current()))
            return finish(Removed);

    // Only inner wires holding a removed edge are dropped, each as a whole, through a ReShape
    // context; Apply then yields the face without them.
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    bool removedAny = false;
    for (int w = 1; w <= innerWires.Extent(); ++w)
    {
        const TopoDS_Shape& wire = innerWires.FindKey(w);
        for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        {
            if (removedEdges.Contains(it.Current()))
            {
                context->Remove(wire);
                removedAny = true;
                break;
            }
        }
    }
    if (!removedAny)
        return finish(Unchanged);

    // Without a DONE status from the context the face counts as unchanged; a null result means the
    // face vanished.
    const TopoDS_Shape result = context->Apply(face, TopAbs_SHAPE);
    if (!context->Status(ShapeExtend_DONE))
        return finish(Unchanged);
    if (result.IsNull())
        return finish(Removed);
    if (result.ShapeType() != TopAbs_FACE)
        throw std::logic_error("Face after removing inner wire is not a face anymore");
    finish(Modified, {wrap(result)});
}

void HxOccRepairRemove::performShell()
{
    // Checked before the nothing-listed test, so a shell with no faces (Extent 0) counts as
    // Removed even with empty lists.
    const TopTools_IndexedMapOfShape& faces = shape->GetTopologyMap().faces();
    if (static_cast<int>(facesToRemove.size()) >= faces.Extent())
        return finish(Removed);
    if (verticesToRemove.empty() && edgesToRemove.empty() && facesToRemove.empty())
        return finish(Unchanged);

    TopTools_IndexedMapOfShape kept;
    for (int j = 1; j <= faces.Extent(); ++j)
    {
        if (facesToRemove.count(j) != 0)
            continue;
        // Each face not listed is recursed with the carried-over indices; Removed faces are
        // dropped, and a Modified face must come back as exactly one shape.
        const HxOccRepairRemove tool = runOn(faces.FindKey(j));
        if (tool.status == Unchanged)
            kept.Add(faces.FindKey(j));
        else if (tool.status == Modified)
        {
            if (tool.modifiedGeometries.size() != 1)
                throw std::logic_error(
                    "Repair remove from shell. processed subface error (tool.repaired.size() != 1)");
            kept.Add(tool.modifiedGeometries.front()->GetShape());
        }
    }
    if (kept.IsEmpty())
        return finish(Removed);
    // Surviving faces are regrouped by HxOccShapeLinker::linkFaces; if it returns nothing, finish
    // is not called and status stays Unchanged as perform set it.
    std::vector<ShapePtr> results = wrapAll(HxOccShapeLinker::linkFaces(kept));
    if (!results.empty())
        finish(Modified, std::move(results));
}

void HxOccRepairRemove::performSolid()
{
    const TopTools_IndexedMapOfShape& faces = shape->GetTopologyMap().faces();
    // A solid's solid map holds only itself, so any listed solid removes it; listing as many faces
    // as the solid has removes it too.
    if (!solidsToRemove.empty() || static_cast<int>(facesToRemove.size()) >= faces.Extent())
        return finish(Removed);
    if (nothingListed())
        return finish(Unchanged);

    // The outer shell is placed first so that i == 0 in the loop below always means the outer
    // shell.
    const TopoDS_Solid solid = TopoDS::Solid(shape->GetShape());
    const TopoDS_Shell outer = BRepClass3d::OuterShell(solid);
    std::vector<TopoDS_Shape> shells{outer};
    for (TopExp_Explorer it(solid, TopAbs_SHELL); it.More(); it.Next())
        if (!it.Current().IsSame(outer))
            shells.push_back(it.Current());

    // The solid is rebuilt only while its outer shell comes back whole and every piece is still closed.
    bool rebuild = true;
    std::vector<TopoDS_Shape> pieces;
    for (size_t i = 0; i < shells.size(); ++i)
    {
        // An outer shell that is removed or split into several pieces stops the rebuild; inner
        // shells may be removed without stopping it.
        const HxOccRepairRemove tool = runOn(shells[i]);
        std::vector<TopoDS_Shape> shellPieces;
        if (tool.status == Unchanged)
            shellPieces.push_back(shells[i]);
        else if (tool.status == Modified)
        {
            for (const ShapePtr& piece : tool.modifiedGeometries)
                shellPieces.push_back(piece ? piece->GetShape() : TopoDS_Shape());
            if (i == 0 && shellPieces.size() != 1)
                rebuild = false;
        }
        else if (i == 0)
            rebuild = false;

        for (const TopoDS_Shape& piece : shellPieces)
        {
            if (piece.IsNull())
                throw std::logic_error("repair remove from solid. processed subshell is null");
            // Every piece must be closed for the rebuild; a single face is checked as a one-face
            // shell.
            if (piece.ShapeType() == TopAbs_SHELL)
                rebuild = rebuild && isClosedShell(TopoDS::Shell(piece));
            else if (piece.ShapeType() == TopAbs_FACE)
                rebuild = rebuild && isClosedShell(shellOfFace(piece));
            else
                throw std::logic_error(
                    "repair remove from solid. processed subshell is not a face/shell/compound");
            pieces.push_back(piece);
        }
    }
    if (pieces.empty())
        return finish(Removed);
    // Without a rebuild the surviving shells and faces are returned as loose pieces.
    if (!rebuild)
        return finish(Modified, wrapAll(pieces));

    // All pieces, outer shell first, become shells of one new solid, which must pass
    // BRepCheck_Analyzer and then orient as a closed solid; each failure throws instead of
    // returning a partial result.
    BRepBuilderAPI_MakeSolid maker;
    for (const TopoDS_Shape& piece : pieces)
    {
        maker.Add(piece.ShapeType() == TopAbs_SHELL ? TopoDS::Shell(piece) : shellOfFace(piece));
        if (!maker.IsDone())
            throw std::logic_error(
                "one of the shells of the previous solid could not be used to re-build the modified solid");
    }
    TopoDS_Solid rebuilt = maker.Solid();
    if (rebuilt.IsNull() || !BRepCheck_Analyzer(rebuilt, true).IsValid())
        throw std::logic_error("could not rebuild the modified solid (null or invalid)");
    if (!BRepLib::OrientClosedSolid(rebuilt))
        throw std::logic_error("could not rebuild the modified solid. (not closed or not orientable)");
    finish(Modified, {wrap(rebuilt)});
}

void HxOccRepairRemove::performCompSolid()
{
    const TopTools_IndexedMapOfShape& solids = shape->GetTopologyMap().solids();
    // Removing as many solids as the compsolid holds removes it whole, before the nothing-listed
    // test.
    if (static_cast<int>(solidsToRemove.size()) >= solids.Extent())
        return finish(Removed);
    if (nothingListed())
        return finish(Unchanged);

    TopTools_IndexedMapOfShape keptSolids;
    TopTools_IndexedMapOfShape keptFaces;
    for (int j = 1; j <= solids.Extent(); ++j)
    {
        if (solidsToRemove.count(j) != 0)
            continue;
        // Each solid not listed is recursed; Modified results are sorted by type, solids kept as
        // solids and shells broken into their faces, while any other type is ignored.
        const HxOccRepairRemove tool = runOn(solids.FindKey(j));
        if (tool.status == Unchanged)
            keptSolids.Add(solids.FindKey(j));
        else if (tool.status == Modified)
        {
            for (const ShapePtr& result : tool.modifiedGeometries)
            {
                if (!result || result->IsNull())
                    continue;
                const TopoDS_Shape& piece = result->GetShape();
                if (piece.ShapeType() == TopAbs_SOLID)
                    keptSolids.Add(piece);
                else if (piece.ShapeType() == TopAbs_SHELL)
                    for (TopExp_Explorer it(piece, TopAbs_FACE); it.More(); it.Next())
                        keptFaces.Add(it.Current());
                else if (piece.ShapeType() == TopAbs_FACE)
                    keptFaces.Add(piece);
            }
        }
    }
    if (keptSolids.IsEmpty() && keptFaces.IsEmpty())
        return finish(Removed);
    // Faces are regrouped with linkFaces and solids with linkSolids; face groups come first in the
    // results, and an empty outcome leaves status Unchanged.
    std::vector<ShapePtr> results = wrapAll(HxOccShapeLinker::linkFaces(keptFaces));
    for (ShapePtr& solidGroup : wrapAll(HxOccShapeLinker::linkSolids(keptSolids)))
        results.push_back(std::move(solidGroup));
    if (!results.empty())
        finish(Modified, std::move(results));
}

void HxOccRepairRemove::performCompound()
{
    if (nothingListed())
        return finish(Unchanged);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    int added = 0;
    bool changed = false;
    // The iterator composes the compound's orientation and location into each child, so kept
    // children keep their placement in the new compound.
    for (TopoDS_Iterator it(shape->GetShape(), true, true); it.More(); it.Next())
    {
        if (it.Value().IsNull())
            continue;
        const HxOccRepairRemove tool = runOn(it.Value());
        // Unchanged children are copied, Modified ones are replaced by their non-null results and
        // Removed ones are dropped; added counts what the new compound holds.
        if (tool.status == Unchanged)
        {
            builder.Add(compound, it.Value());
            ++added;
        }
        else if (tool.status == Modified)
        {
            for (const ShapePtr& result : tool.modifiedGeometries)
            {
                if (result && !result->IsNull())
                {
                    builder.Add(compound, result->GetShape());
                    ++added;
                }
            }
            changed = true;
        }
        else
            changed = true;
    }
    // With no child changed the original compound stands; if every child was removed or came back
    // empty, the compound is Removed.
    if (!changed)
        return finish(Unchanged);
    if (added == 0)
        return finish(Removed);
    finish(Modified, {wrap(compound)});
}
