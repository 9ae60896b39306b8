#pragma once

#include "HXOCCExport.h"
#include "HxOccDiscretePointsGen.h"
#include "HxOccEdgeType.h"
#include "HxOccFaceType.h"

#include <Eigen/Core>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstddef>
#include <string>
#include <vector>

class TopoDS_Shape;

// The indexed topology of one shape: a list per kind of sub-shape, edge and face types, the face lists
// of the solids, visibility bits, reversed flags, characteristic lengths and points. The OpenCASCADE
// maps count from 1; every list and getter here counts from 0 (position i is map index i + 1).
class HXOCC_EXPORT HxOccTopologyMap
{
public:
    struct SolidDS_t
    {
        // 1-based face-map index of every face met exploring the solid, repeats kept (0: not found).
        std::vector<int> faceIndices;
    };

    enum VisibilityState
    {
        AllVisible = 0,
        AllHidden = 1,
        PartlyVisible = 2
    };

    HxOccTopologyMap();
    HxOccTopologyMap(const HxOccTopologyMap&) = delete;
    HxOccTopologyMap& operator=(const HxOccTopologyMap&) = delete;
    ~HxOccTopologyMap();

    const TopTools_IndexedMapOfShape& vertices() const { return m_vertices; }
    const TopTools_IndexedMapOfShape& edges() const { return m_edges; }
    const TopTools_IndexedMapOfShape& faces() const { return m_faces; }
    const TopTools_IndexedMapOfShape& solids() const { return m_solids; }
    const TopTools_IndexedMapOfShape& wires() const { return m_wires; }
    const TopTools_IndexedMapOfShape& shells() const { return m_shells; }
    const TopTools_IndexedMapOfShape& compSolids() const { return m_compSolids; }
    const TopTools_IndexedMapOfShape& compounds() const { return m_compounds; }
    const std::vector<HxOccEdgeType>& edgeTypes() const { return m_edgeTypes; }
    const std::vector<HxOccFaceType>& faceTypes() const { return m_faceTypes; }
    const std::vector<SolidDS_t>& solidDS() const { return m_solidDS; }
    const std::vector<double>& edgeCharacteristicLength() const { return m_edgeCharacteristicLength; }
    const std::vector<double>& faceCharacteristicLength() const { return m_faceCharacteristicLength; }
    const std::vector<bool>& edgeReversedFlags() const { return m_edgeReversedFlags; }
    std::vector<bool>& edgeReversedFlags() { return m_edgeReversedFlags; }
    const std::vector<bool>& faceReversedFlags() const { return m_faceReversedFlags; }
    std::vector<bool>& faceReversedFlags() { return m_faceReversedFlags; }

    // Out-of-range positions read as false and are ignored by the setters.
    bool isVertexVisible(size_t i) const;
    bool isEdgeVisible(size_t i) const;
    bool isFaceVisible(size_t i) const;
    // True when every face of solid i is visible (a solid without faces included).
    bool isSolidVisible(size_t i) const;
    void setVertexVisible(size_t i, bool visible);
    void setEdgeVisible(size_t i, bool visible);
    void setFaceVisible(size_t i, bool visible);
    void setVertexVisible(bool visible);
    void setEdgeVisible(bool visible);
    void setFaceVisible(bool visible);
    void setVisible(bool visible);
    VisibilityState visibilityState(bool vertices, bool edges, bool faces, bool solids) const;

    // A text report of the counts and the solids' face lists.
    std::string getInfo() const;

    // Representative points in model space; (0, 0, 0) for an index at or beyond the count.
    Eigen::Vector3d getVertexCharacteristicPoint(size_t index) const;
    Eigen::Vector3d getEdgeCharacteristicPoint(size_t index) const;
    Eigen::Vector3d getFaceCharacteristicPoint(size_t index) const;
    Eigen::Vector3d getSolidCharacteristicPoint(size_t index) const;

private:
    friend class HxOccShape;

    // Clears and rebuilds everything from shape. OpenCASCADE failures pass to the caller and leave
    // the map partly filled; failures of single characteristic points are caught and reported.
    void build(const TopoDS_Shape& shape);
    void buildEdgeTypes(const TopoDS_Shape& shape);
    void buildFaceTypes(const TopoDS_Shape& shape);
    // Returns the oriented boxes of the faces, which the characteristic points reuse.
    std::vector<HxOccDiscretePointsGen::OBB> buildCharacteristicSizes();
    void buildCharacteristicPoints(const std::vector<HxOccDiscretePointsGen::OBB>& faceBoxes);
    void clear();

    TopTools_IndexedMapOfShape m_vertices;
    TopTools_IndexedMapOfShape m_edges;
    TopTools_IndexedMapOfShape m_faces;
    TopTools_IndexedMapOfShape m_solids;
    TopTools_IndexedMapOfShape m_wires;
    TopTools_IndexedMapOfShape m_shells;
    TopTools_IndexedMapOfShape m_compSolids;
    TopTools_IndexedMapOfShape m_compounds;
    std::vector<HxOccEdgeType> m_edgeTypes;
    std::vector<HxOccFaceType> m_faceTypes;
    std::vector<SolidDS_t> m_solidDS;
    std::vector<bool> m_vertexVisibility;
    std::vector<bool> m_edgeVisibility;
    std::vector<bool> m_faceVisibility;
    std::vector<double> m_edgeCharacteristicLength;
    std::vector<double> m_faceCharacteristicLength;
    std::vector<Eigen::Vector3d> m_edgeCharacteristicPoints;
    std::vector<Eigen::Vector3d> m_faceCharacteristicPoints;
    std::vector<Eigen::Vector3d> m_solidCharacteristicPoints;
    std::vector<bool> m_edgeReversedFlags;
    std::vector<bool> m_faceReversedFlags;
};
