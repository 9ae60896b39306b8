// The solver computes the forces of a line-search trial alone and the stiffness only when the
// iteration goes on: for every kind of object, forces and then stiffness at the same displacements
// must equal, bit for bit, one computation of both, including a contact point that closes during
// the force computation and a soil point on its plastic branch. A repeated force computation at the
// same displacements must not move either.
#include "BvConstraintFix.h"
#include "BvConstraintImposedDof.h"
#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvLoadLinear.h"
#include "BvLoadNodal.h"
#include "BvLoadSelfWeight.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvTestModel.h"
#include "BvThicknessType.h"

#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// One object in a model of its own, brought to the state the case describes.
struct SplitModel
{
    // Each case builds its own model, so the mesh, its displacement vector and the object under
    // test live and die together.
    BvTestModel model;
    boost::shared_ptr<BvElement> object;
};

// Exact comparison of shape and every entry, with no tolerance. Differing sizes give false, and
// two empty results compare equal.
bool sameBits(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b)
{
    return a.rows() == b.rows() && a.cols() == b.cols() && (a.array() == b.array()).all();
}

// Corners (0, 0), (1, 0), (0, 1), then the midside nodes; u = (gamma y + 1e-3 x, -2e-3 y).
SplitModel splitTriangle(const boost::shared_ptr<BvMaterial>& prototype, double gamma)
{
    // Node k takes xy[k]: corners first, then the midsides of edges 0-1, 1-2 and 2-0. The field
    // puts node 2 at (gamma, -2e-3), for example (0.01, -0.002) when gamma is 0.01.
    SplitModel s;
    const double xy[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (const auto& p : xy)
        nodes.push_back(s.model.addNode(p[0], p[1], {BvNode::Ux, BvNode::Uy}));
    s.object = boost::make_shared<BvElementTriangle2D6N>(0, nodes, prototype, s.model.mesh);
    s.model.mesh->addElement(s.object);
    s.model.setField([gamma](double x, double y)
                     { return Eigen::Vector2d(gamma * y + 1e-3 * x, -2e-3 * y); });
    return s;
}

// Faces along x from (0, 0) to (2, 0); the second face moved by (slip, normal) after a commit at
// (0, opening).
SplitModel splitContact(bool implex, double opening, double slip, double normal)
{
    SplitModel s;
    // Node k sits at x[k % 3]. Nodes 0 to 2 are the first face's ends and middle, and nodes 3 to 5
    // are the second face at the same points.
    const double x[3] = {0.0, 2.0, 1.0};
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (int k = 0; k < 6; ++k)
        nodes.push_back(s.model.addNode(x[k % 3], 0.0, {BvNode::Ux, BvNode::Uy}));
    auto joint = boost::make_shared<BvConstraintInterface2D6N>(
        0, nodes, boost::make_shared<BvMaterialCohesiveContactMC2D>(1e9, 5e8, 0.4, implex), s.model.mesh);
    s.model.mesh->addConstraint(joint);
    s.model.mesh->dlambda = 0.1;
    // The second face is first placed at the given opening, then computed and committed, so the
    // material's history starts from that state before the trial move below.
    for (int k = 3; k < 6; ++k)
        s.model.setDisplacement(*nodes[k], BvNode::Uy, opening);
    joint->compute(BvElement::ForceBit);
    joint->commit();
    for (int k = 3; k < 6; ++k)
    {
        // Slip grows along the face by the factor 1.0 + 0.1 k. With slip 2e-5, nodes 3, 4 and 5
        // move by 2.6e-5, 2.8e-5 and 3.0e-5.
        s.model.setDisplacement(*nodes[k], BvNode::Ux, slip * (1.0 + 0.1 * k));
        s.model.setDisplacement(*nodes[k], BvNode::Uy, normal);
    }
    s.object = joint;
    return s;
}

SplitModel splitBeam()
{
    SplitModel s;
    std::vector<boost::shared_ptr<BvNode>> nodes;
    // The ends are at x = 0 and 1 and the middle node at 0.5, all on the line y = 0.1 x, so the
    // chord is inclined.
    for (const double x : {0.0, 1.0, 0.5})
        nodes.push_back(s.model.addNode(x, 0.1 * x, {BvNode::Ux, BvNode::Uy, BvNode::Rz}));
    s.object = boost::make_shared<BvElementBeam2D3N>(0, nodes, BvThicknessType::K100_2_0, s.model.mesh);
    s.model.mesh->addElement(s.object);
    Eigen::VectorXd u(9);
    // Three values per node, in node order, as (ux, uy, rz).
    u << 1e-3, -2e-3, 1e-4, 3e-3, 1e-3, -2e-4, 2e-3, 5e-4, 3e-4;
    s.model.setElementDisplacements(*s.object, u);
    return s;
}

SplitModel splitSupport(bool imposed)
{
    SplitModel s;
    const auto node = s.model.addNode(0.0, 0.0, {BvNode::Ux, BvNode::Uy, BvNode::Rz});
    s.model.mesh->SP = 1e12;
    if (imposed)
        s.object = boost::make_shared<BvConstraintImposedDof>(0, node, BvNode::Uy, -0.01, s.model.mesh);
    else
    {
        auto fix = boost::make_shared<BvConstraintFix>(0, node, s.model.mesh);
        // All three degrees of freedom of the node are held.
        fix->fixX = fix->fixY = fix->fixRz = true;
        s.object = fix;
    }
    s.model.mesh->addConstraint(boost::static_pointer_cast<BvConstraint>(s.object));
    // Nonzero displacements at the held node, so the force being compared is not trivially zero.
    s.model.setDisplacement(*node, BvNode::Ux, 1e-5);
    s.model.setDisplacement(*node, BvNode::Uy, -2e-5);
    s.model.setDisplacement(*node, BvNode::Rz, 3e-6);
    return s;
}

// Loads on their own stage at lambda 0.4.
SplitModel splitLoad(int kind)
{
    // With gamma 0 the triangle carries only its small stretch. It stays in the mesh after object
    // is replaced by the load below.
    SplitModel s = splitTriangle(boost::make_shared<BvMaterialElasticIsotropic3D>(30e6, 0.3, 1900.0), 0.0);
    s.model.mesh->lambda = 0.4;
    const auto& nodes = s.object->nodes;
    boost::shared_ptr<BvLoad> applied;
    // Kind 0 is the element's self weight. Kind 1 is a linear load on the edge y = 0 through nodes
    // 0, 1 and its midside 3. Any other kind is a nodal load at midside node 4.
    if (kind == 0)
        applied = boost::make_shared<BvLoadSelfWeight>(1, s.object, s.model.mesh);
    else if (kind == 1)
        applied = boost::make_shared<BvLoadLinear>(
            1, std::vector<boost::shared_ptr<BvNode>>{nodes[0], nodes[1], nodes[3]}, 2e3, -5e3, s.model.mesh);
    else
        applied = boost::make_shared<BvLoadNodal>(1, nodes[4], 1e3, -2e3, 0.0, s.model.mesh);
    s.model.mesh->addLoad(applied);
    s.object = applied;
    return s;
}

boost::shared_ptr<BvMaterial> splitSoil(bool implex)
{
    return boost::make_shared<BvMaterialDruckerPragerHyperbolic>(30e6, 0.3, 1900.0, 10e3, 30.0, 10.0, implex);
}

int plasticPointsOf(const BvElement& object)
{
    // The cast relies on the object being a six-node triangle. Three points are counted, and a
    // flag of 2 marks a point as plastic.
    const auto& element = static_cast<const BvElementTriangle2D6N&>(object);
    int count = 0;
    for (std::size_t p = 0; p < 3; ++p)
        count += element.material(p)->plasticFlag() == 2 ? 1 : 0;
    return count;
}
} // namespace

