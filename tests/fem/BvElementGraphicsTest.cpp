// Display shapes of the beam, triangle and interface in the result mesh: what graphicsSize announces
// for each result kind, and the vertices, indices and triangles appendGraphics writes at the
// context's running offsets.
#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvFakeMaterial.h"
#include "BvGraphicsContext.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvTestModel.h"
#include "HxShape.h"

#include <array>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
// The result shape as the result display makes it: one edge, one mesh edge and one face, their
// buffers sized by the counts written so far plus the element's announcement.
struct ResultShape
{
    HxShape shape;
    BvGraphicsContext context;

    explicit ResultShape(bool withFace = true)
    {
        shape.edges().push_back(boost::make_shared<HxShapeEdge>());
        shape.meshEdges().push_back(boost::make_shared<HxShapeEdge>());
        if (withFace)
            shape.faces().push_back(boost::make_shared<HxShapeFace>());
        // Earlier elements have written this much already.
        context.offsets.edgeVertices = 3;
        context.offsets.edgeIndices = 4;
        context.offsets.meshEdgeVertices = 6;
        context.offsets.meshEdgeIndices = 12;
        context.offsets.faceVertices = 6;
        context.offsets.faceTriangles = 4;
    }

    // Sizes the buffers for `element`, draws it and checks that the offsets grew by exactly the
    // announced counts (for the parts the shape has).
    void draw(const BvElement& element)
    {
        const BvGraphicsCounts before = context.offsets;
        BvGraphicsCounts total = before;
        const BvGraphicsCounts counts = element.graphicsSize(context);
        total += counts;
        edge().vertices().resize(std::size_t(total.edgeVertices));
        edge().indices().resize(std::size_t(total.edgeIndices));
        meshEdge().vertices().resize(std::size_t(total.meshEdgeVertices));
        meshEdge().indices().resize(std::size_t(total.meshEdgeIndices));
        if (!shape.faces().empty())
        {
            face().vertices().resize(std::size_t(total.faceVertices));
            face().triangles().resize(std::size_t(total.faceTriangles));
        }
        element.appendGraphics(shape, context);
        if (shape.faces().empty())
        {
            total.faceVertices = before.faceVertices;
            total.faceTriangles = before.faceTriangles;
        }
        EXPECT_EQ(context.offsets, total);
    }

    HxShapeEdge& edge() { return *shape.edges()[0]; }
    HxShapeEdge& meshEdge() { return *shape.meshEdges()[0]; }
    HxShapeFace& face() { return *shape.faces()[0]; }
};

void expectVertex(const HxVertex& v, double x, double y, double z, double u, double tv,
                  const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.x, x, 1e-14);
    EXPECT_NEAR(v.y, y, 1e-14);
    EXPECT_NEAR(v.z, z, 1e-14);
    EXPECT_EQ(v.nx, 0.0);
    EXPECT_EQ(v.ny, 0.0);
    EXPECT_EQ(v.nz, 1.0);
    EXPECT_EQ(v.u, u);
    EXPECT_EQ(v.v, tv);
}

const double quietNaN = std::numeric_limits<double>::quiet_NaN();

struct DiagramCase
{
    int kind;
    int component;
    bool values;
    double scale;
    bool drawn;
};

BvGraphicsContext contextOf(const DiagramCase& c, const std::vector<double>& values)
{
    BvGraphicsContext context;
    context.resultKind = c.kind;
    context.component = c.component;
    context.values = c.values ? &values : nullptr;
    context.diagramFactor = c.scale;
    return context;
}

// A beam along x from (0, 0) to (2, 0), middle node at (1, 0): node ids 0, 1, 2.
struct BeamScene
{
    BvTestModel model;
    boost::shared_ptr<BvElementBeam2D3N> beam;

    BeamScene()
    {
        const std::initializer_list<int> dofs{BvNode::Ux, BvNode::Uy, BvNode::Rz};
        const std::vector<boost::shared_ptr<BvNode>> nodes{
            model.addNode(0.0, 0.0, dofs), model.addNode(2.0, 0.0, dofs), model.addNode(1.0, 0.0, dofs)};
        beam = boost::make_shared<BvElementBeam2D3N>(0, nodes, 0, model.mesh);
        beam->flags = BvElement::SteelRegion;
    }
};
} // namespace

