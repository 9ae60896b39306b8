/*
 * Sews the chosen faces of the input faces and shells with OpenCASCADE's sewing tool, then sorts
 * the result. perform first checks the inputs and builds an id-to-shape map. It loads all input
 * shapes as one compound for context and adds only the selected faces. It then records, for each
 * sewn face, the input face it came from and whether sewing replaced it. Each face or shell piece
 * of the sewn shape then becomes either a new output or a mark on its source as changed or
 * unchanged, and traceSources maps each output's sub-shapes back to input sub-shapes.
 */
#include "HxOccMakeShell.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <boost/make_shared.hpp>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
using IdMap = std::map<int, boost::shared_ptr<HxOccShape>>;

// Where a face of the sewn shape comes from.
struct FaceOrigin
{
    // The caller id of the source input, the 1-based index into that input's face map, and whether
    // sewing replaced the face.
    int id = 0;
    int faceIndex = 0;
    bool modified = false;
};

int distinctCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// Distinct edges of the free-boundary wires: closed wires kept whole, open wires split.
int freeEdgeCount(const TopoDS_Shape& shape)
{
    ShapeAnalysis_FreeBounds bounds(shape, false, true, false);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(bounds.GetClosedWires(), TopAbs_EDGE, edges);
    // Both wire kinds go into one indexed map, so an edge is counted once.
    TopExp::MapShapes(bounds.GetOpenWires(), TopAbs_EDGE, edges);
    return edges.Extent();
}

void printStatusTable(const char* title, const TopoDS_Shape& shape)
{
    std::ostringstream text;
    text << title << std::endl;
    text << std::setw(18) << "Faces" << std::setw(18) << "Edges" << std::setw(18) << "Free Edges"
         << std::endl;
    text << std::setw(18) << distinctCount(shape, TopAbs_FACE) << std::setw(18)
         << distinctCount(shape, TopAbs_EDGE) << std::setw(18) << freeEdgeCount(shape) << std::endl;
    std::cout << text.str();
}

IdMap validatedIds(const HxOccMakeShell::InputMap& inputs)
{
    IdMap ids;
    // Checks run in map order, so the first bad entry decides the message. emplace fails on any id
    // already seen.
    for (const auto& [shape, item] : inputs)
    {
        if (!shape)
            throw std::logic_error("At least one input geometry is null");
        if (shape->IsNull())
            throw std::logic_error("At least one input geometry is invalid");
        const TopAbs_ShapeEnum type = shape->GetShapeType();
        if (type != TopAbs_FACE && type != TopAbs_SHELL)
            throw std::logic_error("At least one input geometry is neither a face nor a shell");
        if (!ids.emplace(item.id, shape).second)
            throw std::logic_error("Input data does not have unique IDs");
    }
    return ids;
}

// The image of sub-shape under the sewing: its replacement when the sewing reports one, else itself.
TopoDS_Shape sewnImage(const BRepBuilderAPI_Sewing& sewing, const TopoDS_Shape& subShape)
{
    return sewing.IsModifiedSubShape(subShape) ? sewing.ModifiedSubShape(subShape) : subShape;
}

// The face or shell pieces of the sewn shape, in order.
std::vector<TopoDS_Shape> splitPieces(const TopoDS_Shape& sewn)
{
    std::vector<TopoDS_Shape> pieces;
    // A compound is opened one level only. Any member that is not a face or shell, a nested
    // compound included, raises.
    switch (sewn.ShapeType())
    {
    case TopAbs_COMPOUND:
        for (TopoDS_Iterator it(sewn); it.More(); it.Next())
        {
            const TopAbs_ShapeEnum type = it.Value().ShapeType();
            if (type != TopAbs_FACE && type != TopAbs_SHELL)
                throw std::logic_error("Ouput compound has at least 1 subshape of invalid type");
            pieces.push_back(it.Value());
        }
        break;
    case TopAbs_FACE:
    case TopAbs_SHELL:
        pieces.push_back(sewn);
        break;
    default:
        throw std::logic_error("Output sewed shape is of invalid type");
    }
    return pieces;
}

