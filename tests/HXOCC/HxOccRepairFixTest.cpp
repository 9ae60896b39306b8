/*
 * Tests the repair pipeline HxOccRepairFix. perform() reads inputShape, runs each enabled healing
 * step and leaves its result in workingShape and outputShape. It also prints a log to std::cout.
 * The RepairRun helper switches every step off, lets a lambda enable the ones under test, then
 * captures the log. Tests compare exact log texts, result shape types, volumes and areas. They
 * also check that the caller's shapes are not edited in place and that a second run starts from
 * the input again.
 */
#include "HxOccRepairFix.h"
#include "HxOccHealingTestHelpers.h"
#include "HxOccRepairFixReport.h"
#include "HxOccShape.h"
#include "HxOccTestShapes.h"
#include "VantrelTestSupport.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <ShapeExtend.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace HxOccHealingTestHelpers;
using namespace HxOccTestShapes;
using VantrelTest::StreamCapture;

namespace
{
TopoDS_Shell boxShell()
{
    // The closed shell of the unit box, not the solid, so make-solid has something to convert.
    return BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shell();
}

// A shell of one square: open, its whole boundary is free.
TopoDS_Shell openShell()
{
    return shellOf({rectangleFace(0, 0, 1, 1)});
}

int occurrences(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    // TopExp_Explorer visits every occurrence, so a sub-shape reached through two parents is
    // counted twice.
    int count = 0;
    for (TopExp_Explorer it(shape, type); it.More(); it.Next())
        ++count;
    return count;
}

std::vector<TopAbs_ShapeEnum> childTypes(const TopoDS_Shape& shape)
{
    std::vector<TopAbs_ShapeEnum> types;
    // TopoDS_Iterator yields only direct children, in the order they were added.
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        types.push_back(it.Value().ShapeType());
    return types;
}

using HxOccTestMeasures::volume;

// A repair object with only the steps that setup switches on.
struct RepairRun
{
    HxOccRepairFix fix;
    std::string log;

    // disableAll must come before setup, so only the steps setup enables run. The capture covers
    // just perform(), so log holds only what the run printed.
    template <class Setup> RepairRun(const TopoDS_Shape& input, Setup setup)
    {
        fix.disableAll();
        setup(fix);
        fix.inputShape = input;
        StreamCapture capture(std::cout);
        fix.perform();
        log = capture.text();
    }
};

// The midpoint of the default min and max tolerances: (1e-6 + 0.001) / 2 = 0.0005005. This is the
// working precision the edge-length cases are measured against.
const double p = (1e-6 + 0.001) / 2;
} // namespace

TEST(HxOccRepairFix, defaultsAndNullInput)
{
    HxOccRepairFix fix;
    EXPECT_EQ(fix.minTolerance, 1e-6);
    EXPECT_EQ(fix.maxTolerance, 0.001);
    EXPECT_TRUE(fix.enableGlobal && fix.enableFaces && fix.enableSmallFaces && fix.enableSmallEdges &&
                fix.enableMakeSolid && fix.verbose);
    EXPECT_FALSE(fix.enableDegenerated || fix.enableWireToEdge || fix.enableShellToFace);

    const TopoDS_Shape previous = unitBox();
    // outputShape is preset, to show that a failed perform() leaves it as it was.
    fix.outputShape = previous;
    StreamCapture capture(std::cout);
    try
    {
        fix.perform();
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        // A null input throws before any step prints, even with verbose on.
        EXPECT_STREQ(e.what(), "Input shape is null");
    }
    EXPECT_TRUE(fix.outputShape.IsEqual(previous));
    EXPECT_TRUE(fix.workingShape.IsNull());
    EXPECT_EQ(capture.text(), "");
}

TEST(HxOccRepairFix, disableAllPassesTheInputThroughSilently)
{
    const TopoDS_Shape box = unitBox();
    RepairRun run(box, [](HxOccRepairFix&) {});
    // Nothing is logged because no step runs, although verbose stays true. The output is the input
    // itself.
    EXPECT_EQ(run.log, "");
    EXPECT_TRUE(run.fix.outputShape.IsEqual(box));
    EXPECT_TRUE(run.fix.verbose);
}

