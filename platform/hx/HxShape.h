#pragma once

#include "HxBndBox.h"
#include "HxEigenForward.h"
#include "HxExport.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"
#include "HxShapeSolid.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class HxMaterial;

// A display shape: faces, edges, mesh edges, solids and a point set, the free edges and free faces
// among them, and an optional material. Callers fill the lists in place and then call commitChanges,
// which commits every part and freezes the bounding box; drawing uses what was committed. A part may
// sit in several lists (a solid's face is also in the face list); it is committed and moved once.
// Empty pointers in the lists are skipped.
class HX_EXPORT HxShape
{
public:
    using FaceList = std::vector<boost::shared_ptr<HxShapeFace>>;
    using EdgeList = std::vector<boost::shared_ptr<HxShapeEdge>>;
    using SolidList = std::vector<boost::shared_ptr<HxShapeSolid>>;
    // (position in the edge or face list, the part at that position)
    using FreeEdgeList = std::vector<std::pair<std::uint64_t, boost::shared_ptr<HxShapeEdge>>>;
    using FreeFaceList = std::vector<std::pair<std::uint64_t, boost::shared_ptr<HxShapeFace>>>;

    // An empty shape that already owns an empty point set and has no material.
    HxShape();
    ~HxShape();
    HxShape(const HxShape&) = delete;
    HxShape& operator=(const HxShape&) = delete;

    FaceList& faces() { return m_faces; }
    const FaceList& faces() const { return m_faces; }
    EdgeList& edges() { return m_edges; }
    const EdgeList& edges() const { return m_edges; }
    EdgeList& meshEdges() { return m_meshEdges; }
    const EdgeList& meshEdges() const { return m_meshEdges; }
    SolidList& solids() { return m_solids; }
    const SolidList& solids() const { return m_solids; }
    FreeEdgeList& freeEdges() { return m_freeEdges; }
    const FreeEdgeList& freeEdges() const { return m_freeEdges; }
    FreeFaceList& freeFaces() { return m_freeFaces; }
    const FreeFaceList& freeFaces() const { return m_freeFaces; }

    // The point set; never empty.
    const boost::shared_ptr<HxShapePoints>& vertices() const { return m_points; }
    // Keeps the given point set; an empty pointer gives the shape a new empty one instead.
    void setVertices(const boost::shared_ptr<HxShapePoints>& points);

    // The material pointer itself, for reading and replacing; empty on a new shape.
    boost::shared_ptr<HxMaterial>& material() { return m_material; }
    const boost::shared_ptr<HxMaterial>& material() const { return m_material; }

    // No vertex in any part.
    bool isEmpty() const;

    // Commits every part and computes the bounding box over all of them.
    void commitChanges();
    // 0 while the shape was never committed; a new process-wide number on every commit.
    std::uint64_t revision() const { return m_revision; }
    bool isCommitted() const { return m_revision != 0; }

    // The box of the last commit (empty before the first).
    const HxBndBox& boundingBox() const { return m_boundingBox; }

    // Moves every part by the homogeneous transform (see HxShapePart::transform). A committed shape
    // is committed again, so its box and revision follow.
    void transform(const HxMatrix4d& matrix);

    // An optional 4x4 matrix (column-major) that drawing applies on top of the view's model-view
    // matrix; the vertices stay as they are. None on a new shape. Need <Eigen/Core> at the caller.
    const HxMatrix4d* drawTransform() const { return m_drawTransform.get(); }
    void setDrawTransform(const HxMatrix4d& matrix);
    void clearDrawTransform();

private:
    template <typename Visit> void forEachPart(Visit visit) const;

    FaceList m_faces;
    EdgeList m_edges;
    EdgeList m_meshEdges;
    SolidList m_solids;
    FreeEdgeList m_freeEdges;
    FreeFaceList m_freeFaces;
    boost::shared_ptr<HxShapePoints> m_points;
    boost::shared_ptr<HxMaterial> m_material;
    HxBndBox m_boundingBox;
    std::uint64_t m_revision = 0;
    std::unique_ptr<HxMatrix4d> m_drawTransform;
};
