/*
 * Turns a mesher domain into committed display shapes. make appends, in order, the steel lines,
 * then triangle faces with their outlines, then interface faces with their outlines, then three
 * point sets of restrained nodes. Every element gets its own copies of its node vertices, so a
 * vertex never belongs to two elements and per-element data (the stage colour) stays separate.
 * Each shape takes a private copy of a palette material, so changing its visibility or colours
 * leaves the shared palette untouched.
 */
#include "BvMeshShapeMaker.h"

#include "BvMesherDomain.h"
#include "BvScenePalette.h"
#include "HxMaterial.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"

#include <array>
#include <boost/make_shared.hpp>
#include <initializer_list>

namespace
{

using Shapes = std::vector<boost::shared_ptr<HxShape>>;

// A vertex's normal triple; for triangles it carries the stage colour instead, read back through
// faceColorsFromNormals.
struct Normal
{
    double x, y, z;
};

// Appends the element's nodes as vertices of part and returns the position of the first.
template <typename Part>
std::int32_t appendNodes(Part& part, const BvMesherDomain& domain, std::initializer_list<std::int64_t> nodes,
                         const Normal& n)
{
    // The part's vertex count before appending is where this element's vertices start; callers add
    // it to their local 0-based indices.
    const auto first = static_cast<std::int32_t>(part.vertices().size());
    for (std::int64_t i : nodes)
    {
        // Node references are positions in domain.nodes and are not range-checked here.
        const BvMesherDomain::node& p = domain.nodes[static_cast<size_t>(i)];
        part.vertices().emplace_back(p.x, p.y, p.z, n.x, n.y, n.z);
    }
    return first;
}

void appendSegments(HxShapeEdge& edge, std::int32_t first,
                    std::initializer_list<std::pair<int, int>> segments)
{
    for (const std::pair<int, int>& s : segments)
    {
        // Each pair names two local vertices of the element; with first = 12, the pair (0, 2)
        // becomes indices 12 and 14.
        edge.indices().push_back(first + s.first);
        edge.indices().push_back(first + s.second);
    }
}

boost::shared_ptr<HxMaterial> copyWithFullVisibility(const boost::shared_ptr<HxMaterial>& source)
{
    // A copy, so the full-visibility override applies only to this shape's material.
    auto material = boost::make_shared<HxMaterial>(*source);
    material->setVisibilityOptionsOverride(BvScenePalette::instance().fullVisibility);
    return material;
}

boost::shared_ptr<HxShapeEdge> segmentEdge()
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->edgeType() = HxShapeEdge::Segments;
    return edge;
}

void commitAndAppend(Shapes& shapes, const boost::shared_ptr<HxShape>& shape,
                     const boost::shared_ptr<HxMaterial>& material)
{
    shape->material() = material;
    shape->commitChanges();
    shapes.push_back(shape);
}

void appendSteelLines(Shapes& shapes, const BvMesherDomain& domain,
                      const boost::shared_ptr<HxMaterial>& steel)
{
    auto shape = boost::make_shared<HxShape>();
    auto edge = segmentEdge();
    // Three vertices per line element (node0, node1, mid) drawn as two segments through the
    // midside node, node0 to mid to node1.
    for (const BvMesherDomain::line_quadratic_element& e : domain.lineQuadraticElements)
        appendSegments(*edge, appendNodes(*edge, domain, {e.node0, e.node1, e.mid}, {0, 0, 1}),
                       {{0, 2}, {2, 1}});
    shape->edges().push_back(edge);
    commitAndAppend(shapes, shape, steel);
}

// One six-node element drawn as four triangles: its nodes and the normal triple of its face vertices.
struct SixNodes
{
    std::array<std::int64_t, 6> nodes;
    Normal faceNormal;
};

// A face shape of four triangles per element and an outline shape of six segments per element,
// both with the one given material.
void appendSixNodeShapes(Shapes& shapes, const BvMesherDomain& domain, const std::vector<SixNodes>& elements,
                         const std::array<HxTriangle, 4>& triangles,
                         std::initializer_list<std::pair<int, int>> segments, const Normal& outlineNormal,
                         const boost::shared_ptr<HxMaterial>& material)
{
    auto faces = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    auto outlines = boost::make_shared<HxShape>();
    auto edge = segmentEdge();
    // Per element: 6 vertices, 4 triangles, and 6 segments taking 12 indices.
    face->vertices().reserve(6 * elements.size());
    face->triangles().reserve(4 * elements.size());
    edge->vertices().reserve(6 * elements.size());
    edge->indices().reserve(12 * elements.size());
    for (const SixNodes& e : elements)
    {
        const std::initializer_list<std::int64_t> nodes = {e.nodes[0], e.nodes[1], e.nodes[2],
                                                           e.nodes[3], e.nodes[4], e.nodes[5]};
        // Face vertices take the element's own triple, outline vertices the shared outlineNormal,
        // so the same six nodes are appended twice.
        const std::int32_t v = appendNodes(*face, domain, nodes, e.faceNormal);
        for (const HxTriangle& local : triangles)
            face->triangles().emplace_back(v + local.v0, v + local.v1, v + local.v2);
        appendSegments(*edge, appendNodes(*edge, domain, nodes, outlineNormal), segments);
    }
    // The face part is committed before its shape is committed; the outline edge goes into
    // meshEdges rather than edges.
    face->commitChanges();
    faces->faces().push_back(face);
    commitAndAppend(shapes, faces, material);
    outlines->meshEdges().push_back(edge);
    commitAndAppend(shapes, outlines, material);
}

