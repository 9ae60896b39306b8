/*
 * Tests the data exchange layer by writing shapes into the fixture's temporary directory as BREP,
 * STEP or IGES and reading them back. Each round trip is checked against the written shapes
 * through distinct subshape counts, vertex positions, volume and area. Helpers build a reference
 * box and cylinder, tell the written format from the file's own contents, and count distinct
 * subshapes or mesh triangles. Other tests cover how Export and Import pick a writer or reader
 * from the file extension, absent or null shapes, null file names, and results that must stay
 * untouched after a failed read.
 */
#include "HxOccDataExchange.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"
#include "VantrelTestSupport.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

using namespace HxOccTestMeasures;
using HxOccTestShapes::wrap;
using ShapePtr = boost::shared_ptr<HxOccShape>;
using ShapeList = HxOccDataExchange::ShapeList;

namespace
{
// Reference box at the origin: six faces, volume 6, area 22; several tests compare against these
// numbers.
ShapePtr box123()
{
    return wrap(BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape());
}

ShapePtr cylinder()
{
    return wrap(BRepPrimAPI_MakeCylinder(0.5, 2.0).Shape());
}

using VantrelTest::fileContents;

// True only when the file can be opened for reading; tests use it to show that a refused write
// created no file.
bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// The format of a written file by its own marks: the STEP header, the BREP topology banner, or the
// start-section letter in column 73 of an IGES file's first line.
std::string formatOf(const std::string& path)
{
    const std::string text = fileContents(path);
    // rfind starting at position 0 matches only a prefix, so the STEP header must open the file.
    if (text.rfind("ISO-10303-21", 0) == 0)
        return "STEP";
    if (text.find("CASCADE Topology") != std::string::npos)
        return "BREP";
    // The size check guards index 72, which is column 73 counted from one.
    if (text.size() > 72 && text[72] == 'S')
        return "IGES";
    return "other";
}

// The indexed map keeps each subshape once however often it is shared, so a box gives 12 edges and
// 8 vertices rather than one entry per face boundary.
int distinctCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// Faces without a triangulation add 0, so a shape that was never meshed, or whose meshes were
// removed, counts 0.
int triangleCount(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
    {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh =
            BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
        count += mesh.IsNull() ? 0 : mesh->NbTriangles();
    }
    return count;
}

class HxOccDataExchangeTest : public ::testing::Test
{
protected:
    // Every name resolves inside the temporary directory; gtest builds a fresh fixture for each
    // test, so files from different tests never meet.
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    VantrelTest::TempDir m_dir;
};
} // namespace

// BREP text keeps 15 significant digits (measured), so coordinates come back to 1e-14 relative and
// integrated properties to 1e-12; the references are the written shapes' own measures.
TEST_F(HxOccDataExchangeTest, brepRoundTripKeepsTopologyAndGeometry)
{
    // Three shapes go into one file, so the reader must return them together as a single compound.
    const ShapeList shapes{box123(), cylinder(), wrap(HxOccTestShapes::squareWithHole())};
    const std::string file = path("parts.brep");
    ASSERT_TRUE(HxOccDataExchange::ExportBREP(file.c_str(), shapes));
    ShapePtr read;
    ASSERT_TRUE(HxOccDataExchange::ImportBREP(file.c_str(), read));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetShapeType(), TopAbs_COMPOUND);
    EXPECT_TRUE(isValid(read->GetShape()));

    // Rebuilds the compound the reader is expected to return, to serve as the reference for counts
    // and measures.
    TopoDS_Compound written;
    BRep_Builder builder;
    builder.MakeCompound(written);
    for (const auto& shape : shapes)
        builder.Add(written, shape->GetShape());
    for (TopAbs_ShapeEnum type :
         {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX})
        EXPECT_EQ(distinctCount(read->GetShape(), type), distinctCount(written, type))
            << "shape kind " << type;

    // Vertices are compared pairwise by map index, which assumes both maps list them in the same
    // order. The bound grows with distance from the origin, with a floor of 1: a vertex at (1, 2,
    // 3) lies sqrt(14) = 3.74 away, so it may drift 3.74e-14.
    TopTools_IndexedMapOfShape before, after;
    TopExp::MapShapes(written, TopAbs_VERTEX, before);
    TopExp::MapShapes(read->GetShape(), TopAbs_VERTEX, after);
    ASSERT_EQ(before.Extent(), after.Extent());
    for (int i = 1; i <= before.Extent(); ++i)
    {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(before(i)));
        const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(after(i)));
        EXPECT_LE(p.Distance(q), 1e-14 * std::max(1.0, gp_Pnt().Distance(p))) << "vertex " << i;
    }
    EXPECT_NEAR(volume(read->GetShape()), volume(written), 1e-12 * volume(written));
    EXPECT_NEAR(area(read->GetShape()), area(written), 1e-12 * area(written));
}

