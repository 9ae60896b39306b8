/*
 * Tests how analysis results are kept with a document: capture turns a mesh into a snapshot of
 * plain arrays, the document serializer writes and reads that snapshot, and reconstruct rebuilds a
 * mesh from it. Reconstruct checks array sizes, connectivity ranges and node counts per kind, and
 * it estimates the memory it needs from the counts before it builds anything. A refusal is
 * reported on std::cerr; the target mesh loses its history while the snapshot keeps its own. A
 * success logs counts to std::clog and empties the snapshot's history into the mesh. rebuildBytes
 * and fitsRebuild expose the same estimate, so a save can leave out what could not be rebuilt.
 */
#include "BvMeshResultsIO.h"
#include "BvConstraintFix.h"
#include "BvConstraintInterface2D6N.h"
#include "BvDocumentSerializer.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesh.h"
#include "BvNode.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <random>
#include <sstream>

namespace
{
// Sizes the node loop and every per-node result vector (6, 14 and 3 values per node).
constexpr int nodeCount = 9;

// Ids are resolved with at(), so an id that is not yet in the mesh throws; their order becomes the
// connectivity order.
std::vector<boost::shared_ptr<BvNode>> pick(const BvMesh& mesh, std::initializer_list<int> ids)
{
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (int id : ids)
        nodes.push_back(mesh.nodes.at(id));
    return nodes;
}

// Nine nodes, a beam, a triangle, a contact interface and a support (not stored), with two
// steps of arbitrary bits in every result vector.
boost::shared_ptr<BvMesh> analysedMesh()
{
    auto mesh = BvMesh::create();
    for (int i = 0; i < nodeCount; ++i)
    {
        // Distinct coordinates per node; node 8 gets y = -0.3 * 64 = -19.2, which the round trip
        // compares.
        const double xyz[3] = {0.1 * i, -0.3 * i * i, 0.0};
        auto node = boost::make_shared<BvNode>(i, xyz, mesh);
        // Stages cycle 0, 1, 2, so node 5 has stage 2, as checked after the rebuild.
        node->stage = i % 3;
        mesh->addNode(node);
    }
    // The connectivity 0, 2, 1 must be captured in this order, and the 9 comes back as the beam's
    // thicknessType.
    auto beam = boost::make_shared<BvElementBeam2D3N>(4, pick(*mesh, {0, 2, 1}), 9, mesh);
    beam->stage = 1;
    beam->flags = 8;
    beam->productIndex = 0;
    mesh->addElement(beam);
    auto elastic = boost::make_shared<BvMaterialElasticIsotropic3D>(2e7, 0.3, 1800.0);
    auto triangle =
        boost::make_shared<BvElementTriangle2D6N>(7, pick(*mesh, {3, 4, 5, 6, 7, 8}), elastic, mesh);
    triangle->flags = 0x80;
    triangle->topLayerIndex = 1;
    mesh->addElement(triangle);
    auto contact = boost::make_shared<BvMaterialCohesiveContactMC2D>(0.5, false);
    auto face =
        boost::make_shared<BvConstraintInterface2D6N>(2, pick(*mesh, {0, 2, 1, 3, 5, 4}), contact, mesh);
    face->stage = 2;
    face->flags = 0x20;
    mesh->addConstraint(face);
    // The fixed support is added as a constraint, but only the interface appears among the
    // captured and rebuilt constraints.
    mesh->addConstraint(boost::make_shared<BvConstraintFix>(3, mesh->nodes.at(0), mesh));

    // A fixed seed makes the bit patterns the same on every run.
    std::mt19937_64 bits(27);
    auto values = [&](std::size_t count)
    {
        std::vector<double> v(count);
        for (double& value : v)
        {
            // Raw 64-bit words are taken as doubles to cover arbitrary bit patterns; a non-finite
            // one is replaced by 1/(word % 1000 + 1), which lies between 0.001 and 1.
            const uint64_t word = bits();
            std::memcpy(&value, &word, sizeof value);
            if (!std::isfinite(value))
                value = 1.0 / double(word % 1000 + 1);
        }
        return v;
    };
    for (int s = 1; s <= 2; ++s)
    {
        BvHistoryRecord record;
        record.stage = s;
        record.step = 3 * s;
        record.lambda = 1.0 / 3.0 * s;
        record.U = values(6 * nodeCount);
        record.U_rel = values(6 * nodeCount);
        record.stress = values(14 * nodeCount);
        // The flag vectors are mixed: stress on every node but 4, beam forces only on node 1,
        // reactions on none.
        record.hasStress.assign(nodeCount, true);
        record.hasStress[4] = false;
        record.beamForces = values(3 * nodeCount);
        record.hasBeamForces.assign(nodeCount, false);
        record.hasBeamForces[1] = true;
        record.reaction = values(3 * nodeCount);
        record.hasReaction.assign(nodeCount, false);
        mesh->history.push_back(record);
    }
    // Both values are checked to survive the round trip unchanged.
    mesh->historyComplete = false;
    mesh->historyStageCount = 4;
    return mesh;
}

// A consistent two-node snapshot with one step, for the failure table.
BvMeshResultsSnapshot twoNodes()
{
    // Two nodes with 12 U and U_rel values each; every failure case damages exactly one part of
    // this consistent snapshot.
    BvMeshResultsSnapshot s;
    s.nodeX = {0.0, 1.0};
    s.nodeY = {0.0, 0.0};
    s.nodeStage = {0, 0};
    BvHistoryRecord record;
    record.U.assign(12, 0.0);
    record.U_rel.assign(12, 0.0);
    s.history = {record};
    return s;
}

// Builds one element record; the default thickness is the same 9 used for the beam above.
BvMeshResultsElement element(int kind, std::vector<int> conn, int thickness = 9)
{
    BvMeshResultsElement record;
    record.kind = kind;
    record.conn = std::move(conn);
    record.thickness = thickness;
    return record;
}
} // namespace

