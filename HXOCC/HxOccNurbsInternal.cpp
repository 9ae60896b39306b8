/*
 * Implements the shared B-spline helpers. inputFace checks its input by throwing; the other checks
 * report through an error string and a false or empty result. It also words OpenCASCADE failures
 * and numbers, and converts point grids and boundary shapes into OpenCASCADE arrays and B-spline
 * curves. poleArrayFromRows indexes without any checks, so it relies on a grid already accepted by
 * checkPointGrid and an array sized from the rows and columns that check returned. checkCurveChain
 * works on B-spline curves of the kind boundaryCurveOf yields.
 */
#include "HxOccNurbsInternal.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Convert_ParameterisationType.hxx>
#include <GeomConvert.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

TopoDS_Face HxOccNurbsInternal::inputFace(const ShapePtr& shape)
{
    // The pointer is tested before IsNull so an empty pointer is never dereferenced.
    if (!shape || shape->IsNull())
        throw std::logic_error("The input shape is null");
    if (shape->GetShapeType() != TopAbs_FACE)
        throw std::logic_error("The input shape is not a face");
    return TopoDS::Face(shape->GetShape());
}

std::string HxOccNurbsInternal::occMessage(const Standard_Failure& failure)
{
    const char* message = failure.GetMessageString();
    // GetMessageString can give a null pointer, and building a std::string from null is undefined.
    return message ? std::string(message) : std::string();
}

std::string HxOccNurbsInternal::occErrorText(const Standard_Failure& failure)
{
    const std::string message = occMessage(failure);
    return "OpenCascade error: " + (message.empty() ? std::string("unspecified failure") : message);
}

std::string HxOccNurbsInternal::numberText(double value)
{
    std::ostringstream stream;
    // The classic locale keeps '.' as the decimal mark whatever the global locale is, so 0.5
    // always reads "0.5", never "0,5".
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

HxOccNurbsInternal::ShapePtr HxOccNurbsInternal::faceFromSurface(const Handle(Geom_Surface) & surface,
                                                                 std::string& error)
{
    if (surface.IsNull())
    {
        error = "OpenCascade returned a null surface";
        return ShapePtr();
    }
    BRepBuilderAPI_MakeFace maker(surface, 1e-7);
    if (!maker.IsDone())
    {
        error = "OpenCascade could not build a face out of the surface";
        return ShapePtr();
    }
    return boost::make_shared<HxOccShape>(maker.Face());
}

bool HxOccNurbsInternal::checkPointGrid(const Grid& grid, const std::string& label, int& rows, int& columns,
                                        std::string& error)
{
    // Counts beyond int could not address an OpenCASCADE array; such a grid is refused as too large
    // rather than silently wrapped.
    const auto tooLarge = [](size_t n) { return n > size_t(std::numeric_limits<int>::max()); };
    // A grid of one row gives, for instance, "The control net needs at least 2 rows, 1 given".
    if (grid.size() < 2)
    {
        error = label + " needs at least 2 rows, " + std::to_string(grid.size()) + " given";
        return false;
    }
    if (grid[0].size() < 2)
    {
        error = label + " needs at least 2 points per row, row 0 has " + std::to_string(grid[0].size());
        return false;
    }
    // Every row is compared with row 0, and only the first mismatch is reported.
    for (size_t r = 1; r < grid.size(); ++r)
    {
        if (grid[r].size() != grid[0].size())
        {
            error = label + " must be a rectangular grid: row 0 has " + std::to_string(grid[0].size()) +
                    " points, row " + std::to_string(r) + " has " + std::to_string(grid[r].size());
            return false;
        }
    }
    // Rectangularity is settled first, so checking row 0 covers the column count of every row.
    if (tooLarge(grid.size()) || tooLarge(grid[0].size()))
    {
        error = label + " is too large";
        return false;
    }
    for (size_t r = 0; r < grid.size(); ++r)
    {
        for (size_t c = 0; c < grid[r].size(); ++c)
        {
            if (!grid[r][c].allFinite())
            {
                error = label + " holds a non-finite coordinate at row " + std::to_string(r) + ", column " +
                        std::to_string(c);
                return false;
            }
        }
    }
    // Both casts fit in int because of the size check above.
    rows = int(grid.size());
    columns = int(grid[0].size());
    return true;
}

void HxOccNurbsInternal::poleArrayFromRows(const Grid& grid, NCollection_Array2<gp_Pnt>& poles)
{
    for (size_t r = 0; r < grid.size(); ++r)
    {
        for (size_t c = 0; c < grid[r].size(); ++c)
        {
            const Eigen::Vector3d& p = grid[r][c];
            // The OpenCASCADE array is 1-based, so grid[0][0] becomes pole (1, 1).
            poles.SetValue(int(r) + 1, int(c) + 1, gp_Pnt(p.x(), p.y(), p.z()));
        }
    }
}

Handle(Geom_BSplineCurve) HxOccNurbsInternal::boundaryCurveOf(const ShapePtr& shape, std::string& reason)
{
    TopoDS_Edge edge;
    // shape is dereferenced without a check, so callers must not pass an empty pointer.
    const TopoDS_Shape& held = shape->GetShape();
    if (held.ShapeType() == TopAbs_EDGE)
    {
        edge = TopoDS::Edge(held);
    }
    else if (held.ShapeType() == TopAbs_WIRE)
    {
        int count = 0;
        // Every edge of the wire is counted, but only the first is kept; a wire of zero edges
        // fails as well.
        for (TopExp_Explorer it(held, TopAbs_EDGE); it.More(); it.Next())
        {
            if (count++ == 0)
                edge = TopoDS::Edge(it.Current());
        }
        if (count != 1)
        {
            reason = "it is a wire of " + std::to_string(count) +
                     " edges; a boundary curve must be a single edge (explode the wire, or use "
                     "create_filled_face which takes any number of edges)";
            return Handle(Geom_BSplineCurve)();
        }
    }
    else
    {
        reason = "it is not an edge";
        return Handle(Geom_BSplineCurve)();
    }
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
    {
        reason = "the edge carries no 3D curve (a degenerated edge has none)";
        return Handle(Geom_BSplineCurve)();
    }
    // Trimming to the edge's parameter range makes the conversion cover only the part of the curve
    // the edge uses.
    const Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last, true, true);
    // Convert_TgtThetaOver2 sets the parameterisation used when a conic such as a circle is turned
    // into a B-spline.
    const Handle(Geom_BSplineCurve) bspline =
        GeomConvert::CurveToBSplineCurve(trimmed, Convert_TgtThetaOver2);
    if (bspline.IsNull())
        reason = "its curve could not be converted to a B-Spline";
    return bspline;
}

