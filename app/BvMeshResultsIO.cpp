/*
 * Converts an analysis model to and from a flat snapshot of node arrays, element and interface
 * records and the step history. capture walks the model's maps and copies what the display needs.
 * reconstruct empties the model; rebuild then checks every count and id and estimates the memory
 * of snapshot plus model against the limit. Only after that does it create the objects and move
 * the history in. Any failure, including an exception mid-build, leaves the model emptied.
 */
#include "BvMeshResultsIO.h"

#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMesh.h"
#include "BvNode.h"
#include "BvResultsStreamReader.h"
#include "BvStringUtils.h"

#include <boost/make_shared.hpp>
#include <iostream>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace
{
const char* const prefix = "BvMeshResultsIO::reconstruct - ";

std::vector<int> nodeIds(const std::vector<boost::shared_ptr<BvNode>>& nodes)
{
    std::vector<int> ids;
    ids.reserve(nodes.size());
    for (const boost::shared_ptr<BvNode>& node : nodes)
        ids.push_back(node ? node->id : -1);
    return ids;
}

void emptyMesh(BvMesh& mesh)
{
    // The history's completeness and stage count are reset along with it, so an empty model never
    // claims a finished run.
    mesh.clearObjects();
    mesh.history.clear();
    mesh.historyComplete = false;
    mesh.historyStageCount = 0;
}

// What one object of the rebuilt model takes on the heap, with its share of the model's maps
// (bytes; bench/BvDocumentOpenBench.cpp measures 224, 736, 1712 and 2112, rounded up here).
const std::size_t nodeBytes = 256;
const std::size_t beamBytes = 832;
const std::size_t triangleBytes = 1920;
const std::size_t interfaceBytes = 2304;

// Counts allocated capacity rather than size, since reserved but unused slots take memory too.
template <typename Vector> std::size_t capacityBytes(const Vector& values)
{
    return values.capacity() * sizeof(typename Vector::value_type);
}

std::size_t capacityBytes(const std::vector<bool>& values)
{
    // vector<bool> packs bits, so a capacity of 64 flags counts as 8 bytes.
    return values.capacity() / 8;
}

// What the snapshot itself holds (bytes), which stays while the model is rebuilt.
std::size_t snapshotBytes(const BvMeshResultsSnapshot& snapshot)
{
    // Each top-level buffer, plus below the buffers each record owns; the record structs
    // themselves are counted by the outer capacities.
    std::size_t bytes = capacityBytes(snapshot.nodeX) + capacityBytes(snapshot.nodeY) +
                        capacityBytes(snapshot.nodeStage) + capacityBytes(snapshot.elements) +
                        capacityBytes(snapshot.interfaces) + capacityBytes(snapshot.history);
    for (const BvMeshResultsElement& record : snapshot.elements)
        bytes += capacityBytes(record.conn);
    for (const BvMeshResultsInterface& record : snapshot.interfaces)
        bytes += capacityBytes(record.conn);
    for (const BvHistoryRecord& r : snapshot.history)
        bytes += capacityBytes(r.U) + capacityBytes(r.U_rel) + capacityBytes(r.stress) +
                 capacityBytes(r.hasStress) + capacityBytes(r.beamForces) + capacityBytes(r.hasBeamForces) +
                 capacityBytes(r.beamStress) + capacityBytes(r.hasBeamStress) +
                 capacityBytes(r.interfaceTractions) + capacityBytes(r.hasInterfaceTractions) +
                 capacityBytes(r.plasticStatus) + capacityBytes(r.hasPlasticStatus) +
                 capacityBytes(r.reaction) + capacityBytes(r.hasReaction);
    return bytes;
}

// A record's node ids fit the kind of object ("element" or "interface"): as many as it has, each
// naming a node in [0, n). Otherwise the reason goes to the error stream.
bool checkIds(const std::vector<int>& conn, std::size_t expected, const char* what, std::size_t k,
              std::size_t n)
{
    if (conn.size() != expected)
    {
        std::cerr << prefix << what << " " << k << " has " << conn.size() << " node ids, expected "
                  << expected << std::endl;
        return false;
    }
    for (int id : conn)
    {
        // Negative ids and ids at or past n are both rejected: with n = 4, the ids -1 and 4 fail
        // while 0 to 3 pass.
        if (id < 0 || std::size_t(id) >= n)
        {
            std::cerr << prefix << what << " " << k << " has a connectivity id outside [0," << n << ")"
                      << std::endl;
            return false;
        }
    }
    return true;
}

// Every count and id of the snapshot, before anything is built from it.
bool check(const BvMeshResultsSnapshot& snapshot)
{
    const std::size_t n = snapshot.nodeX.size();
    if (snapshot.nodeY.size() != n || snapshot.nodeStage.size() != n)
    {
        std::cerr << prefix << "node arrays inconsistent: x=" << n << " y=" << snapshot.nodeY.size()
                  << " stage=" << snapshot.nodeStage.size() << std::endl;
        return false;
    }
    // Node ids are ints, so more nodes than the int maximum could not be numbered by int(j) in
    // rebuild.
    if (n > std::size_t(std::numeric_limits<int>::max()))
    {
        std::cerr << prefix << "node arrays inconsistent: x=" << n << " is beyond the node ids" << std::endl;
        return false;
    }
    for (std::size_t i = 0; i < snapshot.history.size(); ++i)
    {
        const BvHistoryRecord& record = snapshot.history[i];
        // Six values per node in each displacement array: 10 nodes need 60 entries in both U and
        // U_rel. The message divides by 6, so it reports node counts.
        if (record.U.size() != 6 * n || record.U_rel.size() != 6 * n)
        {
            std::cerr << prefix << "history record " << i << " size mismatch: U=" << record.U.size() / 6
                      << " U_rel=" << record.U_rel.size() / 6 << " expected=" << n << std::endl;
            return false;
        }
    }
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k)
    {
        const BvMeshResultsElement& record = snapshot.elements[k];
        // Kind 0 is a beam with three nodes; every other kind is built as a six-node triangle, as
        // rebuild does.
        if (!checkIds(record.conn, record.kind == 0 ? 3 : 6, "element", k, n))
            return false;
    }
    for (std::size_t j = 0; j < snapshot.interfaces.size(); ++j)
    {
        if (!checkIds(snapshot.interfaces[j].conn, 6, "interface", j, n))
            return false;
    }
    return true;
}

