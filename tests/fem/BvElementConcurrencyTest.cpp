// The elements' per-thread result records: threads computing different elements of the same class
// at the same time each get their own, correct results.
#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvTestModel.h"

#include <atomic>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// One element of each class per worker, with geometry and displacements that differ per worker.
struct Worker
{
    // The beam, triangle and interface are pushed in that order, so index e in the loops below
    // means the same class in every worker; stiffness and force hold that worker's single-threaded
    // reference results at the same indices.
    std::vector<boost::shared_ptr<BvElement>> elements;
    std::vector<Eigen::MatrixXd> stiffness;
    std::vector<Eigen::VectorXd> force;
    // Only the thread running this worker writes it, so a plain int is enough and is read only
    // after join.
    int mismatches = 0;
};

// size scales both the coordinates and the material moduli, so the two workers' elements of one
// class give different results.
void addElements(BvTestModel& model, Worker& worker, double size)
{
    const std::initializer_list<int> beamDofs{BvNode::Ux, BvNode::Uy, BvNode::Rz};
    worker.elements.push_back(boost::make_shared<BvElementBeam2D3N>(
        0,
        std::vector<boost::shared_ptr<BvNode>>{model.addNode(0, 0, beamDofs),
                                               model.addNode(size, 0.2, beamDofs),
                                               model.addNode(0.5 * size, 0.1, beamDofs)},
        0, model.mesh));
    const double xy[6][2] = {{0, 0},         {size, 0}, {0, size}, {0.5 * size, 0}, {0.5 * size, 0.5 * size},
                             {0, 0.5 * size}};
    std::vector<boost::shared_ptr<BvNode>> nodes;
    for (const auto& p : xy)
        nodes.push_back(model.addNode(p[0], p[1], {BvNode::Ux, BvNode::Uy}));
    worker.elements.push_back(boost::make_shared<BvElementTriangle2D6N>(
        0, nodes, boost::make_shared<BvMaterialElasticIsotropic3D>(1e7 * size, 0.3, 0.0), model.mesh));
    worker.elements.push_back(boost::make_shared<BvConstraintInterface2D6N>(
        0, std::vector<boost::shared_ptr<BvNode>>{nodes[0], nodes[1], nodes[3], nodes[5], nodes[4], nodes[2]},
        boost::make_shared<BvMaterialCohesiveElastic2D>(1e9 * size, 1e8), model.mesh));
}
} // namespace

TEST(BvElementConcurrency_compute, threadsGetIndependentRecords)
{
    BvTestModel model;
    Worker workers[2];
    addElements(model, workers[0], 1.0);
    addElements(model, workers[1], 2.5);
    // LinSpaced gives each entry of U its own value from -1e-3 to 2e-3, so every element is
    // strained and no two dofs move alike.
    model.mesh->U = Eigen::VectorXd::LinSpaced(model.mesh->U.size(), -1e-3, 2e-3);
    for (Worker& worker : workers)
        for (const auto& element : worker.elements)
        {
            // compute hands back a reference to a record; stiffness and force are copied at once,
            // before any later call can reuse that record.
            const BvElementResult& r = element->compute(BvElement::StiffnessBit | BvElement::ForceBit);
            worker.stiffness.push_back(r.stiffness);
            worker.force.push_back(r.force);
        }
    // If both workers produced equal results, a thread reading the other thread's record would go
    // unnoticed; this guard keeps the concurrent check meaningful.
    for (std::size_t e = 0; e < 3; ++e)
        ASSERT_FALSE(workers[0].force[e].isApprox(workers[1].force[e])) << "element " << e;

    std::atomic<int> ready{0};
    auto run = [&ready](Worker& worker)
    {
        // A spin barrier: each thread counts itself in and waits until both have, so their compute
        // loops overlap instead of one finishing before the other starts.
        ++ready;
        while (ready.load() < 2)
        {
        }
        for (int i = 0; i < 3000; ++i)
        {
            // Hold one record of each class at once: another class's call must not disturb it.
            const BvElementResult* records[3];
            for (std::size_t e = 0; e < 3; ++e)
                records[e] = &worker.elements[e]->compute(BvElement::StiffnessBit | BvElement::ForceBit);
            // The comparison uses exact operator!=, with no tolerance, because the same inputs
            // must reproduce bit-equal results.
            for (std::size_t e = 0; e < 3; ++e)
                if (records[e]->stiffness != worker.stiffness[e] || records[e]->force != worker.force[e] ||
                    worker.elements[e]->dofs().size() != std::size_t(worker.force[e].size()))
                    ++worker.mismatches;
        }
    };
    // std::ref is required because std::thread copies its arguments; without it each thread would
    // count into a copy and the checks below would always see 0.
    std::thread first(run, std::ref(workers[0]));
    std::thread second(run, std::ref(workers[1]));
    first.join();
    second.join();
    EXPECT_EQ(workers[0].mismatches, 0);
    EXPECT_EQ(workers[1].mismatches, 0);
}