// Points every vertex, edge and face of output back to the input sub-shape that became it.
void traceSources(const HxOccMakeShell::InputMap& inputs, const BRepBuilderAPI_Sewing& sewing,
                  const HxOccShape& output, HxOccShapeToShapeMap& sources)
{
    const HxOccTopologyMap& outputMap = output.GetTopologyMap();
    // Each entry vector is sized from the output's topology map. An output sub-shape with no
    // traced source keeps a default-constructed item.
    sources.vertices.resize(outputMap.vertices().Extent());
    sources.edges.resize(outputMap.edges().Extent());
    sources.faces.resize(outputMap.faces().Extent());
    for (const auto& [input, item] : inputs)
    {
        const HxOccTopologyMap& inputMap = input->GetTopologyMap();
        struct Kind
        {
            TopAbs_ShapeEnum type;
            const TopTools_IndexedMapOfShape& inputSubShapes;
            std::vector<HxOccShapeToShapeMap::item_t>& entries;
        };
        const Kind kinds[] = {{TopAbs_VERTEX, inputMap.vertices(), sources.vertices},
                              {TopAbs_EDGE, inputMap.edges(), sources.edges},
                              {TopAbs_FACE, inputMap.faces(), sources.faces}};
        for (const Kind& kind : kinds)
        {
            // outputIndex is rebuilt from output.GetShape() for every input and kind. Its
            // numbering addresses entries sized from output.GetTopologyMap(), and the entries line
            // up only if both number sub-shapes in the same order.
            TopTools_IndexedMapOfShape outputIndex;
            TopExp::MapShapes(output.GetShape(), kind.type, outputIndex);
            const TopTools_IndexedMapOfShape& inputSubShapes = kind.inputSubShapes;
            std::vector<HxOccShapeToShapeMap::item_t>& entries = kind.entries;
            for (int i = 1; i <= inputSubShapes.Extent(); ++i)
            {
                // An input sub-shape whose image is not in this output gives 0 and is skipped.
                // When several input sub-shapes map to one output sub-shape, the last one written
                // wins.
                const int b = outputIndex.FindIndex(sewnImage(sewing, inputSubShapes.FindKey(i)));
                if (b >= 1 && b <= static_cast<int>(entries.size()))
                    entries[b - 1] = {input, i};
            }
        }
    }
}
} // namespace

HxOccMakeShell::HxOccMakeShell() = default;