TEST(BvMeshResultsIO_roundTrip, captureWriteReadReconstructKeepsEveryBit)
{
    const auto mesh = analysedMesh();
    const BvMeshResultsSnapshot captured = BvMeshResultsIO::capture(*mesh);
    ASSERT_EQ(captured.elements.size(), 2u);
    EXPECT_EQ(captured.elements[0].kind, 0);
    EXPECT_EQ(captured.elements[0].conn, (std::vector<int>{0, 2, 1}));
    ASSERT_EQ(captured.interfaces.size(), 1u);
    EXPECT_FALSE(captured.complete);

    std::stringstream file;
    // An empty string returned by write means success.
    EXPECT_EQ(BvDocumentSerializer::write(file, BvDocumentContents(), &captured), "");
    BvDocumentContents contents;
    BvMeshResultsSnapshot read;
    BvDocumentSerializer::read(file, contents, &read);

    const auto rebuilt = BvMesh::create();
    VantrelTest::StreamCapture log(std::clog);
    ASSERT_TRUE(BvMeshResultsIO::reconstruct(rebuilt, read));
    // The log line gives the step, node and element counts of the rebuilt mesh.
    EXPECT_EQ(log.text(), "BvMeshResultsIO::reconstruct - restored 2 step(s), 9 nodes, 2 elements\n");
    // A successful rebuild takes the history out of the snapshot.
    EXPECT_TRUE(read.history.empty());
    EXPECT_FALSE(rebuilt->historyComplete);
    EXPECT_EQ(rebuilt->historyStageCount, 4);
    ASSERT_EQ(rebuilt->history.size(), mesh->history.size());
    for (std::size_t i = 0; i < mesh->history.size(); ++i)
    {
        const BvHistoryRecord& a = mesh->history[i];
        const BvHistoryRecord& b = rebuilt->history[i];
        // Compared bit for bit with memcmp so the arbitrary patterns, signed zeros included, must
        // come back exactly.
        EXPECT_EQ(std::memcmp(&a.lambda, &b.lambda, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(a.U.data(), b.U.data(), a.U.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(a.U_rel.data(), b.U_rel.data(), a.U_rel.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(a.stress.data(), b.stress.data(), a.stress.size() * sizeof(double)), 0);
        EXPECT_EQ(a.hasStress, b.hasStress);
        EXPECT_EQ(a.beamForces, b.beamForces);
        EXPECT_EQ(a.hasBeamForces, b.hasBeamForces);
        EXPECT_EQ(a.reaction, b.reaction);
        // The mesh has no interface tractions, so none appear after the rebuild.
        EXPECT_TRUE(b.interfaceTractions.empty() && b.hasInterfaceTractions.empty());
    }
    // Elements and interfaces are numbered by position; their attributes and nodes come back.
    ASSERT_EQ(rebuilt->elements.size(), 2u);
    const auto* beam = dynamic_cast<const BvElementBeam2D3N*>(rebuilt->elements.at(0).get());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->thicknessType(), 9);
    EXPECT_EQ(beam->flags, 8);
    EXPECT_EQ(rebuilt->elements.at(1)->topLayerIndex, 1);
    ASSERT_EQ(rebuilt->constraints.size(), 1u);
    EXPECT_EQ(rebuilt->constraints.at(0)->stage, 2);
    EXPECT_EQ(rebuilt->nodes.at(8)->y, mesh->nodes.at(8)->y);
    EXPECT_EQ(rebuilt->nodes.at(5)->stage, 2);
    EXPECT_TRUE(rebuilt->loads.empty());
}

// Each damaged snapshot is refused with its message; the history stays in the snapshot.
TEST(BvMeshResultsIO_reconstruct, damagedSnapshotsAreRefusedWithTheirMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(BvMeshResultsSnapshot&)> damage;
        std::string message; // empty: success
    };
    const std::string p = "BvMeshResultsIO::reconstruct - ";
    // A connectivity id equal to the node count (2) is out of range, as is -1; beams need 3 ids,
    // triangles and interfaces 6; a thickness of 99999 makes the build throw, which is reported
    // with an "EXCEPTION: " prefix; kind 5 is accepted and built as a triangle.
    const Case cases[] = {
        {"y one shorter", [](BvMeshResultsSnapshot& s) { s.nodeY.pop_back(); },
         p + "node arrays inconsistent: x=2 y=1 stage=2"},
        {"short U", [](BvMeshResultsSnapshot& s) { s.history[0].U.clear(); },
         p + "history record 0 size mismatch: U=0 U_rel=2 expected=2"},
        {"conn with n",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(0, {0, 1, 2})};
         },
         p + "element 0 has a connectivity id outside [0,2)"},
        {"conn with -1",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(0, {0, 1, 1}), element(1, {0, 1, -1, 0, 1, 0})};
         },
         p + "element 1 has a connectivity id outside [0,2)"},
        {"beam with two nodes",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(0, {0, 1})};
         },
         p + "element 0 has 2 node ids, expected 3"},
        {"triangle with three nodes",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(1, {0, 1, 0})};
         },
         p + "element 0 has 3 node ids, expected 6"},
        {"interface with five nodes",
         [](BvMeshResultsSnapshot& s)
         {
             BvMeshResultsInterface face;
             face.conn = {0, 1, 0, 1, 0};
             s.interfaces = {face};
         },
         p + "interface 0 has 5 node ids, expected 6"},
        {"thickness outside its table",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(0, {0, 1, 0}, 99999)};
         },
         p + "EXCEPTION: "},
        {"kind 5 is a triangle",
         [](BvMeshResultsSnapshot& s) {
             s.elements = {element(5, {0, 1, 0, 1, 0, 1})};
         },
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvMeshResultsSnapshot snapshot = twoNodes();
        c.damage(snapshot);
        // The target already holds two steps of history, so the test can see that a refusal clears
        // it.
        const auto mesh = analysedMesh();
        VantrelTest::StreamCapture errors(std::cerr);
        VantrelTest::StreamCapture log(std::clog);
        const bool restored = BvMeshResultsIO::reconstruct(mesh, snapshot);
        EXPECT_EQ(restored, c.message.empty());
        if (c.message.empty())
        {
            ASSERT_EQ(mesh->elements.size(), 1u);
            EXPECT_NE(dynamic_cast<const BvElementTriangle2D6N*>(mesh->elements.at(0).get()), nullptr);
            continue;
        }
        // rfind at position 0 tests for a prefix, which leaves room for exception details and the
        // newline after the message.
        EXPECT_EQ(errors.text().rfind(c.message, 0), 0u) << errors.text();
        EXPECT_TRUE(mesh->history.empty());
        EXPECT_EQ(snapshot.history.size(), 1u);
        // After an exception the partly built nodes and elements are removed too.
        if (c.message == p + "EXCEPTION: ")
        {
            EXPECT_TRUE(mesh->nodes.empty() && mesh->elements.empty());
        }
    }
    VantrelTest::StreamCapture errors(std::cerr);
    BvMeshResultsSnapshot snapshot = twoNodes();
    // A null mesh is refused with its own message before anything else is checked.
    EXPECT_FALSE(BvMeshResultsIO::reconstruct(nullptr, snapshot));
    EXPECT_EQ(errors.text(), p + "null mesh\n");
}

