/*
 * Repairs an OpenCASCADE shape in a fixed series of stages, each of which reads workingShape and
 * may replace it. The stages are a global shape fix, per-face fixes, removal of small faces and of
 * short or degenerated edges, wire and wireframe fixes, solids made from closed shells, and the
 * collapse of a shape that holds a single edge or face. perform copies inputShape into
 * workingShape, runs the stages in that order and copies the result to outputShape. Each stage
 * checks its enable flag and returns at once on a null workingShape, so a null result stops every
 * later stage. Each tool is given the same precision() and the minTolerance and maxTolerance
 * bounds; text goes to standard output only when verbose is set.
 */
#include "HxOccRepairFix.h"

#include "HxOccRepairFixReport.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_FixSmallFace.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <ShapeFix_Wireframe.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace
{
// Occurrences, not distinct sub-shapes: an edge shared by two faces counts twice.
int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    int count = 0;
    for (TopExp_Explorer it(shape, type); it.More(); it.Next())
        ++count;
    return count;
}

// The solid bounded by shell, oriented outward; a null solid when the shell is not closed or the
// solid does not check valid.
TopoDS_Solid solidFromShell(const TopoDS_Shell& shell)
{
    // An open shell is rejected before any solid is built.
    if (BRepCheck_Shell(shell).Closed(false) != BRepCheck_NoError)
        return {};
    BRepBuilderAPI_MakeSolid maker;
    maker.Add(shell);
    if (!maker.IsDone())
        return {};
    const TopoDS_Solid solid = maker.Solid();
    // The second argument turns on geometric checks, so the whole solid is validated and not only
    // its topology.
    if (!BRepCheck_Analyzer(solid, true).IsValid())
        return {};
    // OrientClosedSolid works on its argument in place, so a copy is oriented. If it fails, the
    // shell is not converted at all.
    TopoDS_Solid oriented = solid;
    if (!BRepLib::OrientClosedSolid(oriented))
        return {};
    return oriented;
}

// A new compound in which every shell found in replacements is replaced where it lies. Nested
// compounds holding a replaced shell are rebuilt; untouched children are kept as met, so their
// placement stays. Returns a null shape when nothing under compound was replaced.
TopoDS_Shape replaceShells(const TopoDS_Shape& compound, const TopTools_DataMapOfShapeShape& replacements)
{
    BRep_Builder builder;
    TopoDS_Compound rebuilt;
    builder.MakeCompound(rebuilt);
    bool changed = false;
    for (TopoDS_Iterator it(compound); it.More(); it.Next())
    {
        const TopoDS_Shape& child = it.Value();
        TopoDS_Shape replacement;
        // Only direct shell children are looked up. A shell inside a solid, or any other kind of
        // child, is added unchanged.
        if (child.ShapeType() == TopAbs_SHELL && replacements.IsBound(child))
            replacement = replacements.Find(child);
        else if (child.ShapeType() == TopAbs_COMPOUND)
            replacement = replaceShells(child, replacements);
        // changed becomes true once any child, at any depth, was replaced. A nested compound with
        // no replacement returns null and is therefore added as it was met.
        changed = changed || !replacement.IsNull();
        builder.Add(rebuilt, replacement.IsNull() ? child : replacement);
    }
    // Example: for a compound {shell A, compound {shell B}} with only B bound, the result is {A,
    // {solid of B}}. With nothing bound, the result is null.
    return changed ? TopoDS_Shape(rebuilt) : TopoDS_Shape();
}
} // namespace

HxOccRepairFix::HxOccRepairFix() = default;
HxOccRepairFix::HxOccRepairFix(const HxOccRepairFix&) = default;
HxOccRepairFix::HxOccRepairFix(HxOccRepairFix&&) = default;
HxOccRepairFix& HxOccRepairFix::operator=(const HxOccRepairFix&) = default;
HxOccRepairFix& HxOccRepairFix::operator=(HxOccRepairFix&&) = default;
HxOccRepairFix::~HxOccRepairFix() = default;

void HxOccRepairFix::disableAll()
{
    // Only the stage switches are cleared; verbose and the tolerances are kept. performRedundant
    // still runs but converts nothing, because both of its flags are off.
    enableGlobal = enableFaces = enableSmallFaces = enableDegenerated = false;
    enableSmallEdges = enableMakeSolid = enableWireToEdge = enableShellToFace = false;
}

void HxOccRepairFix::log(const std::string& text) const
{
    if (verbose)
        std::cout << text;
}