// The nodes of a checked record.
std::vector<boost::shared_ptr<BvNode>> recordNodes(const BvMesh& mesh, const std::vector<int>& conn)
{
    std::vector<boost::shared_ptr<BvNode>> nodes;
    nodes.reserve(conn.size());
    // at() throws for an id missing from the map; check has bounded the ids, and rebuild adds
    // nodes 0 to n-1 before any record.
    for (int id : conn)
        nodes.push_back(mesh.nodes.at(id));
    return nodes;
}

bool rebuild(const boost::shared_ptr<BvMesh>& mesh, BvMeshResultsSnapshot& snapshot, std::size_t memoryLimit)
{
    // Checking and the memory estimate both come before the first node is added, so a refused
    // snapshot adds nothing to the emptied mesh.
    if (!check(snapshot))
        return false;
    // The snapshot stays alive during the build, so its bytes count next to the model: 1,000 nodes
    // and 2,000 triangles add 256,000 + 3,840,000 bytes to the snapshot's buffers.
    const std::size_t needed = snapshotBytes(snapshot) + BvMeshResultsIO::rebuildBytes(snapshot);
    if (needed > memoryLimit)
    {
        std::cerr << prefix << "the stored results need about " << BvStringUtils::gibibytes(double(needed))
                  << " of memory to rebuild, more than the " << BvStringUtils::gibibytes(double(memoryLimit))
                  << " this application allows" << std::endl;
        return false;
    }
    const std::size_t n = snapshot.nodeX.size();
    for (std::size_t j = 0; j < n; ++j)
    {
        const double xyz[3] = {snapshot.nodeX[j], snapshot.nodeY[j], 0.0};
        // Node ids are the array positions, which is what the record ids refer to.
        const auto node = boost::make_shared<BvNode>(int(j), xyz, mesh);
        node->stage = snapshot.nodeStage[j];
        mesh->addNode(node);
    }
    // Shown results need no material in a triangle; an interface draws its diagrams only with a
    // contact material.
    const auto contact = boost::make_shared<BvMaterialCohesiveContactMC2D>(0.0, false);
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k)
    {
        const BvMeshResultsElement& record = snapshot.elements[k];
        const auto nodes = recordNodes(*mesh, record.conn);
        boost::shared_ptr<BvElement> element;
        if (record.kind == 0)
            element = boost::make_shared<BvElementBeam2D3N>(int(k), nodes, record.thickness, mesh);
        else
            element = boost::make_shared<BvElementTriangle2D6N>(int(k), nodes, nullptr, mesh);
        element->stage = record.stage;
        element->flags = record.flags;
        element->productIndex = record.product_index;
        element->concreteProductIndex = record.concrete_product_index;
        element->concreteSide = record.concrete_side;
        element->topLayerIndex = record.top_layer_index;
        mesh->addElement(element);
    }
    for (std::size_t j = 0; j < snapshot.interfaces.size(); ++j)
    {
        const BvMeshResultsInterface& record = snapshot.interfaces[j];
        const auto face = boost::make_shared<BvConstraintInterface2D6N>(
            int(j), recordNodes(*mesh, record.conn), contact, mesh);
        face->stage = record.stage;
        face->flags = record.flags;
        mesh->addConstraint(face);
    }
    const std::size_t steps = snapshot.history.size();
    // Moved rather than copied, so only one history is held at the peak; the clear leaves the
    // moved-from vector in a known empty state.
    mesh->history = std::move(snapshot.history);
    snapshot.history.clear();
    mesh->historyComplete = snapshot.complete;
    mesh->historyStageCount = snapshot.stageCount;
    std::clog << prefix << "restored " << steps << " step(s), " << mesh->nodes.size() << " nodes, "
              << mesh->elements.size() << " elements" << std::endl;
    return true;
}
} // namespace

