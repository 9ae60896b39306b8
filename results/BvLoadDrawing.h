#pragma once

#include "BvProfileFunctions.h"
#include "BvRoadTandemWheel.h"
#include "BvSurfaceStrip.h"
#include "HxEigenForward.h"

#include <boost/shared_ptr.hpp>
#include <vector>

class BvDocumentData;
class HxBndBox;
class HxShape;
class HxShapeEdge;
class HxShapeFace;
struct BvGenericDistributedLoad;
struct BvGenericLineLoad;

// The loads of the input model drawn as 3D shapes standing on the ground surface of the built
// culverts (the distributed load as a red block with arrows, line loads and tandem wheels as blue
// arrows with their footprints). The ground surface's width that bounds load positions is in
// BvLoadShapes.h.
// Positions in metres: x along the ground, y up, z out of the plane. Each non-empty shape holds one
// face and one edge of independent segments. GUI thread only; nothing here keeps state.

// Every load shape of the application manager's document over its build cache. sceneBox is the
// scene's box of products and mesh (never of loads); its height sets the drawn load height.
std::vector<boost::shared_ptr<HxShape>> makeLoadShapes(const HxBndBox& sceneBox);
// The same from given inputs: the skyline, the product strips and the scene's depth range.
std::vector<boost::shared_ptr<HxShape>> makeLoadShapes(const BvPolylinePoints& skyline,
                                                       const std::vector<BvSurfaceStrip>& strips,
                                                       double zFront, double zBack,
                                                       const BvDocumentData& data, const HxBndBox& sceneBox);

// The distributed-load block over one strip's ground polyline (heights already raised by the top
// layers); the profile's x are measured from origin; scale turns pascals into drawn metres.
boost::shared_ptr<HxShape> makeDistributedLoadShape(const BvGenericDistributedLoad& load, double origin,
                                                    const BvPolylinePoints& polyline, double scale, double z0,
                                                    double z1);
// One arrow of the distributed-load block at x: shafts at z0 and z1 with their heads, and the two
// segments across the depth at the top and on the ground.
void addDistributedLoadArrow(HxShapeEdge& edge, const BvGenericDistributedLoad& load, double origin,
                             const BvPolylinePoints& polyline, double scale, double z0, double z1, double x);
// Every line load over one strip: arrow and vertical sheet where the load's centre lies on the
// strip, and its footprint clipped to the strip; scale turns N/m per metre of width into metres.
boost::shared_ptr<HxShape> makeLineLoadShape(const BvGenericLineLoad& lineLoad, double origin,
                                             const BvPolylinePoints& polyline, double scale, double z0,
                                             double z1);
// The tandem's wheels: wheel.x from origin, wheel.s the wheel's z in the scene, wheel.load in N;
// one arrow per wheel and a square contact patch of side contactWidth clipped to the polyline.
boost::shared_ptr<HxShape> makeTandemLoadShape(const std::vector<BvRoadTandemWheel>& wheels, double origin,
                                               const BvPolylinePoints& polyline, double scale,
                                               double contactWidth);

// One segment p-q with two vertices of its own (normal (0, 0, 1)) and the index pair (n, n + 1).
void appendEdgeSegment(HxShapeEdge& edge, const HxVector3d& p, const HxVector3d& q);
// One quad a, b, c, d with four vertices of its own sharing normal, as triangles (n, n+1, n+2) and
// (n, n+2, n+3).
void appendFaceQuad(HxShapeFace& face, const HxVector3d& a, const HxVector3d& b, const HxVector3d& c,
                    const HxVector3d& d, const HxVector3d& normal);