TEST(BvElement_computeSplit, forcesThenStiffnessEqualOneComputationOfBoth)
{
    struct Case
    {
        const char* name;
        std::function<SplitModel()> make;
        // Checked after the force computation: the case reaches the state it is named after.
        std::function<void(const BvElement&)> state;
    };
    // A null state skips the check. Otherwise the check confirms that the force computation
    // reached the branch the case is named after.
    const Case cases[] = {
        {"triangle, elastic",
         []
         { return splitTriangle(boost::make_shared<BvMaterialElasticIsotropic3D>(30e6, 0.3, 1900.0), 0.01); },
         nullptr},
        {"triangle, plastic soil", [] { return splitTriangle(splitSoil(false), 0.01); },
         [](const BvElement& object) { EXPECT_EQ(plasticPointsOf(object), 3); }},
        {"triangle, IMPL-EX soil", [] { return splitTriangle(splitSoil(true), 0.01); }, nullptr},
        {"interface, IMPL-EX contact closing", [] { return splitContact(true, 1e-4, 2e-5, -1e-5); },
         [](const BvElement& object) { EXPECT_TRUE(object.pressesOpenContact()); }},
        {"interface, implicit contact sliding", [] { return splitContact(false, -1e-6, 1e-3, -1e-5); },
         [](const BvElement& object)
         {
             const auto& joint = static_cast<const BvConstraintInterface2D6N&>(object);
             EXPECT_GT(static_cast<const BvMaterialCohesiveContactMC2D&>(*joint.material(0)).slip(), 0.0);
         }},
        {"interface, implicit contact open", [] { return splitContact(false, 1e-4, 0.0, 2e-5); }, nullptr},
        {"beam", splitBeam, nullptr},
        {"support", [] { return splitSupport(false); }, nullptr},
        {"imposed displacement", [] { return splitSupport(true); }, nullptr},
        {"self weight", [] { return splitLoad(0); }, nullptr},
        {"line load", [] { return splitLoad(1); }, nullptr},
        {"nodal load", [] { return splitLoad(2); }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both paths start from freshly built, identical models, so any state left by one
        // computation cannot leak into the other.
        SplitModel together = c.make();
        const BvElementResult& both = together.object->compute(BvElement::ForceBit | BvElement::StiffnessBit);
        // The results are kept as copies rather than through the reference that compute returns.
        const Eigen::VectorXd forceOfBoth = both.force;
        const Eigen::MatrixXd stiffnessOfBoth = both.stiffness;
        // A case without forces would make every comparison below empty.
        ASSERT_GT(forceOfBoth.size(), 0);

        SplitModel split = c.make();
        const BvElementResult& forces = split.object->compute(BvElement::ForceBit);
        // A force-only request must leave the stiffness empty.
        EXPECT_EQ(forces.stiffness.size(), 0);
        EXPECT_TRUE(sameBits(forces.force, forceOfBoth)) << forces.force.transpose() << "\n"
                                                         << forceOfBoth.transpose();
        // Checked between the two calls, so the stiffness below is computed from the state the
        // force computation left behind, such as a contact that has just closed.
        if (c.state)
            c.state(*split.object);
        // Stiffness alone, at the same displacements, must equal the combined result bit for bit.
        const Eigen::MatrixXd stiffness = split.object->compute(BvElement::StiffnessBit).stiffness;
        EXPECT_TRUE(sameBits(stiffness, stiffnessOfBoth)) << stiffness << "\n\n" << stiffnessOfBoth;

        // A second force computation at the same displacements, as after a failed line search.
        const Eigen::VectorXd again = split.object->compute(BvElement::ForceBit).force;
        // If the first force call had changed material state, such as closing contact or growing
        // slip, the repeated force and stiffness would drift from the combined result.
        EXPECT_TRUE(sameBits(again, forceOfBoth));
        EXPECT_TRUE(sameBits(split.object->compute(BvElement::StiffnessBit).stiffness, stiffnessOfBoth));
    }
}