BvMeshResultsSnapshot BvMeshResultsIO::capture(const BvMesh& mesh)
{
    BvMeshResultsSnapshot snapshot;
    // The arrays are sized by the node count and filled by id. A node whose id lies outside is
    // skipped, and any position no node fills stays at x = y = 0 and stage 0.
    const std::size_t n = mesh.nodes.size();
    snapshot.nodeX.assign(n, 0.0);
    snapshot.nodeY.assign(n, 0.0);
    snapshot.nodeStage.assign(n, 0);
    for (const auto& entry : mesh.nodes)
    {
        const BvNode& node = *entry.second;
        if (node.id < 0 || std::size_t(node.id) >= n)
            continue;
        snapshot.nodeX[node.id] = node.x;
        snapshot.nodeY[node.id] = node.y;
        snapshot.nodeStage[node.id] = node.stage;
    }
    for (const auto& entry : mesh.elements)
    {
        const BvElement& element = *entry.second;
        BvMeshResultsElement record;
        // Beams become kind 0 with their thickness type and six-node triangles kind 1; any other
        // element type is left out.
        if (const auto* beam = dynamic_cast<const BvElementBeam2D3N*>(&element))
        {
            record.kind = 0;
            record.thickness = beam->thicknessType();
        }
        else if (dynamic_cast<const BvElementTriangle2D6N*>(&element))
            record.kind = 1;
        else
            continue;
        // Stored as node ids, which reconstruct reads as positions in the node arrays.
        record.conn = nodeIds(element.nodes);
        record.stage = element.stage;
        record.flags = element.flags;
        record.product_index = element.productIndex;
        record.concrete_product_index = element.concreteProductIndex;
        record.concrete_side = element.concreteSide;
        record.top_layer_index = element.topLayerIndex;
        snapshot.elements.push_back(std::move(record));
    }
    for (const auto& entry : mesh.constraints)
    {
        const BvConstraint& constraint = *entry.second;
        // Only six-node interfaces with output are kept; every other constraint is dropped.
        if (!dynamic_cast<const BvConstraintInterface2D6N*>(&constraint) || !constraint.hasOutput())
            continue;
        BvMeshResultsInterface record;
        record.conn = nodeIds(constraint.nodes);
        record.stage = constraint.stage;
        record.flags = constraint.flags;
        snapshot.interfaces.push_back(std::move(record));
    }
    // A full copy, so the model keeps its own history.
    snapshot.history = mesh.history;
    snapshot.complete = mesh.historyComplete;
    snapshot.stageCount = mesh.historyStageCount;
    return snapshot;
}

std::size_t BvMeshResultsIO::rebuildBytes(const BvMeshResultsSnapshot& snapshot)
{
    // Beams and triangles are told apart by kind alone, as in rebuild. For example, 10 nodes, 4
    // beams and 6 triangles give 2,560 + 3,328 + 11,520 = 17,408 bytes.
    std::size_t beams = 0;
    for (const BvMeshResultsElement& record : snapshot.elements)
        beams += record.kind == 0 ? 1 : 0;
    return snapshot.nodeX.size() * nodeBytes + beams * beamBytes +
           (snapshot.elements.size() - beams) * triangleBytes + snapshot.interfaces.size() * interfaceBytes;
}

bool BvMeshResultsIO::fitsRebuild(const BvMeshResultsSnapshot& snapshot, std::size_t memoryLimit)
{
    // What the reader holds of it at most, and the model on top.
    return BvResultsStreamReader::memoryBound(snapshot) + rebuildBytes(snapshot) <= memoryLimit;
}

bool BvMeshResultsIO::reconstruct(const boost::shared_ptr<BvMesh>& mesh, BvMeshResultsSnapshot& snapshot,
                                  std::size_t memoryLimit)
{
    if (!mesh)
    {
        std::cerr << prefix << "null mesh" << std::endl;
        return false;
    }
    // Emptied first, so no old objects or history survive, whether the rebuild succeeds or not.
    emptyMesh(*mesh);
    try
    {
        if (rebuild(mesh, snapshot, memoryLimit))
            return true;
        mesh->history.clear();
        return false;
    }
    catch (const std::bad_alloc&)
    {
        // An allocation failure mid-build leaves a partial model, which the emptyMesh after the
        // handlers removes.
        std::cerr << prefix << "the system could not provide the memory to rebuild the stored results"
                  << std::endl;
    }
    catch (const std::exception& error)
    {
        std::cerr << prefix << "EXCEPTION: " << error.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << prefix << "EXCEPTION: unknown" << std::endl;
    }
    // Reached only through an exception: the mesh is emptied again so that no partly built objects
    // remain.
    emptyMesh(*mesh);
    return false;
}
