// Read-only inspection of B-spline faces and their display shapes.
#include "HxOccNurbs.h"
#include "HxOccNurbsInternal.h"
#include "HxOccShapeGenerator.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <HxMaterial.h>
#include <HxShape.h>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <boost/make_shared.hpp>
#include <sstream>
#include <stdexcept>

using Internal = HxOccNurbsInternal;

namespace
{
// The location is discarded, so this is the stored surface, not moved by the face's placement.
// This differs from the one-argument BRep_Tool::Surface used by isAllNurbs and surfaceData.
Handle(Geom_Surface) storedSurface(const TopoDS_Face& face)
{
    TopLoc_Location location;
    return BRep_Tool::Surface(face, location);
}

// The stored surface of a face for display; throws the refusal texts of the display shapes.
Handle(Geom_BSplineSurface) displayedSurface(const boost::shared_ptr<HxOccShape>& face)
{
    const Handle(Geom_Surface) surface = storedSurface(Internal::inputFace(face));
    if (surface.IsNull())
        throw std::logic_error("The input face has a null surface");
    // An exact type test, so a subclass of Geom_BSplineSurface is refused.
    if (surface->DynamicType() != STANDARD_TYPE(Geom_BSplineSurface))
        throw std::logic_error("The input face is not a B-Spline Surface");
    const Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
    if (bspline.IsNull())
        throw std::logic_error("The input face is not a B-Spline Surface (Downcast failed)");
    return bspline;
}

// Each knot is followed by ", ", so the trailing separator stays: knots 0, 0, 1, 1 print as "[0,
// 0, 1, 1, ]".
void writeKnotSequence(std::ostream& out, const char* title, const TColStd_Array1OfReal& knots)
{
    out << title << "[";
    for (int k = knots.Lower(); k <= knots.Upper(); ++k)
        out << knots(k) << ", ";
    out << "]\n";
}
} // namespace

std::string HxOccNurbs::BSplineSurfaceInfo(const boost::shared_ptr<HxOccShape>& face)
{
    const auto body = [&]() -> std::string
    {
        // Common refusals come back as short texts rather than exceptions, so they write nothing
        // to std::cerr.
        if (!face || face->IsNull())
            return "Null Shape";
        if (face->GetShapeType() != TopAbs_FACE)
            return "Not a Face";
        // The shape type was checked just above, so the TopoDS::Face cast matches.
        const Handle(Geom_Surface) surface = storedSurface(TopoDS::Face(face->GetShape()));
        if (surface.IsNull())
            return "Null Surface";
        if (surface->DynamicType() != STANDARD_TYPE(Geom_BSplineSurface))
            return "Not a B-Spline Surface";
        const Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (bspline.IsNull())
            return "Not a B-Spline Surface (Downcase failed)";
        std::ostringstream out;
        // The classic locale keeps '.' as the decimal point with no digit grouping, whatever the
        // global locale is.
        out.imbue(std::locale::classic());
        out << "NURBS Surface:\n";
        // The lines labelled "Order" print the degree, so a cubic surface shows 3.
        out << "U-Order: " << bspline->UDegree() << "\n";
        out << "V-Order: " << bspline->VDegree() << "\n";
        out << "# U-Poles: " << bspline->NbUPoles() << "\n";
        out << "# V-Poles: " << bspline->NbVPoles() << "\n";
        // The flat sequences repeat each knot by its multiplicity. A clamped cubic with 4 poles in
        // U has 8 entries.
        out << "# U-Knots: " << bspline->UKnotSequence().Length() << "\n";
        out << "# V-Knots: " << bspline->VKnotSequence().Length() << "\n";
        writeKnotSequence(out, "U-Knots: ", bspline->UKnotSequence());
        writeKnotSequence(out, "V-Knots: ", bspline->VKnotSequence());
        return out.str();
    };
    // Any exception yields this fixed text, after the guard's line on std::cerr.
    return Internal::guardOnStdErr(std::string("Invalid input (Error)"), body);
}

