/*
 * Tests of HxOccMakeShell's sewing: inputs map wrapped faces or shells to an item carrying an id,
 * and `Sewing::run` calls `perform` while capturing `std::cout` and `std::cerr`. The tests then
 * check four results: the sewn outputs with their per-face source list, the split of inputs into
 * changed and unchanged, the topology trace from output sub-shapes back to input sub-shapes, and
 * the printed status. `checkTrace` matches each traced output sub-shape to its source by centre
 * point, since the flat test shapes are told apart by position. `Prefilled` seeds every output
 * container so that refused or empty calls can be shown to leave them as they were.
 */
#include "HxOccMakeShell.h"
#include "HxOccHealingTestHelpers.h"
#include "HxOccTestShapes.h"
#include "VantrelTestSupport.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace HxOccHealingTestHelpers;
using namespace HxOccTestShapes;
using VantrelTest::StreamCapture;
using ShapePtr = boost::shared_ptr<HxOccShape>;

namespace
{
// The second argument limits the result to a planar surface; each call below passes four coplanar
// corners, listed in order around the square.
TopoDS_Face quad(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d)
{
    return BRepBuilderAPI_MakeFace(polygon({a, b, c, d}), true).Face();
}

// The six sides of the unit cube as separate faces, nothing shared, orientations as they come.
std::vector<TopoDS_Face> looseCubeFaces()
{
    auto p = [](double x, double y, double z) { return gp_Pnt(x, y, z); };
    // Each face gets its own polygon, so no vertex or edge is shared: 6 faces × 4 edges gives the
    // 24 edges, all free, that the status text expects before merging.
    return {quad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)),
            quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)),
            quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)),
            quad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1)),
            quad(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)),
            quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1))};
}

// The empty index list plus `true` flag is the form used for a whole input;
// `faceIndicesOutOfRangeAreIgnored` passes `false` with explicit index lists instead. The id is
// what outputs and messages report, e.g. "G 7".
HxOccMakeShell::input_item_t everyFace(int id)
{
    return {{}, true, id};
}

// A point that identifies a vertex, edge or face of these flat test shapes: the vertex itself, the
// midpoint of an edge, the centroid of a face.
gp_Pnt centre(const TopoDS_Shape& shape)
{
    // A vertex has no length or area to integrate, so its point is returned directly.
    if (shape.ShapeType() == TopAbs_VERTEX)
        return BRep_Tool::Pnt(TopoDS::Vertex(shape));
    GProp_GProps props;
    // Centre of mass by length for an edge, by area otherwise: the segment (0,0,0)–(1,0,0) gives
    // (0.5,0,0), the unit square face gives (0.5,0.5,0).
    if (shape.ShapeType() == TopAbs_EDGE)
        BRepGProp::LinearProperties(shape, props);
    else
        BRepGProp::SurfaceProperties(shape, props);
    return props.CentreOfMass();
}