TEST(HxOccRepairFix, verboseOffRunsTheSameStepsSilently)
{
    HxOccRepairFix loud;
    HxOccRepairFix quiet;
    quiet.verbose = false;
    // Both objects get the same closed shell.
    loud.inputShape = quiet.inputShape = boxShell();
    StreamCapture capture(std::cout);
    loud.perform();
    const std::string loudLog = capture.text();
    quiet.perform();
    // The captured text is unchanged after the quiet run, so with verbose off nothing was printed.
    // The result is still a solid.
    EXPECT_EQ(capture.text(), loudLog);
    EXPECT_NE(loudLog, "");
    ASSERT_EQ(quiet.outputShape.ShapeType(), TopAbs_SOLID);
    EXPECT_EQ(loud.outputShape.ShapeType(), TopAbs_SOLID);
    EXPECT_NEAR(volume(quiet.outputShape), 1.0, 1e-9);
}

TEST(HxOccRepairFix, makeSolidConvertsAClosedShell)
{
    RepairRun run(boxShell(), [](HxOccRepairFix& f) { f.enableMakeSolid = true; });
    EXPECT_EQ(run.log,
              "Making solids from closed shells...\n - 1 (of 1) closed shells converted to solids.\n");
    ASSERT_EQ(run.fix.outputShape.ShapeType(), TopAbs_SOLID);
    // The unit cube's volume.
    EXPECT_NEAR(volume(run.fix.outputShape), 1.0, 1e-9);
    expectValid(run.fix.outputShape);
    // After the last step, workingShape and outputShape are the same shape.
    EXPECT_TRUE(run.fix.workingShape.IsEqual(run.fix.outputShape));
}

TEST(HxOccRepairFix, makeSolidConvertsTheClosedShellsOfACompound)
{
    // A 1 x 2 x 3 box at x = 2: volume 6, disjoint from the unit box.
    const TopoDS_Shape other = BRepPrimAPI_MakeBox(gp_Pnt(2, 0, 0), 1.0, 2.0, 3.0).Shell();
    const TopoDS_Shape open = openShell();
    RepairRun run(compoundOf({boxShell(), open, other}), [](HxOccRepairFix& f) { f.enableMakeSolid = true; });
    EXPECT_EQ(run.log,
              "Making solids from closed shells...\n - 2 (of 3) closed shells converted to solids.\n");
    // Children keep their order. The open shell stays a shell between the two new solids.
    const std::vector<TopAbs_ShapeEnum> expected = {TopAbs_SOLID, TopAbs_SHELL, TopAbs_SOLID};
    EXPECT_EQ(childTypes(run.fix.outputShape), expected);
    // The solids only: 1 + 1 x 2 x 3.
    double solids = 0;
    for (TopExp_Explorer it(run.fix.outputShape, TopAbs_SOLID); it.More(); it.Next())
        solids += volume(it.Current());
    // 1 + 6 = 7.
    EXPECT_NEAR(solids, 7.0, 1e-9);
    expectValid(run.fix.outputShape);
}