// A beam diagram is drawn for beam forces and beam stress (components 0 to 2) and usage factors
// (0 to 7), with values and a non-zero scale (NaN counts as non-zero); the line always.
TEST(BvElementBeam2D3N_graphics, announcesLineAndDiagram)
{
    BeamScene scene;
    const std::vector<double> values(3, 1.0);
    const DiagramCase cases[] = {
        {2, 0, true, 1.0, true},   {2, 2, true, 1.0, true},  {2, 3, true, 1.0, false},
        {3, 2, true, 1.0, true},   {3, 3, true, 1.0, false}, {6, 7, true, 1.0, true},
        {6, 8, true, 1.0, false},  {4, 0, true, 1.0, false}, {5, 0, true, 1.0, false},
        {2, 0, false, 1.0, false}, {2, 0, true, 0.0, false}, {2, 0, true, quietNaN, true}};
    for (const DiagramCase& c : cases)
    {
        BvGraphicsCounts expected;
        expected.edgeVertices = 3;
        expected.edgeIndices = 4;
        expected.faceVertices = c.drawn ? 6 : 0;
        expected.faceTriangles = c.drawn ? 4 : 0;
        EXPECT_EQ(scene.beam->graphicsSize(contextOf(c, values)), expected)
            << "kind " << c.kind << ", component " << c.component << ", scale " << c.scale;
    }
}

// The line runs end 0 - middle - end 1 at the deformed node positions lifted by 0.2 (steel); the
// diagram of the moment lies on the side opposite to the left normal for positive values, its
// base at the line in the order 0, 2, 1.
TEST(BvElementBeam2D3N_graphics, drawsLineAndMomentDiagram)
{
    BeamScene scene;
    ResultShape result;
    const std::vector<double> deformation{0.0, 0.01, 0.0, 0.05, -0.02, 0.0, 0.02, 0.0, 0.0};
    const std::vector<double> values{100.0, 50.0, 75.0};
    result.context.deformation = &deformation;
    result.context.values = &values;
    result.context.resultKind = 2;
    result.context.component = 1;
    result.context.diagramFactor = 0.01;
    result.draw(*scene.beam);

    const std::vector<HxVertex>& line = result.edge().vertices();
    expectVertex(line[3], 0.0, 0.01, 0.2, 0.5, 0.0, "node 0");
    expectVertex(line[4], 2.05, -0.02, 0.2, 0.5, 0.0, "node 1");
    expectVertex(line[5], 1.02, 0.0, 0.2, 0.5, 0.0, "node 2");
    EXPECT_EQ(std::vector<std::int32_t>(result.edge().indices().begin() + 4, result.edge().indices().end()),
              (std::vector<std::int32_t>{3, 5, 5, 4}));

    // Left normal of the displayed chord (2.05, -0.03), values negated for M and scaled.
    const double l = std::hypot(2.05, -0.03);
    const double nx = 0.03 / l, ny = 2.05 / l;
    const std::vector<HxVertex>& f = result.face().vertices();
    expectVertex(f[6], 0.0, 0.01, 0.2, 0.5, -0.5, "base 0");
    expectVertex(f[7], 1.02, 0.0, 0.2, 0.5, -0.5, "base 2");
    expectVertex(f[8], 2.05, -0.02, 0.2, 0.5, -0.5, "base 1");
    expectVertex(f[9], -1.0 * nx, 0.01 - 1.0 * ny, 0.2, 0.5, -0.5, "offset 0");
    expectVertex(f[10], 1.02 - 0.75 * nx, 0.0 - 0.75 * ny, 0.2, 0.5, -0.5, "offset 2");
    expectVertex(f[11], 2.05 - 0.5 * nx, -0.02 - 0.5 * ny, 0.2, 0.5, -0.5, "offset 1");
    // Counter-clockwise seen from +z like the normals, although the diagram lies right of the line.
    // Regression: the winding followed the offsets' side and made this diagram a dark back face.
    const std::vector<HxTriangle> expected{{6, 10, 7}, {6, 9, 10}, {7, 11, 8}, {7, 10, 11}};
    EXPECT_EQ(std::vector<HxTriangle>(result.face().triangles().begin() + 4, result.face().triangles().end()),
              expected);
}

