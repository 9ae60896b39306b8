/*
 * Tests BvMesh as a store of nodes, elements, constraints and loads, each kept in its own map
 * keyed by id, plus its displacement lookup and its reset of analysis state. Every working test
 * builds the mesh with BvMesh::create, so the mesh is owned by a shared pointer. The add methods
 * need that ownership to point each added object's weak mesh reference back at the mesh. A mesh
 * built on the stack throws boost::bad_weak_ptr instead. Results are checked through the mesh's
 * public fields, without running a solve.
 */
#include "BvMesh.h"

#include <boost/make_shared.hpp>
#include <boost/smart_ptr/bad_weak_ptr.hpp>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
// Builds a node at (x, y, 0) tied to the given mesh without adding it; a later add call may tie it
// to another mesh.
boost::shared_ptr<BvNode> makeNode(int id, const boost::shared_ptr<BvMesh>& mesh, double x = 0.0,
                                   double y = 0.0)
{
    const double xyz[3] = {x, y, 0.0};
    return boost::make_shared<BvNode>(id, xyz, mesh);
}
} // namespace

TEST(BvMesh_create, startsEmptyWithZeroState)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    EXPECT_TRUE(mesh->nodes.empty());
    EXPECT_TRUE(mesh->elements.empty());
    EXPECT_TRUE(mesh->constraints.empty());
    EXPECT_TRUE(mesh->loads.empty());
    EXPECT_EQ(mesh->SP, 0.0);
    EXPECT_EQ(mesh->MP, 0.0);
    EXPECT_EQ(mesh->currentStage, 0);
    EXPECT_EQ(mesh->currentStep, 0);
    EXPECT_EQ(mesh->lambda, 0.0);
    EXPECT_EQ(mesh->dlambda, 0.0);
    EXPECT_EQ(mesh->lastIterations, 0);
    EXPECT_TRUE(mesh->errorText.empty());
    EXPECT_TRUE(mesh->history.empty());
    EXPECT_EQ(mesh->globalStiffness.rows(), 0);
    EXPECT_EQ(mesh->U.size(), 0);
    EXPECT_EQ(mesh->modelData.meshDensity, BvModelData().meshDensity);
    // shared_from_this only succeeds when a shared pointer already owns the mesh, so this shows
    // create returns an owned mesh, as the add methods require.
    EXPECT_EQ(mesh->shared_from_this(), mesh);
}

TEST(BvMesh_add, setsBackReferenceAndReplacesSameId)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const boost::shared_ptr<BvMesh> other = BvMesh::create();
    // The node is built against other, so the check below shows addNode rewrites the
    // back-reference to the mesh that stores it.
    const auto n0 = makeNode(0, other);
    mesh->addNode(n0);
    EXPECT_EQ(n0->mesh.lock(), mesh);

    const auto first = boost::make_shared<BvElement>(4, std::vector<boost::shared_ptr<BvNode>>{n0}, other);
    const auto second = boost::make_shared<BvElement>(4, std::vector<boost::shared_ptr<BvNode>>{n0}, other);
    mesh->addElement(first);
    EXPECT_EQ(first->mesh.lock(), mesh);
    const boost::weak_ptr<BvElement> released = first;
    // A second element with the same id 4 replaces the first instead of being stored beside it, so
    // the map keeps one entry.
    mesh->addElement(second);
    ASSERT_EQ(mesh->elements.size(), 1u);
    EXPECT_EQ(mesh->elements.at(4), second);

    // An element and a constraint may share an id: the maps are separate.
    const auto constraint =
        boost::make_shared<BvConstraint>(4, std::vector<boost::shared_ptr<BvNode>>{n0}, other);
    const auto load = boost::make_shared<BvLoad>(4, std::vector<boost::shared_ptr<BvNode>>{n0}, other);
    mesh->addConstraint(constraint);
    mesh->addLoad(load);
    EXPECT_EQ(mesh->constraints.at(4), constraint);
    EXPECT_EQ(mesh->loads.at(4), load);
    EXPECT_EQ(constraint->mesh.lock(), mesh);
    EXPECT_EQ(load->mesh.lock(), mesh);
}

TEST(BvMesh_add, replacedObjectIsReleased)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    boost::weak_ptr<BvNode> released;
    {
        const auto first = makeNode(2, mesh);
        released = first;
        mesh->addNode(first);
    }
    // The first node's only remaining strong reference was the map entry, because the local went
    // out of scope; replacing id 2 drops it, so released expires.
    mesh->addNode(makeNode(2, mesh, 1.0));
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(mesh->node(2)->x, 1.0);
}

TEST(BvMesh_add, unownedModelThrowsBadWeakPtrAndStoresNothing)
{
    BvMesh mesh;
    const boost::shared_ptr<BvMesh> owner = BvMesh::create();
    const auto n = makeNode(0, owner);
    // The throw comes before anything is stored: the map stays empty and the node keeps pointing
    // at owner, so a failed add leaves no partial state.
    EXPECT_THROW(mesh.addNode(n), boost::bad_weak_ptr);
    EXPECT_TRUE(mesh.nodes.empty());
    // The object keeps its earlier model reference.
    EXPECT_EQ(n->mesh.lock(), owner);
    const std::vector<boost::shared_ptr<BvNode>> list{n};
    EXPECT_THROW(mesh.addElement(boost::make_shared<BvElement>(0, list, owner)), boost::bad_weak_ptr);
    EXPECT_THROW(mesh.addConstraint(boost::make_shared<BvConstraint>(0, list, owner)), boost::bad_weak_ptr);
    EXPECT_THROW(mesh.addLoad(boost::make_shared<BvLoad>(0, list, owner)), boost::bad_weak_ptr);
    EXPECT_TRUE(mesh.elements.empty());
    EXPECT_TRUE(mesh.constraints.empty());
    EXPECT_TRUE(mesh.loads.empty());
}