// Regression: the conversion edited the caller's compound in place and left a shell of a nested
// compound beside its new solid, so the faces occurred twice.
TEST(HxOccRepairFix, makeSolidReplacesNestedShellsInANewCompound)
{
    // The nested compound is placed 5 along x, so the rebuilt one must keep that placement.
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(5, 0, 0));
    const TopoDS_Compound inner = compoundOf({boxShell()});
    // Moved returns a located copy, so inner itself stays unlocated and still holds its shell.
    const TopoDS_Compound input = compoundOf({inner.Moved(TopLoc_Location(shift)), openShell()});
    // Wrapped before perform(), so its cached maps can show later that the input gained no solid.
    const HxOccShape wrapped(input);
    HxOccRepairFix fix;
    fix.disableAll();
    fix.enableMakeSolid = true;
    fix.verbose = false;
    fix.inputShape = input;
    fix.perform();

    const std::vector<TopAbs_ShapeEnum> outer = {TopAbs_COMPOUND, TopAbs_SHELL};
    EXPECT_EQ(childTypes(fix.outputShape), outer);
    EXPECT_EQ(childTypes(TopoDS_Iterator(fix.outputShape).Value()),
              std::vector<TopAbs_ShapeEnum>{TopAbs_SOLID});
    // 6 cube faces plus the open square's 1 face = 7. A shell left beside its solid would give 13.
    EXPECT_EQ(occurrences(fix.outputShape, TopAbs_FACE), 7);
    expectValid(fix.outputShape);
    const TopoDS_Shape solid = TopExp_Explorer(fix.outputShape, TopAbs_SOLID).Current();
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // The unit cube moved by (5, 0, 0): volume 1, centre (5.5, 0.5, 0.5).
    EXPECT_NEAR(props.Mass(), 1.0, 1e-9);
    // A rebuilt compound that dropped the translation would put the centre at (0.5, 0.5, 0.5).
    EXPECT_LT(props.CentreOfMass().Distance(gp_Pnt(5.5, 0.5, 0.5)), 1e-9);

    // The input compound and its nested compound still hold shells only.
    EXPECT_EQ(childTypes(input), outer);
    EXPECT_EQ(childTypes(inner), std::vector<TopAbs_ShapeEnum>{TopAbs_SHELL});
    EXPECT_EQ(wrapped.GetTopologyMap().shells().Extent(), 2);
    EXPECT_EQ(wrapped.GetTopologyMap().solids().Extent(), 0);
    EXPECT_EQ(occurrences(wrapped.GetShape(), TopAbs_SOLID), 0);

    // A second run starts again from the untouched input.
    const TopoDS_Shape first = fix.outputShape;
    fix.perform();
    EXPECT_EQ(childTypes(TopoDS_Iterator(fix.outputShape).Value()),
              std::vector<TopAbs_ShapeEnum>{TopAbs_SOLID});
    EXPECT_EQ(occurrences(fix.outputShape, TopAbs_FACE), 7);
    // The second output is freshly built, so it is a different shape from the first even though
    // its structure matches.
    EXPECT_FALSE(fix.outputShape.IsEqual(first));
}

TEST(HxOccRepairFix, makeSolidKeepsACompoundWithoutClosedShells)
{
    const TopoDS_Shape input = compoundOf({openShell()});
    RepairRun run(input, [](HxOccRepairFix& f) { f.enableMakeSolid = true; });
    EXPECT_EQ(run.log,
              "Making solids from closed shells...\n - 0 (of 1) closed shells converted to solids.\n");
    // With nothing converted, the output is the input compound itself.
    EXPECT_TRUE(run.fix.outputShape.IsEqual(input));
}

// ShapeFix_Shape answers false for shapes it has nothing to fix.
TEST(HxOccRepairFix, globalFixOfValidShapesDoesNothing)
{
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
    for (const TopoDS_Shape& shape :
         {unitBox(), TopoDS_Shape(boxShell()), TopoDS_Shape(compoundOf({unitBox(), sphere})),
          TopoDS_Shape(rectangleFace(0, 0, 1, 1))})
    {
        RepairRun run(shape, [](HxOccRepairFix& f) { f.enableGlobal = true; });
        // The shape type is streamed so a failure shows which input broke.
        EXPECT_EQ(run.log, "Performing global fix...\n - Nothing done, shape is OK.\n") << shape.ShapeType();
        EXPECT_TRUE(run.fix.outputShape.IsEqual(shape));
    }
}

// The healing tool of this OpenCASCADE version never sets a FAIL status itself, so the statuses are
// set directly on a tool here.
class ShapeFixWithStatus : public ShapeFix_Shape
{
public:
    explicit ShapeFixWithStatus(std::initializer_list<ShapeExtend_Status> statuses)
    {
        // myStatus is the inherited status word. It starts at the OK encoding, and each listed
        // status bit is ORed in.
        myStatus = ShapeExtend::EncodeStatus(ShapeExtend_OK);
        for (ShapeExtend_Status status : statuses)
            myStatus |= ShapeExtend::EncodeStatus(status);
    }
};

// Regression: a tool that reported a failure was logged as " - Nothing done, shape is OK.".
TEST(HxOccRepairFix, globalFixReportNamesAFailure)
{
    struct Case
    {
        bool performed;
        std::initializer_list<ShapeExtend_Status> statuses;
        const char* text;
    };
    const char* const ok = " - Nothing done, shape is OK.\n";
    // Read from the table: any FAIL bit adds " - Failed.". DONE bits add their lines only when
    // performed is true. DONE4 and an empty status set both give the OK line.
    const Case cases[] = {
        {false, {}, ok},
        {false, {ShapeExtend_DONE4}, ok}, // a solid looked at, nothing fixed
        {false, {ShapeExtend_FAIL1}, " - Failed.\n"},
        {false, {ShapeExtend_DONE3, ShapeExtend_FAIL3}, " - Failed.\n"},
        {true, {}, ok},
        {true,
         {ShapeExtend_DONE1, ShapeExtend_DONE3},
         " - Some free edge fixed.\n - Some free face fixed.\n"},
        {true, {ShapeExtend_DONE2, ShapeExtend_FAIL2}, " - Some free wire fixed.\n - Failed.\n"},
        {true, {ShapeExtend_FAIL8}, " - Failed.\n"},
    };
    for (const Case& c : cases)
    {
        // A Handle is used because ShapeFix_Shape is reference-counted.
        Handle(ShapeFixWithStatus) tool = new ShapeFixWithStatus(c.statuses);
        EXPECT_EQ(globalFixReport(c.performed, *tool), c.text)
            << "performed " << c.performed << ", " << c.statuses.size() << " statuses, expected " << c.text;
    }
}

