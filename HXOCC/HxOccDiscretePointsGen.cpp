/*
 * Places sample points on edges and faces, using one shared average spacing that is clamped
 * between a minimum and a maximum count. An edge gets points spread evenly over the middle 90 % of
 * its arc length. A face first gets an oriented box (computeOBB): its boundary edges are sampled
 * in the parameter plane, the rotation with the smallest bounding rectangle is found, and the
 * surface lengths of the box sides are measured. The face generator then lays a grid over that
 * box, keeps the grid points inside the boundary, maps them onto the surface and thins out points
 * that lie too close together in space. Output vectors are appended to and never cleared.
 */
#include "HxOccDiscretePointsGen.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom_Surface.hxx>
#include <HxGeomAlgo.h>
#include <Standard_NullObject.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The same tolerance serves as the accuracy of the arc-length integration and as the limit below
// which an edge counts as having no length.
const double lengthTolerance = 1e-7;

Eigen::Vector3d toEigen(const gp_Pnt& p)
{
    return Eigen::Vector3d(p.X(), p.Y(), p.Z());
}

// The edge's curve on the face as a polyline in the face's parameter plane.
std::vector<Eigen::Vector2d> sampleEdgeOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face)
{
    const BRepAdaptor_Curve2d curve(edge, face);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    // This is the length in the parameter plane, not in space; it only scales the sampler's
    // deflection below.
    const double length = GCPnts_AbscissaPoint::Length(curve, first, last, lengthTolerance);

    std::vector<Eigen::Vector2d> polyline;
    auto append = [&](double t)
    {
        const gp_Pnt2d p = curve.Value(t);
        polyline.emplace_back(p.X(), p.Y());
    };
    // A degenerated edge, or one whose parameter-plane curve has almost no length, yields just its
    // two end points.
    if (BRep_Tool::Degenerated(edge) || length < lengthTolerance)
    {
        append(first);
        append(last);
        return polyline;
    }
    // The deflection is 1e-4 of the parameter-plane length, so a curve of length 2 is sampled to
    // within 2e-4.
    const GCPnts_QuasiUniformDeflection sampler(curve, 1e-4 * length, first, last, curve.Continuity());
    if (sampler.IsDone())
    {
        for (int i = 1; i <= sampler.NbPoints(); ++i)
            append(sampler.Parameter(i));
        return polyline;
    }
    // When the sampler fails, ten evenly spaced parameters are used instead. At i = 9 the formula
    // gives last, and the min keeps rounding from passing it.
    for (int i = 0; i < 10; ++i)
        append(std::min(first + i * (last - first) / 9.0, last));
    return polyline;
}

// Axis-aligned extents of the points turned by -angle.
struct TurnedExtents
{
    Eigen::Vector2d min;
    Eigen::Vector2d max;
};

TurnedExtents turnedExtents(const std::vector<std::vector<Eigen::Vector2d>>& polylines, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The bounds start at ±max so the first point sets both. With no points at all, the extents
    // stay inverted and the computed area comes out negative.
    TurnedExtents e{Eigen::Vector2d::Constant(std::numeric_limits<double>::max()),
                    Eigen::Vector2d::Constant(-std::numeric_limits<double>::max())};
    for (const auto& polyline : polylines)
        for (const Eigen::Vector2d& p : polyline)
        {
            // This turns the point by -angle: x' = c·x + s·y, y' = -s·x + c·y.
            const Eigen::Vector2d q(c * p.x() + s * p.y(), -s * p.x() + c * p.y());
            e.min = e.min.cwiseMin(q);
            e.max = e.max.cwiseMax(q);
        }
    return e;
}

// Length in space of the straight parameter-plane path from start along direction over distance,
// walked in 20 steps on the surface.
double lengthOnSurface(const Handle(Geom_Surface) & surface, const Eigen::Vector2d& start,
                       const Eigen::Vector2d& direction, double distance)
{
    // The length is a sum of 20 chords, which never exceeds the true length on the surface. A
    // distance of 1 gives steps of 0.05 in the parameter plane.
    double length = 0.0;
    gp_Pnt previous = surface->Value(start.x(), start.y());
    for (int j = 1; j <= 20; ++j)
    {
        const Eigen::Vector2d uv = start + (j * distance / 20.0) * direction;
        const gp_Pnt p = surface->Value(uv.x(), uv.y());
        length += previous.Distance(p);
        previous = p;
    }
    return length;
}
} // namespace

