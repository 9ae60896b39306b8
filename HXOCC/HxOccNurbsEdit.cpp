// Editing B-spline faces: moving and reweighting poles, raising degrees, random deformation.
#include "HxOccNurbs.h"
#include "HxOccNurbsInternal.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <stdexcept>

using Internal = HxOccNurbsInternal;

namespace
{
// The indices are printed as the request gives them, zero-based, for use in refusal texts.
std::string indicesText(const HxOccNurbsPoleEdit& edit)
{
    return "(" + std::to_string(edit.i) + ", " + std::to_string(edit.j) + ")";
}

std::string poleName(const HxOccNurbsPoleEdit& edit)
{
    return "Pole " + indicesText(edit);
}

// The first reason to refuse one request, or an empty text; seen holds the poles named so far.
std::string refusalOf(const HxOccNurbsPoleEdit& edit, int nu, int nv, std::set<std::pair<int, int>>& seen)
{
    // Requests are zero-based while OpenCASCADE poles start at 1. With 4 U poles, i may be 0 to 3.
    if (edit.i < 0 || edit.i >= nu || edit.j < 0 || edit.j >= nv)
        return poleName(edit) + " is outside the control net: i must be in [0, " + std::to_string(nu - 1) +
               "] and j in [0, " + std::to_string(nv - 1) + "]";
    if (!edit.hasPosition && !edit.hasWeight)
        return poleName(edit) + " asks for neither a position nor a weight";
    if (edit.hasPosition && !edit.position.allFinite())
        return poleName(edit) + " has a non-finite position";
    // Written as a negated comparison so that NaN is refused here too.
    // std::numeric_limits<double>::min() is the smallest positive normal double, so zero,
    // negatives and denormals are all refused.
    if (edit.hasWeight && !(edit.weight > std::numeric_limits<double>::min()))
        return "The weight of pole " + indicesText(edit) + " must be strictly positive, " +
               Internal::numberText(edit.weight) + " was given";
    // Only +infinity can reach this check, since the one above already refused NaN and everything
    // not above the smallest normal.
    if (edit.hasWeight && !std::isfinite(edit.weight))
        return "The weight of pole " + indicesText(edit) + " must be finite, " +
               Internal::numberText(edit.weight) + " was given";
    // Checked last, so only a request that passed every other test is recorded. Any refusal ends
    // the whole edit anyway.
    if (!seen.insert({edit.i, edit.j}).second)
        return poleName(edit) + " appears more than once";
    return {};
}

// Rebuilds the face's vertices, 3D edge curves and tolerances after its surface changed in place.
void refitTopology(const TopoDS_Face& face, const Handle(Geom_BSplineSurface) & surface,
                   const TopLoc_Location& location)
{
    // The face is updated with its own current tolerance before its vertices and edges are
    // reworked below.
    BRep_Builder builder;
    builder.UpdateFace(face, BRep_Tool::Tolerance(face));
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    // Each vertex is moved to the new surface point at its UV parameters on the face. It is then
    // carried into world coordinates by the face's location, because the surface is stored in the
    // face's own frame.
    for (int k = 1; k <= vertices.Extent(); ++k)
    {
        const TopoDS_Vertex& vertex = TopoDS::Vertex(vertices(k));
        const gp_Pnt2d uv = BRep_Tool::Parameters(vertex, face);
        gp_Pnt point = surface->Value(uv.X(), uv.Y());
        if (!location.IsIdentity())
            point.Transform(location.Transformation());
        builder.UpdateVertex(vertex, point, 1e-7);
    }
    // Every edge's 3D curve is dropped so that BuildCurves3d below recomputes it from the edge's
    // curve on the changed surface, instead of keeping the old geometry.
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
        builder.UpdateEdge(TopoDS::Edge(it.Current()), Handle(Geom_Curve)(), TopLoc_Location(), 1e-7);
    // Curves are rebuilt at tolerance 1e-7 with C1 continuity and a maximum degree of 14.
    // Tolerances are then updated to fit the new geometry.
    BRepLib::BuildCurves3d(face, 1e-7, GeomAbs_C1, 14, 0);
    BRepLib::UpdateTolerances(face, true);
}

// The stored surface of the face as an exact Geom_BSplineSurface; throws the refusal texts otherwise.
Handle(Geom_BSplineSurface) storedBSplineOf(const TopoDS_Face& face)
{
    // The location is read only to be discarded, so the surface comes back in its stored frame.
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull())
        throw std::logic_error("The input face has a null surface");
    // An exact type test, so a subclass of Geom_BSplineSurface is refused as well.
    if (surface->DynamicType() != STANDARD_TYPE(Geom_BSplineSurface))
        throw std::logic_error("The input face is not a B-Spline Surface");
    return Handle(Geom_BSplineSurface)::DownCast(surface);
}

