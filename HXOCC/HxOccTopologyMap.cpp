/*
 * Builds and queries the indexed topology of one shape. build clears everything, fills the edge
 * and face maps from ancestor maps so each type entry shares its shape's position, maps the other
 * kinds directly, and then derives the solids' face lists, visibility, characteristic sizes and
 * points and reversed flags from those maps. Visibility getters and setters treat out-of-range
 * positions as false or as no-ops, and visibilityState folds the chosen lists into one summary.
 */
#include "HxOccTopologyMap.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <locale>
#include <sstream>

namespace
{
bool bitAt(const std::vector<bool>& bits, size_t i)
{
    return i < bits.size() && bits[i];
}

void setBitAt(std::vector<bool>& bits, size_t i, bool value)
{
    if (i < bits.size())
        bits[i] = value;
}

// Empties a map and releases its memory.
void clearMap(TopTools_IndexedMapOfShape& map)
{
    map.Clear(true);
}
} // namespace

HxOccTopologyMap::HxOccTopologyMap() = default;
HxOccTopologyMap::~HxOccTopologyMap() = default;

void HxOccTopologyMap::build(const TopoDS_Shape& shape)
{
    // MapShapes adds to whatever a map holds, so without the clear a rebuild would keep the
    // previous shape's sub-shapes.
    clear();
    // Must run before the solid face lists and the characteristic sizes, which look up and iterate
    // m_edges and m_faces.
    buildEdgeTypes(shape);
    buildFaceTypes(shape);
    TopExp::MapShapes(shape, TopAbs_VERTEX, m_vertices);
    TopExp::MapShapes(shape, TopAbs_WIRE, m_wires);
    TopExp::MapShapes(shape, TopAbs_SHELL, m_shells);
    TopExp::MapShapes(shape, TopAbs_SOLID, m_solids);
    TopExp::MapShapes(shape, TopAbs_COMPSOLID, m_compSolids);
    TopExp::MapShapes(shape, TopAbs_COMPOUND, m_compounds);

    m_solidDS.resize(static_cast<size_t>(m_solids.Extent()));
    for (int s = 1; s <= m_solids.Extent(); ++s)
        for (TopExp_Explorer explorer(m_solids(s), TopAbs_FACE); explorer.More(); explorer.Next())
            m_solidDS[static_cast<size_t>(s - 1)].faceIndices.push_back(
                m_faces.FindIndex(explorer.Current()));

    // Every sub-shape starts visible; the reversed flags below likewise start all false, one per
    // edge and per face.
    m_vertexVisibility.assign(static_cast<size_t>(m_vertices.Extent()), true);
    m_edgeVisibility.assign(static_cast<size_t>(m_edges.Extent()), true);
    m_faceVisibility.assign(static_cast<size_t>(m_faces.Extent()), true);

    const std::vector<HxOccDiscretePointsGen::OBB> faceBoxes = buildCharacteristicSizes();
    buildCharacteristicPoints(faceBoxes);

    m_edgeReversedFlags.assign(static_cast<size_t>(m_edges.Extent()), false);
    m_faceReversedFlags.assign(static_cast<size_t>(m_faces.Extent()), false);
}

void HxOccTopologyMap::buildEdgeTypes(const TopoDS_Shape& shape)
{
    // The ancestor map lists the edges of the faces first, then the edges that lie on no face.
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, ancestors);
    for (int k = 1; k <= ancestors.Extent(); ++k)
    {
        // The ancestor keys are unique and m_edges was cleared, so Add gives index k and
        // m_edgeTypes[k - 1] describes m_edges(k); an edge without face ancestors is free.
        m_edges.Add(ancestors.FindKey(k));
        m_edgeTypes.push_back(ancestors(k).IsEmpty() ? HxOccFreeEdge : HxOccFaceEdge);
    }
}

void HxOccTopologyMap::buildFaceTypes(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(shape, TopAbs_FACE, TopAbs_SOLID, ancestors);
    for (int k = 1; k <= ancestors.Extent(); ++k)
    {
        m_faces.Add(ancestors.FindKey(k));
        // A face lying in no solid is free; m_faces and m_faceTypes keep the same index alignment
        // as the edges.
        m_faceTypes.push_back(ancestors(k).IsEmpty() ? HxOccFreeFace : HxOccSolidFace);
    }
}

std::vector<HxOccDiscretePointsGen::OBB> HxOccTopologyMap::buildCharacteristicSizes()
{
    m_edgeCharacteristicLength.assign(static_cast<size_t>(m_edges.Extent()), 0.0);
    m_faceCharacteristicLength.assign(static_cast<size_t>(m_faces.Extent()), 0.0);
    for (int e = 1; e <= m_edges.Extent(); ++e)
    {
        const BRepAdaptor_Curve curve(TopoDS::Edge(m_edges(e)));
        // Arc length over the edge's full parameter range, computed to a tolerance of 1e-7.
        m_edgeCharacteristicLength[static_cast<size_t>(e - 1)] =
            GCPnts_AbscissaPoint::Length(curve, curve.FirstParameter(), curve.LastParameter(), 1e-7);
    }
    std::vector<HxOccDiscretePointsGen::OBB> boxes(static_cast<size_t>(m_faces.Extent()));
    for (int f = 1; f <= m_faces.Extent(); ++f)
    {
        // A fresh generator per face; the box is written in place into boxes.
        HxOccDiscretePointsGen generator;
        HxOccDiscretePointsGen::OBB& box = boxes[static_cast<size_t>(f - 1)];
        generator.computeOBB(TopoDS::Face(m_faces(f)), box);
        // The mean of the box's first two side lengths: sides 4 and 2 give 3.
        m_faceCharacteristicLength[static_cast<size_t>(f - 1)] = (box.length.x() + box.length.y()) * 0.5;
    }
    return boxes;
}