HxOccDiscretePointsGen::HxOccDiscretePointsGen() = default;
HxOccDiscretePointsGen::HxOccDiscretePointsGen(const HxOccDiscretePointsGen&) = default;
HxOccDiscretePointsGen& HxOccDiscretePointsGen::operator=(const HxOccDiscretePointsGen&) = default;
HxOccDiscretePointsGen::~HxOccDiscretePointsGen() = default;

void HxOccDiscretePointsGen::setAvarageSize(double size)
{
    // A zero or negative size is ignored and the previous spacing is kept.
    if (size > 0.0)
        m_avarageSize = size;
}

void HxOccDiscretePointsGen::setMinNum(int count)
{
    // The minimum is capped at the current maximum, so min ≤ max always holds. With max 10,
    // setMinNum(20) gives 10, so raise the maximum first when raising both.
    if (count > 0)
        m_minNum = std::min(count, m_maxNum);
}

void HxOccDiscretePointsGen::setMaxNum(int count)
{
    // The maximum is raised to at least the current minimum. With min 5, setMaxNum(3) gives 5, so
    // lower the minimum first when lowering both.
    if (count > 0)
        m_maxNum = std::max(count, m_minNum);
}

void HxOccDiscretePointsGen::computeOBB(const TopoDS_Face& face, OBB& box) const
{
    std::vector<std::vector<Eigen::Vector2d>> polylines;
    for (TopExp_Explorer explorer(face, TopAbs_EDGE); explorer.More(); explorer.Next())
        polylines.push_back(sampleEdgeOnFace(TopoDS::Edge(explorer.Current()), face));

    // The box is reset first, so a face without edges returns a default OBB rather than stale
    // data.
    box = OBB();
    if (polylines.empty())
        return; // a face without boundary has no box; it stays empty

    // Eight passes of eight trial angles, each pass a quarter of the previous step around the best.
    const double pi = 3.14159265358979323846;
    // bestArea starts at max, so the first trial angle always wins; the initial best extents are
    // only a placeholder.
    double bestArea = std::numeric_limits<double>::max();
    double bestAngle = 0.0;
    TurnedExtents best = turnedExtents(polylines, 0.0);
    double start = 0.0;
    // The first pass tries 0° to 315° in 45° steps. If the best of those is a, the next pass tries
    // a−45° to a+33.75° in 11.25° steps, and after eight passes the step is 45°/4⁷, about 0.003°.
    // Ties keep the earlier angle because only a strictly smaller area replaces the best.
    double step = 2.0 * pi / 8.0;
    for (int pass = 0; pass < 8; ++pass)
    {
        for (int j = 0; j < 8; ++j)
        {
            const double angle = start + j * step;
            const TurnedExtents e = turnedExtents(polylines, angle);
            const double area = (e.max.x() - e.min.x()) * (e.max.y() - e.min.y());
            if (area < bestArea)
            {
                bestArea = area;
                bestAngle = angle;
                best = e;
            }
        }
        // start is computed from the step before it is quartered, so each pass begins one old step
        // below the best angle.
        start = bestAngle - step;
        step *= 0.25;
    }

    const double c = std::cos(bestAngle);
    const double s = std::sin(bestAngle);
    box.size = best.max - best.min;
    // Eigen's comma initializer fills row by row. Column 0 is therefore (c, s), the box's first
    // side direction in the parameter plane, and column 1 is (-s, c).
    box.axes << c, -s, s, c;
    // origin turns the rectangle's lower corner back from the turned frame into parameter-plane
    // coordinates.
    box.origin = box.axes * best.min;
    for (auto& polyline : polylines)
        for (Eigen::Vector2d& p : polyline)
            p = Eigen::Vector2d(c * p.x() + s * p.y(), -s * p.x() + c * p.y()) - best.min;
    box.boundaries = std::move(polylines);

    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    // When this throws, box already holds size, axes, origin and boundaries but not length.
    if (surface.IsNull())
        throw Standard_NullObject("HxOccDiscretePointsGen::computeOBB: face without surface");
    // Both lengths are measured along the two box sides that meet at origin.
    box.length.x() = lengthOnSurface(surface, box.origin, box.axes.col(0), box.size.x());
    box.length.y() = lengthOnSurface(surface, box.origin, box.axes.col(1), box.size.y());
}