// A face over the whole surface, natural bounds and no location.
boost::shared_ptr<HxOccShape> naturalFace(const Handle(Geom_BSplineSurface) & surface)
{
    // The face uses the surface's natural bounds with tolerance 1e-7. No trimming wire of an input
    // face carries over.
    BRepBuilderAPI_MakeFace maker(surface, 1e-7);
    if (!maker.IsDone())
        throw std::logic_error("OpenCascade could not build a face out of the surface");
    return boost::make_shared<HxOccShape>(maker.Face());
}

// Refuses a requested degree that cannot be truncated to int without undefined behaviour.
void checkDegree(double degree, const char* direction)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused
    // together with values beyond the int range.
    if (!(degree >= double(std::numeric_limits<int>::min()) &&
          degree <= double(std::numeric_limits<int>::max())))
        throw std::logic_error(std::string("The requested ") + direction +
                               " degree must be a finite number in the int range, " +
                               Internal::numberText(degree) + " was given");
}
} // namespace

boost::shared_ptr<HxOccShape> HxOccNurbs::editSurfacePoles(const boost::shared_ptr<HxOccShape>& shape,
                                                           const std::vector<HxOccNurbsPoleEdit>& edits,
                                                           bool relative, std::string& error)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        if (!shape || shape->IsNull())
        {
            error = "The input shape is null";
            return {};
        }
        if (edits.empty())
        {
            error = "No pole was given to edit";
            return {};
        }
        // Copying the geometry (second argument) is what lets the surface be changed in place
        // below without touching the input. Meshes are not copied.
        BRepBuilderAPI_Copy copier(shape->GetShape(), true, false);
        if (!copier.IsDone())
        {
            error = "The input shape could not be copied";
            return {};
        }
        const TopoDS_Shape copy = copier.Shape();
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(copy, TopAbs_FACE, faces);
        if (faces.Extent() != 1)
        {
            error = "Editing the poles needs a shape holding exactly one face, this one holds " +
                    Internal::numberText(faces.Extent());
            return {};
        }
        const TopoDS_Face face = TopoDS::Face(faces(1));
        TopLoc_Location location;
        // This is the copy's stored surface before its location is applied. Poles are edited in
        // this frame.
        const Handle(Geom_Surface) stored = BRep_Tool::Surface(face, location);
        if (stored.IsNull())
        {
            error = "The face has a null surface";
            return {};
        }
        // DownCast, unlike the exact type tests elsewhere, also accepts a subclass of
        // Geom_BSplineSurface.
        const Handle(Geom_BSplineSurface) surface = Handle(Geom_BSplineSurface)::DownCast(stored);
        if (surface.IsNull())
        {
            error = "The face is not a B-Spline surface: it has no control points to move. Run "
                    "convert_to_nurbs on it first.";
            return {};
        }
        std::set<std::pair<int, int>> seen;
        // Every request is checked before any pole changes, so a refusal leaves nothing half
        // edited.
        for (const HxOccNurbsPoleEdit& edit : edits)
        {
            const std::string refusal = refusalOf(edit, surface->NbUPoles(), surface->NbVPoles(), seen);
            if (!refusal.empty())
            {
                error = refusal;
                return {};
            }
        }
        // Validity is recorded before editing. A face that was already invalid is still edited;
        // only a change from valid to invalid is refused.
        const bool wasValid = BRepCheck_Analyzer(copy, true).IsValid();
        const bool placed = !location.IsIdentity();
        // Requested positions are in world coordinates, and the inverse location maps them into
        // the stored frame. For a relative shift only the rotation part acts, since a vector
        // ignores translation.
        const gp_Trsf toStored = location.Transformation().Inverted();
        for (const HxOccNurbsPoleEdit& edit : edits)
        {
            if (edit.hasPosition)
            {
                const Eigen::Vector3d& p = edit.position;
                gp_Pnt pole;
                if (relative)
                {
                    gp_Vec shift(p.x(), p.y(), p.z());
                    if (placed)
                        shift.Transform(toStored);
                    // In relative mode the shift is added to the current pole, so pole (1, 2, 0)
                    // with shift (0, 0, 0.5) becomes (1, 2, 0.5). In absolute mode the pole is
                    // replaced.
                    pole = surface->Pole(edit.i + 1, edit.j + 1).Translated(shift);
                }
                else
                {
                    pole = gp_Pnt(p.x(), p.y(), p.z());
                    if (placed)
                        pole.Transform(toStored);
                }
                // The +1 converts the zero-based request to OpenCASCADE's one-based pole indices.
                surface->SetPole(edit.i + 1, edit.j + 1, pole);
            }
            if (edit.hasWeight)
                surface->SetWeight(edit.i + 1, edit.j + 1, edit.weight);
        }
        // Must run before the validity check: until refitted, the vertices and edge curves still
        // lie on the old surface.
        refitTopology(face, surface, location);
        // On refusal the edited copy is simply dropped. The input shape was never changed.
        if (wasValid && !BRepCheck_Analyzer(copy, true).IsValid())
        {
            error = "Moving the poles left the face invalid, so nothing was changed. The displacement is "
                    "probably large enough to fold the surface over itself or to push the boundary off it.";
            return {};
        }
        return boost::make_shared<HxOccShape>(copy);
    };
    return Internal::guardWithErrorText(error, "Unknown error while editing the control points", body);
}