// Every traced entry of sources names a sub-shape of its input that lies where the output's does.
// Returns the number of entries without a source (those must have index 0).
int checkTrace(const HxOccShape& output, const HxOccShapeToShapeMap& sources)
{
    const HxOccTopologyMap& map = output.GetTopologyMap();
    // Pairs one entry list of `sources` with the `HxOccTopologyMap` accessor of the same kind, so
    // a single loop covers vertices, edges and faces.
    struct Kind
    {
        const std::vector<HxOccShapeToShapeMap::item_t>& entries;
        const TopTools_IndexedMapOfShape& (HxOccTopologyMap::*list)() const;
    };
    const Kind kinds[] = {{sources.vertices, &HxOccTopologyMap::vertices},
                          {sources.edges, &HxOccTopologyMap::edges},
                          {sources.faces, &HxOccTopologyMap::faces}};
    int unmapped = 0;
    for (const Kind& kind : kinds)
    {
        const TopTools_IndexedMapOfShape& outputList = (map.*kind.list)();
        // There must be exactly one entry per output sub-shape of this kind, in the order of the
        // output's indexed map.
        EXPECT_EQ(static_cast<int>(kind.entries.size()), outputList.Extent());
        for (size_t k = 0; k < kind.entries.size(); ++k)
        {
            const HxOccShapeToShapeMap::item_t& entry = kind.entries[k];
            if (!entry.source)
            {
                EXPECT_EQ(entry.index, 0);
                ++unmapped;
                continue;
            }
            // `entry.index` is looked up in the source shape's own map of the same kind, so an
            // edge entry always resolves to an edge.
            const TopoDS_Shape& source = (entry.source->GetTopologyMap().*kind.list)().FindKey(entry.index);
            // Indexed maps are 1-based, so entry k describes output sub-shape k + 1.
            EXPECT_LT(centre(source).Distance(centre(outputList.FindKey(static_cast<int>(k) + 1))), 1e-6);
        }
    }
    // No test expects anything in `reserved`.
    EXPECT_TRUE(sources.reserved.empty());
    return unmapped;
}

// One sewing call with its outputs and what it wrote on the standard streams.
struct Sewing
{
    HxOccMakeShell maker;
    std::vector<HxOccMakeShell::output_item_t> outputs;
    HxOccMakeShell::InputMap changed;
    HxOccMakeShell::InputMap unchanged;
    HxOccMakeShell::SourceMap sources;
    std::string out;
    std::string err;

    // The captured text is copied on both paths, so `out` and `err` hold what was printed even
    // when `perform` throws; the refusal tests read `out` after catching.
    void run(const HxOccMakeShell::InputMap& inputs, double tolerance = 1e-6)
    {
        StreamCapture captureOut(std::cout);
        StreamCapture captureErr(std::cerr);
        try
        {
            maker.perform(inputs, tolerance, outputs, changed, unchanged, sources);
        }
        catch (...)
        {
            out = captureOut.text();
            err = captureErr.text();
            throw;
        }
        out = captureOut.text();
        err = captureErr.text();
    }
};

// Counts each sub-shape once, unlike an explorer, which visits a shared edge once per face using
// it; a sewn cube gives 12 here but 24 edge visits.
int distinct(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}
} // namespace

TEST(HxOccMakeShell, optionsDefaultToTrue)
{
    const HxOccMakeShell maker;
    EXPECT_TRUE(maker.sewingMode && maker.degeneratedAnalysis && maker.cuttingMode && maker.nonManifoldMode &&
                maker.printStatus);
}

