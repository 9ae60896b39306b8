#pragma once

#include "HXOCCExport.h"
#include "HxOccShape.h"

#include <boost/shared_ptr.hpp>
#include <set>
#include <vector>

// Rebuilds a shape without some of its vertices, edges, faces and solids, named by their 1-based index in
// the shape's topology maps. Works down the topology: a container hands the request to a fresh tool per
// part and reassembles what comes back. The input shape is never changed. One nested tool per level of
// the shape: a few hundred bytes of stack per level of nested compounds.
class HXOCC_EXPORT HxOccRepairRemove
{
public:
    enum Status : int
    {
        Unchanged = 0, // nothing removed (also: nothing recorded, no shape)
        Modified = 1,  // rebuilt; the remaining shapes are the results
        Removed = 2    // nothing remains
    };

    explicit HxOccRepairRemove(const boost::shared_ptr<HxOccShape>& shape);
    HxOccRepairRemove(const HxOccRepairRemove&) = default;
    HxOccRepairRemove(HxOccRepairRemove&&) = default;
    HxOccRepairRemove& operator=(const HxOccRepairRemove&) = default;
    HxOccRepairRemove& operator=(HxOccRepairRemove&&) = default;
    ~HxOccRepairRemove() = default;

    // Record an index when the shape is set and not null and 1 <= index <= size of the matching map;
    // anything else is ignored silently.
    void removeVertex(int index);
    void removeEdge(int index);
    void removeFace(int index);
    void removeSolid(int index);

    // Recomputes status and results; repeatable. Raises std::logic_error when a rebuild fails and passes
    // OpenCASCADE failures on; status and results are then Unchanged and empty.
    void perform();
    Status getStatus() const { return status; }
    // New shapes sharing unchanged sub-shapes with the input; filled only for Modified.
    const std::vector<boost::shared_ptr<HxOccShape>>& getModifiedGeometries() const
    {
        return modifiedGeometries;
    }

private:
    void performVertex();
    void performEdge();
    void performWire();
    void performFace();
    void performShell();
    void performSolid();
    void performCompSolid();
    void performCompound();
    // Carries the recorded sub-shapes that target's shape contains over to target, by its own indices.
    void transferTo(HxOccRepairRemove& target);

    // A performed tool for one part of this shape with the request carried over.
    HxOccRepairRemove runOn(const TopoDS_Shape& part);
    // The listed edges plus every edge that uses a listed vertex.
    std::set<int> expandedEdges() const;
    bool nothingListed() const;
    void finish(Status result, std::vector<boost::shared_ptr<HxOccShape>> results = {});

    boost::shared_ptr<HxOccShape> shape;
    std::vector<boost::shared_ptr<HxOccShape>> modifiedGeometries;
    std::set<int> verticesToRemove;
    std::set<int> edgesToRemove;
    std::set<int> facesToRemove;
    std::set<int> solidsToRemove;
    Status status = Unchanged;
};
