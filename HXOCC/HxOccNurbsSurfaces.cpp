// Surfaces from control nets and point grids.
#include "HxOccNurbs.h"
#include "HxOccNurbsInternal.h"

#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <boost/make_shared.hpp>
#include <cmath>

using Internal = HxOccNurbsInternal;

namespace
{
// Clamped uniform knots for poleCount poles of the given degree: distinct knots 0 … 1 in equal steps,
// end multiplicities degree + 1, inner ones 1.
void uniformClampedKnots(int poleCount, int degree, TColStd_Array1OfReal& knots,
                         TColStd_Array1OfInteger& mults)
{
    // Requires poleCount > degree; the caller ensures it by clamping the degree. For 5 poles of
    // degree 3: spans 2, knots 0, 0.5, 1, multiplicities 4, 1, 4, summing to 9 = poles + degree +
    // 1.
    const int spans = poleCount - degree;
    // Resizing without copying drops the placeholder contents; every entry is rewritten below.
    knots.Resize(1, spans + 1, false);
    mults.Resize(1, spans + 1, false);
    for (int k = 1; k <= spans + 1; ++k)
    {
        knots.SetValue(k, double(k - 1) / double(spans));
        mults.SetValue(k, 1);
    }
    // The end multiplicities are set after the loop, overriding its 1s.
    mults.SetValue(1, degree + 1);
    mults.SetValue(spans + 1, degree + 1);
}

// Copies the weights into array (same bounds as the poles), or sets error at the first bad value.
bool weightArray(const HxOccNurbs::WeightGrid& weights, int rows, int columns, TColStd_Array2OfReal& array,
                 std::string& error)
{
    // The weights must have the control net's shape exactly; a missing or extra row fails before
    // any value is read.
    if (weights.size() != size_t(rows))
    {
        error = "The weights must mirror the control net: " + std::to_string(rows) + " rows expected, " +
                std::to_string(weights.size()) + " given";
        return false;
    }
    for (size_t r = 0; r < weights.size(); ++r)
    {
        if (weights[r].size() != size_t(columns))
        {
            error = "The weights must mirror the control net: row " + std::to_string(r) + " has " +
                    std::to_string(weights[r].size()) + " values, " + std::to_string(columns) + " expected";
            return false;
        }
        for (size_t c = 0; c < weights[r].size(); ++c)
        {
            const double w = weights[r][c];
            const std::string where = " at row " + std::to_string(r) + ", column " + std::to_string(c);
            // Written as "not greater than zero" so that NaN is refused here too.
            if (!(w > 0.0))
            {
                error = "The weights must be strictly positive: found " + Internal::numberText(w) + where;
                return false;
            }
            // Only positive values reach this point, so this test catches only +infinity.
            if (!std::isfinite(w))
            {
                error = "The weights must be finite: found " + Internal::numberText(w) + where;
                return false;
            }
            // The same 1-based indices as the poles, so weight (r + 1, c + 1) belongs to pole (r +
            // 1, c + 1).
            array.SetValue(int(r) + 1, int(c) + 1, w);
        }
    }
    return true;
}
} // namespace

boost::shared_ptr<HxOccShape> HxOccNurbs::makeBSplineSurfaceFromPoles(const Grid& poles,
                                                                      const WeightGrid& weights, int uDegree,
                                                                      int vDegree, std::string& error)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        int rows = 0;
        int columns = 0;
        // On failure, error already holds checkPointGrid's text.
        if (!Internal::checkPointGrid(poles, "The control net", rows, columns, error))
            return {};
        TColgp_Array2OfPnt poleArray(1, rows, 1, columns);
        Internal::poleArrayFromRows(poles, poleArray);
        // The degree is clamped to [1, rows - 1]: with 2 rows a requested degree of 3 becomes 1,
        // and a degree of 0 or less also becomes 1.
        const int uDeg = std::max(1, std::min(uDegree, rows - 1));
        const int vDeg = std::max(1, std::min(vDegree, columns - 1));
        // These are placeholders of size 2; uniformClampedKnots resizes them.
        TColStd_Array1OfReal uKnots(1, 2);
        TColStd_Array1OfInteger uMults(1, 2);
        TColStd_Array1OfReal vKnots(1, 2);
        TColStd_Array1OfInteger vMults(1, 2);
        uniformClampedKnots(rows, uDeg, uKnots, uMults);
        uniformClampedKnots(columns, vDeg, vKnots, vMults);
        Handle(Geom_BSplineSurface) surface;
        // No weights gives a non-rational surface; the two false arguments make it non-periodic in
        // U and V.
        if (weights.empty())
        {
            surface =
                new Geom_BSplineSurface(poleArray, uKnots, vKnots, uMults, vMults, uDeg, vDeg, false, false);
        }
        else
        {
            TColStd_Array2OfReal weightArr(1, rows, 1, columns);
            if (!weightArray(weights, rows, columns, weightArr, error))
                return {};
            surface = new Geom_BSplineSurface(poleArray, weightArr, uKnots, vKnots, uMults, vMults, uDeg,
                                              vDeg, false, false);
        }
        return Internal::faceFromSurface(surface, error);
    };
    // Exceptions from the OpenCASCADE constructors, for example on inconsistent knots, become
    // error text instead of escaping.
    return Internal::guardWithErrorText(
        error, "Unknown error while building the B-Spline surface from its control net", body);
}

boost::shared_ptr<HxOccShape>
HxOccNurbs::makeBSplineSurfaceInterpolating(const Grid& points, Approx_ParametrizationType parametrization,
                                            std::string& error)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        int rows = 0;
        int columns = 0;
        if (!Internal::checkPointGrid(points, "The point grid", rows, columns, error))
            return {};
        TColgp_Array2OfPnt pointArray(1, rows, 1, columns);
        Internal::poleArrayFromRows(points, pointArray);
        GeomAPI_PointsToBSplineSurface interpolation;
        // The points are interpolated as given, with rows along U and columns along V, using the
        // chosen parametrization.
        interpolation.Interpolate(pointArray, parametrization);
        // Surface() raises when the interpolation did not succeed, so ask first.
        if (!interpolation.IsDone() || interpolation.Surface().IsNull())
        {
            error = "OpenCascade could not interpolate a B-Spline surface through the given points";
            return {};
        }
        return Internal::faceFromSurface(interpolation.Surface(), error);
    };
    // An exception during interpolation ends with an empty pointer and error set.
    return Internal::guardWithErrorText(error, "Unknown error while interpolating the B-Spline surface",
                                        body);
}