// Box 1 x 2 x 3: volume 6 (the STEP round trip is exact to 1e-9, measured).
TEST_F(HxOccDataExchangeTest, stepRoundTripOfABoxGivesOneSolidOfSixFaces)
{
    const std::string file = path("box.step");
    ASSERT_TRUE(HxOccDataExchange::ExportSTEP(file.c_str(), {box123()}));
    ShapePtr read;
    ASSERT_TRUE(HxOccDataExchange::ImportSTEP(file.c_str(), read));
    ASSERT_TRUE(read && !read->IsNull());
    EXPECT_TRUE(isValid(read->GetShape()));
    EXPECT_EQ(distinctCount(read->GetShape(), TopAbs_SOLID), 1);
    EXPECT_EQ(distinctCount(read->GetShape(), TopAbs_FACE), 6);
    EXPECT_NEAR(volume(read->GetShape()), 6.0, 1e-9);
}

// The default IGES mode writes faces, one root per shape: box 1 x 2 x 3 has area 2 (2 + 3 + 6) = 22, the
// cylinder r 0.5 h 2 has 2 pi r h + 2 pi r^2 = 2.5 pi.
TEST_F(HxOccDataExchangeTest, igesInFacesModeReadsBackOneFaceSetPerShape)
{
    const std::string file = path("parts.igs");
    ASSERT_TRUE(HxOccDataExchange::ExportIGES(file.c_str(), {box123(), cylinder()}));
    ShapeList read;
    ASSERT_TRUE(HxOccDataExchange::ImportIGES(file.c_str(), read));
    ASSERT_EQ(read.size(), 2u);
    // Expectations in written order: the box with 6 faces and area 22, then the cylinder with 3
    // faces. The solid count is 0 in both because this mode writes faces.
    const int faces[2] = {6, 3};
    const double areas[2] = {22.0, 2.5 * M_PI};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(isValid(read[i]->GetShape())) << i;
        EXPECT_EQ(distinctCount(read[i]->GetShape(), TopAbs_FACE), faces[i]) << i;
        EXPECT_EQ(distinctCount(read[i]->GetShape(), TopAbs_SOLID), 0) << i;
        EXPECT_NEAR(area(read[i]->GetShape()), areas[i], 1e-6) << i;
    }
}

TEST_F(HxOccDataExchangeTest, exportChoosesTheWriterByCaseSensitiveExtension)
{
    struct Case
    {
        const char* name;
        const char* format;
    } cases[] = {{"a.STEP", "STEP"}, {"b.stp", "STEP"},  {"c.Step", "BREP"}, {"noextension", "BREP"},
                 {"d.igs", "IGES"},  {"e.IGES", "IGES"}, {"f.Igs", "BREP"},  {"g.brep", "BREP"}};
    // Matching is case-sensitive: ".STEP" and ".stp" select STEP, ".igs" and ".IGES" select IGES,
    // while ".Step", ".Igs" and a name without an extension fall back to BREP.
    for (const Case& c : cases)
    {
        const std::string file = path(c.name);
        EXPECT_TRUE(HxOccDataExchange::Export(file.c_str(), {box123()})) << c.name;
        EXPECT_EQ(formatOf(file), c.format) << c.name;
    }
}

// A file written in one format under a name whose extension picks a reader (or none).
TEST_F(HxOccDataExchangeTest, importChoosesTheReaderByExtensionOrTriesAll)
{
    struct Case
    {
        const char* written;
        const char* name;
        bool succeeds;
    } cases[] = {{"BREP", "a.rle", true},   {"IGES", "b.stp", false}, {"STEP", "c.dat", true},
                 {"IGES", "d.dat", true},   {"BREP", "e.dat", true},  {"STEP", "f.igs", false},
                 {"BREP", "g.STEP", false}, {"STEP", "h.Stp", true}};
    for (const Case& c : cases)
    {
        const std::string file = path(c.name);
        // The source name carries an extension that selects the intended writer ("source.brep",
        // "source.STEP", "source.IGES"); the rename then exposes only the test name to the reader.
        const std::string source =
            path(std::string("source.") + (std::string(c.written) == "BREP" ? "brep" : c.written));
        ASSERT_TRUE(HxOccDataExchange::Export(source.c_str(), {box123()})) << c.name;
        ASSERT_EQ(std::rename(source.c_str(), file.c_str()), 0);

        ShapePtr single;
        // A recognised extension uses its reader alone, so an IGES file named ".stp", a STEP file
        // named ".igs" and a BREP file named ".STEP" fail. Names such as ".rle" and ".dat" are
        // read successfully whatever their content, and so is a STEP file named ".Stp".
        EXPECT_EQ(HxOccDataExchange::Import(file.c_str(), single), c.succeeds) << c.name;
        // The pointer starts null, so after a failure it must still be null.
        EXPECT_EQ(bool(single), c.succeeds) << c.name;
        // The list form holds only what the successful reader produced, whatever it held before.
        ShapeList list{box123(), cylinder()};
        EXPECT_EQ(HxOccDataExchange::Import(file.c_str(), list), c.succeeds) << c.name;
        EXPECT_EQ(list.size(), c.succeeds ? 1u : 0u) << c.name;
        if (c.succeeds)
        {
            // Area 22 confirms that the reader which succeeded returned the box itself.
            EXPECT_NEAR(area(list.front()->GetShape()), 22.0, 1e-6) << c.name;
        }
    }
}