void HxOccRepairFix::perform()
{
    // Only a null input is refused. From here on, the stages read and replace workingShape only.
    if (inputShape.IsNull())
        throw std::invalid_argument("Input shape is null");
    workingShape = inputShape;
    performGlobal();
    performFaces();
    performSmallFaces();
    performDegenerated();
    performSmallEdges();
    performSmallEdgesWireframe();
    performMakeSolid();
    performRedundant();
    // outputShape is null when some stage left a null shape, since every stage after it returned
    // at once.
    outputShape = workingShape;
}

void HxOccRepairFix::performGlobal()
{
    if (!enableGlobal || workingShape.IsNull())
        return;
    log("Performing global fix...\n");
    ShapeFix_Shape tool;
    tool.Init(workingShape);
    tool.SetPrecision(precision());
    tool.SetMaxTolerance(maxTolerance);
    tool.SetMinTolerance(minTolerance);
    const bool performed = tool.Perform();
    // globalFixReport receives both the outcome of Perform and the tool, so the report is built
    // whether or not anything was done.
    std::string text = globalFixReport(performed, tool);
    if (!performed)
    {
        // Nothing was changed: the working shape stays.
        log(text);
        return;
    }
    if (tool.Shape().IsNull())
        text += " - Error. the output of the global fix tool is null.\n";
    log(text);
    workingShape = tool.Shape();
}

void HxOccRepairFix::performFaces()
{
    if (!enableFaces || workingShape.IsNull())
        return;
    log("Fixing faces...\n");
    // Repaired faces are recorded in context and substituted in a single Apply after the loop, so
    // the explorer never walks a shape that is being edited.
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    const int before = countOf(workingShape, TopAbs_FACE);
    // bits and lines are parallel to counters: counters[i] counts the faces whose tool set
    // bits[i], and lines[i] starts that report line. All three must keep the same order and length
    // of nine.
    static const ShapeExtend_Status bits[] = {ShapeExtend_DONE1, ShapeExtend_DONE2, ShapeExtend_DONE3,
                                              ShapeExtend_DONE4, ShapeExtend_DONE5, ShapeExtend_FAIL1,
                                              ShapeExtend_FAIL2, ShapeExtend_FAIL3, ShapeExtend_FAIL4};
    static const char* const lines[] = {" - Wires fixed [on ",
                                        " - Orientations of wire fixed [on ",
                                        " - Missing seam added [on ",
                                        " - Small area wires removed [on ",
                                        " - Natural bounds added [on ",
                                        " - Some fails while fixing wires [on ",
                                        " - Cannot fix orientation of wires [on ",
                                        " - Cannot add missing seam [on ",
                                        " - Cannot remove small area wire [on "};
    int counters[9] = {};
    int repaired = 0;
    for (TopExp_Explorer it(workingShape, TopAbs_FACE); it.More(); it.Next())
    {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        Handle(ShapeFix_Face) tool = new ShapeFix_Face(face);
        tool->SetPrecision(precision());
        tool->SetMinTolerance(minTolerance);
        tool->SetMaxTolerance(maxTolerance);
        // Every face sub-fix is switched on, together with automatic precision correction.
        tool->FixWireMode() = 1;
        tool->FixOrientationMode() = 1;
        tool->FixAddNaturalBoundMode() = 1;
        tool->FixMissingSeamMode() = 1;
        tool->FixSmallAreaWireMode() = 1;
        tool->FixIntersectingWiresMode() = 1;
        tool->FixLoopWiresMode() = 1;
        tool->FixSplitFaceMode() = 1;
        tool->AutoCorrectPrecisionMode() = 1;
        tool->FixPeriodicDegeneratedMode() = 1;
        // A face is replaced only when Perform succeeds and some DONE status is set. The status
        // loop below runs for every face, so failure bits are counted for faces that were not
        // replaced too.
        if (tool->Perform() && tool->Status(ShapeExtend_DONE))
        {
            ++repaired;
            context->Replace(face, tool->Face());
        }
        for (int i = 0; i < 9; ++i)
            if (tool->Status(bits[i]))
                ++counters[i];
    }
    // With no replacement, context is never applied and workingShape stays as it was.
    if (repaired == 0)
    {
        log(" - No face repaired.\n");
        return;
    }
    workingShape = context->Apply(workingShape, TopAbs_SHAPE);
    if (workingShape.IsNull())
    {
        log(" - Error: the output of the face fix tool is null.\n");
        return;
    }
    std::stringstream text;
    text << " - Repaired " << repaired << " faces.\n";
    // The after count can differ from before in either direction, because splitting faces or
    // adding natural bounds changes the set of faces.
    text << " - Number of faces (before = " << before << ", after = " << countOf(workingShape, TopAbs_FACE)
         << ").\n";
    for (int i = 0; i < 9; ++i)
        if (counters[i] > 0)
            text << lines[i] << counters[i] << " entities].\n";
    log(text.str());
}