// Offsets of the diagram per result kind: magnitudes for beam stress and usage factors, N and M
// negated, V kept. The texture coordinates come from the context's table when it has one.
TEST(BvElementBeam2D3N_graphics, diagramSignPerResultKind)
{
    struct Case
    {
        int kind;
        int component;
        double sign;
        bool magnitude;
    };
    const Case cases[] = {
        {2, 0, -1.0, false}, {2, 1, -1.0, false}, {2, 2, 1.0, false}, {3, 1, 1.0, true}, {6, 4, 1.0, true}};
    const std::vector<double> values{-4.0, 2.0, -3.0};
    const std::vector<double> texCoords{0.1, 0.0, 0.9, 0.0, 0.4, 0.0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", component " + std::to_string(c.component));
        BeamScene scene;
        ResultShape result;
        result.context.values = &values;
        result.context.texCoords = &texCoords;
        result.context.resultKind = c.kind;
        result.context.component = c.component;
        result.context.diagramFactor = 0.5;
        result.draw(*scene.beam);
        const std::vector<HxVertex>& f = result.face().vertices();
        const int order[3] = {0, 2, 1};
        for (int j = 0; j < 3; ++j)
        {
            const double v = values[std::size_t(order[j])];
            EXPECT_NEAR(f[std::size_t(9 + j)].y, 0.5 * (c.magnitude ? std::abs(v) : c.sign * v), 1e-14);
            EXPECT_EQ(f[std::size_t(6 + j)].u, texCoords[std::size_t(2 * order[j])]);
        }
        EXPECT_EQ(result.edge().vertices()[4].u, 0.9);
    }
}

// Without a first edge the beam writes nothing; without a face it writes only its line; buffers
// that the caller did not size are grown rather than overrun.
TEST(BvElementBeam2D3N_graphics, missingPartsAndShortBuffers)
{
    BeamScene scene;
    const std::vector<double> values(3, 1.0);
    HxShape bare;
    BvGraphicsContext context;
    context.values = &values;
    context.resultKind = 2;
    context.diagramFactor = 1.0;
    scene.beam->appendGraphics(bare, context);
    EXPECT_EQ(context.offsets, BvGraphicsCounts());

    ResultShape noFace(false);
    noFace.context.values = &values;
    noFace.context.resultKind = 2;
    noFace.context.diagramFactor = 1.0;
    noFace.draw(*scene.beam);

    HxShape unsized;
    unsized.edges().push_back(boost::make_shared<HxShapeEdge>());
    unsized.faces().push_back(boost::make_shared<HxShapeFace>());
    BvGraphicsContext fresh = context;
    scene.beam->appendGraphics(unsized, fresh);
    EXPECT_EQ(unsized.edges()[0]->vertices().size(), 3u);
    EXPECT_EQ(unsized.edges()[0]->indices().size(), 4u);
    EXPECT_EQ(unsized.faces()[0]->vertices().size(), 6u);
    EXPECT_EQ(unsized.faces()[0]->triangles().size(), 4u);
}

