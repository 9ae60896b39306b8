#pragma once

#include "HXOCCExport.h"
#include "HxOccNurbsFillingConstraint.h"
#include "HxOccNurbsFillingParams.h"
#include "HxOccNurbsFillingResult.h"
#include "HxOccNurbsPoleEdit.h"
#include "HxOccNurbsSurfaceData.h"
#include "HxOccNurbsSurfaceInfo.h"

#include <Approx_ParametrizationType.hxx>
#include <Eigen/Core>
#include <GeomFill_FillingStyle.hxx>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class HxOccShape;
class HxShape;

// The B-spline toolbox: builds, edits, converts and inspects B-spline geometry of wrapped shapes.
// Stateless; inputs are never modified (every change works on a copy) and every result is a new shape
// owned by the caller. No exception leaves an operation.
//
// Failures: operations with an error text assign it only on failure and return an empty pointer (on
// success the text keeps what it held). The others write one line to std::cerr ("OCC exception: ",
// "STD exception: " or "Unknown exception") and return their failure value.
class HXOCC_EXPORT HxOccNurbs
{
public:
    using Grid = std::vector<std::vector<Eigen::Vector3d>>;
    using WeightGrid = std::vector<std::vector<double>>;

    // The class holds nothing, so assignment has nothing to do.
    HxOccNurbs& operator=(const HxOccNurbs&) { return *this; }
    HxOccNurbs& operator=(HxOccNurbs&&) { return *this; }

    // --- Surfaces from poles and point grids ---
    // A clamped uniform B-spline face over the control net: grid[r][c] is pole (r + 1, c + 1), rows
    // along U. Degrees are clamped to [1, poles - 1] per direction. Empty weights: non-rational.
    static boost::shared_ptr<HxOccShape> makeBSplineSurfaceFromPoles(const Grid& poles,
                                                                     const WeightGrid& weights, int uDegree,
                                                                     int vDegree, std::string& error);
    // The face of OpenCASCADE's interpolating surface through the point grid (same layout as poles).
    static boost::shared_ptr<HxOccShape>
    makeBSplineSurfaceInterpolating(const Grid& points, Approx_ParametrizationType parametrization,
                                    std::string& error);

    // --- Faces from boundaries ---
    // A B-spline face spanned by 2, 3 or 4 boundary edges (or one-edge wires) in the given style.
    static boost::shared_ptr<HxOccShape>
    makeCoonsPatch(const std::vector<boost::shared_ptr<HxOccShape>>& curves, GeomFill_FillingStyle style,
                   std::string& error);
    // A plate face through at least two boundary edges and the points; result is written on success only.
    static boost::shared_ptr<HxOccShape>
    makeFilledFace(const std::vector<HxOccNurbsFillingConstraint>& constraints,
                   const std::vector<Eigen::Vector3d>& points, const HxOccNurbsFillingParams& params,
                   HxOccNurbsFillingResult& result, std::string& error);

    // --- Editing ---
    // A copy of the shape (which must hold exactly one B-spline face) with the requested poles and
    // weights changed. Every request is checked before anything changes; an edit that would make a
    // valid face invalid is refused.
    static boost::shared_ptr<HxOccShape> editSurfacePoles(const boost::shared_ptr<HxOccShape>& shape,
                                                          const std::vector<HxOccNurbsPoleEdit>& edits,
                                                          bool relative, std::string& error);
    // A new face over the whole surface raised to the degrees (truncated toward zero); the input
    // pointer itself when the surface already has at least those degrees. Natural bounds, no location.
    static boost::shared_ptr<HxOccShape> increaseOrder(const boost::shared_ptr<HxOccShape>& face,
                                                       double uDegree, double vDegree);
    // A new face over the whole surface with every pole moved by up to amplitude / 2 per axis, drawn
    // from rand() (never seeded here). Natural bounds, no location.
    static boost::shared_ptr<HxOccShape> applyRandomDeformation(const boost::shared_ptr<HxOccShape>& face,
                                                                double amplitude);

    // --- Conversion ---
    // The shape with all its curves and surfaces rewritten as B-splines.
    static boost::shared_ptr<HxOccShape> convertToNurbs(const boost::shared_ptr<HxOccShape>& shape,
                                                        std::string& error);
    // A face over the whole B-spline conversion of the face's placed surface; an infinite surface is
    // first trimmed to the face's parameter box. Wires and holes are not carried over.
    static boost::shared_ptr<HxOccShape> toBSplineSurface(const boost::shared_ptr<HxOccShape>& face);
    // An edge approximating (within 1e-3) a helix about Z from (radius, 0, 0), counter-clockwise seen
    // from +Z, rising pitch per turn; turns × pointsPerTurn + 1 points, at most 10^7 + 1.
    static boost::shared_ptr<HxOccShape> makeHelix(double radius, double pitch, int turns, int pointsPerTurn);

    // --- Inspection and display ---
    // Degrees, pole counts and flat knot sequences as text, or a short refusal text.
    static std::string BSplineSurfaceInfo(const boost::shared_ptr<HxOccShape>& face);
    // Every face is on a B-spline or Bézier surface, and there is at least one face.
    static bool isAllNurbs(const boost::shared_ptr<HxOccShape>& shape);
    // The face's stored surface is exactly a Geom_BSplineSurface.
    static bool isBSplineSurface(const boost::shared_ptr<HxOccShape>& face);
    // Fills data from the face's placed surface (data.isBSpline false for other surfaces); false with
    // error set when the face cannot be read.
    static bool surfaceData(const boost::shared_ptr<HxOccShape>& face, HxOccNurbsSurfaceData& data,
                            std::string& error);
    static HxOccNurbsSurfaceInfo surfaceInfo(const boost::shared_ptr<HxOccShape>& face);
    // The stored control net as points and U/V segments (vertex k = v·nu + u is pole (u + 1, v + 1)).
    static boost::shared_ptr<HxShape>
    visualRepresentationControlPolygon(const boost::shared_ptr<HxOccShape>& face);
    // The tessellated face, opaque. Removes any triangulation the face carried.
    static boost::shared_ptr<HxShape> visualRepresentationSurface(const boost::shared_ptr<HxOccShape>& face);
};