void HxOccRepairFix::performSmallFaces()
{
    if (!enableSmallFaces || workingShape.IsNull())
        return;
    log("Removing small (spot or strip) faces...\n");
    ShapeFix_FixSmallFace tool;
    tool.Init(workingShape);
    tool.SetPrecision(precision());
    tool.SetMinTolerance(minTolerance);
    tool.SetMaxTolerance(maxTolerance);
    // Perform's answer is ignored. FixShape gives the tool's shape, which is judged only by its
    // face count below.
    tool.Perform();
    const int before = countOf(workingShape, TopAbs_FACE);
    const TopoDS_Shape result = tool.FixShape();
    if (result.IsNull())
    {
        log(" - Error: the output of the fix small face tool is null.\n");
        return;
    }
    workingShape = result;
    const int after = countOf(workingShape, TopAbs_FACE);
    std::stringstream text;
    // The message rests only on the two counts, so removals offset by the same number of new faces
    // are reported as none removed.
    if (after < before)
        text << " - Removed " << before - after << " small faces.\n";
    else
        text << " - No small face removed.\n";
    log(text.str());
}

void HxOccRepairFix::performDegenerated()
{
    if (!enableDegenerated || workingShape.IsNull())
        return;
    log("Removing degenerated edges...\n");
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    int removed = 0;
    for (TopExp_Explorer it(workingShape, TopAbs_EDGE); it.More(); it.Next())
    {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        // A closed edge (a full circle, a seam loop) is never removed, however short.
        if (TopExp::FirstVertex(edge).IsSame(TopExp::LastVertex(edge)))
            continue;
        // An edge flagged degenerated is removed whatever its length. Any other edge is measured
        // along its curve: with a precision of 1e-3, an edge of length 5e-4 is removed and one of
        // 2e-3 stays.
        bool remove = BRep_Tool::Degenerated(edge);
        if (!remove)
        {
            BRepAdaptor_Curve curve(edge);
            remove = GCPnts_AbscissaPoint::Length(curve, curve.FirstParameter(), curve.LastParameter()) <
                     precision();
        }
        if (remove)
        {
            // Remove only records the edge in context. The explorer can meet the same edge again
            // from a second face, and removed then counts it twice.
            context->Remove(edge);
            ++removed;
        }
    }
    if (removed == 0)
    {
        log(" - No degenerated edge found.\n");
        return;
    }
    // Apply drops each recorded edge wherever it occurs in the shape.
    const TopoDS_Shape result = context->Apply(workingShape, TopAbs_SHAPE);
    if (result.IsNull())
    {
        log(" - Error: the output of the remove degenerated edge tool is null.\n");
        return;
    }
    workingShape = result;
    std::stringstream text;
    text << " - Removed " << removed << " degenerated edges.\n";
    log(text.str());
}

