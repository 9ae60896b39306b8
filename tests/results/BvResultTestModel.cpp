/*
 * Builds the small result-display model and its single stage-0 step record, with helpers for usage
 * factors and a catalogue product request. make creates fifteen nodes, three triangles, one beam
 * and two interfaces. It then sizes every result vector as its per-node stride times nodeCount,
 * writes known values only at chosen nodes, and marks those nodes in the matching has-vector. The
 * tests' hand-worked figures depend on these exact values.
 */
#include "BvResultTestModel.h"

#include "BvConstraintInterface2D6N.h"
#include "BvDocumentData.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvProductType.h"
#include "BvThicknessType.h"

#include <boost/make_shared.hpp>

namespace BvResultTestModel
{
boost::shared_ptr<BvMesh> make()
{
    auto mesh = BvMesh::create();
    const double xy[nodeCount][2] = {{0, 0},   {2, 0}, {2, 1}, {0, 1}, {1, 0}, {2, 0.5}, {1, 1},  {0, 0.5},
                                     {1, 0.5}, {0, 1}, {2, 1}, {1, 1}, {0, 2}, {1, 1.5}, {0, 1.5}};
    std::vector<boost::shared_ptr<BvNode>> n;
    for (int i = 0; i < nodeCount; ++i)
    {
        const double xyz[3] = {xy[i][0], xy[i][1], 0.0};
        n.push_back(boost::make_shared<BvNode>(i, xyz, mesh));
        // Nodes 12..14 belong only to the concrete triangle. Their stage 1 is later than the
        // record's stage 0, so they count as unborn.
        n.back()->stage = i >= 12 ? 1 : 0;
        mesh->addNode(n.back());
    }
    // Nodes are passed corners first, then mid-side nodes. For example, triangle 0 has corners 0,
    // 1, 2 and mid-side nodes 4 (on 0-1), 5 (on 1-2) and 8 (on 2-0), as the coordinates show.
    auto triangle = [&](int id, std::vector<int> ids, int flags, int stage)
    {
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (int i : ids)
            nodes.push_back(n[i]);
        auto element = boost::make_shared<BvElementTriangle2D6N>(id, nodes, nullptr, mesh);
        element->flags = flags;
        element->stage = stage;
        mesh->addElement(element);
    };
    triangle(0, {0, 1, 2, 4, 5, 8}, 2, 0);
    triangle(1, {0, 2, 3, 8, 6, 7}, 0x80, 0);
    triangle(2, {9, 10, 12, 11, 13, 14}, 4, 1);
    auto beam = boost::make_shared<BvElementBeam2D3N>(
        3, std::vector<boost::shared_ptr<BvNode>>{n[9], n[10], n[11]}, BvThicknessType::K100_2_0, mesh);
    beam->flags = 8;
    mesh->addElement(beam);
    const auto contact = boost::make_shared<BvMaterialCohesiveContactMC2D>(0.5, false);
    for (int id : {0, 1})
    {
        auto joint = boost::make_shared<BvConstraintInterface2D6N>(
            id, std::vector<boost::shared_ptr<BvNode>>{n[3], n[2], n[6], n[9], n[10], n[11]}, contact, mesh);
        joint->flags = id == 0 ? 0x20 : 0;
        mesh->addConstraint(joint);
    }

    BvHistoryRecord r;
    r.stage = 0;
    r.step = 1;
    r.lambda = 1.0;
    // Strides per node are 6 for U, 14 for stress, 3 for beam values, and 2 for tractions and
    // plastic status. Node i's first entry therefore sits at stride * i.
    r.U.assign(6 * nodeCount, 0.0);
    r.U_rel.assign(6 * nodeCount, 0.0);
    r.stress.assign(14 * nodeCount, 0.0);
    r.hasStress.assign(nodeCount, false);
    r.beamForces.assign(3 * nodeCount, 0.0);
    r.hasBeamForces.assign(nodeCount, false);
    r.beamStress.assign(3 * nodeCount, 0.0);
    r.hasBeamStress.assign(nodeCount, false);
    r.interfaceTractions.assign(2 * nodeCount, 0.0);
    r.hasInterfaceTractions.assign(nodeCount, false);
    r.plasticStatus.assign(2 * nodeCount, 0.0);
    r.hasPlasticStatus.assign(nodeCount, false);
    for (int i = 0; i < nodeCount; ++i)
    {
        r.U[6 * i] = 0.001 * i;
        r.U[6 * i + 1] = -0.002 * i;
        r.U_rel[6 * i] = 0.01;
        // Sxx -(i+1) MPa; node 5 (only in A) +50 MPa; the unborn nodes 1 GPa, which must not show.
        r.stress[14 * i] = i == 5 ? 50e6 : i >= 12 ? 1e9 : -(i + 1) * 1e6;
        // Stress is valid at nodes 0..8 and at the unborn nodes 12..14, but not at beam nodes
        // 9..11.
        r.hasStress[i] = i <= 8 || i >= 12;
        // The first slot cycles 0, 1, 2 by node id. The second slot holds the id itself, so the
        // valid nodes span 0..8.
        r.plasticStatus[2 * i] = i % 3;
        r.plasticStatus[2 * i + 1] = i;
        r.hasPlasticStatus[i] = i <= 8;
    }
    const double moment[3] = {100.0, -300.0, 50.0};
    for (int i : {9, 10, 11})
    {
        r.beamForces[3 * i] = -1000.0;
        r.beamForces[3 * i + 1] = moment[i - 9];
        r.hasBeamForces[i] = true;
        r.beamStress[3 * i + 2] = 2e6 * (i - 8);
        r.hasBeamStress[i] = true;
    }
    for (int i : {2, 3, 6, 9, 10, 11})
    {
        // The second component reaches -55 at node 11, the largest magnitude of either component.
        r.interfaceTractions[2 * i] = 10.0 * i;
        r.interfaceTractions[2 * i + 1] = -5.0 * i;
        r.hasInterfaceTractions[i] = true;
    }
    mesh->history.push_back(r);
    return mesh;
}

std::vector<BvCulvertVerification::UsageFactors> beamUsage(double at9, double at10, double at11)
{
    std::vector<BvCulvertVerification::UsageFactors> usage(nodeCount);
    for (auto& u : usage)
        u.fill(0.0);
    usage[9].fill(at9);
    usage[10].fill(at10);
    usage[11].fill(at11);
    return usage;
}

void requestCatalogueRing(BvDocumentData& data)
{
    // This reads products()[0], so data must already hold at least one product row.
    BvProductData row = data.products()[0];
    row.category = BvProductType::C_200;
    row.product_index = 0;
    data.setMeshSizeFine(0.23);
    data.setMeshSizeSoil(2.0);
    data.setProductData(row);
}
} // namespace BvResultTestModel