TEST(HxOccRepairFix, degeneratedEdges)
{
    struct Case
    {
        const char* name;
        TopoDS_Edge edge;
        bool removed;
    };
    // Against p = 0.0005005: a segment exactly p long is kept, and one of p / 2 is removed. The
    // circle of radius 1e-6 is about 6.3e-6 long, far below p, yet it is kept because it is
    // closed.
    const Case cases[] = {
        {"exactly p long", segment(gp_Pnt(0, 0, 0), gp_Pnt(p, 0, 0)), false},
        {"shorter than p", segment(gp_Pnt(0, 0, 0), gp_Pnt(p / 2, 0, 0)), true},
        {"closed and much shorter than p", BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 1e-6)).Edge(), false},
    };
    for (const Case& c : cases)
    {
        // The keeper gives a baseline of one edge, so the count below separates removal from
        // keeping.
        const TopoDS_Edge keeper = segment(gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0));
        RepairRun run(compoundOf({keeper, c.edge}), [](HxOccRepairFix& f) { f.enableDegenerated = true; });
        EXPECT_EQ(run.log,
                  std::string("Removing degenerated edges...\n") +
                      (c.removed ? " - Removed 1 degenerated edges.\n" : " - No degenerated edge found.\n"))
            << c.name;
        EXPECT_EQ(occurrences(run.fix.outputShape, TopAbs_EDGE), c.removed ? 1 : 2) << c.name;
    }
}

TEST(HxOccRepairFix, smallFacesNoneRemovedFromABox)
{
    RepairRun run(unitBox(), [](HxOccRepairFix& f) { f.enableSmallFaces = true; });
    // No face of a unit box is small, so the face count stays 6 and the volume 1.
    EXPECT_EQ(run.log, "Removing small (spot or strip) faces...\n - No small face removed.\n");
    EXPECT_EQ(occurrences(run.fix.outputShape, TopAbs_FACE), 6);
    EXPECT_NEAR(volume(run.fix.outputShape), 1.0, 1e-9);
}

TEST(HxOccRepairFix, shellToFaceUnwrapsASphere)
{
    RepairRun run(BRepPrimAPI_MakeSphere(1.0).Shape(), [](HxOccRepairFix& f) { f.enableShellToFace = true; });
    // This step's log has no heading line, only the result line.
    EXPECT_EQ(run.log, " - 1 Shell with only 1 Face converted in 1 Face\n");
    ASSERT_EQ(run.fix.outputShape.ShapeType(), TopAbs_FACE);
    // The unit sphere's surface, 4 pi.
    EXPECT_NEAR(area(run.fix.outputShape), 4 * M_PI, 1e-6);
}

TEST(HxOccRepairFix, wireToEdgeUnwrapsASingleEdge)
{
    const TopoDS_Shape wire = compoundOf({segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0))});
    // Both flags are on, but the expected log holds only the wire line.
    RepairRun run(wire, [](HxOccRepairFix& f) { f.enableWireToEdge = f.enableShellToFace = true; });
    EXPECT_EQ(run.log, " - 1 Wire with only 1 Edge converted in 1 Edge\n");
    EXPECT_EQ(run.fix.outputShape.ShapeType(), TopAbs_EDGE);
}