void HxOccRepairFix::performSmallEdges()
{
    if (!enableSmallEdges || workingShape.IsNull())
        return;
    log("Fixing wires and removing small edges...\n");
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    const int before = countOf(workingShape, TopAbs_EDGE);
    // names lists the 13 checks in the order of fixed below. Keep it aligned with counters and
    // fixed when a check is added or removed.
    static const char* const names[] = {
        "Closed",  "Connected", "Degenerated",    "EdgeCurves", "FixTails",         "Gaps2d", "Gaps3d",
        "Lacking", "Notches",   "RemovedSegment", "Reorder",    "SelfIntersection", "Small"};
    int counters[13] = {};
    int repaired = 0;
    for (TopExp_Explorer faces(workingShape, TopAbs_FACE); faces.More(); faces.Next())
    {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next())
        {
            const TopoDS_Wire& wire = TopoDS::Wire(wires.Current());
            // Each wire is fixed against the face it bounds, so the wire's curves on that face can
            // be checked and added.
            Handle(ShapeFix_Wire) tool = new ShapeFix_Wire(wire, face, precision());
            tool->ModifyGeometryMode() = true;
            tool->ModifyTopologyMode() = true;
            tool->ClosedWireMode() = true;
            tool->FixGapsByRangesMode() = true;
            // Every listed mode is forced to 1 instead of being left to the tool's own default.
            for (Standard_Integer* mode : {&tool->FixReversed2dMode(),
                                           &tool->FixRemovePCurveMode(),
                                           &tool->FixAddPCurveMode(),
                                           &tool->FixRemoveCurve3dMode(),
                                           &tool->FixAddCurve3dMode(),
                                           &tool->FixSeamMode(),
                                           &tool->FixShiftedMode(),
                                           &tool->FixSameParameterMode(),
                                           &tool->FixVertexToleranceMode(),
                                           &tool->FixNotchedEdgesMode(),
                                           &tool->FixSelfIntersectingEdgeMode(),
                                           &tool->FixIntersectingEdgesMode(),
                                           &tool->FixNonAdjacentIntersectingEdgesMode(),
                                           &tool->FixTailMode(),
                                           &tool->ModifyRemoveLoopMode(),
                                           &tool->FixReorderMode(),
                                           &tool->FixSmallMode(),
                                           &tool->FixConnectedMode(),
                                           &tool->FixEdgeCurvesMode(),
                                           &tool->FixDegeneratedMode(),
                                           &tool->FixSelfIntersectionMode(),
                                           &tool->FixLackingMode(),
                                           &tool->FixGaps3dMode(),
                                           &tool->FixGaps2dMode()})
                *mode = 1;
            tool->SetPrecision(precision());
            tool->SetMinTolerance(minTolerance);
            tool->SetMaxTolerance(maxTolerance);
            // A wire whose Perform returns false is left as it is and is not counted.
            if (!tool->Perform())
                continue;
            const ShapeExtend_Status done = ShapeExtend_DONE;
            // StatusRemovedSegment takes no status argument, unlike the other twelve checks. Any
            // true entry marks the wire as repaired and raises that entry's counter.
            const bool fixed[13] = {
                tool->StatusClosed(done),     tool->StatusConnected(done), tool->StatusDegenerated(done),
                tool->StatusEdgeCurves(done), tool->StatusFixTails(done),  tool->StatusGaps2d(done),
                tool->StatusGaps3d(done),     tool->StatusLacking(done),   tool->StatusNotches(done),
                tool->StatusRemovedSegment(), tool->StatusReorder(done),   tool->StatusSelfIntersection(done),
                tool->StatusSmall(done)};
            bool any = false;
            for (int i = 0; i < 13; ++i)
                if (fixed[i])
                {
                    ++counters[i];
                    any = true;
                }
            if (any)
            {
                ++repaired;
                // Once context is applied, the fixed wire replaces the original wherever it
                // occurs.
                context->Replace(wire, tool->Wire());
            }
        }
    }
    if (repaired == 0)
    {
        log(" - No wire repaired.\n");
        return;
    }
    const TopoDS_Shape result = context->Apply(workingShape, TopAbs_SHAPE);
    if (result.IsNull())
    {
        log(" - Error: the output of the small edge tool is null.\n");
        return;
    }
    workingShape = result;
    std::stringstream text;
    text << " - Repaired " << repaired << " wires.\n";
    text << " - Number of edges (before = " << before << ", after = " << countOf(workingShape, TopAbs_EDGE)
         << ").\n";
    for (int i = 0; i < 13; ++i)
        if (counters[i] > 0)
            text << " - Fixed " << names[i] << " [on " << counters[i] << " wires].\n";
    log(text.str());
}

void HxOccRepairFix::performSmallEdgesWireframe()
{
    // This stage shares enableSmallEdges with performSmallEdges, so the two always run together,
    // with the per-wire fixes first.
    if (!enableSmallEdges || workingShape.IsNull())
        return;
    log("Fixing wireframes and further removing small edges...\n");
    ShapeFix_Wireframe tool;
    tool.Load(workingShape);
    // Setting this mode lets FixSmallEdges drop small edges.
    tool.ModeDropSmallEdges() = true;
    tool.SetPrecision(precision());
    tool.SetMinTolerance(minTolerance);
    tool.SetMaxTolerance(maxTolerance);
    bool changed = false;
    std::stringstream text;
    // Gaps are handled before small edges, and both calls work on the shape loaded into the tool.
    if (tool.FixWireGaps())
    {
        if (tool.StatusWireGaps(ShapeExtend_DONE))
        {
            changed = true;
            text << " - Fixed some wire gap.\n";
        }
        if (tool.StatusWireGaps(ShapeExtend_FAIL))
            text << " - Failed in fixing some wire gap.\n";
        if (tool.StatusWireGaps(ShapeExtend_OK))
            text << " - No wire gap found.\n";
    }
    if (tool.FixSmallEdges())
    {
        if (tool.StatusSmallEdges(ShapeExtend_DONE))
        {
            changed = true;
            text << " - Fixed some small edge.\n";
        }
        if (tool.StatusSmallEdges(ShapeExtend_FAIL))
            text << " - Failed in fixing some small edge.\n";
        if (tool.StatusSmallEdges(ShapeExtend_OK))
            text << " - No small edge found.\n";
    }
    // workingShape takes the tool's shape only when one of the two fixes reported DONE. A run with
    // only failures keeps the old shape but is still logged.
    if (changed)
    {
        if (tool.Shape().IsNull())
            text << " - Error: the output of the fix wireframe tool is null.\n";
        else
            workingShape = tool.Shape();
    }
    log(text.str());
}

