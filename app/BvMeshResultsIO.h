#pragma once

#include "BvMeshResultsSnapshot.h"

#include <boost/shared_ptr.hpp>
#include <cstddef>

class BvMesh;

// Moves stored results between the analysis model and the plain record the document file keeps:
// capture on save, reconstruct on open. The rebuilt model serves the display of results only: it
// has nodes, beams, six-node triangles and contact interfaces with the stored step history, but no
// supports and no loads; the interfaces carry a placeholder contact material (their diagrams need
// one), the triangles none. GUI thread (the owner of the model).
class BvMeshResultsIO
{
public:
    BvMeshResultsIO() = delete;

    // The most memory the snapshot and the model rebuilt from it may take together (1.5 GiB): as
    // much as reading a document may take, so opening any document under 250 MB stays within 2 GB.
    static constexpr std::size_t maxRebuildBytes = std::size_t(1536) << 20;

    // What the model rebuilt from snapshot takes at most (bytes), from its counts alone: about 2 KB
    // per triangle, 0.8 KB per beam, 2.3 KB per interface and 0.25 KB per node.
    static std::size_t rebuildBytes(const BvMeshResultsSnapshot& snapshot);

    // The picture of mesh with a full copy of its step history and its completeness; mesh is not
    // changed.
    static BvMeshResultsSnapshot capture(const BvMesh& mesh);

    // True when snapshot, saved and read back, can be rebuilt within memoryLimit (bytes): the save
    // leaves out results that could not be opened again.
    static bool fitsRebuild(const BvMeshResultsSnapshot& snapshot, std::size_t memoryLimit = maxRebuildBytes);

    // Replaces the nodes, elements, constraints, loads and history of mesh by those rebuilt from
    // snapshot; true on success, when the history has been moved out of the snapshot. Every count
    // and id is checked, and the memory of the snapshot and the model estimated against memoryLimit
    // (bytes), before anything is built. On failure the reason goes to the error stream, the mesh is empty
    // and the snapshot keeps its history.
    static bool reconstruct(const boost::shared_ptr<BvMesh>& mesh, BvMeshResultsSnapshot& snapshot,
                            std::size_t memoryLimit = maxRebuildBytes);
};
