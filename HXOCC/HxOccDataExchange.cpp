#include "HxOccDataExchange.h"

#include "HxOccSafeFileTarget.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <XSControl_WorkSession.hxx>
#include <algorithm>
#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace
{
enum class Format
{
    IGES,
    STEP,
    BREP,
    Other
};

// The extension lists are tested in this order and compared byte for byte.
Format formatOf(const char* fileName)
{
    const std::string extension = boost::filesystem::path(fileName).extension().string();
    const auto in = [&extension](std::initializer_list<const char*> list)
    { return std::any_of(list.begin(), list.end(), [&extension](const char* e) { return extension == e; }); };
    if (in({".iges", ".igs", ".IGES", ".IGS"}))
        return Format::IGES;
    if (in({".step", ".stp", ".STEP", ".STP"}))
        return Format::STEP;
    if (in({".brep", ".rle", ".BREP", ".RLE"}))
        return Format::BREP;
    return Format::Other;
}

bool isPresent(const boost::shared_ptr<HxOccShape>& shape)
{
    return shape && !shape->IsNull();
}

// A new compound of the present shapes in list order; it shares their sub-shapes.
TopoDS_Compound compoundOf(const HxOccDataExchange::ShapeList& shapes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const auto& shape : shapes)
        if (isPresent(shape))
            builder.Add(compound, shape->GetShape());
    return compound;
}

// Runs write on the path the safe target hands out; a target that cannot be prepared fails.
bool writeSafely(const char* fileName, const std::function<bool(const char*)>& write)
{
    HxOccSafeFileTarget target(fileName);
    if (!target.writePath())
        return false;
    return target.finish(write(target.writePath()));
}

bool writeBrep(const char* fileName, const TopoDS_Shape& shape)
{
    return writeSafely(fileName, [&shape](const char* path) { return BRepTools::Write(shape, path); });
}

// Reads through a stream that raises on failure: OpenCASCADE's own file reading loops for ever on some
// truncated files, while a failing stream ends every read. A stream failure is a failed read; other
// exceptions pass to the caller.
bool readBrep(const char* fileName, TopoDS_Shape& shape)
{
    std::ifstream stream(fileName);
    if (!stream.is_open())
        return false;
    try
    {
        stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
        BRep_Builder builder;
        BRepTools::Read(shape, stream, builder);
    }
    catch (const std::exception&)
    {
        // std::ios_base::failure raised inside the C++ library may carry the other ABI's type, so
        // the stream's own state says whether the stream failed.
        if (stream.fail() || stream.bad())
            return false;
        throw;
    }
    return true;
}

// Reads the file with an IGES or STEP reader and transfers every root. A file whose loading recorded
// failures (syntax errors, unresolved references, parameters of the wrong kind) is refused: OpenCASCADE
// transfers such a model through the null references the failures leave and crashes on some of them.
bool readRoots(XSControl_Reader& reader, const char* fileName)
{
    if (reader.ReadFile(fileName) != IFSelect_RetDone)
        return false;
    if (!reader.WS()->ModelCheckList(false).IsEmpty(true))
        return false;
    reader.TransferRoots();
    return true;
}

bool readOne(XSControl_Reader& reader, const char* fileName, boost::shared_ptr<HxOccShape>& shape)
{
    if (!fileName || !readRoots(reader, fileName))
        return false;
    shape = boost::make_shared<HxOccShape>(reader.OneShape());
    return true;
}

bool readList(XSControl_Reader& reader, const char* fileName, HxOccDataExchange::ShapeList& shapes)
{
    shapes.clear();
    if (!fileName || !readRoots(reader, fileName))
        return false;
    for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i)
    {
        const TopoDS_Shape read = reader.Shape(i);
        if (!read.IsNull())
            shapes.push_back(boost::make_shared<HxOccShape>(read));
    }
    return !shapes.empty();
}

// Import dispatch shared by the single and list forms; clear empties a list before each attempt.
template <typename Result>
bool importByExtension(const char* fileName, Result& result, const std::function<void()>& clear)
{
    if (!fileName)
        return false;
    switch (formatOf(fileName))
    {
    case Format::IGES:
        return HxOccDataExchange::ImportIGES(fileName, result);
    case Format::STEP:
        return HxOccDataExchange::ImportSTEP(fileName, result);
    case Format::BREP:
        return HxOccDataExchange::ImportBREP(fileName, result);
    case Format::Other:
        break;
    }
    clear();
    if (HxOccDataExchange::ImportIGES(fileName, result))
        return true;
    clear();
    if (HxOccDataExchange::ImportSTEP(fileName, result))
        return true;
    clear();
    return HxOccDataExchange::ImportBREP(fileName, result);
}
} // namespace

bool HxOccDataExchange::Export(const char* fileName, const ShapeList& shapes)
{
    if (!fileName)
        return false;
    switch (formatOf(fileName))
    {
    case Format::IGES:
        return ExportIGES(fileName, shapes);
    case Format::STEP:
        return ExportSTEP(fileName, shapes);
    default:
        return ExportBREP(fileName, shapes);
    }
}

