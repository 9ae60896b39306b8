/*
 * Table-driven tests of HxOccRepairRemove, which is built on a shared HxOccShape. Removals are
 * recorded by 1-based indices into that shape's topology map, and perform() sets a status. The
 * status is Unchanged, Modified or Removed, and getModifiedGeometries returns the rebuilt shapes.
 * runCase drives each case through record, perform and check, then checks that the input's maps
 * and shape are untouched and that a second perform() gives the same status and matching results.
 * The cases cover holes, shells, solids, compounds, compound solids, wires, ignored indices and
 * empty containers.
 */
#include "HxOccRepairRemove.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;
using namespace HxOccTestMeasures;
using ShapePtr = boost::shared_ptr<HxOccShape>;

namespace
{
// Counts direct children only, not all sub-shapes.
int membersOf(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        ++count;
    return count;
}

// The 2 x 2 x 2 cube with the 1 x 1 x 1 void [0.5, 1.5]^3: volume 8 - 1 = 7.
TopoDS_Shape cubeWithVoid()
{
    const TopoDS_Shape outer = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    const TopoDS_Shape inner = BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.5, 0.5), 1, 1, 1).Shape();
    // Cutting the inner box out of the outer one leaves one solid with two shells; the first solid
    // found is kept.
    return firstOf(BRepAlgoAPI_Cut(outer, inner).Shape(), TopAbs_SOLID);
}

// Members are added in list order, so their indices follow that order.
TopoDS_Shape compoundOf(std::initializer_list<TopoDS_Shape> members)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& member : members)
        builder.Add(compound, member);
    return compound;
}

// A shell of the box faces on x = 0 and y = 0, which share the edge on the z axis.
TopoDS_Shape twoFaceShell()
{
    // Indices 1 and 3 in the map's exploration order are the box's x = 0 and y = 0 faces.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(unitBox(), TopAbs_FACE, faces);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, faces(1));
    builder.Add(shell, faces(3));
    return shell;
}

// The three boxes in a row as one compound solid.
TopoDS_Shape compSolidInARow()
{
    BRep_Builder builder;
    TopoDS_CompSolid compSolid;
    builder.MakeCompSolid(compSolid);
    for (const TopoDS_Shape& solid : solidsInARow())
        builder.Add(compSolid, solid);
    return compSolid;
}

// FindIndex gives 0 for a shape not in the map, and the tool ignores index 0.
int indexIn(const TopTools_IndexedMapOfShape& map, const TopoDS_Shape& shape)
{
    return map.FindIndex(shape);
}

// The last non-outer wire found is written into the caller's storage. That is why the reference
// stays valid after return. With no inner wire, storage is left as it was.
const TopoDS_Wire& holeOf(const TopoDS_Face& face, TopoDS_Wire& storage)
{
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next())
        if (!it.Current().IsSame(outer))
            storage = TopoDS::Wire(it.Current());
    return storage;
}

// A fixed order of eight counts, so two shapes' maps compare element by element.
std::vector<int> mapSizes(const HxOccShape& shape)
{
    const HxOccTopologyMap& map = shape.GetTopologyMap();
    return {map.vertices().Extent(),   map.edges().Extent(),    map.faces().Extent(),
            map.solids().Extent(),     map.wires().Extent(),    map.shells().Extent(),
            map.compSolids().Extent(), map.compounds().Extent()};
}

struct Case
{
    const char* name;
    TopoDS_Shape shape;
    // Gets the tool and the input's map, so removals can be keyed by looking shapes up in it.
    std::function<void(HxOccRepairRemove&, const HxOccTopologyMap&)> record;
    HxOccRepairRemove::Status status;
    // Only called for Modified cases, so the others may pass nullptr.
    std::function<void(const std::vector<ShapePtr>&)> check;
};

void runCase(const Case& c)
{
    SCOPED_TRACE(c.name);
    const auto input = boost::make_shared<HxOccShape>(c.shape);
    // Captured before the tool runs, to prove later that the input's maps did not change.
    const std::vector<int> sizesBefore = mapSizes(*input);
    HxOccRepairRemove tool(input);
    c.record(tool, input->GetTopologyMap());
    tool.perform();
    EXPECT_EQ(tool.getStatus(), c.status);
    const std::vector<ShapePtr> results = tool.getModifiedGeometries();
    // Calling an empty std::function throws, so check is only called when the expected status is
    // Modified.
    if (c.status == HxOccRepairRemove::Modified)
        c.check(results);
    else
        EXPECT_TRUE(results.empty());

    // The input is untouched and a second run repeats the first.
    EXPECT_EQ(mapSizes(*input), sizesBefore);
    EXPECT_TRUE(input->GetShape().IsEqual(c.shape));
    tool.perform();
    EXPECT_EQ(tool.getStatus(), c.status);
    ASSERT_EQ(tool.getModifiedGeometries().size(), results.size());
    for (size_t i = 0; i < results.size(); ++i)
    {
        // The second run builds new shapes, so they are compared by map sizes and type, not
        // identity.
        EXPECT_EQ(mapSizes(*tool.getModifiedGeometries()[i]), mapSizes(*results[i]));
        EXPECT_EQ(tool.getModifiedGeometries()[i]->GetShapeType(), results[i]->GetShapeType());
    }
}