void HxOccMakeShell::perform(const InputMap& inputs, double tolerance, std::vector<output_item_t>& outputs,
                             InputMap& changedInputs, InputMap& unchangedInputs,
                             SourceMap& outputSources) const
{
    // Inputs are checked before anything is built. An empty map returns with all four outputs left
    // as they were.
    const IdMap ids = validatedIds(inputs);
    if (inputs.empty())
        return;
    // Results gather in locals and are swapped into the caller's containers only at the end, so a
    // throw leaves those three untouched. outputSources is the exception: it is filled as each
    // shape is traced.
    std::vector<output_item_t> newOutputs;
    InputMap changed;
    InputMap unchanged;

    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // The compound of every whole input is loaded as the sewing context. Only the selected faces
    // below are added to be sewn.
    for (const auto& entry : inputs)
        builder.Add(compound, entry.first->GetShape());
    if (printStatus)
        printStatusTable("Status before merging faces:", compound);

    BRepBuilderAPI_Sewing sewing(tolerance, sewingMode, degeneratedAnalysis, cuttingMode, nonManifoldMode);
    sewing.Load(compound);
    // The indexed map adds a face shared by two inputs only once. Face indices outside 1..Extent
    // are ignored.
    TopTools_IndexedMapOfShape selected;
    for (const auto& [shape, item] : inputs)
    {
        const TopTools_IndexedMapOfShape& faces = shape->GetTopologyMap().faces();
        if (item.allFaces)
            for (int i = 1; i <= faces.Extent(); ++i)
                selected.Add(faces.FindKey(i));
        else
            for (int i : item.faceIndices)
                if (i >= 1 && i <= faces.Extent())
                    selected.Add(faces.FindKey(i));
    }
    for (int i = 1; i <= selected.Extent(); ++i)
        sewing.Add(selected.FindKey(i));
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull())
        throw std::logic_error("Sewing algorithm failed.");
    if (printStatus)
        printStatusTable("Status after merging faces:", sewn);

    TopTools_IndexedMapOfShape sewnFaces;
    TopExp::MapShapes(sewn, TopAbs_FACE, sewnFaces);
    // origins is indexed by the 1-based sewn face index, so slot 0 is unused. Every face of every
    // input is recorded here, not only the selected ones, and any such face whose image is missing
    // from the sewn shape throws. A later input with the same image overwrites an earlier slot.
    std::vector<FaceOrigin> origins(sewnFaces.Extent() + 1);
    for (const auto& [shape, item] : inputs)
    {
        const TopTools_IndexedMapOfShape& faces = shape->GetTopologyMap().faces();
        for (int i = 1; i <= faces.Extent(); ++i)
        {
            // The modified flag is asked of the original face. The image, either the replacement
            // or the face itself, is what gets looked up.
            const bool modified = sewing.IsModifiedSubShape(faces.FindKey(i));
            const int index = sewnFaces.FindIndex(sewnImage(sewing, faces.FindKey(i)));
            if (index == 0)
                throw std::logic_error("Cannot find source face in sewed shape faces");
            origins[index] = {item.id, i, modified};
        }
    }

    for (const TopoDS_Shape& piece : splitPieces(sewn))
    {
        // A lone face piece must come from an input with exactly one face. That whole input goes
        // to changed or unchanged by the face's modified flag. Only a modified face becomes an
        // output, carrying a single source pair.
        if (piece.ShapeType() == TopAbs_FACE)
        {
            const int index = sewnFaces.FindIndex(piece);
            if (index == 0)
                throw std::logic_error(
                    "Split shape is a face, but cannot find the face id in sewed shape faces");
            const FaceOrigin& origin = origins[index];
            const boost::shared_ptr<HxOccShape>& source = ids.at(origin.id);
            if (source->GetTopologyMap().faces().Extent() != 1)
                throw std::logic_error("Source geom is not a face or a shell with 1 face");
            std::ostringstream line;
            line << "Output Split Shape: FACE - " << (origin.modified ? "MODIFIED" : "NOT MODIFIED")
                 << ". Source: G " << origin.id << ", F " << origin.faceIndex << "\n";
            std::cerr << line.str();
            if (origin.modified)
            {
                changed.insert(*inputs.find(source));
                newOutputs.push_back({piece, {{origin.id, origin.faceIndex}}});
            }
            else
                unchanged.insert(*inputs.find(source));
            continue;
        }
        // For a shell piece, the origin of every face is gathered. sourceFaces follows the piece's
        // own face numbering, so pair k - 1 belongs to face k of pieceFaces.
        TopTools_IndexedMapOfShape pieceFaces;
        TopExp::MapShapes(piece, TopAbs_FACE, pieceFaces);
        InputMap sources;
        std::vector<std::pair<int, int>> sourceFaces(pieceFaces.Extent());
        int modifiedCount = 0;
        for (int k = 1; k <= pieceFaces.Extent(); ++k)
        {
            const int index = sewnFaces.FindIndex(pieceFaces.FindKey(k));
            if (index == 0)
                throw std::logic_error(
                    "Split shape is a shell, but cannot find the face id in sewed shape faces");
            const FaceOrigin& origin = origins[index];
            const boost::shared_ptr<HxOccShape>& source = ids.at(origin.id);
            sources.emplace(source, inputs.at(source));
            sourceFaces[k - 1] = {origin.id, origin.faceIndex};
            if (origin.modified)
                ++modifiedCount;
        }
        // For example, a shell of two unmodified faces from inputs 3 and 7 has two sources, so
        // both inputs count as changed and the shell becomes an output. A shell whose unmodified
        // faces all come from one input leaves that input unchanged. A shell with no faces reaches
        // the throw.
        if (modifiedCount > 0 || sources.size() >= 2)
        {
            changed.insert(sources.begin(), sources.end());
            newOutputs.push_back({piece, sourceFaces});
        }
        else if (sources.size() == 1)
            unchanged.insert(*sources.begin());
        else
            throw std::logic_error("Split shape is a shell, not modified, but number of source is " +
                                   std::to_string(sources.size()) + " instead of 1");
    }

    for (const output_item_t& output : newOutputs)
    {
        // Null shapes are skipped. Every other output is wrapped in a new HxOccShape, a key
        // distinct from the shape stored in outputs, and is registered before it is traced against
        // every input.
        if (output.shape.IsNull())
            continue;
        auto shape = boost::make_shared<HxOccShape>(output.shape);
        auto sources = boost::make_shared<HxOccShapeToShapeMap>();
        outputSources[shape] = sources;
        traceSources(inputs, sewing, *shape, *sources);
    }

    outputs.swap(newOutputs);
    changedInputs.swap(changed);
    unchangedInputs.swap(unchanged);
}
