#pragma once

// The mesher calls of the face mesher: Debian's nglib (its functions live in namespace nglib) plus
// the prescribed-edge calls that Debian's build lacks and a surface call that replaces Debian's,
// written here over netgen's C++ classes.
//
// A run: Ng_Init; Ng_NewMesh; Ng_OCC_Load_Shape(face);
// Ng_OCC_MPC_EdgeMesh_New/Resize/SetEdgeNumPoints/SetPoint; Ng_OCC_MPC_SetLocalMeshSize (or Debian's
// Ng_OCC_SetLocalMeshSize + Ng_RestrictMeshSizePoint, much slower on many edges);
// Ng_OCC_GenerateEdgeMesh(geometry, mesh, parameters, edgeMesh); Ng_OCC_GenerateSurfaceMesh;
// Ng_OCC_MPC_GetSizes/GetPoint/GetSurfaceElement; delete the three handles; Ng_Exit.
// Netgen keeps process-wide state: runs must not overlap. Debian's own calls may throw netgen's
// exceptions; the calls declared below never throw and answer failure with an error code or null.

#include <TopoDS_Shape.hxx>

#include <iosfwd>

#pragma push_macro("DLL_HEADER")
#undef DLL_HEADER
#ifndef OCCGEOMETRY
#define OCCGEOMETRY
#define BV_NGLIB_OCCGEOMETRY_SET
#endif
namespace nglib
{
#include <netgen/nglib.h>
}
#ifdef BV_NGLIB_OCCGEOMETRY_SET
#undef OCCGEOMETRY
#undef BV_NGLIB_OCCGEOMETRY_SET
#endif
#undef DLL_HEADER
#pragma pop_macro("DLL_HEADER")

namespace ngcore
{
extern std::ostream* testout;
}

namespace netgen
{
// Netgen's test-output stream. Point it at a stream that outlives the run and restore it before
// that stream is destroyed.
using ngcore::testout;
} // namespace netgen

namespace nglib
{
// Prescribed edge meshes: for edge i (1-based) of the loaded face, the points that become its
// boundary nodes, first vertex to last vertex, each with its parameter on the edge's curve.
struct Ng_OCC_MPC_EdgeMesh;

// Geometry of one face (any shape holding exactly one face; else null). The face is copied, so
// the mesher never alters the caller's shape. Its edges are numbered 1.. in the order met when
// exploring its wires and, in each wire, its edges, each edge once. Also turns netgen's progress
// messages off.
Ng_OCC_Geometry* Ng_OCC_Load_Shape(const TopoDS_Shape& shape);

Ng_OCC_MPC_EdgeMesh* Ng_OCC_MPC_EdgeMesh_New();
// Sets the number of edges; every edge starts without points.
Ng_Result Ng_OCC_MPC_EdgeMesh_Resize(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edgeCount);
// Number of points of edge `edge` (1-based), at least 2; resets its points.
Ng_Result Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edge, int pointCount);
// Point `point` (0-based) of edge `edge` (1-based): coordinates and curve parameter t.
Ng_Result Ng_OCC_MPC_EdgeMesh_SetPoint(Ng_OCC_MPC_EdgeMesh* edgeMesh, int edge, int point, double x, double y,
                                       double z, double t);
void Ng_OCC_MPC_EdgeMesh_Delete(Ng_OCC_MPC_EdgeMesh* edgeMesh);

// The mesh-size field of the mesh made from the prescribed boundary alone: global size
// parameters->maxh, smallest size parameters->minh, grading parameters->grading over the face's
// bounding box (enlarged by a tenth of its diameter), and every pair of consecutive prescribed points
// limits the size along its segment to its length over parameters->elementsperedge (at most maxh),
// as Ng_OCC_SetLocalMeshSize does for a straight edge. Replaces that call, whose edge walk costs
// about the square of the edge count and adds nothing else on the straight edges of a plane face.
// Every edge needs at least two points, all set; NG_ERROR otherwise, for a null argument or a
// geometry without exactly one face, leaving the mesh without a size field.
Ng_Result Ng_OCC_MPC_SetLocalMeshSize(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh,
                                      Ng_Meshing_Parameters* parameters, const Ng_OCC_MPC_EdgeMesh* edgeMesh);

// Puts the prescribed edge meshes into the mesh as its boundary, after Ng_OCC_MPC_SetLocalMeshSize,
// whose mesh-size field (and later restrictions) it keeps. Every prescribed point becomes exactly
// one mesh point at exactly the given coordinates, consecutive points of an edge one boundary
// segment; nothing is added or moved on the boundary. Requires one entry per edge of the face,
// every point set, and end points that match the edge's vertices (equal coordinates where edges
// meet); fails with NG_ERROR otherwise, leaving the mesh without boundary.
Ng_Result Ng_OCC_GenerateEdgeMesh(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh, Ng_Meshing_Parameters* parameters,
                                  Ng_OCC_MPC_EdgeMesh* edgeMesh);

// Meshes the face inside the prescribed boundary. Replaces Debian's call of the same name (this
// definition takes precedence at link time), which reports a correct mesh without interior points
// as a failure and lets netgen's exceptions through. NG_SURFACE_FAILURE when netgen cannot mesh the
// face or a boundary point would not come back unchanged; NG_ERROR without a boundary.
Ng_Result Ng_OCC_GenerateSurfaceMesh(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh,
                                     Ng_Meshing_Parameters* parameters);

// Counts of points, segments, surface elements and volume elements.
Ng_Result Ng_OCC_MPC_GetSizes(Ng_Mesh* mesh, int& pointCount, int& segmentCount, int& surfaceElementCount,
                              int& volumeElementCount);
// Coordinates of point `point` (1-based) into xyz[0..2].
Ng_Result Ng_OCC_MPC_GetPoint(Ng_Mesh* mesh, int point, double* xyz);
// Surface element `element` (1-based): its 1-based point numbers into points (room for
// NG_SURFACE_ELEMENT_MAXPOINTS), the x and y coordinates of its first four points into xy (room
// for 8), its point count, and whether it is a quadrilateral.
Ng_Result Ng_OCC_MPC_GetSurfaceElement(Ng_Mesh* mesh, int element, int* points, double* xy, int& pointCount,
                                       bool& isQuad);
} // namespace nglib