// The triangle draws its outline always and its face except for beam forces (2) and interface
// tractions (5), at the deformed nodes lifted by 0.1 for concrete.
TEST(BvElementTriangle2D6N_graphics, drawsFaceAndOutline)
{
    for (const int kind : {0, 4, 2, 5})
    {
        SCOPED_TRACE("result kind " + std::to_string(kind));
        BvTestModel model;
        const double xy[6][2] = {{0, 0}, {2, 0}, {0, 2}, {1, 0}, {1, 1}, {0, 1}};
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (const auto& p : xy)
            nodes.push_back(model.addNode(p[0], p[1], {BvNode::Ux, BvNode::Uy}));
        BvElementTriangle2D6N triangle(
            0, nodes, boost::make_shared<BvMaterialElasticIsotropic3D>(1e7, 0.3, 0.0), model.mesh);
        triangle.flags = BvElement::ConcreteRegion;
        ResultShape result;
        const std::vector<double> deformation{0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 0, 0, 0, 0};
        result.context.deformation = &deformation;
        result.context.resultKind = kind;
        const bool face = kind != 2 && kind != 5;
        const BvGraphicsCounts counts = triangle.graphicsSize(result.context);
        EXPECT_EQ(counts.meshEdgeVertices, 6);
        EXPECT_EQ(counts.meshEdgeIndices, 12);
        EXPECT_EQ(counts.faceVertices, face ? 6 : 0);
        EXPECT_EQ(counts.faceTriangles, face ? 4 : 0);
        EXPECT_EQ(counts.edgeVertices + counts.edgeIndices + counts.points, 0);
        result.draw(triangle);

        const std::vector<HxVertex>& outline = result.meshEdge().vertices();
        for (int k = 0; k < 6; ++k)
        {
            const double dx = k == 1 ? 0.1 : 0.0, dy = k == 4 ? 0.2 : 0.0;
            expectVertex(outline[std::size_t(6 + k)], xy[k][0] + dx, xy[k][1] + dy, 0.1, 0.5, 0.0,
                         "node " + std::to_string(k));
        }
        EXPECT_EQ(std::vector<std::int32_t>(result.meshEdge().indices().begin() + 12,
                                            result.meshEdge().indices().end()),
                  (std::vector<std::int32_t>{6, 9, 9, 7, 7, 10, 10, 8, 8, 11, 11, 6}));
        if (!face)
            continue;
        EXPECT_EQ(result.face().vertices()[10], outline[10]);
        const std::vector<HxTriangle> expected{{6, 9, 11}, {9, 7, 10}, {11, 10, 8}, {9, 10, 11}};
        EXPECT_EQ(
            std::vector<HxTriangle>(result.face().triangles().begin() + 4, result.face().triangles().end()),
            expected);
    }
}