// Six separate faces, ids 10 to 15, each as its own input; sewing must join them into one closed
// shell.
TEST(HxOccMakeShell, sewsSixLooseFacesIntoAClosedShell)
{
    HxOccMakeShell::InputMap inputs;
    std::map<int, ShapePtr> byId;
    int id = 10;
    for (const TopoDS_Face& face : looseCubeFaces())
    {
        byId[id] = wrap(face);
        inputs[byId[id]] = everyFace(id);
        ++id;
    }
    Sewing sewing;
    sewing.run(inputs);

    // The two tables show 24 edges, all free, before sewing and 12 edges, none free, after, as the
    // shared cube edges merge.
    EXPECT_EQ(sewing.out, "Status before merging faces:\n"
                          "             Faces             Edges        Free Edges\n"
                          "                 6                24                24\n"
                          "Status after merging faces:\n"
                          "             Faces             Edges        Free Edges\n"
                          "                 6                12                 0\n");
    EXPECT_EQ(sewing.err, "");
    ASSERT_EQ(sewing.outputs.size(), 1u);
    const HxOccMakeShell::output_item_t& output = sewing.outputs[0];
    ASSERT_EQ(output.shape.ShapeType(), TopAbs_SHELL);
    EXPECT_EQ(distinct(output.shape, TopAbs_FACE), 6);
    EXPECT_EQ(distinct(output.shape, TopAbs_EDGE), 12);
    expectValid(output.shape);

    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(output.shape, TopAbs_FACE, faces);
    ASSERT_EQ(output.sourceFaces.size(), 6u);
    // `sourceFaces[k - 1]` describes face k of the output's face map; every input is a single
    // face, so its face index is always 1.
    for (int k = 1; k <= 6; ++k)
    {
        const auto [sourceId, faceIndex] = output.sourceFaces[k - 1];
        ASSERT_EQ(byId.count(sourceId), 1u);
        EXPECT_EQ(faceIndex, 1);
        EXPECT_LT(centre(faces.FindKey(k)).Distance(centre(byId[sourceId]->GetShape())), 1e-9);
    }

    ASSERT_EQ(sewing.sources.size(), 1u);
    // A single trace entry, keyed by a shape wrapping the sewn output.
    const auto& [traced, map] = *sewing.sources.begin();
    EXPECT_TRUE(traced->GetShape().IsSame(output.shape));
    EXPECT_EQ(checkTrace(*traced, *map), 0);
    // A unit cube has 8 vertices, 12 edges and 6 faces, and `checkTrace` returning 0 means each
    // has a source.
    EXPECT_EQ(map->vertices.size(), 8u);
    EXPECT_EQ(map->edges.size(), 12u);
    EXPECT_EQ(map->faces.size(), 6u);

    // Every input took part in the sewing, so all six are reported changed with their own ids and
    // none unchanged.
    EXPECT_EQ(sewing.changed.size(), 6u);
    for (const auto& [shape, item] : inputs)
        EXPECT_EQ(sewing.changed.at(shape).id, item.id);
    EXPECT_TRUE(sewing.unchanged.empty());
}

// Rectangles [0,1]×[0,1] and [1,2]×[0,1] meet along x = 1.
TEST(HxOccMakeShell, twoFacesSharingAnEdgeBecomeOneShell)
{
    const ShapePtr left = wrap(rectangleFace(0, 0, 1, 1));
    const ShapePtr right = wrap(rectangleFace(1, 0, 2, 1));
    Sewing sewing;
    // With status printing off, nothing at all must reach `std::cout`.
    sewing.maker.printStatus = false;
    sewing.run({{left, everyFace(1)}, {right, everyFace(2)}});

    EXPECT_EQ(sewing.out, "");
    EXPECT_EQ(sewing.err, "");
    ASSERT_EQ(sewing.outputs.size(), 1u);
    const HxOccMakeShell::output_item_t& output = sewing.outputs[0];
    EXPECT_EQ(output.shape.ShapeType(), TopAbs_SHELL);
    expectValid(output.shape);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(output.shape, TopAbs_FACE, faces);
    ASSERT_EQ(faces.Extent(), 2);
    ASSERT_EQ(output.sourceFaces.size(), 2u);
    for (int k = 1; k <= 2; ++k)
    {
        // Each output face is paired with whichever input its source id names.
        const ShapePtr& source = output.sourceFaces[k - 1].first == 1 ? left : right;
        EXPECT_EQ(output.sourceFaces[k - 1].second, 1);
        EXPECT_LT(centre(faces.FindKey(k)).Distance(centre(source->GetShape())), 1e-9);
    }
    EXPECT_NE(output.sourceFaces[0].first, output.sourceFaces[1].first);
    EXPECT_EQ(sewing.changed.size(), 2u);
    EXPECT_TRUE(sewing.unchanged.empty());
    ASSERT_EQ(sewing.sources.size(), 1u);
    EXPECT_EQ(checkTrace(*sewing.sources.begin()->first, *sewing.sources.begin()->second), 0);
}

