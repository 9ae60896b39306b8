/*
 * Wraps one TopoDS_Shape together with its HxOccTopologyMap, which is rebuilt by the constructor
 * and by setTransformation. Before each rebuild, every face's tolerances are refreshed. The public
 * index queries translate between 0-based indices and the 1-based indexed maps of OpenCASCADE. The
 * child and parent queries walk the stored sub-shapes with TopExp_Explorer. Both transform methods
 * go through a copying BRepBuilderAPI_Transform and differ only in how they read the Eigen matrix.
 */
#include "HxOccShape.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <Standard_NullObject.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <boost/make_shared.hpp>
#include <gp_Trsf.hxx>

namespace
{
// Only the four sub-shape kinds are mapped; any other value gives TopAbs_SHAPE, which isContained
// uses to reject the kind.
TopAbs_ShapeEnum occType(HxSubShapeType type)
{
    switch (type)
    {
    case HxSubShapeVertex:
        return TopAbs_VERTEX;
    case HxSubShapeEdge:
        return TopAbs_EDGE;
    case HxSubShapeFace:
        return TopAbs_FACE;
    case HxSubShapeSolid:
        return TopAbs_SOLID;
    }
    return TopAbs_SHAPE;
}

// Child and parent queries go from a larger kind to a smaller one: vertex < edge < face < solid.
bool isContained(HxSubShapeType inner, HxSubShapeType outer)
{
    // Equal kinds are rejected, and so is any kind without an OpenCASCADE type, so listOf never
    // returns null once this check has passed.
    return inner < outer && occType(inner) != TopAbs_SHAPE && occType(outer) != TopAbs_SHAPE;
}

// An index past the end of the flag list is ignored silently, as it is in setAt.
void toggleAt(std::vector<bool>& flags, size_t i)
{
    if (i < flags.size())
        flags[i] = !flags[i];
}

void setAt(std::vector<bool>& flags, size_t i, bool value)
{
    if (i < flags.size())
        flags[i] = value;
}

TopoDS_Shape transformed(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    // The third argument asks for the geometry to be copied, not only relocated.
    BRepBuilderAPI_Transform transform(shape, trsf, true);
    return transform.Shape();
}
} // namespace

HxOccShape::HxOccShape() = default;

HxOccShape::HxOccShape(const TopoDS_Shape& shape) : m_shape(shape)
{
    BuildTopologyMap();
}

HxOccShape::~HxOccShape() = default;

TopAbs_ShapeEnum HxOccShape::GetShapeType() const
{
    // OpenCASCADE would dereference the missing underlying shape.
    if (m_shape.IsNull())
        throw Standard_NullObject("HxOccShape::GetShapeType: null shape");
    return m_shape.ShapeType();
}

void HxOccShape::BuildTopologyMap()
{
    // A null shape leaves the map as it is, which is empty for a default-built wrapper.
    if (m_shape.IsNull())
        return;
    // Updates the shared underlying faces, so every copy of the shape sees the refreshed tolerances.
    for (TopExp_Explorer explorer(m_shape, TopAbs_FACE); explorer.More(); explorer.Next())
        BRepTools::Update(TopoDS::Face(explorer.Current()));
    m_topologyMap.build(m_shape);
}

const TopTools_IndexedMapOfShape* HxOccShape::listOf(HxSubShapeType type) const
{
    switch (type)
    {
    case HxSubShapeVertex:
        return &m_topologyMap.vertices();
    case HxSubShapeEdge:
        return &m_topologyMap.edges();
    case HxSubShapeFace:
        return &m_topologyMap.faces();
    case HxSubShapeSolid:
        return &m_topologyMap.solids();
    }
    // Null for any unmapped kind; callers dereference the result only after isContained has
    // passed.
    return nullptr;
}

void HxOccShape::setEdgeReversedFlag(size_t i, bool reversed)
{
    setAt(m_topologyMap.edgeReversedFlags(), i, reversed);
}

void HxOccShape::setFaceReversedFlag(size_t i, bool reversed)
{
    setAt(m_topologyMap.faceReversedFlags(), i, reversed);
}

void HxOccShape::toggleEdgeReversedFlag(size_t i)
{
    toggleAt(m_topologyMap.edgeReversedFlags(), i);
}