void HxOccRepairFix::performMakeSolid()
{
    if (!enableMakeSolid || workingShape.IsNull())
        return;
    log("Making solids from closed shells...\n");
    int converted = 0;
    int examined = 0;
    TopoDS_Shape result;
    switch (workingShape.ShapeType())
    {
    case TopAbs_COMPOUND:
    {
        // solidsOfShell maps each shell to the solids that contain it, so that shells already
        // bounding a solid can be skipped below.
        TopTools_IndexedDataMapOfShapeListOfShape solidsOfShell;
        TopExp::MapShapesAndAncestors(workingShape, TopAbs_SHELL, TopAbs_SOLID, solidsOfShell);
        TopTools_DataMapOfShapeShape replacements;
        // The third argument makes the explorer skip the inside of solids. The ancestor check
        // below also skips a free shell that is the same as one used by some solid.
        for (TopExp_Explorer it(workingShape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next())
        {
            ++examined;
            const TopoDS_Shape& shell = it.Current();
            const int index = solidsOfShell.FindIndex(shell);
            // FindIndex returns 0 for a shell with no entry in the map, and such a shell is
            // examined.
            if (index > 0 && !solidsOfShell.FindFromIndex(index).IsEmpty())
                continue;
            const TopoDS_Solid solid = solidFromShell(TopoDS::Shell(shell));
            if (solid.IsNull())
                continue;
            ++converted;
            replacements.Bind(shell, solid);
        }
        // A new compound rather than an edit in place: the caller's shape shares this topology.
        result = converted > 0 ? replaceShells(workingShape, replacements) : workingShape;
        break;
    }
    case TopAbs_SHELL:
    case TopAbs_FACE:
    {
        // A lone face is wrapped in a new shell, so a single closed face can also become a solid.
        TopoDS_Shell shell;
        if (workingShape.ShapeType() == TopAbs_SHELL)
            shell = TopoDS::Shell(workingShape);
        else
        {
            BRep_Builder builder;
            builder.MakeShell(shell);
            builder.Add(shell, workingShape);
        }
        result = solidFromShell(shell);
        if (result.IsNull())
            return;
        converted = examined = 1;
        break;
    }
    // Solids, wires, edges and other types are left as they are, and nothing more is logged.
    default:
        return;
    }
    // A compound always gets this report, even when 0 shells were converted. The shell and face
    // cases return earlier, without a line, when no solid is made.
    std::stringstream text;
    text << " - " << converted << " (of " << examined << ") closed shells converted to solids.\n";
    if (result.IsNull())
        text << " - Error: the output of the makesolid tool is null.\n";
    else
        workingShape = result;
    log(text.str());
}

void HxOccRepairFix::performRedundant()
{
    if (workingShape.IsNull())
        return;
    // The only occurrence of type in workingShape as the explorer meets it; null unless exactly one.
    auto onlyOne = [this](TopAbs_ShapeEnum type)
    {
        TopExp_Explorer it(workingShape, type);
        if (!it.More())
            return TopoDS_Shape();
        const TopoDS_Shape first = it.Current();
        it.Next();
        return it.More() ? TopoDS_Shape() : first;
    };
    // Only this flag and enableShellToFace decide what happens here; the other stage switches play
    // no part.
    if (enableWireToEdge)
    {
        // Any shape in which the explorer meets exactly one edge is replaced by that edge, whether
        // the edge sits in a wire, a face or a compound. The edge keeps the orientation and
        // location it had there.
        const TopoDS_Shape edge = onlyOne(TopAbs_EDGE);
        if (!edge.IsNull())
        {
            log(" - 1 Wire with only 1 Edge converted in 1 Edge\n");
            workingShape = edge;
        }
    }
    // This runs after the edge step. Once that step has replaced the shape by an edge, no face is
    // found and this step does nothing.
    if (enableShellToFace)
    {
        // As with edges, any shape with exactly one face occurrence, a compound or solid included,
        // becomes that face.
        const TopoDS_Shape face = onlyOne(TopAbs_FACE);
        if (!face.IsNull())
        {
            log(" - 1 Shell with only 1 Face converted in 1 Face\n");
            workingShape = face;
        }
    }
}
