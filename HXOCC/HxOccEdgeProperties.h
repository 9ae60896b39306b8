#pragma once

#include "HXOCCExport.h"

#include <Eigen/Core>
#include <TopoDS_Edge.hxx>
#include <memory>

class BRepAdaptor_Curve;

// Parameter range and points and oriented unit tangents of one edge, in global coordinates. An edge
// whose curve cannot be adapted gives empty properties: parameters 0, zero vectors.
class HXOCC_EXPORT HxOccEdgeProperties
{
public:
    explicit HxOccEdgeProperties(const TopoDS_Edge& edge);
    HxOccEdgeProperties(const HxOccEdgeProperties&) = delete;
    HxOccEdgeProperties& operator=(const HxOccEdgeProperties&) = delete;
    ~HxOccEdgeProperties();

    double firstParameter() const;
    double lastParameter() const;
    // The curve point at t, unclamped; zero unless the edge has a C1 3D curve.
    Eigen::Vector3d point(double t) const;
    Eigen::Vector3d point() const;
    // The unit tangent at t clamped just inside the range, turned for a reversed edge.
    Eigen::Vector3d tangent(double t) const;
    Eigen::Vector3d tangent() const;

private:
    TopoDS_Edge m_edge;
    std::unique_ptr<BRepAdaptor_Curve> m_curve;
    bool m_smooth = false;
};
