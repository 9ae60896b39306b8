#pragma once

#include "HXOCCExport.h"
#include "HxOccShape.h"

#include <TopoDS_Shape.hxx>
#include <boost/shared_ptr.hpp>
#include <vector>

// Reads and writes shapes as STEP, IGES and OpenCASCADE BREP files, by the file name's extension or
// by format. Every operation answers true on success. A null file name fails without touching any
// file. Writers skip absent shapes (empty pointers and null shapes) and combine several into one
// compound sharing their sub-shapes. A write that fails leaves the previous file as it was. Exceptions
// raised by OpenCASCADE pass to the caller; a BREP file that ends early reads as a failure.
class HXOCC_EXPORT HxOccDataExchange
{
public:
    using ShapeList = std::vector<boost::shared_ptr<HxOccShape>>;

    // IGES for ".iges", ".igs", ".IGES", ".IGS", STEP for ".step", ".stp", ".STEP", ".STP", BREP for any
    // other name (the comparison is case-sensitive).
    static bool Export(const char* fileName, const ShapeList& shapes);
    // One present shape is written as it is, several as a compound; an empty list or a single absent
    // shape writes nothing and fails.
    static bool ExportBREP(const char* fileName, const ShapeList& shapes);
    // Writes the compound of the present shapes with triangulations made at |deflection| times the
    // largest extent of its bounding box (none when that is 0), then removes every triangulation and
    // polygon from it. The compound shares its sub-shapes, so the input shapes lose theirs as well. With
    // no present shape nothing is written and the result is false.
    static bool ExportBREP(const char* fileName, const ShapeList& shapes, double deflection);
    static bool ExportBREP(const char* fileName, const TopoDS_Shape& shape);
    // Uses the current OpenCASCADE settings "write.iges.unit" and "write.iges.brep.mode".
    static bool ExportIGES(const char* fileName, const ShapeList& shapes);
    // One present shape is transferred as it is, several as a compound; the result is the writer's.
    static bool ExportSTEP(const char* fileName, const ShapeList& shapes);

    // IGES, STEP or BREP by extension (".brep", ".rle", ".BREP", ".RLE" for BREP); any other name tries
    // the IGES, STEP and BREP readers in turn and keeps the first that succeeds. The list form holds
    // only what that reader produced.
    static bool Import(const char* fileName, boost::shared_ptr<HxOccShape>& shape);
    static bool Import(const char* fileName, ShapeList& shapes);
    // True for a shape that is not null; on failure the pointer is left as it was, the list empty.
    static bool ImportBREP(const char* fileName, boost::shared_ptr<HxOccShape>& shape);
    static bool ImportBREP(const char* fileName, ShapeList& shapes);
    // The single form answers every transferred root in one shape (null when there was none) and
    // succeeds whenever the file was read; the list form succeeds when at least one root was not null.
    static bool ImportIGES(const char* fileName, boost::shared_ptr<HxOccShape>& shape);
    static bool ImportIGES(const char* fileName, ShapeList& shapes);
    static bool ImportSTEP(const char* fileName, boost::shared_ptr<HxOccShape>& shape);
    static bool ImportSTEP(const char* fileName, ShapeList& shapes);

private:
    HxOccDataExchange() = default;
};
