// Reading the points and surface elements of a netgen mesh.

#include <meshing.hpp>

#include "BvNglib.h"

#include <algorithm>

namespace nglib
{
Ng_Result Ng_OCC_MPC_GetSizes(Ng_Mesh* mesh, int& pointCount, int& segmentCount, int& surfaceElementCount,
                              int& volumeElementCount)
{
    if (!mesh)
        return NG_ERROR;
    const netgen::Mesh& m = *reinterpret_cast<const netgen::Mesh*>(mesh);
    pointCount = static_cast<int>(m.GetNP());
    segmentCount = m.GetNSeg();
    surfaceElementCount = static_cast<int>(m.GetNSE());
    volumeElementCount = static_cast<int>(m.GetNE());
    return NG_OK;
}

Ng_Result Ng_OCC_MPC_GetPoint(Ng_Mesh* mesh, int point, double* xyz)
{
    if (!mesh || !xyz)
        return NG_ERROR;
    const netgen::Mesh& m = *reinterpret_cast<const netgen::Mesh*>(mesh);
    // Callers number points from 1, and netgen's index is offset by PointIndex::BASE.
    if (point < 1 || static_cast<size_t>(point) > m.GetNP())
        return NG_ERROR;
    const netgen::MeshPoint& p = m.Point(netgen::PointIndex(point - 1 + netgen::PointIndex::BASE));
    for (int k = 0; k < 3; ++k)
        xyz[k] = p(k);
    return NG_OK;
}

Ng_Result Ng_OCC_MPC_GetSurfaceElement(Ng_Mesh* mesh, int element, int* points, double* xy, int& pointCount,
                                       bool& isQuad)
{
    if (!mesh || !points || !xy)
        return NG_ERROR;
    const netgen::Mesh& m = *reinterpret_cast<const netgen::Mesh*>(mesh);
    if (element < 1 || static_cast<size_t>(element) > m.GetNSE())
        return NG_ERROR;
    // Netgen's surface element index starts at 0.
    const netgen::Element2d& el = m.SurfaceElement(netgen::SurfaceElementIndex(element - 1));
    // The cap keeps writes within the caller's buffer. An element with more points is reported
    // with only the first NG_SURFACE_ELEMENT_MAXPOINTS.
    const int count = std::min<int>(el.GetNP(), NG_SURFACE_ELEMENT_MAXPOINTS);
    for (int k = 0; k < count; ++k)
    {
        // Converts back to the 1-based numbers that Ng_OCC_MPC_GetPoint accepts.
        points[k] = static_cast<int>(el[k]) - netgen::PointIndex::BASE + 1;
        // Only the first four points get x and y, so xy needs eight entries. z is not returned.
        if (k < 4)
        {
            const netgen::MeshPoint& p = m.Point(el[k]);
            xy[2 * k] = p(0);
            xy[2 * k + 1] = p(1);
        }
    }
    pointCount = count;
    // The six- and eight-point second-order quadrilaterals count as quadrilaterals too.
    isQuad = el.GetType() == netgen::QUAD || el.GetType() == netgen::QUAD6 || el.GetType() == netgen::QUAD8;
    return NG_OK;
}
} // namespace nglib