// A face with nothing to sew to yields no output; it is reported on `std::cerr` as not modified,
// whether or not status printing is on.
TEST(HxOccMakeShell, loneFaceComesThroughUnchanged)
{
    const ShapePtr face = wrap(rectangleFace(0, 0, 1, 1));
    for (bool printStatus : {true, false})
    {
        Sewing sewing;
        sewing.maker.printStatus = printStatus;
        sewing.run({{face, everyFace(7)}});
        EXPECT_EQ(sewing.err, "Output Split Shape: FACE - NOT MODIFIED. Source: G 7, F 1\n");
        // Only the status tables depend on `printStatus`; the not-modified line above is written
        // either way.
        EXPECT_EQ(sewing.out.empty(), !printStatus);
        EXPECT_TRUE(sewing.outputs.empty());
        EXPECT_TRUE(sewing.changed.empty());
        ASSERT_EQ(sewing.unchanged.size(), 1u);
        EXPECT_EQ(sewing.unchanged.begin()->first, face);
        EXPECT_EQ(sewing.unchanged.begin()->second.id, 7);
        EXPECT_TRUE(sewing.sources.empty());
    }
}

TEST(HxOccMakeShell, connectedShellComesThroughUnchanged)
{
    // Three faces of one box share their edges already.
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer it(unitBox(), TopAbs_FACE); it.More(); it.Next())
        faces.push_back(it.Current());
    const ShapePtr shell = wrap(shellOf({faces[0], faces[2], faces[4]}));
    Sewing sewing;
    // A shell whose faces already share their edges is reported unchanged, with no error line and
    // no trace.
    sewing.run({{shell, everyFace(3)}});
    EXPECT_EQ(sewing.err, "");
    EXPECT_TRUE(sewing.outputs.empty());
    EXPECT_TRUE(sewing.changed.empty());
    ASSERT_EQ(sewing.unchanged.size(), 1u);
    EXPECT_EQ(sewing.unchanged.begin()->first, shell);
    EXPECT_TRUE(sewing.sources.empty());
}

namespace
{
// Outputs that a failing or empty call must leave as they were.
struct Prefilled : Sewing
{
    // One seeded entry per container; `expectUntouched` finds them again by ids 99 and 98 and by
    // sizes of 1.
    Prefilled()
    {
        outputs.push_back({rectangleFace(5, 5, 6, 6), {{99, 1}}});
        changed[marker] = everyFace(99);
        unchanged[marker] = everyFace(98);
        sources[marker] = boost::make_shared<HxOccShapeToShapeMap>();
    }

    void expectUntouched() const
    {
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].sourceFaces[0].first, 99);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed.at(marker).id, 99);
        ASSERT_EQ(unchanged.size(), 1u);
        EXPECT_EQ(unchanged.at(marker).id, 98);
        EXPECT_EQ(sources.size(), 1u);
    }

    // Declared after the constructor but still initialised before its body runs, so the
    // constructor may use it as a key.
    const ShapePtr marker = wrap(rectangleFace(5, 5, 6, 6));
};
} // namespace

TEST(HxOccMakeShell, refusesBadInputsBeforeAnything)
{
    const ShapePtr face = wrap(rectangleFace(0, 0, 1, 1));
    struct Case
    {
        const char* name;
        HxOccMakeShell::InputMap inputs;
        const char* message;
    };
    // The cases follow the order the checks run in: empty pointer, null shape, shape type, then
    // duplicate ids.
    const Case cases[] = {
        {"empty pointer",
         {{ShapePtr(), everyFace(1)}, {face, everyFace(2)}},
         "At least one input geometry is null"},
        {"null shape",
         {{wrap(TopoDS_Shape()), everyFace(1)}, {face, everyFace(2)}},
         "At least one input geometry is invalid"},
        // The type is tested before the id: the edge is refused whichever entry comes first.
        {"edge with a repeated id",
         {{wrap(segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0))), everyFace(1)}, {face, everyFace(1)}},
         "At least one input geometry is neither a face nor a shell"},
        {"solid",
         {{wrap(unitBox()), everyFace(1)}},
         "At least one input geometry is neither a face nor a shell"},
        {"repeated id",
         {{wrap(rectangleFace(1, 0, 2, 1)), everyFace(4)}, {face, everyFace(4)}},
         "Input data does not have unique IDs"},
    };
    for (const Case& c : cases)
    {
        // A fresh `Prefilled` per case, so one refusal cannot hide the effect of another.
        Prefilled sewing;
        try
        {
            sewing.run(c.inputs);
            ADD_FAILURE() << c.name << ": no exception";
        }
        catch (const std::logic_error& e)
        {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        // Empty `out` shows the refusal comes before any status is printed.
        EXPECT_EQ(sewing.out, "") << c.name;
        sewing.expectUntouched();
    }
}

