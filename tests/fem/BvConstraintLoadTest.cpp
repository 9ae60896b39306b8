/*
 * Checks the supports, imposed dofs and loads as staged objects: each has no dofs and empty
 * results before its stage or once its model is gone, and fixed dof lists and counts from its
 * stage on. StagedObjects builds one object of each kind at stage 3 in a model at stage 2. The
 * tests move the model's current stage and compare dofs(), the counts and the sizes that compute()
 * returns. They also check constructor input, and that the linear load's nodal weights sum to the
 * edge length.
 */
#include "BvConstraintFix.h"
#include "BvConstraintImposedDof.h"
#include "BvLoadLinear.h"
#include "BvLoadNodal.h"
#include "BvMesh.h"
#include "BvSolverTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using DofList = BvElement::DofList;

using SolverTest::addNode;

// A three-node edge along x, listed ends first (positions 0 and 2) and then the midside (position
// 1), the node order the linear load takes.
std::vector<boost::shared_ptr<BvNode>> edge(const boost::shared_ptr<BvMesh>& mesh)
{
    return {addNode(mesh, 0, 0.0), addNode(mesh, 1, 2.0), addNode(mesh, 2, 1.0)};
}

// Every object of the four kinds, with stage 3, in a model at stage 2.
struct StagedObjects
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    // Order is fix, imposed dof, nodal load, linear load; the tests index and cast by these
    // positions.
    std::vector<boost::shared_ptr<BvElement>> objects;

    StagedObjects()
    {
        auto fix = boost::make_shared<BvConstraintFix>(0, addNode(mesh, 5), mesh);
        fix->fixX = fix->fixY = fix->fixRz = true;
        // The imposed dof acts on dof index 1 only, so its dof list has a single entry.
        objects = {fix, boost::make_shared<BvConstraintImposedDof>(1, addNode(mesh, 6), 1, -0.5, mesh),
                   boost::make_shared<BvLoadNodal>(2, addNode(mesh, 7), 1.0, 2.0, 3.0, mesh),
                   boost::make_shared<BvLoadLinear>(3, edge(mesh), 1.0, 2.0, mesh)};
        for (const auto& object : objects)
            object->stage = 3;
        mesh->currentStage = 2;
        mesh->SP = 1e6;
        mesh->lambda = 0.5;
    }
};
} // namespace

TEST(BvConstraintLoad_activation, inactiveBeforeStageActiveFromIt)
{
    StagedObjects model;
    // Pairs are (node within the object, dof index): the fix and the nodal load take dofs 0, 1 and
    // 5, the imposed dof only dof 1, and the linear load dofs 0 and 1 of each of its three nodes.
    const std::vector<DofList> activeDofs = {{{0, 0}, {0, 1}, {0, 5}},
                                             {{0, 1}},
                                             {{0, 0}, {0, 1}, {0, 5}},
                                             {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}};
    const int stiffnessCounts[] = {3, 1, 0, 0};
    // Constraints give stiffness rows but no force dofs; loads give the reverse, one force dof per
    // listed dof.
    const int forceCounts[] = {0, 0, 3, 6};
    // Stage 2 lies before the objects' stage 3, while 3 and 4 show they stay active from their
    // stage onward.
    for (int modelStage : {2, 3, 4})
    {
        model.mesh->currentStage = modelStage;
        const bool active = modelStage >= 3;
        for (std::size_t k = 0; k < model.objects.size(); ++k)
        {
            SCOPED_TRACE("object " + std::to_string(k) + " at model stage " + std::to_string(modelStage));
            BvElement& object = *model.objects[k];
            EXPECT_EQ(object.dofs(), active ? activeDofs[k] : DofList());
            EXPECT_EQ(object.stiffnessDofCount(), active ? stiffnessCounts[k] : 0);
            EXPECT_EQ(object.forceDofCount(), active ? forceCounts[k] : 0);
            const BvElementResult& r = object.compute(BvElement::StiffnessBit | BvElement::ForceBit);
            // The solver relies on: stiffness rows = dofs length for constraints, force length = dofs length.
            EXPECT_EQ(r.stiffness.rows(), active ? stiffnessCounts[k] : 0);
            // Even the constraints, whose forceDofCount is 0, return a force vector as long as
            // their dof list.
            EXPECT_EQ(r.force.size(), active ? Eigen::Index(activeDofs[k].size()) : 0);
        }
    }
}

TEST(BvConstraintLoad_activation, destroyedModelMakesEverythingInactive)
{
    StagedObjects model;
    model.mesh->currentStage = 5;
    const auto objects = model.objects;
    // The objects were copied out so they outlive this pointer; the checks below expect them to
    // act as inactive once it is released, although the model had reached stage 5.
    model.mesh.reset();
    for (const auto& object : objects)
    {
        EXPECT_TRUE(object->dofs().empty());
        EXPECT_EQ(object->compute(BvElement::StiffnessBit | BvElement::ForceBit).force.size(), 0);
        EXPECT_EQ(object->compute(BvElement::StiffnessBit).stiffness.size(), 0);
    }
    int nodeId = 7;
    double rx = 1, ry = 1, mz = 1;
    EXPECT_FALSE(boost::static_pointer_cast<BvConstraintFix>(objects[0])->reaction(nodeId, rx, ry, mz));
}