void expectOneValid(const std::vector<ShapePtr>& results, TopAbs_ShapeEnum type)
{
    // An ASSERT failure here returns only from this helper; the caller's test goes on.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->GetShapeType(), type);
    EXPECT_TRUE(isValid(results[0]->GetShape()));
}
} // namespace

TEST(HxOccRepairRemove_faces, holesAndBoundaries)
{
    // The 4 x 4 square with a 1 x 1 hole has area 15; without the hole 16.
    const TopoDS_Face face = squareWithHole();
    TopoDS_Wire storage;
    const TopoDS_Wire& hole = holeOf(face, storage);
    const TopoDS_Shape holeEdge = firstOf(hole, TopAbs_EDGE);
    const TopoDS_Shape holeVertex = firstOf(hole, TopAbs_VERTEX);
    const TopoDS_Shape outerEdge = firstOf(BRepTools::OuterWire(face), TopAbs_EDGE);
    ASSERT_NEAR(area(face), 15.0, 1e-9);
    // Filling the hole gives 16 in area and leaves only the outer wire.
    const auto holeFilled = [](const std::vector<ShapePtr>& results)
    {
        expectOneValid(results, TopAbs_FACE);
        EXPECT_NEAR(area(results[0]->GetShape()), 16.0, 1e-9);
        EXPECT_EQ(countOf(results[0]->GetShape(), TopAbs_WIRE), 1);
    };
    // Removing an edge or a vertex of the hole drops the hole. Removing an outer edge or the face
    // itself removes the whole face, with no results.
    const std::vector<Case> cases{
        {"holeEdge", face, [&](auto& tool, auto& map) { tool.removeEdge(indexIn(map.edges(), holeEdge)); },
         HxOccRepairRemove::Modified, holeFilled},
        {"holeVertex", face,
         [&](auto& tool, auto& map) { tool.removeVertex(indexIn(map.vertices(), holeVertex)); },
         HxOccRepairRemove::Modified, holeFilled},
        {"outerEdge", face, [&](auto& tool, auto& map) { tool.removeEdge(indexIn(map.edges(), outerEdge)); },
         HxOccRepairRemove::Removed, nullptr},
        {"itself", face, [](auto& tool, auto&) { tool.removeFace(1); }, HxOccRepairRemove::Removed, nullptr},
    };
    for (const Case& c : cases)
        runCase(c);
}