TEST_F(HxOccDataExchangeTest, brepWritersWithAbsentShapes)
{
    const std::string single = path("single.brep");
    // A null pointer, a wrapped null shape or an empty list, each given alone, makes the write
    // fail.
    EXPECT_FALSE(HxOccDataExchange::ExportBREP(single.c_str(), ShapeList{ShapePtr()}));
    EXPECT_FALSE(HxOccDataExchange::ExportBREP(single.c_str(), ShapeList{wrap(TopoDS_Shape())}));
    EXPECT_FALSE(HxOccDataExchange::ExportBREP(single.c_str(), ShapeList{}));
    EXPECT_FALSE(exists(single));

    const std::string pair = path("pair.brep");
    // Two absent entries together are written anyway, and they read back as a compound with no
    // children.
    ASSERT_TRUE(HxOccDataExchange::ExportBREP(pair.c_str(), ShapeList{ShapePtr(), wrap(TopoDS_Shape())}));
    ShapePtr read;
    ASSERT_TRUE(HxOccDataExchange::ImportBREP(pair.c_str(), read));
    EXPECT_EQ(read->GetShapeType(), TopAbs_COMPOUND);
    EXPECT_FALSE(TopoDS_Iterator(read->GetShape()).More());

    const std::string meshed = path("meshed.brep");
    // With a deflection, the same pair is refused and no file is made.
    EXPECT_FALSE(
        HxOccDataExchange::ExportBREP(meshed.c_str(), ShapeList{ShapePtr(), wrap(TopoDS_Shape())}, 0.01));
    EXPECT_FALSE(exists(meshed));
}

// The deflection is relative to the largest extent (2 for the cylinder r 0.5 h 2) and its sign is
// dropped; the file carries the meshes, the inputs keep none afterwards, also those they had before.
// Without meshing (deflection 0) the file carries what the input had.
TEST_F(HxOccDataExchangeTest, brepWithDeflectionWritesMeshesAndCleansTheInputs)
{
    struct Case
    {
        double deflection;
        bool premeshed;
        const char* file;
    } cases[] = {{0.01, false, "new"}, {-0.01, false, "new"}, {0.0, true, "previous"}, {0.0, false, "none"}};
    std::string meshedBytes;
    for (const Case& c : cases)
    {
        // A fresh cylinder for each case, so triangles from an earlier case cannot carry over.
        const ShapePtr shape = cylinder();
        if (c.premeshed)
            BRepMesh_IncrementalMesh(shape->GetShape(), 0.1);
        const int previous = triangleCount(shape->GetShape());
        // std::to_string keeps the sign and six decimals ("meshed0.010000.brep",
        // "meshed-0.010000.brep"); the "p" suffix separates the two zero-deflection cases.
        const std::string name = "meshed" + std::to_string(c.deflection) + (c.premeshed ? "p" : "") + ".brep";
        ASSERT_TRUE(HxOccDataExchange::ExportBREP(path(name).c_str(), {shape}, c.deflection)) << name;
        // In every case, including deflection 0, the input has no triangles after export.
        EXPECT_EQ(triangleCount(shape->GetShape()), 0) << name;
        ShapePtr read;
        ASSERT_TRUE(HxOccDataExchange::ImportBREP(path(name).c_str(), read));
        EXPECT_TRUE(isValid(read->GetShape()));
        const int written = triangleCount(read->GetShape());
        if (std::string(c.file) == "none")
            EXPECT_EQ(written, 0) << name;
        else if (std::string(c.file) == "previous")
            EXPECT_EQ(written, previous) << name;
        else
        {
            EXPECT_GT(written, 0) << name;
            // The first meshed file is kept byte for byte, and the -0.01 case must reproduce it
            // exactly, which shows that the sign makes no difference.
            if (meshedBytes.empty())
                meshedBytes = fileContents(path(name));
            else
                EXPECT_EQ(fileContents(path(name)), meshedBytes) << name;
        }
    }
}