bool HxOccDataExchange::ExportBREP(const char* fileName, const ShapeList& shapes)
{
    if (!fileName || shapes.empty())
        return false;
    if (shapes.size() == 1)
        return isPresent(shapes.front()) && writeBrep(fileName, shapes.front()->GetShape());
    return writeBrep(fileName, compoundOf(shapes));
}

bool HxOccDataExchange::ExportBREP(const char* fileName, const ShapeList& shapes, double deflection)
{
    if (!fileName || std::none_of(shapes.begin(), shapes.end(), isPresent))
        return false;
    const TopoDS_Compound compound = compoundOf(shapes);
    Bnd_Box box;
    BRepBndLib::Add(compound, box, false);
    double extent = 0.0;
    if (!box.IsVoid())
    {
        double xMin, yMin, zMin, xMax, yMax, zMax;
        box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
        extent = std::max({xMax - xMin, yMax - yMin, zMax - zMin});
    }
    const double linearDeflection = std::fabs(deflection) * extent;
    const bool hasGeometry =
        TopExp_Explorer(compound, TopAbs_FACE).More() || TopExp_Explorer(compound, TopAbs_EDGE).More();
    if (hasGeometry && linearDeflection > 0.0)
        BRepMesh_IncrementalMesh(compound, linearDeflection, false, 0.5, false);
    // The meshes are removed also when the write throws, so the inputs never keep them.
    bool written = false;
    try
    {
        written = writeBrep(fileName, compound);
    }
    catch (...)
    {
        BRepTools::Clean(compound);
        throw;
    }
    BRepTools::Clean(compound);
    return written;
}

bool HxOccDataExchange::ExportBREP(const char* fileName, const TopoDS_Shape& shape)
{
    return fileName && writeBrep(fileName, shape);
}

bool HxOccDataExchange::ExportIGES(const char* fileName, const ShapeList& shapes)
{
    if (!fileName || shapes.empty())
        return false;
    IGESControl_Controller::Init();
    IGESControl_Writer writer(Interface_Static::CVal("write.iges.unit"),
                              Interface_Static::IVal("write.iges.brep.mode"));
    for (const auto& shape : shapes)
        if (isPresent(shape))
            writer.AddShape(shape->GetShape());
    writer.ComputeModel();
    return writeSafely(fileName, [&writer](const char* path) { return writer.Write(path, false); });
}

bool HxOccDataExchange::ExportSTEP(const char* fileName, const ShapeList& shapes)
{
    if (!fileName || shapes.empty())
        return false;
    if (shapes.size() == 1 && !isPresent(shapes.front()))
        return false;
    STEPControl_Controller::Init();
    STEPControl_Writer writer;
    const TopoDS_Shape shape =
        shapes.size() == 1 ? shapes.front()->GetShape() : TopoDS_Shape(compoundOf(shapes));
    writer.Transfer(shape, STEPControl_AsIs, true);
    return writeSafely(fileName,
                       [&writer](const char* path) { return writer.Write(path) == IFSelect_RetDone; });
}

bool HxOccDataExchange::Import(const char* fileName, boost::shared_ptr<HxOccShape>& shape)
{
    return importByExtension(fileName, shape, [] {});
}

bool HxOccDataExchange::Import(const char* fileName, ShapeList& shapes)
{
    return importByExtension(fileName, shapes, [&shapes] { shapes.clear(); });
}

bool HxOccDataExchange::ImportBREP(const char* fileName, boost::shared_ptr<HxOccShape>& shape)
{
    TopoDS_Shape read;
    if (!fileName || !readBrep(fileName, read))
        return false;
    shape = boost::make_shared<HxOccShape>(read);
    return !read.IsNull();
}

bool HxOccDataExchange::ImportBREP(const char* fileName, ShapeList& shapes)
{
    shapes.clear();
    TopoDS_Shape read;
    if (!fileName || !readBrep(fileName, read) || read.IsNull())
        return false;
    shapes.push_back(boost::make_shared<HxOccShape>(read));
    return true;
}

bool HxOccDataExchange::ImportIGES(const char* fileName, boost::shared_ptr<HxOccShape>& shape)
{
    IGESControl_Reader reader;
    return readOne(reader, fileName, shape);
}

bool HxOccDataExchange::ImportIGES(const char* fileName, ShapeList& shapes)
{
    IGESControl_Reader reader;
    return readList(reader, fileName, shapes);
}

bool HxOccDataExchange::ImportSTEP(const char* fileName, boost::shared_ptr<HxOccShape>& shape)
{
    STEPControl_Reader reader;
    return readOne(reader, fileName, shape);
}

bool HxOccDataExchange::ImportSTEP(const char* fileName, ShapeList& shapes)
{
    STEPControl_Reader reader;
    return readList(reader, fileName, shapes);
}
