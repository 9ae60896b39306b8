/*
 * Builds a BRepAdaptor_Curve once per edge and answers every query from it; a null edge or a
 * failed adaptor leaves m_curve empty, so each query returns 0 or a zero vector. m_smooth is true
 * only when the edge has a 3D curve that is C1. Then points are evaluated and tangents come from
 * the first derivative; otherwise points are zero and tangents come from a finite difference.
 */
#include "HxOccEdgeProperties.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <algorithm>

namespace
{
Eigen::Vector3d toEigen(const gp_XYZ& v)
{
    return Eigen::Vector3d(v.X(), v.Y(), v.Z());
}
} // namespace

HxOccEdgeProperties::HxOccEdgeProperties(const TopoDS_Edge& edge) : m_edge(edge)
{
    if (edge.IsNull())
        return;
    try
    {
        m_curve = std::make_unique<BRepAdaptor_Curve>(edge);
    }
    catch (...)
    {
        // An edge without any usable curve gives empty properties.
        return;
    }
    TopLoc_Location location;
    double first = 0.0, last = 0.0;
    // BRep_Tool::Curve gives a null handle for an edge without a 3D curve, which leaves m_smooth
    // false even though the adaptor exists.
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    m_smooth = !curve.IsNull() && curve->IsCN(1);
}

HxOccEdgeProperties::~HxOccEdgeProperties() = default;

double HxOccEdgeProperties::firstParameter() const
{
    return m_curve ? m_curve->FirstParameter() : 0.0;
}

double HxOccEdgeProperties::lastParameter() const
{
    return m_curve ? m_curve->LastParameter() : 0.0;
}

Eigen::Vector3d HxOccEdgeProperties::point(double t) const
{
    if (!m_curve || !m_smooth)
        return Eigen::Vector3d::Zero();
    return toEigen(m_curve->Value(t).XYZ());
}

Eigen::Vector3d HxOccEdgeProperties::point() const
{
    return point((firstParameter() + lastParameter()) * 0.5);
}

Eigen::Vector3d HxOccEdgeProperties::tangent(double t) const
{
    if (!m_curve)
        return Eigen::Vector3d::Zero();
    const double first = m_curve->FirstParameter();
    const double last = m_curve->LastParameter();
    const double lo = std::min(first, last);
    const double hi = std::max(first, last);
    // Keeps t 1e-12 inside the range, so an end parameter is never evaluated exactly: range [0, 1]
    // with t = 1 gives 1 - 1e-12. When the range is narrower than 2e-12, the lower end wins.
    const double tc = t <= lo + 1e-12 ? lo + 1e-12 : std::min(t, hi - 1e-12);

    Eigen::Vector3d tangent = Eigen::Vector3d::Zero();
    if (m_smooth)
    {
        gp_Pnt p;
        gp_Vec v;
        m_curve->D1(tc, p, v);
        tangent = toEigen(v.XYZ());
    }
    else
    {
        // A forward difference over a thousandth of the range, taken backwards at the end.
        const double step = (last - first) * 0.001;
        if (step == 0.0)
            return Eigen::Vector3d::Zero();
        double ta = tc, tb = tc + step;
        // Range [0, 10] gives a step of 0.01; tc = 9.999 would give tb = 10.009, so the pair
        // becomes [9.99, 10]. The sign test also covers a decreasing range, where the step is
        // negative.
        if ((step > 0.0 && tb > last) || (step < 0.0 && tb < last))
        {
            tb = last;
            ta = last - step;
        }
        tangent = toEigen(m_curve->Value(tb).XYZ() - m_curve->Value(ta).XYZ());
    }
    // A zero difference stays a zero vector instead of being divided by zero.
    if (tangent.squaredNorm() > 0.0)
        tangent.normalize();
    if (m_edge.Orientation() == TopAbs_REVERSED)
        tangent = -tangent;
    return tangent;
}

Eigen::Vector3d HxOccEdgeProperties::tangent() const
{
    return tangent((firstParameter() + lastParameter()) * 0.5);
}
