// Conversion of shapes and faces to B-splines, and helices as B-spline edges.
#include "HxOccNurbs.h"
#include "HxOccNurbsInternal.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <stdexcept>

using Internal = HxOccNurbsInternal;

namespace
{
// The most helix points one call makes, so that a request cannot allocate without bound.
constexpr std::int64_t maxHelixPoints = 10000000;

// Throws so that the guard in makeHelix reports the bad input on std::cerr. NaN and both
// infinities all fail std::isfinite.
void checkFinite(double value, const char* name)
{
    if (!std::isfinite(value))
        throw std::logic_error(std::string("The helix ") + name + " must be finite, " +
                               Internal::numberText(value) + " was given");
}
} // namespace

boost::shared_ptr<HxOccShape> HxOccNurbs::convertToNurbs(const boost::shared_ptr<HxOccShape>& shape,
                                                         std::string& error)
{
    // Each failure sets error and returns an empty pointer. An exception inside the body is
    // handled by guardWithErrorText, which is given the text used for an exception of unknown
    // type.
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        if (!shape || shape->IsNull())
        {
            error = "The input shape is null";
            return {};
        }
        // The second argument is OpenCASCADE's copy flag, here off. The converted shape is wrapped
        // in a new HxOccShape below.
        BRepBuilderAPI_NurbsConvert converter(shape->GetShape(), false);
        if (converter.Shape().IsNull())
        {
            error = "OpenCascade could not rewrite the shape as a B-Spline";
            return {};
        }
        return boost::make_shared<HxOccShape>(converter.Shape());
    };
    return Internal::guardWithErrorText(error, "Unknown error while converting the shape to B-Spline", body);
}

boost::shared_ptr<HxOccShape> HxOccNurbs::toBSplineSurface(const boost::shared_ptr<HxOccShape>& face)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        const TopoDS_Face input = Internal::inputFace(face);
        // The one-argument BRep_Tool::Surface gives the surface with the face's location already
        // applied, so the new face needs no location of its own.
        Handle(Geom_Surface) surface = BRep_Tool::Surface(input);
        if (surface.IsNull())
            throw std::logic_error("The input face has a null surface");
        const Handle(Standard_Type) type = surface->DynamicType();
        // Bézier and B-spline surfaces are converted as they are. Other kinds are trimmed only
        // when a bound is infinite, as for a plane or the height of a cylinder, because the
        // conversion cannot span an infinite range.
        if (type != STANDARD_TYPE(Geom_BezierSurface) && type != STANDARD_TYPE(Geom_BSplineSurface))
        {
            double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
            surface->Bounds(u0, u1, v0, v1);
            if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
                Precision::IsInfinite(v1))
            {
                // The face's own UV box replaces all four bounds, even the finite ones. A sphere,
                // whose bounds are all finite, never comes here and is converted whole.
                BRepTools::UVBounds(input, u0, u1, v0, v1);
                surface = new Geom_RectangularTrimmedSurface(surface, u0, u1, v0, v1, true, true);
            }
        }
        const Handle(Geom_BSplineSurface) bspline = GeomConvert::SurfaceToBSplineSurface(surface);
        if (bspline.IsNull())
            throw std::logic_error("The input surface could not be converted to a B-Spline");
        // 1e-7 is the tolerance of a face made on the natural bounds of the B-spline, which is why
        // the input's wires and holes are lost.
        BRepBuilderAPI_MakeFace maker(bspline, 1e-7);
        if (!maker.IsDone())
            throw std::logic_error("OpenCascade could not build a face out of the surface");
        return boost::make_shared<HxOccShape>(maker.Face());
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxOccShape>(), body);
}

boost::shared_ptr<HxOccShape> HxOccNurbs::makeHelix(double radius, double pitch, int turns, int pointsPerTurn)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        checkFinite(radius, "radius");
        checkFinite(pitch, "pitch");
        // Multiplied in 64 bits so a large request is refused instead of overflowing int. For
        // example, 100000 turns of 100000 points gives 10^10, which is above maxHelixPoints.
        const std::int64_t n = std::int64_t(turns) * std::int64_t(pointsPerTurn);
        if (n == 0)
            throw std::logic_error("The helix needs at least one turn and one point per turn, " +
                                   std::to_string(turns) + " turns of " + std::to_string(pointsPerTurn) +
                                   " points were given");
        if (n > maxHelixPoints)
            throw std::logic_error("The helix would need " + std::to_string(n) + " points, more than the " +
                                   std::to_string(maxHelixPoints) + " allowed");
        // A negative count is OpenCASCADE's to refuse when the array is made; any negative upper bound
        // gives the same refusal, and -1 cannot overflow.
        const int last = n < 0 ? -1 : int(n);
        // Indices 0..n give n + 1 points, so the curve ends exactly at the end of the last turn.
        // For example, 2 turns of 4 points make 9 points, the last at angle 4π.
        TColgp_Array1OfPnt points(0, last);
        const double step = 2.0 * M_PI / pointsPerTurn;
        for (int k = 0; k <= last; ++k)
        {
            // Height grows by pitch for each 2π of angle. With 2 turns of 4 points, step is π/2,
            // point 4 lies at (radius, 0, pitch) and point 8 at (radius, 0, 2·pitch).
            const double theta = k * step;
            points.SetValue(
                k, gp_Pnt(radius * std::cos(theta), radius * std::sin(theta), theta * 0.5 / M_PI * pitch));
        }
        // Degree 3 unless there are too few points for it. n = 1 gives two points and a degree-1
        // segment; n = 2 gives a degree-2 curve.
        const int degree = int(std::min<std::int64_t>(3, n));
        // Minimum and maximum degree are the same. C2 continuity is asked for, with 1e-3 as the
        // approximation tolerance.
        GeomAPI_PointsToBSpline approximation(points, degree, degree, GeomAbs_C2, 1e-3);
        BRepBuilderAPI_MakeEdge maker(approximation.Curve());
        return boost::make_shared<HxOccShape>(maker.Edge());
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxOccShape>(), body);
}