TEST(BvConstraintFix_reaction, inactiveSupportReportsNothing)
{
    StagedObjects model;
    const auto& fix = static_cast<const BvConstraintFix&>(*model.objects[0]);
    // The support resets the caller's values even when it answers false.
    int nodeId = 42;
    double rx = 1.0, ry = 2.0, mz = 3.0;
    EXPECT_FALSE(fix.reaction(nodeId, rx, ry, mz));
    EXPECT_EQ(nodeId, -1);
    EXPECT_EQ(rx, 0.0);
    EXPECT_EQ(ry, 0.0);
    EXPECT_EQ(mz, 0.0);
}

TEST(BvConstraintFix_flags, noFlagContributesNothing)
{
    const auto mesh = BvMesh::create();
    mesh->SP = 1e6;
    BvConstraintFix fix(0, addNode(mesh, 0), mesh);
    EXPECT_EQ(fix.tag, -1);
    // With no flag set the dof list is empty, so compute returns empty results even though SP is
    // set.
    EXPECT_TRUE(fix.dofs().empty());
    EXPECT_EQ(fix.stiffnessDofCount(), 0);
    const BvElementResult& r = fix.compute(BvElement::StiffnessBit | BvElement::ForceBit);
    EXPECT_EQ(r.stiffness.size(), 0);
    EXPECT_EQ(r.force.size(), 0);
    // Still a support of its node, with zero reactions.
    int nodeId = -1;
    double rx = 0, ry = 0, mz = 0;
    EXPECT_TRUE(fix.reaction(nodeId, rx, ry, mz));
    EXPECT_EQ(nodeId, 0);
}

TEST(BvConstraintLoad_compute, forceOnlyWithForceBit)
{
    StagedObjects model;
    model.mesh->currentStage = 3;
    for (const auto& object : model.objects)
    {
        const BvElementResult& stiffnessOnly = object->compute(BvElement::StiffnessBit);
        EXPECT_EQ(stiffnessOnly.force.size(), 0);
        // A zero mask asks for nothing: both results stay empty and no output kind is set.
        const BvElementResult& nothing = object->compute(0);
        EXPECT_EQ(nothing.stiffness.size(), 0);
        EXPECT_EQ(nothing.force.size(), 0);
        EXPECT_EQ(nothing.primaryKind, BvElementResult::NoOutput);
    }
    // Loads have no stiffness even when asked for it.
    EXPECT_EQ(model.objects[2]->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness.size(), 0);
    EXPECT_EQ(model.objects[3]->compute(BvElement::StiffnessBit | BvElement::ForceBit).stiffness.size(), 0);
}

TEST(BvConstraintLoad_construct, refusesMalformedInput)
{
    const auto mesh = BvMesh::create();
    const auto node = addNode(mesh, 0);
    // Dof indices run from 0 to 5: 6 and -1 throw, while 5 is accepted.
    EXPECT_THROW(BvConstraintImposedDof(0, node, 6, 0.0, mesh), std::invalid_argument);
    EXPECT_THROW(BvConstraintImposedDof(0, node, -1, 0.0, mesh), std::invalid_argument);
    EXPECT_NO_THROW(BvConstraintImposedDof(0, node, 5, 0.0, mesh));
    // A linear load takes exactly three nodes; two or four throw even when they are the same node.
    EXPECT_THROW(BvLoadLinear(0, {node, node}, 0.0, -1.0, mesh), std::invalid_argument);
    EXPECT_THROW(BvLoadLinear(0, {node, node, node, node}, 0.0, -1.0, mesh), std::invalid_argument);
}

// Moving the midside node along the edge changes the weights but not their sum L, as long as J
// keeps its sign at both Gauss points (midside within the middle half of the edge).
TEST(BvLoadLinear_weights, sumStaysEdgeLengthWhileMidsideMoves)
{
    // Every midside position from 0.6 to 1.4 lies inside the middle half [0.5, 1.5] of the
    // length-2 edge.
    for (double s2 : {0.6, 0.8, 1.0, 1.2, 1.4})
    {
        const auto mesh = BvMesh::create();
        mesh->currentStage = 1; // past the load's stage: no ramp
        const std::vector<boost::shared_ptr<BvNode>> nodes{addNode(mesh, 0, 0.0), addNode(mesh, 1, 2.0),
                                                           addNode(mesh, 2, s2)};
        BvLoadLinear load(0, nodes, 1.0, 0.0, mesh);
        const Eigen::VectorXd& f = load.compute(BvElement::ForceBit).force;
        // With qx = 1 and qy = 0, the x components sum to q L = 1 × 2 = 2 and the y components
        // stay exactly zero.
        EXPECT_NEAR(f[0] + f[2] + f[4], 2.0, 1e-14) << "s2 = " << s2;
        EXPECT_EQ(f[1] + f[3] + f[5], 0.0);
    }
}
