#pragma once

#include "HXOCCExport.h"
#include "HxOccPdfBuildOptions.h"
#include "HxOccPdfBuildResult.h"
#include "HxOccPdfVectorData.h"

// Turns the vector drawing of one PDF page into OpenCASCADE edges: segments and cubic Béziers become
// edges, end points within the snapping tolerance share one vertex, repeated primitives may be dropped
// and connected edges chained into wires; the result is one compound for the page or one per group.
class HXOCC_EXPORT HxOccPdfShapeBuilder
{
public:
    // True when at least one edge was built and the shapes were made. result is reset first; on false
    // result.message says why and the other fields keep what was filled until then. Per-edge and
    // per-chain OpenCASCADE failures are written to the error stream, one line each, and skipped.
    static bool Build(const HxOccPdfVectorData& data, const HxOccPdfBuildOptions& options,
                      HxOccPdfBuildResult& result);
    // 1e-5 of the diagonal spanned by the coordinates (of the crop box when they span nothing), times
    // |factor x user unit|, and at least 1e-7. Points with a coordinate that is not finite are left out.
    static double AutomaticSnapTolerance(const HxOccPdfVectorData& data, double factor);

    HxOccPdfShapeBuilder() = delete;
};
