/*
 * Builds straight edges, closed rectangular wires and ellipse edges with OpenCASCADE's edge and
 * wire makers, and wraps each result in a new shared HxOccShape. Line and rectangle place their
 * points in the plane z = 0 through vertexAt, while ellipse takes its full placement from the
 * caller.
 */
#include "HxOccFactoryCurves.h"

#include "HxOccShape.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>

namespace
{
TopoDS_Vertex vertexAt(double x, double y)
{
    return BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, 0.0)).Vertex();
}
} // namespace

boost::shared_ptr<HxOccShape> HxOccFactoryCurves::line(double x0, double y0, double x1, double y1) const
{
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(vertexAt(x0, y0), vertexAt(x1, y1)).Edge();
    return boost::make_shared<HxOccShape>(edge);
}

boost::shared_ptr<HxOccShape> HxOccFactoryCurves::rectangle(double x, double y, double width,
                                                            double height) const
{
    // The corners run counter-clockwise for a positive width and height. Edge i joins corner i to
    // corner (i + 1) % 4, so edge 3 closes the loop at corner 0. Adjacent edges are built on the
    // same vertex, which lets the wire maker connect them.
    const TopoDS_Vertex v[4] = {vertexAt(x, y), vertexAt(x + width, y), vertexAt(x + width, y + height),
                                vertexAt(x, y + height)};
    TopoDS_Edge e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = BRepBuilderAPI_MakeEdge(v[i], v[(i + 1) % 4]).Edge();
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(e[0], e[1], e[2], e[3]).Wire();
    return boost::make_shared<HxOccShape>(wire);
}

boost::shared_ptr<HxOccShape> HxOccFactoryCurves::ellipse(double cx, double cy, double cz, double r1,
                                                          double r2, double nx, double ny, double nz,
                                                          double dx, double dy, double dz) const
{
    // A zero radius returns an empty pointer before any OpenCASCADE object is built. Negative
    // radii are used by their absolute value.
    if (r1 == 0.0 || r2 == 0.0)
        return {};
    const double a = std::abs(r1);
    const double b = std::abs(r2);
    const gp_Pnt centre(cx, cy, cz);
    const gp_Dir normal(nx, ny, nz);
    gp_Dir xDirection(dx, dy, dz);
    double major = a;
    double minor = b;
    // For example, r1 = 2 and r2 = 5 give major 5 along the rotated direction. The Y direction is
    // then normal x rotated, which equals the given direction, so minor 2 lies along it as asked.
    if (b > a)
    {
        // OpenCASCADE puts the major radius along the x direction: turn that direction a quarter turn
        // back so that |r1| still lies along the given x direction.
        xDirection = gp_Dir(gp_Vec(dx, dy, dz).Rotated(gp_Ax1(centre, normal), -1.5707963267948966));
        major = b;
        minor = a;
    }
    const gp_Elips curve(gp_Ax2(centre, normal, xDirection), major, minor);
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve).Edge();
    // A null edge also gives an empty pointer, not a wrapped null shape.
    if (edge.IsNull())
        return {};
    return boost::make_shared<HxOccShape>(edge);
}