void HxOccShape::toggleFaceReversedFlag(size_t i)
{
    toggleAt(m_topologyMap.faceReversedFlags(), i);
}

int HxOccShape::find(const boost::shared_ptr<HxOccShape>& other) const
{
    if (!other || other->IsNull())
        return -1;
    const TopTools_IndexedMapOfShape* list = nullptr;
    switch (other->GetShapeType())
    {
    case TopAbs_VERTEX:
        list = &m_topologyMap.vertices();
        break;
    case TopAbs_EDGE:
        list = &m_topologyMap.edges();
        break;
    case TopAbs_FACE:
        list = &m_topologyMap.faces();
        break;
    case TopAbs_SOLID:
        list = &m_topologyMap.solids();
        break;
    default:
        return -1;
    }
    // FindIndex gives 0 for a shape that is not in the map, so an absent sub-shape comes out as
    // -1.
    return list->FindIndex(other->GetShape()) - 1;
}

HxOccFaceProperties HxOccShape::getFaceProperties(int index) const
{
    if (index < 0 || index >= m_topologyMap.faces().Extent())
        return HxOccFaceProperties();
    // The 0-based index is shifted to the map's 1-based position, so index 0 reads faces(1).
    return HxOccFaceProperties(TopoDS::Face(m_topologyMap.faces()(index + 1)));
}

std::set<int> HxOccShape::getSubshapeChildren(int index, HxSubShapeType type, HxSubShapeType childType) const
{
    std::set<int> result;
    // This check must come before the dereferences below, which would otherwise read through a
    // null list.
    if (!isContained(childType, type))
        return result;
    const TopTools_IndexedMapOfShape& list = *listOf(type);
    const TopTools_IndexedMapOfShape& children = *listOf(childType);
    if (index < 0 || index >= list.Extent())
        return result;
    // The explorer can visit the same child more than once, for example a vertex shared by two
    // edges of a face; the set keeps it only once.
    for (TopExp_Explorer explorer(list(index + 1), occType(childType)); explorer.More(); explorer.Next())
    {
        const int found = children.FindIndex(explorer.Current());
        if (found > 0)
            result.insert(found - 1);
    }
    return result;
}

std::set<int> HxOccShape::getSubshapeParents(int index, HxSubShapeType type, HxSubShapeType parentType) const
{
    std::set<int> result;
    if (!isContained(type, parentType))
        return result;
    const TopTools_IndexedMapOfShape& list = *listOf(type);
    const TopTools_IndexedMapOfShape& parents = *listOf(parentType);
    if (index < 0 || index >= list.Extent())
        return result;
    const TopoDS_Shape& child = list(index + 1);
    // This scans every parent, at a cost of about parents times children. The break stops the scan
    // of one parent at its first match.
    for (int p = 1; p <= parents.Extent(); ++p)
        for (TopExp_Explorer explorer(parents(p), occType(type)); explorer.More(); explorer.Next())
            if (explorer.Current().IsSame(child))
            {
                result.insert(p - 1);
                break;
            }
    return result;
}

boost::shared_ptr<HxOccShape> HxOccShape::GetTransformedCopy(const Eigen::Matrix4d& matrix) const
{
    gp_Trsf trsf;
    // Here the translation's x component comes from matrix(3, 0), not matrix(0, 3) as in
    // setTransformation.
    trsf.SetValues(matrix(0, 0), matrix(1, 0), matrix(2, 0), matrix(3, 0), matrix(0, 1), matrix(1, 1),
                   matrix(2, 1), matrix(3, 1), matrix(0, 2), matrix(1, 2), matrix(2, 2), matrix(3, 2));
    // The new wrapper builds its own topology map, so visibility and reversed flags start fresh in
    // the copy.
    return boost::make_shared<HxOccShape>(transformed(m_shape, trsf));
}

void HxOccShape::setTransformation(const Eigen::Matrix4d& matrix)
{
    gp_Trsf trsf;
    trsf.SetValues(matrix(0, 0), matrix(0, 1), matrix(0, 2), matrix(0, 3), matrix(1, 0), matrix(1, 1),
                   matrix(1, 2), matrix(1, 3), matrix(2, 0), matrix(2, 1), matrix(2, 2), matrix(2, 3));
    m_shape = transformed(m_shape, trsf);
    // Runs only after the transform succeeded.
    BuildTopologyMap();
}