void appendTriangles(Shapes& shapes, const BvMesherDomain& domain)
{
    // Colours come from the vertex normals, which is where stageColour writes each triangle's
    // colour below.
    auto material = copyWithFullVisibility(BvScenePalette::instance().soilMaterial);
    material->faceColorsFromNormals = true;
    material->lineColorsFromNormals = true;
    std::vector<SixNodes> elements;
    elements.reserve(domain.triangleQuadraticElements.size());
    for (const BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
    {
        // Positions 3, 4 and 5 are the midside nodes of edges 0-1, 1-2 and 2-0, which the local
        // triangles below index.
        SixNodes e{{t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20}, {}};
        BvMeshShapeMaker::stageColour(t.stage, e.faceNormal.x, e.faceNormal.y, e.faceNormal.z);
        elements.push_back(e);
    }
    // Each corner with its two neighbouring midside nodes makes three triangles, the three midside
    // nodes the fourth; outline vertices carry a zero triple.
    appendSixNodeShapes(shapes, domain, elements,
                        {HxTriangle(0, 3, 5), HxTriangle(3, 1, 4), HxTriangle(5, 4, 2), HxTriangle(3, 4, 5)},
                        {{0, 3}, {3, 1}, {1, 4}, {4, 2}, {2, 5}, {5, 0}}, {0, 0, 0}, material);
}

void appendInterfaces(Shapes& shapes, const BvMesherDomain& domain)
{
    std::vector<SixNodes> elements;
    for (const BvMesherDomain::cohesive_quadratic_element& c : domain.cohesiveQuadraticElements)
        elements.push_back({{c.a0, c.a1, c.aMid, c.b0, c.b1, c.bMid}, {0, 0, 1}});
    appendSixNodeShapes(shapes, domain, elements,
                        {HxTriangle(0, 2, 5), HxTriangle(0, 5, 3), HxTriangle(2, 1, 4), HxTriangle(2, 4, 5)},
                        {{0, 2}, {2, 1}, {3, 5}, {5, 4}, {0, 3}, {1, 4}}, {0, 0, 1},
                        copyWithFullVisibility(BvScenePalette::instance().steelMaterial));
}

// One point set of the nodes whose (fixX, fixY) pair is the given one.
void appendRestrainedNodes(Shapes& shapes, const BvMesherDomain& domain, bool fixX, bool fixY,
                           const HxColor3& colour,
                           const boost::shared_ptr<HxMaterialVisibilityOptions>& pointsOnly)
{
    // Built from the steel material, then given its own point colour and the points-only
    // visibility.
    auto material = boost::make_shared<HxMaterial>(*BvScenePalette::instance().steelMaterial);
    material->setPointColor(colour);
    material->setVisibilityOptionsOverride(pointsOnly);
    auto shape = boost::make_shared<HxShape>();
    HxShapePoints& points = *shape->vertices();
    for (const BvMesherDomain::node& n : domain.nodes)
    {
        // The pair must match exactly, so each node falls in at most one set and nodes fixed in
        // neither direction are not drawn.
        if (n.fixX != fixX || n.fixY != fixY)
            continue;
        // Each point indexes itself, so the index equals the vertex position.
        points.indices().push_back(static_cast<std::int32_t>(points.vertices().size()));
        points.vertices().emplace_back(n.x, n.y, n.z, 0.0, 0.0, 1.0);
    }
    commitAndAppend(shapes, shape, material);
}

} // namespace

void BvMeshShapeMaker::stageColour(int stage, double& r, double& g, double& b)
{
    // Stages 0 and 1 and any negative stage are grey; stage 2 takes the first earth tone, stage 3
    // the second, stage 4 the first again.
    if (stage < 2)
        r = 0.9, g = 0.9, b = 0.9;
    else if (stage % 2 == 0)
        r = 183.0 / 255.0, g = 121.0 / 255.0, b = 100.0 / 255.0;
    else
        r = 1.0, g = 200.0 / 255.0, b = 158.0 / 255.0;
}

std::vector<boost::shared_ptr<HxShape>> BvMeshShapeMaker::make(const BvMesherDomain& domain)
{
    Shapes shapes;
    appendSteelLines(shapes, domain, copyWithFullVisibility(BvScenePalette::instance().steelMaterial));
    // The steel shape is appended even when the domain has no line elements; the two face groups
    // are skipped when their lists are empty.
    if (!domain.triangleQuadraticElements.empty())
        appendTriangles(shapes, domain);
    if (!domain.cohesiveQuadraticElements.empty())
        appendInterfaces(shapes, domain);
    // One visibility object for the three point sets: they show their points only.
    auto pointsOnly = boost::make_shared<HxMaterialVisibilityOptions>(false, false, false, true);
    appendRestrainedNodes(shapes, domain, true, true, HxColor3(1.0, 0.0, 0.0), pointsOnly);
    appendRestrainedNodes(shapes, domain, true, false, HxColor3(0.0, 0.8, 0.0), pointsOnly);
    appendRestrainedNodes(shapes, domain, false, true, HxColor3(0.0, 0.0, 1.0), pointsOnly);
    return shapes;
}
