/*
 * Builds faces in two ways: rectangle fills the rectangular wire from the curve factory, and
 * faceFromPlanarCurves hands a curve list to HxOccUtilsSurfaces and returns whatever it leaves in
 * the pointer.
 */
#include "HxOccFactorySurfaces.h"

#include "HxOccFactory.h"
#include "HxOccFactoryCurves.h"
#include "HxOccShape.h"
#include "HxOccUtilsSurfaces.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <boost/make_shared.hpp>

boost::shared_ptr<HxOccShape> HxOccFactorySurfaces::rectangle(double x, double y, double width,
                                                              double height) const
{
    const boost::shared_ptr<HxOccShape> wire = HxOccFactory::curves().rectangle(x, y, width, height);
    // The true argument asks the face maker for a planar face only. The shape is the curve
    // factory's rectangle wire, so the TopoDS::Wire cast matches its type.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(TopoDS::Wire(wire->GetShape()), true).Face();
    return boost::make_shared<HxOccShape>(face);
}

boost::shared_ptr<HxOccShape>
HxOccFactorySurfaces::faceFromPlanarCurves(const std::vector<boost::shared_ptr<HxOccShape>>& curves) const
{
    // An empty list returns before the helper is called.
    if (curves.empty())
        return {};
    boost::shared_ptr<HxOccShape> face;
    HxOccUtilsSurfaces::FaceFromPlanarCurves(curves, face);
    return face;
}