bool HxOccNurbs::isAllNurbs(const boost::shared_ptr<HxOccShape>& shape)
{
    const auto body = [&]()
    {
        if (!shape || shape->IsNull())
            return false;
        // Set by the first acceptable face, so a shape with no faces, such as a lone edge, gives
        // false.
        bool any = false;
        for (TopExp_Explorer it(shape->GetShape(), TopAbs_FACE); it.More(); it.Next())
        {
            // The first face on a null surface, or on a surface that is neither B-spline nor
            // Bézier, ends the walk with false.
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(it.Current()));
            if (surface.IsNull())
                return false;
            const Handle(Standard_Type) type = surface->DynamicType();
            if (type != STANDARD_TYPE(Geom_BSplineSurface) && type != STANDARD_TYPE(Geom_BezierSurface))
                return false;
            any = true;
        }
        return any;
    };
    return Internal::guardOnStdErr(false, body);
}

bool HxOccNurbs::isBSplineSurface(const boost::shared_ptr<HxOccShape>& face)
{
    const auto body = [&]()
    {
        const Handle(Geom_Surface) surface = storedSurface(Internal::inputFace(face));
        if (surface.IsNull())
            throw std::logic_error("The input face has a null surface");
        // An exact match, so a Bézier face or a subclass of Geom_BSplineSurface answers false.
        return surface->DynamicType() == STANDARD_TYPE(Geom_BSplineSurface);
    };
    return Internal::guardOnStdErr(false, body);
}

bool HxOccNurbs::surfaceData(const boost::shared_ptr<HxOccShape>& face, HxOccNurbsSurfaceData& data,
                             std::string& error)
{
    const auto body = [&]()
    {
        // This is the placed surface, so poles come out in world coordinates. The control polygon,
        // by contrast, shows the stored ones.
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(Internal::inputFace(face));
        if (surface.IsNull())
        {
            error = "The input face has a null surface";
            return false;
        }
        // DownCast accepts subclasses as well. For any other surface only isBSpline is written,
        // and the rest of data keeps what it held.
        const Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (bspline.IsNull())
        {
            data.isBSpline = false;
            return true;
        }
        const int nu = bspline->NbUPoles();
        const int nv = bspline->NbVPoles();
        // Weights stay 1.0 unless the surface is rational in either direction, in which case every
        // weight is read.
        const bool rational = bspline->IsURational() || bspline->IsVRational();
        HxOccNurbsSurfaceData read;
        read.isBSpline = true;
        // Rows follow U, so poles[i][j] is OpenCASCADE pole (i + 1, j + 1).
        read.poles.assign(size_t(nu), std::vector<Eigen::Vector3d>(size_t(nv)));
        read.weights.assign(size_t(nu), std::vector<double>(size_t(nv), 1.0));
        for (int i = 1; i <= nu; ++i)
        {
            for (int j = 1; j <= nv; ++j)
            {
                const gp_Pnt& p = bspline->Pole(i, j);
                read.poles[size_t(i - 1)][size_t(j - 1)] = Eigen::Vector3d(p.X(), p.Y(), p.Z());
                if (rational)
                    read.weights[size_t(i - 1)][size_t(j - 1)] = bspline->Weight(i, j);
            }
        }
        // These are distinct knots with their multiplicities, not the flat sequence. A clamped
        // cubic with 4 poles gives two knots, each of multiplicity 4.
        for (int k = 1; k <= bspline->NbUKnots(); ++k)
        {
            read.uKnots.push_back(bspline->UKnot(k));
            read.uMultiplicities.push_back(bspline->UMultiplicity(k));
        }
        for (int k = 1; k <= bspline->NbVKnots(); ++k)
        {
            read.vKnots.push_back(bspline->VKnot(k));
            read.vMultiplicities.push_back(bspline->VMultiplicity(k));
        }
        // Everything is read into a local first, so an exception midway leaves data unchanged.
        data = std::move(read);
        return true;
    };
    return Internal::guardWithErrorText(error, "Unknown error while reading the control net", body);
}

HxOccNurbsSurfaceInfo HxOccNurbs::surfaceInfo(const boost::shared_ptr<HxOccShape>& face)
{
    // info is filled in place, so fields set before an exception keep their values. The guard's
    // return value is ignored.
    HxOccNurbsSurfaceInfo info;
    const auto body = [&]()
    {
        const TopoDS_Face input = Internal::inputFace(face);
        GProp_GProps props;
        // Area and its error estimate are read for any face, B-spline or not, at relative
        // precision 1e-12.
        info.areaError = BRepGProp::SurfaceProperties(input, props, 1e-12, false);
        info.area = props.Mass();
        const Handle(Geom_BSplineSurface) bspline =
            Handle(Geom_BSplineSurface)::DownCast(storedSurface(input));
        // For other surfaces only the area fields are set; isBSpline keeps its default.
        if (bspline.IsNull())
            return 0;
        info.isBSpline = true;
        info.uDegree = bspline->UDegree();
        info.vDegree = bspline->VDegree();
        info.nbUPoles = bspline->NbUPoles();
        info.nbVPoles = bspline->NbVPoles();
        info.nbUKnots = bspline->NbUKnots();
        info.nbVKnots = bspline->NbVKnots();
        info.isRational = bspline->IsURational() || bspline->IsVRational();
        info.isUPeriodic = bspline->IsUPeriodic();
        info.isVPeriodic = bspline->IsVPeriodic();
        // The lambda returns an int only so the guard has a failure value to pass through.
        return 0;
    };
    Internal::guardOnStdErr(0, body);
    return info;
}