boost::shared_ptr<HxOccShape> HxOccNurbs::increaseOrder(const boost::shared_ptr<HxOccShape>& face,
                                                        double uDegree, double vDegree)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        const Handle(Geom_BSplineSurface) surface = storedBSplineOf(Internal::inputFace(face));
        // Compares before truncation. Degree 3 against 3.0 returns early, but against 3.5 it goes
        // on and raises to int(3.5) = 3. The early return hands back the same pointer, not a copy.
        if (surface->UDegree() >= uDegree && surface->VDegree() >= vDegree)
            return face;
        // Reached only when some comparison above failed. A NaN request always gets here, since
        // every comparison with it is false.
        checkDegree(uDegree, "U");
        checkDegree(vDegree, "V");
        // Raised on a copy, so the input face keeps its surface.
        const Handle(Geom_BSplineSurface) raised = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
        raised->IncreaseDegree(int(uDegree), int(vDegree));
        return naturalFace(raised);
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxOccShape>(), body);
}

boost::shared_ptr<HxOccShape> HxOccNurbs::applyRandomDeformation(const boost::shared_ptr<HxOccShape>& face,
                                                                 double amplitude)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        const Handle(Geom_BSplineSurface) surface = storedBSplineOf(Internal::inputFace(face));
        // Checked after the face is read, so a bad face is reported first.
        if (!std::isfinite(amplitude))
            throw std::logic_error("The deformation amplitude must be finite, " +
                                   Internal::numberText(amplitude) + " was given");
        // Poles are moved on a copy, so the input face keeps its surface.
        const Handle(Geom_BSplineSurface) deformed = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
        // Each component lies in [-amplitude / 2, amplitude / 2]: rand() spans [0, RAND_MAX].
        const auto offset = [amplitude]() { return (std::rand() / double(RAND_MAX) - 0.5) * amplitude; };
        // Each pole takes three draws in x, y, z order, with U as the outer loop and V inner. The
        // result therefore depends on both the rand() state and this order.
        for (int u = 1; u <= deformed->NbUPoles(); ++u)
        {
            for (int v = 1; v <= deformed->NbVPoles(); ++v)
            {
                // With amplitude 2 and a draw at 0.75 of RAND_MAX, the offset is (0.75 − 0.5)·2 =
                // 0.5. A negative amplitude gives the same range, mirrored.
                const double dx = offset();
                const double dy = offset();
                const double dz = offset();
                deformed->SetPole(u, v, deformed->Pole(u, v).Translated(gp_Vec(dx, dy, dz)));
            }
        }
        return naturalFace(deformed);
    };
    return Internal::guardOnStdErr(boost::shared_ptr<HxOccShape>(), body);
}
