#pragma once

#include "HXOCCExport.h"

#include <boost/shared_ptr.hpp>
#include <vector>

class HxOccShape;

// Makes simple faces, each wrapped in a new HxOccShape. Reached through HxOccFactory::surfaces().
class HXOCC_EXPORT HxOccFactorySurfaces
{
public:
    // The planar face bounded by HxOccFactoryCurves::rectangle; a zero side raises StdFail_NotDone.
    boost::shared_ptr<HxOccShape> rectangle(double x, double y, double width, double height) const;
    // HxOccUtilsSurfaces::FaceFromPlanarCurves; an empty pointer for an empty list or a failure.
    boost::shared_ptr<HxOccShape>
    faceFromPlanarCurves(const std::vector<boost::shared_ptr<HxOccShape>>& curves) const;
};