boost::shared_ptr<HxShape>
HxOccNurbs::visualRepresentationControlPolygon(const boost::shared_ptr<HxOccShape>& face)
{
    const auto body = [&]()
    {
        const Handle(Geom_BSplineSurface) surface = displayedSurface(face);
        const int nu = surface->NbUPoles();
        const int nv = surface->NbVPoles();
        auto shape = boost::make_shared<HxShape>();
        // Vertex k = v·nu + u lists the poles with U running fastest. The point indices are simply
        // 0 to k.
        HxShapePoints& points = *shape->vertices();
        points.vertices().resize(size_t(nu) * size_t(nv));
        points.indices().resize(size_t(nu) * size_t(nv));
        for (int v = 0; v < nv; ++v)
        {
            for (int u = 0; u < nu; ++u)
            {
                const int k = v * nu + u;
                const gp_Pnt& p = surface->Pole(u + 1, v + 1);
                points.vertices()[size_t(k)] = HxVertex(p.X(), p.Y(), p.Z());
                points.indices()[size_t(k)] = k;
            }
        }
        // A single segment edge holds the lines of both directions of the net.
        auto edge = boost::make_shared<HxShapeEdge>();
        edge->edgeType() = HxShapeEdge::Segments;
        shape->edges().assign(1, edge);
        edge->vertices() = points.vertices();
        std::vector<std::int32_t>& indices = edge->indices();
        // Each of the nv rows has nu − 1 segments, each of the nu columns has nv − 1, and every
        // segment takes two indices. With nu = 3 and nv = 2 that is 8 + 6 = 14 indices.
        indices.reserve(size_t(2 * nu - 2) * size_t(nv) + size_t(2 * nv - 2) * size_t(nu));
        // U segments join neighbours within a row: (0, 1), (1, 2), (3, 4), (4, 5) for nu = 3, nv =
        // 2.
        for (int v = 0; v < nv; ++v)
        {
            for (int u = 1; u < nu; ++u)
            {
                indices.push_back(v * nu + u - 1);
                indices.push_back(v * nu + u);
            }
        }
        // V segments join the same u in neighbouring rows: (0, 3), (1, 4), (2, 5) in that example.
        for (int u = 0; u < nu; ++u)
        {
            for (int w = 1; w < nv; ++w)
            {
                indices.push_back((w - 1) * nu + u);
                indices.push_back(w * nu + u);
            }
        }
        // Committed once vertices and edges are set. The material is attached afterwards.
        shape->commitChanges();
        auto material = boost::make_shared<HxMaterial>();
        // The net lines are blue and the pole points magenta-pink, drawn at size 8.
        material->edgeColor = HxColor3(0.0f, 0.0f, 1.0f);
        material->pointColor = HxColor3(1.0f, 0.0f, 0.5f);
        material->pointSize = 8.0f;
        shape->material() = material;
        return shape;
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxShape>(), body);
}

boost::shared_ptr<HxShape> HxOccNurbs::visualRepresentationSurface(const boost::shared_ptr<HxOccShape>& face)
{
    const auto body = [&]()
    {
        // Called only for its refusals: a face without an exact B-spline surface throws, and the
        // guard returns an empty pointer. The surface it returns is not used.
        displayedSurface(face);
        boost::shared_ptr<HxShape> shape = HxOccShapeGenerator::createVisualShape(face, 0.001, true, nullptr);
        // A failed tessellation comes back empty, without a material.
        if (!shape)
            return shape;
        auto material = boost::make_shared<HxMaterial>();
        material->setTransparency(1.0f);
        shape->material() = material;
        return shape;
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxShape>(), body);
}