bool HxOccNurbsInternal::checkCurveChain(const std::vector<Handle(Geom_BSplineCurve)>& curves, bool closed,
                                         double tolerance, double& gap)
{
    // An empty list counts as joined, and gap is left untouched.
    if (curves.empty())
        return true;
    std::vector<bool> taken(curves.size(), false);
    taken[0] = true;
    // The start of curve 0 is kept so a closed chain can be tested for returning to it.
    const gp_Pnt origin = curves[0]->StartPoint();
    gp_Pnt freeEnd = curves[0]->EndPoint();
    for (size_t step = 1; step < curves.size(); ++step)
    {
        // best equal to curves.size() means no candidate has been found yet.
        size_t best = curves.size();
        double bestDistance = 0.0;
        bool bestAtStart = true;
        for (size_t k = 0; k < curves.size(); ++k)
        {
            if (taken[k])
                continue;
            // A candidate may join at either of its ends, so curves may run reversed in the chain.
            const double ds = freeEnd.Distance(curves[k]->StartPoint());
            const double de = freeEnd.Distance(curves[k]->EndPoint());
            const double distance = std::min(ds, de);
            if (best == curves.size() || distance < bestDistance)
            {
                best = k;
                bestDistance = distance;
                // On a tie the candidate's start is taken.
                bestAtStart = ds <= de;
            }
        }
        // Each step takes the nearest free curve, so one gap larger than tolerance ends the check.
        // For example, a free end at 0 with the nearest start 0.01 away and a tolerance of 0.001
        // returns false with gap 0.01.
        if (bestDistance > tolerance)
        {
            gap = bestDistance;
            return false;
        }
        taken[best] = true;
        // The chain continues from the far end of the chosen curve.
        freeEnd = bestAtStart ? curves[best]->EndPoint() : curves[best]->StartPoint();
    }
    if (closed && freeEnd.Distance(origin) > tolerance)
    {
        gap = freeEnd.Distance(origin);
        return false;
    }
    return true;
}
