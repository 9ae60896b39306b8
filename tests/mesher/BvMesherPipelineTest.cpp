#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "HxOccShape.h"
#include "MesherTestHelpers.h"
#include "VantrelTestSupport.h"

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gtest/gtest.h>

#include <iostream>

using namespace MesherTest;

// A product's domain made the way the builders make it: a steel ring, the soil block around it
// meshed with the ring as its hole, then conversion, interfaces and boundary flags.
TEST(BvMesherPipeline, culvertInSoilBlockGetsAnInterfaceAtEverySteelNode)
{
    const int ringNodes = 48;
    const Polygon ring = regularPolygon(0.0, 2.5, 2.4, ringNodes, true);
    const Polygon block = cut({-12.5, -3}, {12.5, -3}, 25) + cut({12.5, -3}, {12.5, 9}, 12) +
                          cut({12.5, 9}, {-12.5, 9}, 25) + cut({-12.5, 9}, {-12.5, -3}, 12);

    BvMesherDomain d;
    for (int i = 0; i < ringNodes; ++i)
    {
        d.nodes.push_back(nodeAt(ring[i].first, ring[i].second, i));
        BvMesherDomain::line_element line;
        line.node0 = i;
        line.node1 = (i + 1) % ringNodes;
        line.id = i;
        line.flags = BvMesherDomain::SteelLine;
        line.product = 0;
        d.lineElements.push_back(line);
    }

    const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace({contour(block), contour(ring)});
    ASSERT_TRUE(face);
    int nextNode = ringNodes, nextElement = ringNodes;
    std::vector<BvMesherDomain::node> nodes;
    std::vector<BvMesherDomain::triangle_element> triangles;
    BvFaceMesher mesher;
    mesher.setFace(TopoDS::Face(face->GetShape()));
    ASSERT_TRUE(mesher.mesh(nodes, triangles, nextNode, nextElement));
    const std::int64_t offset = static_cast<std::int64_t>(d.nodes.size());
    d.nodes.insert(d.nodes.end(), nodes.begin(), nodes.end());
    for (BvMesherDomain::triangle_element t : triangles)
    {
        t.node0 += offset;
        t.node1 += offset;
        t.node2 += offset;
        t.flags = BvMesherDomain::SoilTriangle;
        d.triangleElements.push_back(t);
    }
    for (size_t i = 0; i < d.nodes.size(); ++i)
        ASSERT_EQ(d.nodes[i].id, static_cast<int>(i));

    std::string error;
    ASSERT_TRUE(BvMesherLinearToQuadratic::convert(error, d)) << error;
    ASSERT_TRUE(BvMesherCohesiveBuilder::build(error, d, 0.001)) << error;
    ASSERT_EQ(d.cohesiveQuadraticElements.size(), static_cast<size_t>(ringNodes));
    for (const BvMesherDomain::cohesive_quadratic_element& c : d.cohesiveQuadraticElements)
    {
        // Soil nodes are other nodes than the steel ones, at the very same place.
        for (auto pair :
             {std::make_pair(c.a0, c.b0), std::make_pair(c.a1, c.b1), std::make_pair(c.aMid, c.bMid)})
        {
            EXPECT_GE(pair.second, offset);
            EXPECT_EQ(d.nodes[pair.first].x, d.nodes[pair.second].x);
            EXPECT_EQ(d.nodes[pair.first].y, d.nodes[pair.second].y);
        }
    }

    // Every quadratic triangle keeps its corners counter-clockwise.
    for (const BvMesherDomain::triangle_quadratic_element& t : d.triangleQuadraticElements)
    {
        const BvMesherDomain::node &a = d.nodes[t.node0], &b = d.nodes[t.node1], &c = d.nodes[t.node2];
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), 0.0) << t.id;
    }

    // The builders flag along the polylines of the block's sides, so every soil node on the bottom
    // (vertices and midside nodes) gets fixY and every one on the two sides fixX.
    VantrelTest::StreamCapture capture(std::cerr);
    ASSERT_TRUE(BvMesherBoundaryFlags::apply(
        d, ringNodes,
        {polyline(cut({-12.5, -3}, {-12.5, 9}, 12) + Polygon{{-12.5, 9}}),
         polyline(cut({12.5, -3}, {12.5, 9}, 12) + Polygon{{12.5, 9}})},
        {polyline(cut({-12.5, -3}, {12.5, -3}, 25) + Polygon{{12.5, -3}})}, 0.001));
    EXPECT_EQ(capture.text(), "");
    int fixX = 0, fixY = 0;
    for (const BvMesherDomain::node& n : d.nodes)
    {
        EXPECT_EQ(n.fixX, n.id >= ringNodes && std::abs(n.x) == 12.5) << n.id;
        EXPECT_EQ(n.fixY, n.id >= ringNodes && n.y == -3.0) << n.id;
        fixX += n.fixX;
        fixY += n.fixY;
    }
    EXPECT_EQ(fixX, 2 * 25);
    EXPECT_EQ(fixY, 51);
}