// An empty compound is written as an empty group: the single form reads a null shape, the list form
// finds nothing.
TEST_F(HxOccDataExchangeTest, igesWithoutTransferableEntity)
{
    const std::string file = path("empty.igs");
    // A compound with no children, so nothing in it can be transferred.
    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    ASSERT_TRUE(HxOccDataExchange::ExportIGES(file.c_str(), {wrap(empty)}));
    ShapePtr single;
    // The single form succeeds and returns a non-null pointer holding a null shape; the list form
    // fails and empties the list it was given.
    ASSERT_TRUE(HxOccDataExchange::ImportIGES(file.c_str(), single));
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->IsNull());
    ShapeList list{box123()};
    EXPECT_FALSE(HxOccDataExchange::ImportIGES(file.c_str(), list));
    EXPECT_TRUE(list.empty());
}

TEST_F(HxOccDataExchangeTest, stepWritersNeedAPresentShape)
{
    const std::string file = path("none.step");
    // An empty list or a null pointer makes the STEP writer fail, and an empty list does the same
    // for IGES; none of these calls leaves a file behind.
    EXPECT_FALSE(HxOccDataExchange::ExportSTEP(file.c_str(), ShapeList{}));
    EXPECT_FALSE(HxOccDataExchange::ExportSTEP(file.c_str(), ShapeList{ShapePtr()}));
    EXPECT_FALSE(HxOccDataExchange::ExportIGES(file.c_str(), ShapeList{}));
    EXPECT_FALSE(exists(file));
}

TEST_F(HxOccDataExchangeTest, failedReadsLeaveTheResultAlone)
{
    const std::string missing = path("missing.brep");
    // Each reader gets a copy of this pointer; after the failed read the copy must still compare
    // equal, neither reset nor replaced.
    const ShapePtr kept = box123();
    for (const auto& read :
         std::vector<std::function<bool(ShapePtr&)>>{
             [&](ShapePtr& s) { return HxOccDataExchange::ImportBREP(missing.c_str(), s); },
             [&](ShapePtr& s) { return HxOccDataExchange::ImportSTEP(missing.c_str(), s); },
             [&](ShapePtr& s) { return HxOccDataExchange::ImportIGES(missing.c_str(), s); },
             [&](ShapePtr& s) { return HxOccDataExchange::Import(missing.c_str(), s); }})
    {
        ShapePtr shape = kept;
        EXPECT_FALSE(read(shape));
        EXPECT_EQ(shape, kept);
    }
}

// A null name is refused before any path is made from it.
TEST_F(HxOccDataExchangeTest, nullFileNameFailsEverywhere)
{
    // The list is not empty, so each refusal can only come from the null name.
    const ShapeList shapes{box123()};
    ShapePtr single;
    ShapeList list;
    // Covers every export overload and both the single and list forms of every import.
    const std::vector<std::function<bool()>> calls{
        [&] { return HxOccDataExchange::Export(nullptr, shapes); },
        [&] { return HxOccDataExchange::ExportBREP(nullptr, shapes); },
        [&] { return HxOccDataExchange::ExportBREP(nullptr, shapes, 0.1); },
        [&] { return HxOccDataExchange::ExportBREP(nullptr, shapes.front()->GetShape()); },
        [&] { return HxOccDataExchange::ExportIGES(nullptr, shapes); },
        [&] { return HxOccDataExchange::ExportSTEP(nullptr, shapes); },
        [&] { return HxOccDataExchange::Import(nullptr, single); },
        [&] { return HxOccDataExchange::Import(nullptr, list); },
        [&] { return HxOccDataExchange::ImportBREP(nullptr, single); },
        [&] { return HxOccDataExchange::ImportBREP(nullptr, list); },
        [&] { return HxOccDataExchange::ImportIGES(nullptr, single); },
        [&] { return HxOccDataExchange::ImportIGES(nullptr, list); },
        [&] { return HxOccDataExchange::ImportSTEP(nullptr, single); },
        [&] { return HxOccDataExchange::ImportSTEP(nullptr, list); }};
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_FALSE(calls[i]()) << "call " << i;
    // The single result stays null after all the null-name imports.
    EXPECT_FALSE(single);
}
