#pragma once

#include <boost/shared_ptr.hpp>
#include <utility>
#include <vector>

class HxOccShape;
class HxShape;
class HxShapeEdge;

// 2D geometry of the culvert drawings, in the XY plane of the model (metres, z = 0). Polylines are HX
// edges of edge type 3 with the index list 0 .. n - 1; a vertex normal is the in-plane direction used
// for offsetting, and u carries the break mark of arcs. Every function that makes a polyline returns
// a new one owned by the caller.
namespace BvGeometryUtils
{
// A straight line cut into max(1, round(length / segmentLength)) equal segments (halves away from
// zero); normals are the left-hand normal of the direction. Throws BvException for a zero-length
// line or a segment count beyond the int range (including a non-positive or NaN segment length).
boost::shared_ptr<HxShapeEdge> lineXy(double x0, double y0, double x1, double y1, double segmentLength);
// A line whose segments grow linearly from about firstLength to about lastLength (at least two
// segments); equal segments of firstLength (or one segment when firstLength <= 0) when the two lengths
// are equal within 1e-6 relative or firstLength is tiny against the line. Throws like the plain form.
boost::shared_ptr<HxShapeEdge> lineXy(double x0, double y0, double x1, double y1, double firstLength,
                                      double lastLength);
// count lengths in arithmetic progression whose last / first is ratio and whose sum is total. A count
// below 1 gives no lengths.
void gradedSpacing(double total, int count, double ratio, std::vector<double>& lengths);
// A circular arc of centre (cx, cy) from startDeg to endDeg (degrees), sorted descending when clockwise
// and ascending otherwise. Breaks strictly between endDeg and startDeg become key angles whose vertex
// gets u = 1 (so only startDeg > endDeg honours them); between key angles the arc is cut into
// max(1, round(|delta| r / segmentLength)) equal steps. Normals point away from the centre when
// clockwise, towards it otherwise. Throws BvException for a zero radius or a step count beyond the
// int range.
boost::shared_ptr<HxShapeEdge> arcXy(double radius, double cx, double cy, double startDeg, double endDeg,
                                     const std::vector<double>& breakDeg, double segmentLength,
                                     bool clockwise);
// The pieces one after the other; the first vertex of every piece after the first is merged into the
// vertex before it (normals summed and normalised, positions not compared). With closed and at least
// two joined vertices, the last vertex is then merged into the first and the index list ends with 0;
// a single vertex stays open. Null and empty pieces are skipped.
boost::shared_ptr<HxShapeEdge> joinEdges(const std::vector<boost::shared_ptr<HxShapeEdge>>& pieces,
                                         bool closed);
// Moves every vertex in place by distance along its normal (x and y only). A null edge is left alone.
void offsetEdge(const boost::shared_ptr<HxShapeEdge>& edge, double distance);
// The path of source resampled by arc length into max(1, round(length / spacing)) equal pieces, the
// end vertices copied and the inner ones interpolated (normals renormalised). Empty for a null source,
// fewer than 2 vertices, a zero length, a spacing not above 0 or a count beyond the int range.
boost::shared_ptr<HxShapeEdge> resampleEdge(const boost::shared_ptr<HxShapeEdge>& source, double spacing);

// The end angles (ac on the side arc, at on the top arc; degrees) of a two-arc profile such that the
// point of the top arc minus the point of the side arc is (dx, dy). The side arc has radius rc and
// centre (rc - width / 2, top - dropC), the top arc radius rt and centre (0, top - rt). A bounded
// Newton iteration from (180, 90), at most ten steps, ac kept in [D, 180] and at in [90, D] with
// D = 180 - maxSweepDeg; without convergence it returns the best pair it evaluated. Never throws;
// verbose writes the iteration to std::cout.
std::pair<double, double> fitArcAngles(double rc, double rt, double width, double dropC, double top,
                                       double maxSweepDeg, double dx, double dy, bool verbose);

// A planar OpenCASCADE face bounded by the closed polyline (one straight edge per index pair, so the
// boundary keeps exactly the polyline's vertices). Null for a null polyline or fewer than 3 indices, and,
// with a message on std::cerr, when the polyline is open or OpenCASCADE cannot make the face (for
// instance two equal consecutive points). Never throws.
boost::shared_ptr<HxOccShape> makeOccFace(const boost::shared_ptr<HxShapeEdge>& contour);
// A planar face whose first polyline is the outer boundary and whose others are holes. Null for an empty
// list, a null polyline or one with fewer than 3 indices, and when a polyline is open or face making
// fails (with a message on std::cerr). Never throws.
boost::shared_ptr<HxOccShape> makeOccFace(const std::vector<boost::shared_ptr<HxShapeEdge>>& contours);
// The triangulated display shape of that face (deflection 0.05 of its size); an empty shape, never
// null, when the face or its triangulation cannot be made.
boost::shared_ptr<HxShape> makeVisualFace(const boost::shared_ptr<HxShapeEdge>& contour);
boost::shared_ptr<HxShape> makeVisualFace(const std::vector<boost::shared_ptr<HxShapeEdge>>& contours);
// A new committed shape with a copy of every face and edge of shape moved by -depth along z, the
// normals' z negated. Never null.
boost::shared_ptr<HxShape> makeBackFaces(const boost::shared_ptr<HxShape>& shape, double depth);
// Appends the source's edge and face lists to the target's (the parts are shared, not copied); does not
// commit. Nothing when either is null.
void appendShape(const boost::shared_ptr<HxShape>& target, const boost::shared_ptr<HxShape>& source);
} // namespace BvGeometryUtils
