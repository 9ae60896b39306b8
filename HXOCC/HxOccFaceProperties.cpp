/*
 * Holds everything derived from one face in an HxOccFacePropertiesData that makeData builds once:
 * the surface, the UV bounds of the face's boundary, and whether the surface is C1 and planar.
 * Copies rebuild the data from the face instead of sharing it. Points need a C1 surface. Normals
 * clamp (u, v) just inside the bounds and use the cross product of the first derivatives, falling
 * back to finite differences when the derivatives are not usable. Both normal branches are flipped
 * for a reversed face.
 */
#include "HxOccFaceProperties.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Eigen/Geometry>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <gp_Dir.hxx>

struct HxOccFacePropertiesData
{
    TopoDS_Face face;
    Handle(Geom_Surface) surface;
    double uMin = 0.0;
    double uMax = 0.0;
    double vMin = 0.0;
    double vMax = 0.0;
    bool smooth = false;
    bool planar = false;
};

namespace
{
// A parameter is kept this far inside the bounds before the surface is evaluated.
const double clampMargin = 1e-12;

std::unique_ptr<HxOccFacePropertiesData> makeData(const TopoDS_Face& face)
{
    auto data = std::make_unique<HxOccFacePropertiesData>();
    data->face = face;
    if (face.IsNull())
        return data;
    // The surface returned here already carries the face's location, so points and normals are in
    // global coordinates.
    data->surface = BRep_Tool::Surface(face);
    if (data->surface.IsNull())
        return data;
    // The bounds come from the face's boundary, not from the surface's natural parameter range.
    BRepTools::UVBounds(face, data->uMin, data->uMax, data->vMin, data->vMax);
    data->smooth = data->surface->IsCNu(1) && data->surface->IsCNv(1);
    // A surface counts as planar within a tolerance of 1e-7.
    data->planar = GeomLib_IsPlanarSurface(data->surface, 1e-7).IsPlanar();
    return data;
}

// Just inside [low, high]; the lower end wins when the bounds are closer than twice the margin.
double clampInside(double value, double low, double high)
{
    // Bounds [0, 1] turn a value of 1 into 1 - 1e-12, and any value at or below 1e-12 into 1e-12.
    if (value <= low + clampMargin)
        return low + clampMargin;
    return std::min(value, high - clampMargin);
}

Eigen::Vector3d toEigen(const gp_XYZ& v)
{
    return Eigen::Vector3d(v.X(), v.Y(), v.Z());
}
} // namespace

HxOccFaceProperties::HxOccFaceProperties() : m_data(makeData(TopoDS_Face())) {}

HxOccFaceProperties::HxOccFaceProperties(const TopoDS_Face& face) : m_data(makeData(face)) {}

// The copy rebuilds its own data from the face, so the two objects share no state.
HxOccFaceProperties::HxOccFaceProperties(const HxOccFaceProperties& other)
    : m_data(makeData(other.m_data->face))
{
}

HxOccFaceProperties& HxOccFaceProperties::operator=(const HxOccFaceProperties& other)
{
    if (this != &other)
        m_data = makeData(other.m_data->face);
    return *this;
}

HxOccFaceProperties::~HxOccFaceProperties() = default;

void HxOccFaceProperties::bounds(double& uMin, double& uMax, double& vMin, double& vMax) const
{
    uMin = m_data->uMin;
    uMax = m_data->uMax;
    vMin = m_data->vMin;
    vMax = m_data->vMax;
}

bool HxOccFaceProperties::isPlanar() const
{
    return m_data->planar;
}

Eigen::Vector3d HxOccFaceProperties::point(double u, double v) const
{
    // A surface that is not C1 gives the zero vector even where it could be evaluated.
    if (m_data->surface.IsNull() || !m_data->smooth)
        return Eigen::Vector3d::Zero();
    return toEigen(m_data->surface->Value(u, v).XYZ());
}

Eigen::Vector3d HxOccFaceProperties::point() const
{
    return point((m_data->uMin + m_data->uMax) * 0.5, (m_data->vMin + m_data->vMax) * 0.5);
}

Eigen::Vector3d HxOccFaceProperties::normal(double u, double v) const
{
    const HxOccFacePropertiesData& d = *m_data;
    if (d.surface.IsNull())
        return Eigen::Vector3d::Zero();
    const double uc = clampInside(u, d.uMin, d.uMax);
    const double vc = clampInside(v, d.vMin, d.vMax);

    Eigen::Vector3d normal = Eigen::Vector3d::Zero();
    bool found = false;
    if (d.smooth)
    {
        gp_Pnt p;
        gp_Vec dU, dV;
        d.surface->D1(uc, vc, p, dU, dV);
        const gp_Dir dirU(dU);
        const gp_Dir dirV(dV);
        const double angle = dirU.Angle(dirV);
        const double pi = 3.14159265358979323846;
        // Derivatives that are parallel or opposite give no usable cross product, so the
        // finite-difference branch takes over.
        if (angle > 1e-12 && angle < pi - 1e-12)
        {
            normal = toEigen(dirU.Crossed(dirV).XYZ()).normalized();
            found = true;
        }
    }
    if (!found)
    {
        // Forward differences over a thousandth of the bounds, taken backwards at the upper bound.
        const double du = (d.uMax - d.uMin) * 0.001;
        const double dv = (d.vMax - d.vMin) * 0.001;
        double ua = uc, ub = uc + du;
        if (ub > d.uMax)
        {
            ub = d.uMax;
            ua = d.uMax - du;
        }
        double va = vc, vb = vc + dv;
        if (vb > d.vMax)
        {
            vb = d.vMax;
            va = d.vMax - dv;
        }
        const Eigen::Vector3d a = toEigen(d.surface->Value(ua, va).XYZ());
        const Eigen::Vector3d b = toEigen(d.surface->Value(ub, va).XYZ());
        const Eigen::Vector3d c = toEigen(d.surface->Value(ua, vb).XYZ());
        // (b - a) follows u and (c - a) follows v, so this normal points the same way as dU x dV
        // in the analytic branch.
        normal = (b - a).cross(c - a);
        if (normal.squaredNorm() > 0.0)
            normal.normalize();
    }
    // Flipping for a reversed face makes the normal follow the face's orientation rather than the
    // surface's.
    if (d.face.Orientation() == TopAbs_REVERSED)
        normal = -normal;
    return normal;
}

Eigen::Vector3d HxOccFaceProperties::normal() const
{
    // This is the centre of the UV bounds, which need not lie on a trimmed or holed face.
    return normal((m_data->uMin + m_data->uMax) * 0.5, (m_data->vMin + m_data->vMax) * 0.5);
}
