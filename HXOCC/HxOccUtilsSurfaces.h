#pragma once

#include "HXOCCExport.h"

#include <Approx_ParametrizationType.hxx>
#include <boost/shared_ptr.hpp>
#include <vector>

class HxOccShape;

// Faces and surfaces made from curves, each result wrapped in a new HxOccShape.
namespace HxOccUtilsSurfaces
{
// One face from an outer boundary (curves[0]) and holes (the further entries), each a wire or an edge.
// Empty pointers, null shapes and other types among the holes are skipped. Returns false with face
// reset when the first entry is unusable or face making fails (the failing case goes to std::cerr).
// OpenCASCADE failures of wire making and healing reach the caller.
HXOCC_EXPORT bool FaceFromPlanarCurves(const std::vector<boost::shared_ptr<HxOccShape>>& curves,
                                       boost::shared_ptr<HxOccShape>& face);

// A surface through a row of sections (wires or edges; vertices at the ends). Returns false with
// result reset for fewer than two sections or unusable end sections; a failed build raises
// OpenCASCADE's not-done error to the caller.
HXOCC_EXPORT bool Loft(const std::vector<boost::shared_ptr<HxOccShape>>& sections,
                       boost::shared_ptr<HxOccShape>& result, bool ruled,
                       Approx_ParametrizationType parametrization);
} // namespace HxOccUtilsSurfaces