void HxOccTopologyMap::clear()
{
    for (TopTools_IndexedMapOfShape* map :
         {&m_vertices, &m_edges, &m_faces, &m_solids, &m_wires, &m_shells, &m_compSolids, &m_compounds})
        clearMap(*map);
    m_edgeTypes.clear();
    m_faceTypes.clear();
    m_solidDS.clear();
    m_vertexVisibility.clear();
    m_edgeVisibility.clear();
    m_faceVisibility.clear();
    m_edgeCharacteristicLength.clear();
    m_faceCharacteristicLength.clear();
    m_edgeCharacteristicPoints.clear();
    m_faceCharacteristicPoints.clear();
    m_solidCharacteristicPoints.clear();
    m_edgeReversedFlags.clear();
    m_faceReversedFlags.clear();
}

bool HxOccTopologyMap::isVertexVisible(size_t i) const
{
    return bitAt(m_vertexVisibility, i);
}

bool HxOccTopologyMap::isEdgeVisible(size_t i) const
{
    return bitAt(m_edgeVisibility, i);
}

bool HxOccTopologyMap::isFaceVisible(size_t i) const
{
    return bitAt(m_faceVisibility, i);
}

bool HxOccTopologyMap::isSolidVisible(size_t i) const
{
    if (i >= m_solidDS.size())
        return false;
    for (int f : m_solidDS[i].faceIndices)
        if (f < 1 || !isFaceVisible(static_cast<size_t>(f - 1)))
            return false;
    return true;
}

void HxOccTopologyMap::setVertexVisible(size_t i, bool visible)
{
    setBitAt(m_vertexVisibility, i, visible);
}

void HxOccTopologyMap::setEdgeVisible(size_t i, bool visible)
{
    setBitAt(m_edgeVisibility, i, visible);
}

void HxOccTopologyMap::setFaceVisible(size_t i, bool visible)
{
    setBitAt(m_faceVisibility, i, visible);
}

void HxOccTopologyMap::setVertexVisible(bool visible)
{
    std::fill(m_vertexVisibility.begin(), m_vertexVisibility.end(), visible);
}

void HxOccTopologyMap::setEdgeVisible(bool visible)
{
    std::fill(m_edgeVisibility.begin(), m_edgeVisibility.end(), visible);
}

void HxOccTopologyMap::setFaceVisible(bool visible)
{
    std::fill(m_faceVisibility.begin(), m_faceVisibility.end(), visible);
}

void HxOccTopologyMap::setVisible(bool visible)
{
    setVertexVisible(visible);
    setEdgeVisible(visible);
    setFaceVisible(visible);
}

HxOccTopologyMap::VisibilityState HxOccTopologyMap::visibilityState(bool vertices, bool edges, bool faces,
                                                                    bool solids) const
{
    size_t visible = 0;
    size_t hidden = 0;
    // Counts one element and reports true as soon as both a visible and a hidden one have been
    // seen, which ends the scan early.
    auto count = [&](bool isVisible)
    {
        ++(isVisible ? visible : hidden);
        return visible > 0 && hidden > 0;
    };
    for (const auto& [wanted, bits] :
         {std::make_pair(vertices, &m_vertexVisibility), std::make_pair(edges, &m_edgeVisibility),
          std::make_pair(faces, &m_faceVisibility)})
        if (wanted)
            for (bool bit : *bits)
                if (count(bit))
                    return PartlyVisible;
    if (solids)
        for (size_t i = 0; i < m_solidDS.size(); ++i)
            if (count(isSolidVisible(i)))
                return PartlyVisible;
    // With nothing counted, because no list was chosen or the chosen ones are empty, the result is
    // AllHidden. All vertices visible and one face hidden, with vertices and faces chosen, gives
    // PartlyVisible; a solid counts once, hidden if any of its faces is.
    return visible > 0 ? AllVisible : AllHidden;
}

std::string HxOccTopologyMap::getInfo() const
{
    std::ostringstream out;
    // The classic locale keeps the counts free of digit grouping whatever the global locale is.
    out.imbue(std::locale::classic());
    out << "TOPOLOGY MAP:\n";
    out << "compounds: " << m_compounds.Extent() << "\n";
    out << "compsolids: " << m_compSolids.Extent() << "\n";
    out << "solids: " << m_solids.Extent() << "\n";
    out << "shells: " << m_shells.Extent() << "\n";
    out << "faces: " << m_faces.Extent() << "\n";
    out << "wires: " << m_wires.Extent() << "\n";
    out << "edges: " << m_edges.Extent() << "\n";
    out << "vertices: " << m_vertices.Extent() << "\n";
    out << "solid ds: \n";
    for (size_t i = 0; i < m_solidDS.size(); ++i)
    {
        // A solid with face list 1, 2, 3 prints as "  [0] = ( 1 2 3 )", its 0-based position
        // first.
        out << "  [" << i << "] = ( ";
        for (int f : m_solidDS[i].faceIndices)
            out << f << " ";
        out << ")\n";
    }
    return out.str();
}
