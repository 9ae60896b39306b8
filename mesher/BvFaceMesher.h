#pragma once

#include "BvMesherDomain.h"

#include <memory>
#include <vector>

class BvTerminalOutputSwitch;
class TopoDS_Face;

// Meshes one planar face of the xy plane into linear triangles with netgen. Every edge of the face
// stays one boundary segment, so the boundary nodes are exactly the face's vertices; the interior
// mesh size follows the edge lengths. Triangles come out counter-clockwise.
class BvFaceMesher
{
public:
    BvFaceMesher();
    BvFaceMesher(const BvFaceMesher&) = delete;
    BvFaceMesher& operator=(const BvFaceMesher&) = delete;
    ~BvFaceMesher();

    // Keeps a copy of the face (shape, location and orientation).
    void setFace(const TopoDS_Face& face);

    // Meshes the face. On success nodes and triangles are replaced by the mesh (triangle node
    // indices are 0-based indices into nodes), node ids run from nextNodeId and triangle ids from
    // nextElementId, and both counters have grown by the counts. On failure the lists and counters
    // are untouched and the reason is on std::cerr (nothing for a null face). A face that
    // OpenCASCADE's checker finds invalid (a boundary crossing itself or another) is refused before
    // netgen sees it, since netgen may crash on it. OpenCASCADE errors
    // outside netgen's calls propagate. One run at a time per process: netgen's state is global.
    bool mesh(std::vector<BvMesherDomain::node>& nodes,
              std::vector<BvMesherDomain::triangle_element>& triangles, int& nextNodeId, int& nextElementId);

    // The terminal-output flag that every meshing run switches off and restores; lent, not owned,
    // and must outlive the runs (null, the default: none). Set once by the application.
    static void setTerminalOutput(BvTerminalOutputSwitch* terminal);
    static BvTerminalOutputSwitch* terminalOutput();

private:
    bool indexTopology();

    struct Private;
    std::unique_ptr<Private> d;
};