TEST(HxOccRepairRemove_containers, rebuildOrSplit)
{
    const TopoDS_Shape voided = cubeWithVoid();
    ASSERT_NEAR(volume(voided), 7.0, 1e-9);
    const TopoDS_Shape outerShell = BRepClass3d::OuterShell(TopoDS::Solid(voided));
    const TopoDS_Shape shell = twoFaceShell();
    // A 2 x 1 x 1 box at x = 5, volume 2, apart from the unit box.
    const TopoDS_Shape wideBox = BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 1, 1).Shape();

    const std::vector<Case> cases{
        {"boxWithoutAFace", unitBox(), [](auto& tool, auto&) { tool.removeFace(1); },
         HxOccRepairRemove::Modified,
         [](const std::vector<ShapePtr>& results)
         {
             // An open shell is not a valid solid boundary; its contents are checked instead.
             ASSERT_EQ(results.size(), 1u);
             // Five unit faces remain, in one open shell of area 5.
             EXPECT_EQ(results[0]->GetShapeType(), TopAbs_SHELL);
             EXPECT_EQ(membersOf(results[0]->GetShape()), 5);
             EXPECT_NEAR(area(results[0]->GetShape()), 5.0, 1e-9);
             for (TopExp_Explorer it(results[0]->GetShape(), TopAbs_FACE); it.More(); it.Next())
                 EXPECT_TRUE(isValid(it.Current()));
         }},
        {"voidRemoved", voided,
         [&](auto& tool, auto& map)
         {
             // Faces of the solid that are not on its outer shell are the void's faces. Removing
             // them all gives the full 2 x 2 x 2 cube, volume 8.
             TopTools_IndexedMapOfShape outerFaces;
             TopExp::MapShapes(outerShell, TopAbs_FACE, outerFaces);
             for (int i = 1; i <= map.faces().Extent(); ++i)
                 if (!outerFaces.Contains(map.faces()(i)))
                     tool.removeFace(i);
         },
         HxOccRepairRemove::Modified,
         [](const std::vector<ShapePtr>& results)
         {
             expectOneValid(results, TopAbs_SOLID);
             EXPECT_NEAR(volume(results[0]->GetShape()), 8.0, 1e-9);
         }},
        {"firstOfTwoSolids", compoundOf({unitBox(), wideBox}), [](auto& tool, auto&) { tool.removeSolid(1); },
         HxOccRepairRemove::Modified,
         [](const std::vector<ShapePtr>& results)
         {
             ASSERT_EQ(results.size(), 1u);
             EXPECT_EQ(results[0]->GetShapeType(), TopAbs_COMPOUND);
             // Solid 1 is the unit box. The compound keeps one member, the wide box.
             EXPECT_EQ(membersOf(results[0]->GetShape()), 1);
             EXPECT_EQ(results[0]->GetTopologyMap().solids().Extent(), 1);
             // Only the 2 x 1 x 1 box remains.
             EXPECT_NEAR(volume(results[0]->GetShape()), 2.0, 1e-9);
             EXPECT_TRUE(isValid(results[0]->GetTopologyMap().solids()(1)));
         }},
        {"shellWithoutFace1", shell, [](auto& tool, auto&) { tool.removeFace(1); },
         HxOccRepairRemove::Modified,
         [&](const std::vector<ShapePtr>& results)
         {
             expectOneValid(results, TopAbs_FACE);
             TopTools_IndexedMapOfShape faces;
             TopExp::MapShapes(shell, TopAbs_FACE, faces);
             // With one face left, the shell collapses to that face itself, face 2 of the same
             // exploration order.
             EXPECT_TRUE(results[0]->GetShape().IsSame(faces(2)));
         }},
        {"compSolidWithoutTheMiddle", compSolidInARow(), [](auto& tool, auto&) { tool.removeSolid(2); },
         HxOccRepairRemove::Modified,
         [](const std::vector<ShapePtr>& results)
         {
             // The outer two unit boxes no longer touch: each comes back alone.
             ASSERT_EQ(results.size(), 2u);
             for (const ShapePtr& result : results)
             {
                 EXPECT_EQ(result->GetShapeType(), TopAbs_SOLID);
                 EXPECT_TRUE(isValid(result->GetShape()));
                 EXPECT_NEAR(volume(result->GetShape()), 1.0, 1e-9);
             }
         }},
        {"wireWithoutAnEdge", polygon({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}),
         [](auto& tool, auto&) { tool.removeEdge(2); }, HxOccRepairRemove::Modified,
         [](const std::vector<ShapePtr>& results)
         {
             // The three remaining sides chain into one open wire of length 3.
             expectOneValid(results, TopAbs_WIRE);
             // Edge 2 is the side from (1, 0) to (1, 1), and the other three sides add up to
             // length 3.
             EXPECT_NEAR(length(results[0]->GetShape()), 3.0, 1e-9);
         }},
    };
    for (const Case& c : cases)
        runCase(c);
}

TEST(HxOccRepairRemove_degenerate, ignoredIndicesAndEmptyContainers)
{
    BRep_Builder builder;
    TopoDS_Shell emptyShell;
    builder.MakeShell(emptyShell);
    TopoDS_Solid emptySolid;
    builder.MakeSolid(emptySolid);
    TopoDS_CompSolid emptyCompSolid;
    builder.MakeCompSolid(emptyCompSolid);
    const TopoDS_Shape box = unitBox();
    const auto nothing = [](auto&, auto&) {};

    const std::vector<Case> cases{
        {"indexZero", box, [](auto& tool, auto&) { tool.removeEdge(0); }, HxOccRepairRemove::Unchanged,
         nullptr},
        {"onePastTheEnd", box,
         [](auto& tool, auto& map)
         {
             // Indices one past the end or negative, and solid 2 of a one-solid box, are all
             // ignored, so nothing changes.
             tool.removeEdge(map.edges().Extent() + 1);
             tool.removeVertex(map.vertices().Extent() + 1);
             tool.removeFace(-1);
             tool.removeSolid(2);
         },
         HxOccRepairRemove::Unchanged, nullptr},
        {"nothingRecorded", box, nothing, HxOccRepairRemove::Unchanged, nullptr},
        {"emptyShell", emptyShell, nothing, HxOccRepairRemove::Removed, nullptr},
        {"emptySolid", emptySolid, nothing, HxOccRepairRemove::Removed, nullptr},
        {"emptyCompSolid", emptyCompSolid, nothing, HxOccRepairRemove::Removed, nullptr},
        {"edgeWithoutAVertex", segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)),
         [](auto& tool, auto&) { tool.removeVertex(1); }, HxOccRepairRemove::Removed, nullptr},
        {"vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex(),
         [](auto& tool, auto&) { tool.removeVertex(1); }, HxOccRepairRemove::Removed, nullptr},
        {"nullShape", TopoDS_Shape(), [](auto& tool, auto&) { tool.removeVertex(1); },
         HxOccRepairRemove::Unchanged, nullptr},
    };
    for (const Case& c : cases)
        runCase(c);

    // Braces avoid the most vexing parse. With no shape at all the tool reports Unchanged.
    HxOccRepairRemove noShape{boost::shared_ptr<HxOccShape>()};
    noShape.removeFace(1);
    noShape.perform();
    EXPECT_EQ(noShape.getStatus(), HxOccRepairRemove::Unchanged);
}