void HxOccDiscretePointsGen::generate(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points) const
{
    generateInternal(edge, points, nullptr);
}

void HxOccDiscretePointsGen::generate(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points,
                                      std::vector<double>& parameters) const
{
    generateInternal(edge, points, &parameters);
}

void HxOccDiscretePointsGen::generateInternal(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points,
                                              std::vector<double>* parameters) const
{
    // The two lists must have equal sizes on entry; otherwise nothing is appended. Equal sizes
    // keep points[i] paired with parameters[i].
    if (parameters && parameters->size() != points.size())
        return;
    auto append = [&](const Eigen::Vector3d& p, double t)
    {
        points.push_back(p);
        if (parameters)
            parameters->push_back(t);
    };

    const BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    if (BRep_Tool::Degenerated(edge))
    {
        // A degenerated edge yields one point at its first parameter, whatever the settings.
        append(toEigen(curve.Value(first)), first);
        return;
    }
    const double length = GCPnts_AbscissaPoint::Length(curve, first, last, lengthTolerance);
    if (length < lengthTolerance)
    {
        append(toEigen(curve.Value(first)), first);
        return;
    }

    // The spacing is at least length·1e-8, so n never exceeds 1e8. A length of 10 with an average
    // size of 0.3 gives n = 33.
    const int n = static_cast<int>(length / std::max(m_avarageSize, length * 1e-8));
    // count is the number of intervals clamped to [minNum, maxNum], and the loop yields count + 1
    // points.
    const int count = n < m_minNum ? m_minNum : std::min(n, m_maxNum);
    // The points run evenly from 5 % to 95 % of the arc length; a single point sits in the middle.
    const double firstAbscissa = count == 0 ? 0.5 * length : (1.0 - 0.9) * 0.5 * length;
    // For a length of 10 and a count of 3, the abscissas are 0.5, 3.5, 6.5 and 9.5.
    const double stepAbscissa = count == 0 ? 0.0 : 0.9 * length / count;

    Eigen::Vector3d point = Eigen::Vector3d::Zero();
    double parameter = first;
    for (int i = 0; i <= count; ++i)
    {
        // Each locator measures from the previous parameter, so the offsets add up along the edge.
        // If a location fails, the last point and parameter are appended again, which keeps the
        // count.
        const GCPnts_AbscissaPoint locator(curve, i == 0 ? firstAbscissa : stepAbscissa, parameter);
        if (locator.IsDone())
        {
            parameter = locator.Parameter();
            point = toEigen(curve.Value(parameter));
        }
        append(point, parameter);
    }
}

void HxOccDiscretePointsGen::generate(const TopoDS_Face& face, std::vector<Eigen::Vector3d>& points) const
{
    OBB box;
    computeOBB(face, box);
    generateInternal(face, box, points, nullptr);
}

void HxOccDiscretePointsGen::generate(const TopoDS_Face& face, std::vector<Eigen::Vector3d>& points,
                                      std::vector<Eigen::Vector2d>& uv) const
{
    // The sizes are checked before the costly box computation; generateInternal checks them again
    // for the forms that get a ready box.
    if (uv.size() != points.size())
        return;
    OBB box;
    computeOBB(face, box);
    generateInternal(face, box, points, &uv);
}

void HxOccDiscretePointsGen::generate(const TopoDS_Face& face, const OBB& box,
                                      std::vector<Eigen::Vector3d>& points) const
{
    // This form and the next reuse a box computed once, for example by computeOBB, across several
    // calls.
    generateInternal(face, box, points, nullptr);
}