namespace
{
// count records of one kind on six nodes with one step, as the reader gives them: the element and
// interface lists grown by doubling, each id list at the reader's first capacity.
BvMeshResultsSnapshot manyRecords(int kind, std::size_t count)
{
    // Six nodes with 36 U and U_rel values; every record shares the same connectivity, so only the
    // kind and the count change the estimate.
    BvMeshResultsSnapshot s;
    s.nodeX = {0.0, 1.0, 2.0, 0.0, 1.0, 0.0};
    s.nodeY = {0.0, 0.0, 0.0, 1.0, 1.0, 2.0};
    s.nodeStage.assign(6, 0);
    BvHistoryRecord record;
    record.U.assign(36, 0.0);
    record.U_rel.assign(36, 0.0);
    s.history = {record};
    BvMeshResultsInterface face;
    face.conn = {0, 1, 2, 3, 4, 5};
    for (std::size_t k = 0; k < count; ++k)
    {
        if (kind == 2)
            s.interfaces.push_back(face);
        else
            s.elements.push_back(kind == 0 ? element(0, {0, 2, 1}) : element(1, {0, 1, 2, 3, 4, 5}));
    }
    return s;
}

// Bytes the heap holds in use now.
std::size_t heapInUse()
{
    // mallinfo2 is glibc's allocator summary; uordblks is the number of bytes in allocated chunks.
    return mallinfo2().uordblks;
}
} // namespace

