// Characteristic points of the topology map: edge middles by arc length, points well inside the
// faces, and a point inside the first face of every solid.
#include "HxOccFacePointSearch.h"
#include "HxOccTopologyMap.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <Standard_NullObject.hxx>
#include <TopoDS.hxx>
#include <exception>
#include <iostream>

namespace
{
Eigen::Vector3d toEigen(const gp_Pnt& p)
{
    return Eigen::Vector3d(p.X(), p.Y(), p.Z());
}

// The point at the curve's first parameter, used as the fallback when edgeMiddle throws.
Eigen::Vector3d startPoint(const TopoDS_Edge& edge)
{
    const BRepAdaptor_Curve curve(edge);
    return toEigen(curve.Value(curve.FirstParameter()));
}

// The point at half the arc length; the start point for a degenerated or vanishing edge, and when the
// half-length parameter cannot be found.
Eigen::Vector3d edgeMiddle(const TopoDS_Edge& edge, double length)
{
    const BRepAdaptor_Curve curve(edge);
    const double u0 = curve.FirstParameter();
    // The locator walks an arc length of length/2 from u0, so an edge of length 10 yields the
    // point 5 along it; the 1e-7 threshold keeps a vanishing length from reaching the locator at
    // all.
    if (!BRep_Tool::Degenerated(edge) && length > 1e-7)
    {
        const GCPnts_AbscissaPoint locator(curve, length * 0.5, u0);
        if (locator.IsDone())
            return toEigen(curve.Value(locator.Parameter()));
    }
    return toEigen(curve.Value(u0));
}

// The surface point of box coordinates p.
Eigen::Vector3d surfacePoint(const Handle(Geom_Surface) & surface, const HxOccDiscretePointsGen::OBB& box,
                             const Eigen::Vector2d& p)
{
    // Box coordinates become surface parameters as origin + axes·p; with origin (1,2), identity
    // axes and p (0.5,0.25), uv is (1.5,2.25).
    const Eigen::Vector2d uv = box.origin + box.axes * p;
    return toEigen(surface->Value(uv.x(), uv.y()));
}

// Only valid inside a catch handler: the bare throw rethrows the exception in flight, and outside
// a handler it calls std::terminate.
void reportCurrentException()
{
    try
    {
        // Rethrowing lets the handlers below pick the message by exception type.
        throw;
    }
    catch (const Standard_Failure& failure)
    {
        std::cerr << "OCC exception: " << failure.GetMessageString() << std::endl;
    }
    catch (const std::exception& exception)
    {
        std::cerr << "STD exception: " << exception.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << "Unknown exception" << std::endl;
    }
}
} // namespace

// OpenCASCADE maps count from 1 and the vectors from 0; faceBoxes is read at every face index and
// m_edgeCharacteristicLength at every edge index, so both need at least one entry per face or
// edge.
void HxOccTopologyMap::buildCharacteristicPoints(const std::vector<HxOccDiscretePointsGen::OBB>& faceBoxes)
{
    // Every entry starts at zero, so a face or solid whose step fails or is skipped reads as the
    // origin.
    m_edgeCharacteristicPoints.assign(static_cast<size_t>(m_edges.Extent()), Eigen::Vector3d::Zero());
    m_faceCharacteristicPoints.assign(static_cast<size_t>(m_faces.Extent()), Eigen::Vector3d::Zero());
    m_solidCharacteristicPoints.assign(m_solidDS.size(), Eigen::Vector3d::Zero());
    // The second point of each face exists only to feed the solid loop below.
    std::vector<Eigen::Vector3d> secondPoints(static_cast<size_t>(m_faces.Extent()), Eigen::Vector3d::Zero());

    for (int e = 1; e <= m_edges.Extent(); ++e)
    {
        const TopoDS_Edge& edge = TopoDS::Edge(m_edges(e));
        // Map index e = 1 is vector slot i = 0.
        const size_t i = static_cast<size_t>(e - 1);
        try
        {
            m_edgeCharacteristicPoints[i] = edgeMiddle(edge, m_edgeCharacteristicLength[i]);
        }
        catch (...)
        {
            reportCurrentException();
            // A failure of this fallback leaves the build to its caller.
            m_edgeCharacteristicPoints[i] = startPoint(edge);
        }
    }

    for (int f = 1; f <= m_faces.Extent(); ++f)
    {
        const size_t i = static_cast<size_t>(f - 1);
        try
        {
            const HxOccDiscretePointsGen::OBB& box = faceBoxes[i];
            // The search returns box coordinates: the first point is always used, the second only
            // when hasSecond is set.
            const HxOccFacePointSearch::Result found =
                HxOccFacePointSearch::find(box.boundaries, box.size.x(), box.size.y());
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(m_faces(f)));
            // A null surface handle is turned into an exception so it takes the same catch path as
            // other failures.
            if (surface.IsNull())
                throw Standard_NullObject("face without surface");
            m_faceCharacteristicPoints[i] = surfacePoint(surface, box, found.first);
            if (found.hasSecond)
                secondPoints[i] = surfacePoint(surface, box, found.second);
        }
        catch (...)
        {
            reportCurrentException();
            // Both are reset because the first point may already be written when the second
            // computation throws.
            m_faceCharacteristicPoints[i] = Eigen::Vector3d::Zero();
            secondPoints[i] = Eigen::Vector3d::Zero();
        }
    }

    // A solid takes the second point of its first face, so that it differs from that face's own point.
    for (size_t s = 0; s < m_solidDS.size(); ++s)
    {
        const std::vector<int>& faceIndices = m_solidDS[s].faceIndices;
        // Face indices are 1-based map indices; an empty list or an out-of-range index leaves the
        // solid at zero, and so does a first face that had no second point.
        if (!faceIndices.empty() && faceIndices.front() >= 1 && faceIndices.front() <= m_faces.Extent())
            m_solidCharacteristicPoints[s] = secondPoints[static_cast<size_t>(faceIndices.front() - 1)];
    }
}

// Vertex points are read from the geometry on each call rather than stored; an out-of-range index
// yields zero.
Eigen::Vector3d HxOccTopologyMap::getVertexCharacteristicPoint(size_t index) const
{
    if (index >= static_cast<size_t>(m_vertices.Extent()))
        return Eigen::Vector3d::Zero();
    return toEigen(BRep_Tool::Pnt(TopoDS::Vertex(m_vertices(static_cast<int>(index + 1)))));
}

// An out-of-range index yields zero, which cannot be told apart from a point at the origin.
Eigen::Vector3d HxOccTopologyMap::getEdgeCharacteristicPoint(size_t index) const
{
    return index < m_edgeCharacteristicPoints.size() ? m_edgeCharacteristicPoints[index]
                                                     : Eigen::Vector3d::Zero();
}

Eigen::Vector3d HxOccTopologyMap::getFaceCharacteristicPoint(size_t index) const
{
    return index < m_faceCharacteristicPoints.size() ? m_faceCharacteristicPoints[index]
                                                     : Eigen::Vector3d::Zero();
}

Eigen::Vector3d HxOccTopologyMap::getSolidCharacteristicPoint(size_t index) const
{
    return index < m_solidCharacteristicPoints.size() ? m_solidCharacteristicPoints[index]
                                                      : Eigen::Vector3d::Zero();
}