void HxOccDiscretePointsGen::generate(const TopoDS_Face& face, const OBB& box,
                                      std::vector<Eigen::Vector3d>& points,
                                      std::vector<Eigen::Vector2d>& uv) const
{
    generateInternal(face, box, points, &uv);
}

int HxOccDiscretePointsGen::intervals(double length, double spacing) const
{
    // Clamped as a double first, so that a huge ratio never overflows the conversion.
    const double n = std::min(std::trunc(length / spacing), static_cast<double>(m_maxNum));
    return std::max(static_cast<int>(n), m_minNum);
}

void HxOccDiscretePointsGen::generateInternal(const TopoDS_Face& face, const OBB& box,
                                              std::vector<Eigen::Vector3d>& points,
                                              std::vector<Eigen::Vector2d>* uv) const
{
    if (uv && uv->size() != points.size())
        return;
    const double l0 = box.length.x();
    const double l1 = box.length.y();
    // The spacing is at least 1e-8 of each side, which bounds the ratio taken in intervals.
    double spacing = std::max({m_avarageSize, l0 * 1e-8, l1 * 1e-8});
    int n0 = intervals(l0, spacing);
    int n1 = intervals(l1, spacing);
    // When one side is more than 1e8 times the other, both directions get the larger count.
    if (l1 * 1e-8 > l0 || l0 * 1e-8 > l1)
    {
        // One side is negligible: a square grid of the larger count.
        n0 = n1 = std::max(n0, n1);
    }
    else if (n0 > 0 || n1 > 0)
    {
        // The finer of the two sides' spacings, then the counts again for it.
        const double infinity = std::numeric_limits<double>::infinity();
        // A count raised by minNum shrinks its side's spacing, and the other side then follows it.
        // With minNum 4, maxNum at least 20, l0 = 10, l1 = 2 and an average size of 1, the first
        // counts are 10 and 4, the spacing becomes 0.5, and the counts become 20 and 4. This
        // spacing also sets the thinning distance below.
        spacing = std::min(n0 > 0 ? l0 / n0 : infinity, n1 > 0 ? l1 / n1 : infinity);
        n0 = intervals(l0, spacing);
        n1 = intervals(l1, spacing);
    }

    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        throw Standard_NullObject("HxOccDiscretePointsGen::generate: face without surface");
    auto gridCoordinate = [](double size, int count, int i)
    { return count == 0 ? 0.5 * size : 0.05 * size + i * 0.9 * size / count; };

    // Grid row by row; points outside the face's boundary are dropped at once.
    struct GridPoint
    {
        Eigen::Vector3d point;
        Eigen::Vector2d uv;
    };
    std::vector<GridPoint> grid;
    for (int j = 0; j <= n1; ++j)
        for (int i = 0; i <= n0; ++i)
        {
            const Eigen::Vector2d st(gridCoordinate(box.size.x(), n0, i),
                                     gridCoordinate(box.size.y(), n1, j));
            // The test runs in the box frame against every boundary polyline, before the surface
            // is evaluated.
            if (!HxGeomAlgo::isInPolygon(box.boundaries, st))
                continue;
            // The point is turned back into parameter-plane coordinates; these are also the uv
            // values returned.
            const Eigen::Vector2d p = box.origin + box.axes * st;
            grid.push_back({toEigen(surface->Value(p.x(), p.y())), p});
        }

    // Thinning in grid order: each undecided point survives and drops the undecided points nearer
    // to it in space than 0.8 times the spacing.
    const double minDistance = 0.8 * spacing;
    std::vector<char> dropped(grid.size(), 0);
    // Every survivor was still undecided when each earlier survivor was processed, so any two
    // returned points are at least 0.8·spacing apart. The result depends on grid order, and the
    // cost grows with the square of the grid size.
    for (size_t k = 0; k < grid.size(); ++k)
    {
        if (dropped[k])
            continue;
        for (size_t m = k + 1; m < grid.size(); ++m)
            if (!dropped[m] && (grid[m].point - grid[k].point).norm() < minDistance)
                dropped[m] = 1;
        points.push_back(grid[k].point);
        if (uv)
            uv->push_back(grid[k].uv);
    }
}
