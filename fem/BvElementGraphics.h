#pragma once

#include <array>
#include <cstdint>

class BvNode;
class HxShape;
class HxShapeEdge;
class HxShapeFace;
struct BvGraphicsContext;
struct HxVertex;

// Drawing helpers shared by the elements: display vertices of nodes, writes into the result
// shape's pre-sized buffers, and the value diagram drawn along a three-node line (beam forces,
// interface tractions).
struct BvElementGraphics
{
    // Texture coordinates of a line or face vertex whose context carries no texture table.
    static constexpr std::array<double, 2> plainTexCoord{0.5, 0.0};
    // The same for the base of a diagram: the colour map's "no value" place.
    static constexpr std::array<double, 2> diagramTexCoord{0.5, -0.5};

    // z lift that draws steel and concrete above the soil: 0.2 for bit 8, else 0.1 for bit 4, else 0.
    static double regionLift(int flags);
    // The context carries values and a diagram scale other than 0 (NaN counts as other than 0).
    static bool hasDiagramValues(const BvGraphicsContext& context);

    // The node's texture coordinates when the context has a texture table, else `fallback`.
    static std::array<double, 2> texCoord(const BvGraphicsContext& context, const BvNode& node,
                                          const std::array<double, 2>& fallback);
    // The node at its displayed place (deformation added, z raised by `lift`), normal (0, 0, 1).
    static HxVertex nodeVertex(const BvGraphicsContext& context, const BvNode& node, double lift,
                               const std::array<double, 2>& fallbackTexCoord);

    // The first part of each list, or null when the list is empty or starts with an empty pointer.
    static HxShapeEdge* firstEdge(HxShape& shape);
    static HxShapeEdge* firstMeshEdge(HxShape& shape);
    static HxShapeFace* firstFace(HxShape& shape);

    // Writers at a running offset. The caller sizes the buffers from graphicsSize; a buffer that is
    // too short is grown rather than written past its end.
    static void setVertex(HxShapeEdge& edge, std::int64_t at, const HxVertex& vertex);
    static void setIndex(HxShapeEdge& edge, std::int64_t at, std::int64_t index);
    static void setVertex(HxShapeFace& face, std::int64_t at, const HxVertex& vertex);
    static void setTriangle(HxShapeFace& face, std::int64_t at, std::int64_t v0, std::int64_t v1,
                            std::int64_t v2);

    // A diagram over a three-node line given in the order end 0, middle, end 1: the three base
    // vertices and the same points moved by offsets[j] along the left normal of the chord (end 0 to
    // end 1, (1, 0) tangent for a zero chord), joined by four triangles, each counter-clockwise seen
    // from +z (the side the normals face) on either side of the line. Writes 6 face vertices and 4
    // triangles at the context's face offsets and advances them.
    static void appendDiagram(HxShapeFace& face, BvGraphicsContext& context,
                              const std::array<HxVertex, 3>& base, const std::array<double, 3>& offsets);
};
