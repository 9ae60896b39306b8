/*
 * Tests a shape for manifold topology by walking it with an explicit stack. Compounds are opened,
 * and a compsolid or a null shape fails at once. A shell fails when an edge has more than two
 * faces, and a wire fails when a vertex has more than two edges. Every other shape type, solids
 * included, passes without a check.
 */
#include "HxOccManifoldUtils.h"

#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <vector>

namespace
{
// True when no sub-shape of kind inner has more than two ancestors of kind outer within shape.
bool atMostTwoAncestors(const TopoDS_Shape& shape, TopAbs_ShapeEnum inner, TopAbs_ShapeEnum outer)
{
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    // For example, three faces meeting on one edge give that edge three ancestors, so the test
    // answers false.
    TopExp::MapShapesAndAncestors(shape, inner, outer, ancestors);
    for (int i = 1; i <= ancestors.Extent(); ++i)
        if (ancestors.FindFromIndex(i).Extent() > 2)
            return false;
    return true;
}
} // namespace

bool HxOccManifoldUtils::isManifold(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> pending{shape};
    while (!pending.empty())
    {
        const TopoDS_Shape current = pending.back();
        pending.pop_back();
        if (current.IsNull())
            return false;
        switch (current.ShapeType())
        {
        case TopAbs_COMPOUND:
        {
            // Pushed in reverse so the members are tested in iteration order.
            std::vector<TopoDS_Shape> members;
            // Both true arguments carry the compound's orientation and location onto its members.
            for (TopoDS_Iterator it(current, true, true); it.More(); it.Next())
                members.push_back(it.Value());
            pending.insert(pending.end(), members.rbegin(), members.rend());
            break;
        }
        case TopAbs_COMPSOLID:
            return false;
        case TopAbs_SHELL:
            if (!atMostTwoAncestors(current, TopAbs_EDGE, TopAbs_FACE))
                return false;
            break;
        case TopAbs_WIRE:
            if (!atMostTwoAncestors(current, TopAbs_VERTEX, TopAbs_EDGE))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