namespace
{
// A face on the plane z = 0 trimmed to [0, 2] x [0, 3] that has no wire at all.
TopoDS_Face unboundedFace()
{
    Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
    Handle(Geom_RectangularTrimmedSurface) trimmed =
        new Geom_RectangularTrimmedSurface(plane, 0.0, 2.0, 0.0, 3.0);
    BRep_Builder builder;
    TopoDS_Face face;
    // The face gets only the trimmed surface. No wire is added, which is what natural bounds later
    // supply.
    builder.MakeFace(face, trimmed, 1e-7);
    return face;
}

// The unit square on z = 0 bounded by separately made edges: a 1e-4 gap closes the loop and a 1e-6
// edge sits in its first corner.
TopoDS_Face gappedFace()
{
    // The five segments join consecutive points. The last point (0, 1e-4) is never joined back to
    // (0, 0), leaving the 1e-4 gap. The step from (1, 0) to (1, 1e-6) is the 1e-6 edge.
    const gp_Pnt points[] = {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1e-6, 0),
                             gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 1e-4, 0)};
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    // i runs 0 to 4, so the wire holds 5 edges and 6 points.
    for (int i = 0; i + 1 < 6; ++i)
        builder.Add(wire, segment(points[i], points[i + 1]));
    TopoDS_Face face;
    // The edges are added without curves on the plane, so the wire fix has to build them.
    builder.MakeFace(face, new Geom_Plane(gp::XOY()), 1e-7);
    builder.Add(face, wire);
    return face;
}
} // namespace

TEST(HxOccRepairFix, facesGetNaturalBounds)
{
    RepairRun run(unboundedFace(), [](HxOccRepairFix& f) { f.enableFaces = true; });
    // The before and after counts are both 1: the face is repaired, not split or dropped.
    EXPECT_EQ(run.log, "Fixing faces...\n - Repaired 1 faces.\n - Number of faces (before = 1, after = 1).\n"
                       " - Natural bounds added [on 1 entities].\n");
    ASSERT_EQ(run.fix.outputShape.ShapeType(), TopAbs_FACE);
    // The trimmed rectangle, 2 x 3.
    EXPECT_NEAR(area(run.fix.outputShape), 6.0, 1e-9);
    expectValid(run.fix.outputShape);
}

// Faces are counted per occurrence: the box held twice gives 12 faces although 6 are distinct.
TEST(HxOccRepairFix, faceCountsAreOccurrences)
{
    const TopoDS_Shape box = unitBox();
    // 6 + 6 + 1 = 13 face occurrences, although only 7 faces are distinct.
    RepairRun run(compoundOf({box, box, unboundedFace()}), [](HxOccRepairFix& f) { f.enableFaces = true; });
    EXPECT_NE(run.log.find(" - Number of faces (before = 13, after = 13).\n"), std::string::npos) << run.log;
}

// The 1e-6 edge is merged into its neighbour and the 1e-4 gap closed, both below the working
// precision p; the wireframe pass then reports the gap it closed.
TEST(HxOccRepairFix, wiresWithGapAndSmallEdge)
{
    RepairRun run(gappedFace(), [](HxOccRepairFix& f) { f.enableSmallEdges = true; });
    // The edge count drops 5 to 4 because the 1e-6 edge is merged.
    EXPECT_EQ(run.log, "Fixing wires and removing small edges...\n"
                       " - Repaired 1 wires.\n"
                       " - Number of edges (before = 5, after = 4).\n"
                       " - Fixed Connected [on 1 wires].\n"
                       " - Fixed Small [on 1 wires].\n"
                       "Fixing wireframes and further removing small edges...\n"
                       " - Fixed some wire gap.\n");
    ASSERT_EQ(run.fix.outputShape.ShapeType(), TopAbs_FACE);
    EXPECT_TRUE(BRepCheck_Analyzer(run.fix.outputShape).IsValid());
    // The unit square less the 1e-6 x 1e-4 sliver cut off by the gap, within tolerance.
    EXPECT_NEAR(area(run.fix.outputShape), 1.0, 1e-3);
}

// Edges are counted per occurrence: a box has 12 distinct edges but 24 edge occurrences.
TEST(HxOccRepairFix, edgeCountsAreOccurrences)
{
    RepairRun run(compoundOf({unitBox(), gappedFace()}),
                  [](HxOccRepairFix& f) { f.enableSmallEdges = true; });
    // The box has 12 edges, each in 2 faces: 24 occurrences, plus the gapped face's 5 = 29.
    // Merging its short edge gives 28.
    EXPECT_NE(run.log.find(" - Number of edges (before = 29, after = 28).\n"), std::string::npos) << run.log;
    expectValid(run.fix.outputShape);
}