// A class display (plastic status) gives the whole triangle, face and outline, the lowest class of
// its nodes with a value: its own, as a node holds the worst class around it. Regression: the nodes'
// classes were blended, and between an elastic (u 0) and a plastic node (u 1) the middle third of the
// element showed the class in between.
TEST(BvElementTriangle2D6N_graphics, classPerFaceShowsTheElementsOwnClass)
{
    struct Case
    {
        const char* name;
        bool classPerFace;
        std::vector<double> texCoords; // (u, v) of nodes 0 .. 5
        std::array<double, 6> shownU;
    } cases[] = {
        {"elastic beside plastic", true, {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"plastic among plastic", true, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 1}},
        {"nodes without a value left out",
         true,
         {1, 0, 0, -0.5, 1, 0, 0.5, 0, 1, 0, 1, 0},
         {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"other results keep their nodes", false, {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 1, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvTestModel model;
        const double xy[6][2] = {{0, 0}, {2, 0}, {0, 2}, {1, 0}, {1, 1}, {0, 1}};
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (const auto& p : xy)
            nodes.push_back(model.addNode(p[0], p[1], {BvNode::Ux, BvNode::Uy}));
        BvElementTriangle2D6N triangle(
            0, nodes, boost::make_shared<BvMaterialElasticIsotropic3D>(1e7, 0.3, 0.0), model.mesh);
        ResultShape result;
        result.context.resultKind = 7;
        result.context.texCoords = &c.texCoords;
        result.context.classPerFace = c.classPerFace;
        result.draw(triangle);
        for (std::size_t k = 0; k < 6; ++k)
        {
            SCOPED_TRACE("node " + std::to_string(k));
            EXPECT_EQ(result.face().vertices()[6 + k].u, c.shownU[k]);
            EXPECT_EQ(result.meshEdge().vertices()[6 + k].u, c.shownU[k]);
            EXPECT_GE(result.face().vertices()[6 + k].v, c.classPerFace ? 0.0 : -0.5);
        }
    }
}

namespace
{
// An interface along x from (0, 0) to (2, 0); the second face 0.1 above the first.
struct InterfaceScene
{
    BvTestModel model;
    boost::shared_ptr<BvConstraintInterface2D6N> joint;

    explicit InterfaceScene(const boost::shared_ptr<BvMaterial>& material)
    {
        const double xy[6][2] = {{0, 0}, {2, 0}, {1, 0}, {0, 0.1}, {2, 0.1}, {1, 0.1}};
        std::vector<boost::shared_ptr<BvNode>> nodes;
        for (const auto& p : xy)
            nodes.push_back(model.addNode(p[0], p[1], {BvNode::Ux, BvNode::Uy}));
        joint = boost::make_shared<BvConstraintInterface2D6N>(0, nodes, material, model.mesh);
        joint->flags = BvElement::SteelSoilInterface;
    }
};

boost::shared_ptr<BvMaterial> contactLaw()
{
    auto law = boost::make_shared<BvFakeMaterial>(2);
    law->contact = true;
    return law;
}
} // namespace

// Only a contact interface showing tractions (kind 5, component 0 or 1) with values and a non-zero
// scale draws; then its mid-line and diagram.
TEST(BvConstraintInterface2D6N_graphics, drawsOnlyContactTractions)
{
    InterfaceScene contact(contactLaw());
    InterfaceScene tied(boost::make_shared<BvMaterialCohesiveElastic2D>(1e9, 1e9));
    const std::vector<double> values(6, 1.0);
    const DiagramCase cases[] = {{5, 0, true, 1.0, true},     {5, 1, true, 1.0, true},
                                 {5, 2, true, 1.0, false},    {2, 0, true, 1.0, false},
                                 {5, 0, false, 1.0, false},   {5, 0, true, 0.0, false},
                                 {5, 1, true, quietNaN, true}};
    for (const DiagramCase& c : cases)
    {
        BvGraphicsCounts expected;
        if (c.drawn)
        {
            expected.edgeVertices = 3;
            expected.edgeIndices = 4;
            expected.faceVertices = 6;
            expected.faceTriangles = 4;
        }
        EXPECT_EQ(contact.joint->graphicsSize(contextOf(c, values)), expected)
            << "kind " << c.kind << ", component " << c.component << ", scale " << c.scale;
        EXPECT_EQ(tied.joint->graphicsSize(contextOf(c, values)), BvGraphicsCounts());
    }
    ResultShape result;
    const DiagramCase shown{5, 0, true, 1.0, true};
    result.context = contextOf(shown, values);
    result.draw(*tied.joint);
    EXPECT_TRUE(result.edge().vertices().empty());
}

// The mid-line runs between the paired nodes at the lift of steel against soil (0.1); equal values
// of St and Sn are drawn on opposite sides of it.
TEST(BvConstraintInterface2D6N_graphics, midLineAndTractionSides)
{
    const std::vector<double> values{2.0, 4.0, 3.0, 0.0, 0.0, 0.0};
    double offsetSide[2] = {0.0, 0.0};
    for (const int component : {0, 1})
    {
        InterfaceScene scene(contactLaw());
        ResultShape result;
        result.context.values = &values;
        result.context.resultKind = 5;
        result.context.component = component;
        result.context.diagramFactor = 0.1;
        result.draw(*scene.joint);
        const std::vector<HxVertex>& line = result.edge().vertices();
        expectVertex(line[3], 0.0, 0.05, 0.1, 0.5, 0.0, "mid-line 0");
        expectVertex(line[4], 2.0, 0.05, 0.1, 0.5, 0.0, "mid-line 1");
        expectVertex(line[5], 1.0, 0.05, 0.1, 0.5, 0.0, "mid-line 2");
        const std::vector<HxVertex>& f = result.face().vertices();
        expectVertex(f[7], 1.0, 0.05, 0.1, 0.5, -0.5, "base 2");
        const double sign = component == 1 ? -1.0 : 1.0;
        EXPECT_NEAR(f[9].y, 0.05 + sign * 0.2, 1e-14);
        EXPECT_NEAR(f[10].y, 0.05 + sign * 0.3, 1e-14);
        EXPECT_NEAR(f[11].y, 0.05 + sign * 0.4, 1e-14);
        offsetSide[component] = f[10].y - 0.05;
    }
    EXPECT_LT(offsetSide[0] * offsetSide[1], 0.0);
}