TEST(HxOccMakeShell, emptyInputsTouchNothing)
{
    Prefilled sewing;
    // An empty input map neither throws nor clears the containers: the seeds stay.
    sewing.run({});
    EXPECT_EQ(sewing.out, "");
    EXPECT_EQ(sewing.err, "");
    sewing.expectUntouched();
}

TEST(HxOccMakeShell, facePieceFromAShellOfSeveralFacesIsRefused)
{
    // Two faces far apart in one shell: the sewing gives them back as two face pieces.
    const ShapePtr shell = wrap(shellOf({rectangleFace(0, 0, 1, 1), rectangleFace(5, 0, 6, 1)}));
    Prefilled sewing;
    try
    {
        sewing.run({{shell, everyFace(1)}});
        ADD_FAILURE() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Source geom is not a face or a shell with 1 face");
    }
    // This refusal comes after sewing has printed its status, yet the seeded containers are still
    // left unchanged.
    EXPECT_NE(sewing.out.find("Status after merging faces:"), std::string::npos);
    sewing.expectUntouched();
}

TEST(HxOccMakeShell, faceIndicesOutOfRangeAreIgnored)
{
    const ShapePtr left = wrap(rectangleFace(0, 0, 1, 1));
    const ShapePtr right = wrap(rectangleFace(1, 0, 2, 1));
    Sewing sewing;
    sewing.maker.printStatus = false;
    // Each input is a single face, so only index 1 exists; 0, 2 and -3 are skipped without error,
    // and the flag is false so the lists are used as given.
    sewing.run({{left, {{0, 1, 2}, false, 1}}, {right, {{-3, 1}, false, 2}}});
    ASSERT_EQ(sewing.outputs.size(), 1u);
    EXPECT_EQ(distinct(sewing.outputs[0].shape, TopAbs_FACE), 2);
    // The two faces still sew: 4 + 4 edges minus the one shared at x = 1 gives 7.
    EXPECT_EQ(distinct(sewing.outputs[0].shape, TopAbs_EDGE), 7);
    EXPECT_EQ(sewing.changed.size(), 2u);
}

TEST(HxOccMakeShell, subShapesWithoutSourceStayUnmapped)
{
    // The right face's left side covers only the lower half of the left face's right side, so the
    // sewing cuts that side in two; the upper piece is the image of no input edge.
    const ShapePtr left = wrap(rectangleFace(0, 0, 1, 1));
    // Height 0.5, so it covers only the lower half of the left face's side at x = 1.
    const ShapePtr right = wrap(rectangleFace(1, 0, 2, 0.5));
    Sewing sewing;
    sewing.maker.printStatus = false;
    sewing.run({{left, everyFace(1)}, {right, everyFace(2)}});
    ASSERT_EQ(sewing.outputs.size(), 1u);
    expectValid(sewing.outputs[0].shape);
    ASSERT_EQ(sewing.sources.size(), 1u);
    // A positive count means at least one output sub-shape has no source, here the upper part of
    // the cut side.
    EXPECT_GT(checkTrace(*sewing.sources.begin()->first, *sewing.sources.begin()->second), 0);
}
