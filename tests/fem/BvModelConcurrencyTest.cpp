#include "BvConstraintFix.h"
#include "BvLoadLinear.h"
#include "BvMesh.h"

#include <atomic>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <thread>

namespace
{
boost::shared_ptr<BvNode> addNumberedNode(const boost::shared_ptr<BvMesh>& mesh, int id, double x, double y,
                                          int equation)
{
    const double xyz[3] = {x, y, 0.0};
    const auto node = boost::make_shared<BvNode>(id, xyz, mesh);
    node->dofs[BvNode::Ux] = {true, 2 * equation};
    node->dofs[BvNode::Uy] = {true, 2 * equation + 1};
    mesh->addNode(node);
    return node;
}

// One line load and one support per worker, on different nodes with different geometry.
struct ModelWorker
{
    boost::shared_ptr<BvLoadLinear> load;
    boost::shared_ptr<BvConstraintFix> fix;
    Eigen::VectorXd expectedLoad;
    Eigen::VectorXd expectedFix;
    int mismatches = 0;
};
} // namespace

// Per-thread result buffers: two threads computing different objects of the same classes at the
// same time each get their own, correct results, and a reference returned by one class survives a
// call of another class on the same thread.
TEST(BvModelConcurrency_compute, twoThreadsGetIndependentResults)
{
    const auto mesh = BvMesh::create();
    mesh->SP = 1e6;
    mesh->currentStage = 1; // past the loads' stage: no ramp
    mesh->U = Eigen::VectorXd::LinSpaced(12, 0.001, 0.012);
    ModelWorker workers[2];
    for (int w = 0; w < 2; ++w)
    {
        const double length = 1.0 + w;
        const std::vector<boost::shared_ptr<BvNode>> nodes{
            addNumberedNode(mesh, 3 * w, 0.0, 0.0, 3 * w),
            addNumberedNode(mesh, 3 * w + 1, length, 0.0, 3 * w + 1),
            addNumberedNode(mesh, 3 * w + 2, 0.5 * length, 0.0, 3 * w + 2)};
        workers[w].load = boost::make_shared<BvLoadLinear>(w, nodes, 0.0, -10.0 * (w + 1), mesh);
        workers[w].fix = boost::make_shared<BvConstraintFix>(w, nodes[1], mesh);
        workers[w].fix->fixX = workers[w].fix->fixY = true;
        workers[w].expectedLoad = workers[w].load->compute(BvElement::ForceBit).force;
        workers[w].expectedFix = workers[w].fix->compute(BvElement::ForceBit).force;
    }
    ASSERT_FALSE(workers[0].expectedLoad.isApprox(workers[1].expectedLoad));
    ASSERT_FALSE(workers[0].expectedFix.isApprox(workers[1].expectedFix));

    std::atomic<int> ready{0};
    auto run = [&ready](ModelWorker& worker)
    {
        ++ready;
        while (ready.load() < 2)
        {
        }
        for (int i = 0; i < 20000; ++i)
        {
            const BvElementResult& loadResult = worker.load->compute(BvElement::ForceBit);
            const BvElementResult& fixResult =
                worker.fix->compute(BvElement::StiffnessBit | BvElement::ForceBit);
            if (loadResult.force != worker.expectedLoad || fixResult.force != worker.expectedFix ||
                worker.load->dofs().size() != 6 || worker.fix->dofs().size() != 2)
                ++worker.mismatches;
        }
    };
    std::thread first(run, std::ref(workers[0]));
    std::thread second(run, std::ref(workers[1]));
    first.join();
    second.join();
    EXPECT_EQ(workers[0].mismatches, 0);
    EXPECT_EQ(workers[1].mismatches, 0);
}
