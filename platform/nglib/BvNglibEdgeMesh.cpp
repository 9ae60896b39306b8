/*
 * Builds the prescribed edge meshes handed to the face mesher. New makes an empty one, Resize
 * gives it one empty point list per edge, SetEdgeNumPoints sizes one edge's list with unset
 * points, SetPoint fills one entry, and Delete frees it. Calls must come in that order, because
 * each resize discards the points set before it. The setters answer bad numbers, null handles and
 * allocation failure with NG_ERROR instead of throwing.
 */
#include "BvNglibEdgeMesh.h"

#include <cmath>
#include <new>

namespace nglib
{
namespace
{
// The edge's point list for a 1-based edge number, or null when out of range.
std::vector<Ng_OCC_MPC_EdgeMesh::Point>* edgePoints(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edge)
{
    // Edge numbers are 1-based: with three edges, edge 3 maps to index 2, while edge 0 or edge 4
    // gives null.
    if (!edgeMesh || edge < 1 || static_cast<size_t>(edge) > edgeMesh->edges.size())
        return nullptr;
    return &edgeMesh->edges[edge - 1];
}
} // namespace

Ng_OCC_MPC_EdgeMesh* Ng_OCC_MPC_EdgeMesh_New()
{
    return new (std::nothrow) Ng_OCC_MPC_EdgeMesh;
}

Ng_Result Ng_OCC_MPC_EdgeMesh_Resize(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edgeCount)
{
    if (!edgeMesh || edgeCount < 0)
        return NG_ERROR;
    try
    {
        // Every existing list is replaced by an empty one, so resizing again drops all points
        // already set.
        edgeMesh->edges.assign(edgeCount, {});
    }
    catch (const std::bad_alloc&)
    {
        return NG_ERROR;
    }
    return NG_OK;
}

Ng_Result Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edge, int pointCount)
{
    std::vector<Ng_OCC_MPC_EdgeMesh::Point>* points = edgePoints(edgeMesh, edge);
    if (!points || pointCount < 2)
        return NG_ERROR;
    try
    {
        // Reassigning clears every set flag, so each point of the edge must be given again after
        // this call.
        points->assign(pointCount, {});
    }
    catch (const std::bad_alloc&)
    {
        return NG_ERROR;
    }
    return NG_OK;
}

Ng_Result Ng_OCC_MPC_EdgeMesh_SetPoint(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edge, int point, double x, double y,
                                       double z, double t)
{
    std::vector<Ng_OCC_MPC_EdgeMesh::Point>* points = edgePoints(edgeMesh, edge);
    if (!points || point < 0 || static_cast<size_t>(point) >= points->size())
        return NG_ERROR;
    // A non-finite value is refused and the point keeps set false, which the boundary checks later
    // reject.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(t))
        return NG_ERROR;
    (*points)[point] = {x, y, z, t, true};
    return NG_OK;
}

void Ng_OCC_MPC_EdgeMesh_Delete(Ng_OCC_MPC_EdgeMesh* edgeMesh)
{
    delete edgeMesh;
}
} // namespace nglib
