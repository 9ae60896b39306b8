// Faces spanned over boundary curves: Coons patches and plate fillings.
#include "HxOccNurbs.h"
#include "HxOccNurbsInternal.h"

#include <BRepOffsetAPI_MakeFilling.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopoDS.hxx>
#include <boost/make_shared.hpp>

using Internal = HxOccNurbsInternal;

namespace
{
// OpenCASCADE's text for a style the curves are too simple for, with what to do about it.
std::string coonsErrorText(const Standard_Failure& failure)
{
    // OpenCASCADE's message is kept whole. The hint is appended only when the message mentions the
    // filling style.
    std::string text = Internal::occErrorText(failure);
    if (text.find("filling style") != std::string::npos)
        text +=
            ". The coons style needs at least 4 control points per direction once the curves are unified: "
            "a boundary of straight segments (degree 1, 2 poles) is too simple for it, so use the stretch "
            "style instead.";
    return text;
}

bool wrapsType(const boost::shared_ptr<HxOccShape>& shape, TopAbs_ShapeEnum type)
{
    // Returns false for an empty pointer or a null shape before the type is read.
    return shape && !shape->IsNull() && shape->GetShapeType() == type;
}
} // namespace

boost::shared_ptr<HxOccShape>
HxOccNurbs::makeCoonsPatch(const std::vector<boost::shared_ptr<HxOccShape>>& curves,
                           GeomFill_FillingStyle style, std::string& error)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        const size_t count = curves.size();
        // Checked before any curve is read, so a wrong count is reported even when every curve is
        // usable.
        if (count < 2 || count > 4)
        {
            error =
                "A Coons patch is built on 2, 3 or 4 boundary curves, " + std::to_string(count) + " given";
            return {};
        }
        std::vector<Handle(Geom_BSplineCurve)> bsplines;
        for (size_t i = 0; i < count; ++i)
        {
            if (!curves[i] || curves[i]->IsNull())
            {
                error = "Boundary curve " + std::to_string(i) + " is null";
                return {};
            }
            std::string reason;
            // boundaryCurveOf returns a null handle with reason set when the shape cannot serve as
            // a boundary. The first such curve ends the call, naming its index.
            bsplines.push_back(Internal::boundaryCurveOf(curves[i], reason));
            if (bsplines.back().IsNull())
            {
                error = "Boundary curve " + std::to_string(i) + " cannot be used: " + reason;
                return {};
            }
        }
        const double tolerance = 1e-7;
        double gap = 0.0;
        // Two curves are joined only by the curved style; the others span them as they lie.
        const bool chainNeeded = count > 2 || style == GeomFill_CurvedStyle;
        // The flag is true only for four curves. When the check fails, gap holds the distance
        // reported between the nearest free ends, which goes into the error text.
        if (chainNeeded && !Internal::checkCurveChain(bsplines, count == 4, tolerance, gap))
        {
            error = "The boundary curves do not form a connected chain: the nearest free ends are " +
                    Internal::numberText(gap) + " apart, while OpenCascade requires them coincident within " +
                    Internal::numberText(tolerance) +
                    ". Weld the curve ends first (check_connectivity to find them, connect_coincident to "
                    "weld them), or pass curves that really meet.";
            return {};
        }
        GeomFill_BSplineCurves filling;
        // The curve count picks the GeomFill_BSplineCurves overload. The curves are passed in the
        // order given.
        if (count == 4)
            filling.Init(bsplines[0], bsplines[1], bsplines[2], bsplines[3], style);
        else if (count == 3)
            filling.Init(bsplines[0], bsplines[1], bsplines[2], style);
        else
            filling.Init(bsplines[0], bsplines[1], style);
        if (filling.Surface().IsNull())
        {
            error = "OpenCascade could not build a surface through the given boundary curves";
            return {};
        }
        // faceFromSurface sets error itself when no face can be made from the surface.
        return Internal::faceFromSurface(filling.Surface(), error);
    };
    // coonsErrorText turns an OpenCASCADE failure raised while filling into the error text, with
    // the style hint where it applies.
    return Internal::guardWithErrorText(error, "Unknown error while building the Coons patch", body,
                                        &coonsErrorText);
}

boost::shared_ptr<HxOccShape>
HxOccNurbs::makeFilledFace(const std::vector<HxOccNurbsFillingConstraint>& constraints,
                           const std::vector<Eigen::Vector3d>& points, const HxOccNurbsFillingParams& params,
                           HxOccNurbsFillingResult& result, std::string& error)
{
    const auto body = [&]() -> boost::shared_ptr<HxOccShape>
    {
        if (constraints.size() < 2)
        {
            error = "A filled face needs at least 2 boundary edges, " + std::to_string(constraints.size()) +
                    " given";
            return {};
        }
        // The false argument turns off anisotropy. The other settings come from params in the
        // order of the OpenCASCADE constructor.
        BRepOffsetAPI_MakeFilling filling(params.degree, params.nbPtsOnCur, params.nbIter, false,
                                          params.tol2d, params.tol3d, params.tolAng, params.tolCurv,
                                          params.maxDeg, params.maxSegments);
        for (size_t i = 0; i < constraints.size(); ++i)
        {
            const HxOccNurbsFillingConstraint& constraint = constraints[i];
            if (!wrapsType(constraint.edge, TopAbs_EDGE))
            {
                error = "Boundary constraint " + std::to_string(i) + " is not an edge";
                return {};
            }
            const TopoDS_Edge edge = TopoDS::Edge(constraint.edge->GetShape());
            // A support face counts only with continuity 1 or 2 and only when it really wraps a
            // face. Every other case, including continuity 1 without a face, becomes a C0
            // constraint on the edge alone.
            const bool withSupport = (constraint.continuity == 1 || constraint.continuity == 2) &&
                                     wrapsType(constraint.supportFace, TopAbs_FACE);
            // The final true marks the edge as part of the boundary rather than an inner
            // constraint curve.
            if (withSupport)
                filling.Add(edge, TopoDS::Face(constraint.supportFace->GetShape()),
                            constraint.continuity == 1 ? GeomAbs_G1 : GeomAbs_G2, true);
            else
                filling.Add(edge, GeomAbs_C0, true);
        }
        // Points constrain the inside of the face, and an empty list leaves only the edges. Any
        // point checked after earlier ones were added still aborts the whole filling.
        for (size_t k = 0; k < points.size(); ++k)
        {
            if (!points[k].allFinite())
            {
                error = "Point " + std::to_string(k) + " of the filled face holds a non-finite coordinate";
                return {};
            }
            filling.Add(gp_Pnt(points[k].x(), points[k].y(), points[k].z()));
        }
        filling.Build();
        // IsDone is checked before the shape is read. Reading Shape() first would reach the
        // builder's result without knowing the solve ended.
        if (!filling.IsDone())
        {
            error = "OpenCascade could not fill the given boundary: the plate solver did not converge. "
                    "Loosening tol_3d, raising max_segments or dropping the tangency constraints usually "
                    "helps.";
            return {};
        }
        if (filling.Shape().IsNull())
        {
            error = "OpenCascade reported success but produced no face for the given boundary";
            return {};
        }
        // result is written only once a face exists, so after every failure it keeps what it held.
        auto face = boost::make_shared<HxOccShape>(filling.Shape());
        result.g0Error = filling.G0Error();
        result.g1Error = filling.G1Error();
        return face;
    };
    return Internal::guardWithErrorText(error, "Unknown error while filling the boundary", body);
}
