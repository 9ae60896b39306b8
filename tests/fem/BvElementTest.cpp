/*
 * Checks the base node, element and constraint classes on their own: a node's stored coordinates
 * and inactive dofs, an element's default tags, stage-based activation, the neutral answers of the
 * base methods and an empty constraint reaction. Each test makes a mesh with BvMesh::create and
 * places its nodes along x with makeNodes. Activation follows the mesh's currentStage, and once
 * the last owner releases the mesh, the element behaves as inactive.
 */
#include "BvGraphicsContext.h"
#include "BvImplexErrorStats.h"
#include "BvMesh.h"
#include "HxShape.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// Builds count nodes with ids 0 to count-1 at x = i (count 3 gives x 0, 1, 2) and registers each
// with the mesh; a count of zero or less returns an empty list.
std::vector<boost::shared_ptr<BvNode>> makeNodes(int count, const boost::shared_ptr<BvMesh>& mesh)
{
    std::vector<boost::shared_ptr<BvNode>> list;
    for (int i = 0; i < count; ++i)
    {
        const double xyz[3] = {double(i), 0.0, 0.0};
        list.push_back(boost::make_shared<BvNode>(i, xyz, mesh));
        mesh->addNode(list.back());
    }
    return list;
}
} // namespace

TEST(BvNode_construct, keepsCoordinatesWithInactiveDofs)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const double xyz[3] = {1.5, -2.0, 0.25};
    const BvNode node(9, xyz, mesh);
    EXPECT_EQ(node.id, 9);
    EXPECT_EQ(node.x, 1.5);
    EXPECT_EQ(node.y, -2.0);
    EXPECT_EQ(node.z, 0.25);
    EXPECT_EQ(node.stage, 0);
    // The node reaches its mesh through lock(), so it holds the mesh only weakly and does not keep
    // it alive.
    EXPECT_EQ(node.mesh.lock(), mesh);
    for (const BvNode::Dof& dof : node.dofs)
    {
        EXPECT_FALSE(dof.active);
        EXPECT_EQ(dof.equation, 0);
    }
}

TEST(BvElement_construct, startsWithDefaultTags)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const BvElement element(3, makeNodes(2, mesh), mesh);
    EXPECT_EQ(element.id, 3);
    EXPECT_EQ(element.nodes.size(), 2u);
    EXPECT_EQ(element.flags, 0);
    EXPECT_EQ(element.stage, 0);
    // The four index tags start at -1, not 0.
    EXPECT_EQ(element.concreteProductIndex, -1);
    EXPECT_EQ(element.concreteSide, -1);
    EXPECT_EQ(element.topLayerIndex, -1);
    EXPECT_EQ(element.productIndex, -1);
}

// Activation by stage: an object with stage 3 is inactive for model stages 0 to 2 and active
// from 3 on; signed comparison, so a negative stage is always active.
TEST(BvElement_isActive, followsModelStage)
{
    struct Case
    {
        int objectStage;
        int modelStage;
        bool active;
    };
    // Traced: stage 3 against model stage 2 is inactive, since 3 > 2; stage -1 against 0 is
    // active; stage 1 against model stage -1 is inactive, since 1 > -1.
    const Case cases[] = {{3, 0, false}, {3, 2, false}, {3, 3, true},  {3, 4, true},
                          {0, 0, true},  {-1, 0, true}, {1, -1, false}};
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    BvElement element(0, makeNodes(1, mesh), mesh);
    for (const Case& c : cases)
    {
        element.stage = c.objectStage;
        mesh->currentStage = c.modelStage;
        EXPECT_EQ(element.isActive(), c.active)
            << "object stage " << c.objectStage << ", model stage " << c.modelStage;
    }
}

TEST(BvElement_isActive, destroyedModelMakesObjectInactive)
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const auto element = boost::make_shared<BvElement>(0, makeNodes(2, mesh), mesh);
    mesh->addElement(element);
    EXPECT_TRUE(element->isActive());
    // This drops the only owner the test holds; because the element turns inactive afterwards,
    // neither it nor its nodes keep the mesh alive.
    mesh.reset();
    EXPECT_FALSE(element->isActive());
    EXPECT_TRUE(element->dofs().empty());
    EXPECT_EQ(element->stiffnessDofCount(), 0);
    EXPECT_EQ(element->forceDofCount(), 0);
    // Even without a mesh, compute returns a record with empty matrices rather than failing.
    const BvElementResult& r = element->compute(BvElement::StiffnessBit | BvElement::ForceBit);
    EXPECT_EQ(r.stiffness.size(), 0);
    EXPECT_EQ(r.force.size(), 0);
}

TEST(BvElement_base, answersNeutralValues)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    BvElement element(0, makeNodes(3, mesh), mesh);
    const BvElementResult& out = element.output();
    EXPECT_EQ(out.primaryKind, BvElementResult::NoOutput);
    EXPECT_EQ(out.secondaryKind, BvElementResult::NoOutput);
    EXPECT_EQ(element.measure(), 0.0);
    // sectionArea answers 1 rather than 0, while measure and density answer 0.
    EXPECT_EQ(element.sectionArea(), 1.0);
    EXPECT_EQ(element.density(), 0.0);
    EXPECT_TRUE(element.commit());
    EXPECT_TRUE(element.revert());
    EXPECT_TRUE(element.reset());
    BvImplexErrorStats stats;
    element.accumulateImplexError(stats);
    EXPECT_EQ(stats.count, 0);
    // The base draws nothing: no counts, no primitives, offsets unchanged.
    BvGraphicsContext context;
    // The offset is preset to 5 to show that the base neither resets nor advances the context's
    // offsets.
    context.offsets.edgeVertices = 5;
    EXPECT_EQ(element.graphicsSize(context), BvGraphicsCounts());
    HxShape shape;
    element.appendGraphics(shape, context);
    EXPECT_TRUE(shape.isEmpty());
    EXPECT_EQ(context.offsets.edgeVertices, 5);

    // The base splits the weight equally over the nodes: three nodes give 1/3 each.
    const Eigen::VectorXd& w = element.nodalWeights();
    ASSERT_EQ(w.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(w[i], 1.0 / 3.0);
}

TEST(BvElement_nodalWeights, emptyObjectGetsNoStaleWeights)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const BvElement three(0, makeNodes(3, mesh), mesh);
    // The empty element is asked after the three-node one, so an answer of size 3 would show
    // weights left over from that earlier call.
    const BvElement empty(1, {}, mesh);
    EXPECT_EQ(three.nodalWeights().size(), 3);
    EXPECT_EQ(empty.nodalWeights().size(), 0);
}

TEST(BvConstraint_base, reactionLeavesPresetOutputs)
{
    const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    const BvConstraint constraint(0, makeNodes(1, mesh), mesh);
    // The outputs are preset so that any write would show; reaction answers false and must leave
    // all four as they were.
    int nodeId = -1;
    double rx = 0.0, ry = 0.0, mz = 0.0;
    EXPECT_FALSE(constraint.reaction(nodeId, rx, ry, mz));
    EXPECT_EQ(nodeId, -1);
    EXPECT_EQ(rx, 0.0);
    EXPECT_EQ(ry, 0.0);
    EXPECT_EQ(mz, 0.0);
    EXPECT_FALSE(constraint.hasOutput());
}