TEST(BvMesh_add, nullObjectIsRefused)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    // Each add method rejects a null pointer with invalid_argument before touching its map.
    EXPECT_THROW(mesh->addNode(nullptr), std::invalid_argument);
    EXPECT_THROW(mesh->addElement(nullptr), std::invalid_argument);
    EXPECT_THROW(mesh->addConstraint(nullptr), std::invalid_argument);
    EXPECT_THROW(mesh->addLoad(nullptr), std::invalid_argument);
    EXPECT_TRUE(mesh->nodes.empty());
}

TEST(BvMesh_node, missingIdThrowsOutOfRange)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    mesh->addNode(makeNode(3, mesh));
    EXPECT_EQ(mesh->node(3)->id, 3);
    // A missing id throws out_of_range rather than yielding a null node, so callers must check ids
    // first or catch.
    EXPECT_THROW(mesh->node(7), std::out_of_range);
}

TEST(BvMesh_maps, iterateInAscendingId)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    // Ids are inserted as 5, 1, 3, 0 but come back as 0, 1, 3, 5, because the maps are ordered by
    // key and each key equals the object's id.
    for (int id : {5, 1, 3, 0})
        mesh->addNode(makeNode(id, mesh));
    std::vector<int> order;
    for (const auto& entry : mesh->nodes)
    {
        EXPECT_EQ(entry.first, entry.second->id);
        order.push_back(entry.first);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 5}));
}

TEST(BvMesh_displacement, readsEquationOfActiveDofOnly)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const auto n = makeNode(0, mesh);
    mesh->addNode(n);
    mesh->U = Eigen::Vector3d(0.1, 0.2, 0.3);
    // displacement returns U[equation] only for an active dof whose equation lies inside U: Uy,
    // active with equation 2, reads 0.3. Ux is inactive, so it gives 0 even though equation 1
    // exists. Rz points at equation 7, past size 3, so it gives 0. The dof indices -1 and 6 also
    // give 0.
    n->dofs[BvNode::Uy] = {true, 2};
    n->dofs[BvNode::Ux] = {false, 1}; // stale number of an inactive dof
    n->dofs[BvNode::Rz] = {true, 7};  // beyond the current vector
    EXPECT_EQ(mesh->displacement(*n, BvNode::Uy), 0.3);
    EXPECT_EQ(mesh->displacement(*n, BvNode::Ux), 0.0);
    EXPECT_EQ(mesh->displacement(*n, BvNode::Rz), 0.0);
    EXPECT_EQ(mesh->displacement(*n, -1), 0.0);
    EXPECT_EQ(mesh->displacement(*n, 6), 0.0);
}

TEST(BvMesh_reset, clearsStateButKeepsObjectsAndHistory)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    mesh->addNode(makeNode(0, mesh));
    mesh->history.resize(2);
    mesh->U = Eigen::VectorXd::Ones(4);
    mesh->R = mesh->dU = mesh->Ustart = mesh->U;
    mesh->globalStiffness.resize(4, 4);
    mesh->SP = 1e12;
    mesh->MP = 1e10;
    mesh->errorText = "failed";
    mesh->currentStage = 3;
    mesh->currentStep = 4;
    mesh->lambda = 0.5;
    mesh->dlambda = 0.1;
    mesh->lastIterations = 6;
    mesh->modelData.meshDensity = 0.2;

    // Resets the vectors, stiffness, penalties, error text and step counters to empty or zero,
    // while nodes, history and modelData survive.
    mesh->resetAnalysisState();
    EXPECT_EQ(mesh->U.size(), 0);
    EXPECT_EQ(mesh->R.size(), 0);
    EXPECT_EQ(mesh->dU.size(), 0);
    EXPECT_EQ(mesh->Ustart.size(), 0);
    EXPECT_EQ(mesh->globalStiffness.rows(), 0);
    EXPECT_EQ(mesh->SP, 0.0);
    EXPECT_EQ(mesh->MP, 0.0);
    EXPECT_TRUE(mesh->errorText.empty());
    EXPECT_EQ(mesh->currentStage, 0);
    EXPECT_EQ(mesh->currentStep, 0);
    EXPECT_EQ(mesh->lambda, 0.0);
    EXPECT_EQ(mesh->dlambda, 0.0);
    EXPECT_EQ(mesh->lastIterations, 0);
    EXPECT_EQ(mesh->nodes.size(), 1u);
    EXPECT_EQ(mesh->history.size(), 2u);
    EXPECT_EQ(mesh->modelData.meshDensity, 0.2);

    // clearObjects empties the object maps but leaves the stored history untouched.
    mesh->clearObjects();
    EXPECT_TRUE(mesh->nodes.empty());
    EXPECT_EQ(mesh->history.size(), 2u);
}
