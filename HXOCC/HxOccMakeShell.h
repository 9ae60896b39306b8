#pragma once

#include "HXOCCExport.h"
#include "HxOccShape.h"
#include "HxOccShapeToShapeMap.h"
#include "ov_ptr_less.h"

#include <TopoDS_Shape.hxx>
#include <boost/shared_ptr.hpp>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Sews faces and shells into shells and tells the caller what became of every input: the new
// shapes, the input face behind every new face, the input vertex, edge and face behind every new
// sub-shape, and which inputs changed. Keeps no state between calls beyond its options.
class HXOCC_EXPORT HxOccMakeShell
{
public:
    // One input geometry: which of its faces take part, and the caller's id (unique within a call).
    struct input_item_t
    {
        // 1-based indices into the input's topology map of faces; read when allFaces is false.
        std::set<int> faceIndices;
        bool allFaces = false;
        int id = 0;
    };

    // One new sewn face or shell with, per face of its indexed face map, (input id, source face index).
    struct output_item_t
    {
        TopoDS_Shape shape;
        std::vector<std::pair<int, int>> sourceFaces;
    };

    using InputMap = std::map<boost::shared_ptr<HxOccShape>, input_item_t, ov_ptr_less<HxOccShape>>;
    using SourceMap = std::map<boost::shared_ptr<HxOccShape>, boost::shared_ptr<HxOccShapeToShapeMap>>;

    HxOccMakeShell();

    // Sews the selected faces of inputs with tolerance (handed to OpenCASCADE unchanged). outputs,
    // changedInputs and unchangedInputs are replaced only when the call succeeds; outputSources gains
    // one entry per new shape. Failures raise std::logic_error (bad inputs, a result that cannot be
    // traced), std::out_of_range or OpenCASCADE's exceptions; nothing is caught. Writes the status
    // tables to std::cout (printStatus) and one line per face piece to std::cerr.
    void perform(const InputMap& inputs, double tolerance, std::vector<output_item_t>& outputs,
                 InputMap& changedInputs, InputMap& unchangedInputs, SourceMap& outputSources) const;

    // The four options of BRepBuilderAPI_Sewing, in its order, and the status printing.
    bool sewingMode = true;
    bool degeneratedAnalysis = true;
    bool cuttingMode = true;
    bool nonManifoldMode = true;
    bool printStatus = true;
};
