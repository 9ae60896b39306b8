#pragma once

#include "HXOCCExport.h"
#include "HxOccFaceProperties.h"
#include "HxOccTopologyMap.h"
#include "HxSubShapeType.h"

#include <Eigen/Core>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>
#include <boost/shared_ptr.hpp>
#include <set>

// One OpenCASCADE shape with its indexed topology map: the unit of exchange of the wrapper library,
// shared through boost::shared_ptr. Sub-shape indices count from 0 (position in the map's lists);
// sub-shapes are identified by underlying shape and location, orientation ignored.
class HXOCC_EXPORT HxOccShape
{
public:
    HxOccShape();
    // Keeps a handle copy of shape (geometry shared) and builds the topology map; OpenCASCADE
    // failures of the build pass to the caller.
    explicit HxOccShape(const TopoDS_Shape& shape);
    HxOccShape(const HxOccShape&) = delete;
    HxOccShape& operator=(const HxOccShape&) = delete;
    ~HxOccShape();

    // Changing the shape through the non-const reference does not rebuild the topology map.
    TopoDS_Shape& GetShape() { return m_shape; }
    const TopoDS_Shape& GetShape() const { return m_shape; }
    // Raises Standard_NullObject for a null shape (callers test IsNull first).
    TopAbs_ShapeEnum GetShapeType() const;
    bool IsNull() const { return m_shape.IsNull(); }
    const HxOccTopologyMap& GetTopologyMap() const { return m_topologyMap; }
    HxOccTopologyMap& GetTopologyMapRef() { return m_topologyMap; }

    bool isVertexVisible(size_t i) const { return m_topologyMap.isVertexVisible(i); }
    bool isEdgeVisible(size_t i) const { return m_topologyMap.isEdgeVisible(i); }
    bool isFaceVisible(size_t i) const { return m_topologyMap.isFaceVisible(i); }
    bool isSolidVisible(size_t i) const { return m_topologyMap.isSolidVisible(i); }
    void setVertexVisible(size_t i, bool visible) { m_topologyMap.setVertexVisible(i, visible); }
    void setEdgeVisible(size_t i, bool visible) { m_topologyMap.setEdgeVisible(i, visible); }
    void setFaceVisible(size_t i, bool visible) { m_topologyMap.setFaceVisible(i, visible); }
    void setVertexVisible(bool visible) { m_topologyMap.setVertexVisible(visible); }
    void setEdgeVisible(bool visible) { m_topologyMap.setEdgeVisible(visible); }
    void setFaceVisible(bool visible) { m_topologyMap.setFaceVisible(visible); }
    void setVisible(bool visible) { m_topologyMap.setVisible(visible); }
    void setEdgeReversedFlag(size_t i, bool reversed);
    void setFaceReversedFlag(size_t i, bool reversed);
    void toggleEdgeReversedFlag(size_t i);
    void toggleFaceReversedFlag(size_t i);

    // Position of other's shape among this shape's vertices, edges, faces or solids (by other's type);
    // -1 when absent, for an empty or null other, and for other types.
    int find(const boost::shared_ptr<HxOccShape>& other) const;
    // Properties of face index; empty properties for an index out of range.
    HxOccFaceProperties getFaceProperties(int index) const;
    // Sub-shapes of kind childType inside sub-shape index of kind type (edge: vertices; face: vertices,
    // edges; solid: vertices, edges, faces). Other combinations and bad indices give an empty set.
    std::set<int> getSubshapeChildren(int index, HxSubShapeType type, HxSubShapeType childType) const;
    // Sub-shapes of kind parentType holding sub-shape index of kind type (vertex: edges, faces,
    // solids; edge: faces, solids; face: solids). Other combinations and bad indices give an empty set.
    std::set<int> getSubshapeParents(int index, HxSubShapeType type, HxSubShapeType parentType) const;

    // A new wrapper around a transformed copy. The 3 x 4 transformation is read from the first twelve
    // coefficients in column-major order: row r, column c from matrix(c, r).
    boost::shared_ptr<HxOccShape> GetTransformedCopy(const Eigen::Matrix4d& matrix) const;
    // Transforms in place by the upper 3 x 4 block (translation in column 3) and rebuilds the map,
    // which resets every visibility bit and reversed flag. A failure leaves the shape unchanged.
    void setTransformation(const Eigen::Matrix4d& matrix);

private:
    void BuildTopologyMap();
    const TopTools_IndexedMapOfShape* listOf(HxSubShapeType type) const;

    TopoDS_Shape m_shape;
    HxOccTopologyMap m_topologyMap;
};