// What the rebuild needs is estimated from the counts before anything is built: beyond the limit
// (lowered here, so small models show it) nothing is built, the snapshot keeps its history and the
// message gives both figures.
TEST(BvMeshResultsIO_reconstruct, refusesWhatItsMemoryLimitDoesNotAllowBeforeBuilding)
{
    struct Case
    {
        const char* name;
        int kind; // 0 beams, 1 triangles, 2 interfaces
        std::size_t count;
        std::size_t limit;
        std::string message; // empty: restored
    };
    // 20,000 objects at 1920 (triangle), 832 (beam) or 2304 (interface) bytes each, plus the
    // snapshot itself (its lists grown to 32,768 records of 64 or 32 bytes and the id lists).
    const std::string p = "BvMeshResultsIO::reconstruct - the stored results need about ";
    // The lowered limit is 8 << 20 = 8,388,608 bytes = 0.0078125 GiB, printed as 0.00781; 20,000
    // triangles at 1920 bytes are already 38.4 MB, far beyond it, while 1,000 take only 1.92 MB;
    // the program's own limit admits the 20,000 triangles.
    const Case cases[] = {
        {"triangles within", 1, 1000, 8 << 20, ""},
        {"triangles beyond", 1, 20000, 8 << 20,
         p + "0.0382 GiB of memory to rebuild, more than the 0.00781 GiB"},
        {"beams beyond", 0, 20000, 8 << 20, p + "0.0177 GiB of memory to rebuild, more than the 0.00781 GiB"},
        {"interfaces beyond", 2, 20000, 8 << 20,
         p + "0.0443 GiB of memory to rebuild, more than the 0.00781 GiB"},
        {"the program's limit", 1, 20000, BvMeshResultsIO::maxRebuildBytes, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvMeshResultsSnapshot snapshot = manyRecords(c.kind, c.count);
        const auto mesh = analysedMesh();
        VantrelTest::StreamCapture errors(std::cerr);
        VantrelTest::StreamCapture log(std::clog);
        const std::size_t before = heapInUse();
        const bool restored = BvMeshResultsIO::reconstruct(mesh, snapshot, c.limit);
        EXPECT_EQ(restored, c.message.empty()) << errors.text();
        if (restored)
            continue;
        EXPECT_EQ(errors.text().rfind(c.message, 0), 0u) << errors.text();
        // A refusal must come before building, so the target is left with no nodes, elements or
        // constraints.
        EXPECT_TRUE(mesh->nodes.empty() && mesh->elements.empty() && mesh->constraints.empty());
        EXPECT_EQ(snapshot.history.size(), 1u);
        // At most one page of growth shows that nothing sizeable was allocated for the refused
        // rebuild.
        EXPECT_LE(heapInUse(), before + 4096);
    }
}

// The estimate bounds what the rebuilt model really takes on the heap, for every kind of object.
TEST(BvMeshResultsIO_reconstruct, estimateIsAnUpperBoundOfTheHeapTaken)
{
#if defined(__SANITIZE_ADDRESS__)
    // mallinfo2 does not see allocations made by the address sanitizer.
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books, not the C library's";
#endif
    for (int kind : {0, 1, 2})
    {
        SCOPED_TRACE(kind);
        BvMeshResultsSnapshot snapshot = manyRecords(kind, 20000);
        // The estimate is taken before reconstruct empties the snapshot's history.
        const std::size_t estimate = BvMeshResultsIO::rebuildBytes(snapshot);
        const auto mesh = BvMesh::create();
        VantrelTest::StreamCapture log(std::clog);
        const std::size_t before = heapInUse();
        // size_t(-1) is the largest value, so the limit never refuses here.
        ASSERT_TRUE(BvMeshResultsIO::reconstruct(mesh, snapshot, std::size_t(-1)));
        const std::size_t taken = heapInUse() - before;
        EXPECT_LE(taken, estimate);
        // At least three quarters of the estimate must really be used, so the estimate is no more
        // than a third above the heap taken.
        EXPECT_GE(taken, estimate * 3 / 4); // and not far above it
    }
}

// Results the save keeps can be opened again: what fits the limit once saved and read back is
// rebuilt within it, and what does not fit is left out of the save.
TEST(BvMeshResultsIO_fitsRebuild, whatFitsIsRebuiltWithinTheLimitOnceSavedAndRead)
{
    const BvMeshResultsSnapshot snapshot = manyRecords(1, 20000);
    // 8 MiB is too little for 20,000 triangles, while the default limit and 64 MiB (67,108,864
    // bytes) are enough.
    EXPECT_FALSE(BvMeshResultsIO::fitsRebuild(snapshot, 8 << 20));
    EXPECT_TRUE(BvMeshResultsIO::fitsRebuild(snapshot));
    const std::size_t limit = 64 << 20;
    ASSERT_TRUE(BvMeshResultsIO::fitsRebuild(snapshot, limit));
    std::stringstream text;
    BvDocumentSerializer::write(text, BvDocumentContents(), &snapshot);
    BvDocumentContents contents;
    BvMeshResultsSnapshot read;
    BvDocumentSerializer::read(text, contents, &read);
    const auto mesh = BvMesh::create();
    VantrelTest::StreamCapture log(std::clog);
    // The snapshot read back from text, with the reader's own list capacities, must still rebuild
    // within the limit that admitted it before the save.
    EXPECT_TRUE(BvMeshResultsIO::reconstruct(mesh, read, limit));
    EXPECT_EQ(mesh->elements.size(), 20000u);
}
