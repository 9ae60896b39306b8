#pragma once

#include "HXOCCExport.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

class HxOccShape;
class HxShape;

// Turns an HxOccShape into one HX display shape: faces become triangle sets with vertex normals, edges
// polylines, the vertices a point set, solids groups of their faces. OpenCASCADE's mesher triangulates
// the shape for the call and the triangulation is removed again afterwards.
class HXOCC_EXPORT HxOccShapeGenerator
{
public:
    // Where the polyline of one edge lies: faceIndex is the position (in the topology map and in the
    // display shape's face list) of the face whose triangulation holds it, -1 when there is none;
    // nodeIndices give, per polyline vertex, the index of that face's display vertex.
    struct edge_on_face_info_t
    {
        std::int32_t faceIndex = -1;
        std::vector<std::int32_t> nodeIndices;
    };

    HxOccShapeGenerator() = delete;

    // deflection: the linear deflection, or with relative set a fraction of the largest extent of the
    // shape's bounding box. edgeInfo (may be null) is resized to one record per edge and filled.
    // Returns the committed display shape, owned by the caller; an empty pointer for an empty or null
    // shape and for any failure, which writes "BRepMesh Failed." to std::cerr. The shape's
    // triangulation is removed on every path, also one it carried before the call. Meshes in
    // parallel: no other thread may use the shape or shapes sharing its sub-shapes meanwhile.
    static boost::shared_ptr<HxShape> createVisualShape(const boost::shared_ptr<HxOccShape>& shape,
                                                        double deflection, bool relative,
                                                        std::vector<edge_on_face_info_t>* edgeInfo);
};
