#pragma once

#include "BvMeshResultsSnapshot.h"

#include <boost/shared_ptr.hpp>

class BvMesh;

// Moves stored results between the analysis model and the plain record the document file keeps:
// capture on save, reconstruct on open. The rebuilt model serves the display of results only: it
// has nodes, beams, six-node triangles and contact interfaces with placeholder materials and the
// stored step history, but no supports and no loads. GUI thread (the owner of the model).
class BvMeshResultsIO
{
public:
    BvMeshResultsIO() = delete;

    // The picture of mesh with a full copy of its step history and its completeness; mesh is not
    // changed.
    static BvMeshResultsSnapshot capture(const BvMesh& mesh);

    // Replaces the nodes, elements, constraints, loads and history of mesh by those rebuilt from
    // snapshot; true on success, when the history has been moved out of the snapshot. On failure
    // the reason goes to the error stream, the mesh holds no history and the snapshot keeps it;
    // when an exception stopped the rebuild, the mesh is emptied.
    static bool reconstruct(const boost::shared_ptr<BvMesh>& mesh, BvMeshResultsSnapshot& snapshot);
};
