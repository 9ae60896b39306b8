/*
 * Writes element drawings into an HxShape's buffers at explicit running offsets, growing a buffer
 * when a write lands past its end. Node vertices take the displayed deformed position, a region
 * lift in z and optional texture coordinates. Diagrams along a three-node line are built as a
 * strip of six vertices and four triangles. Each writer that advances the context offsets leaves
 * them pointing just past what it wrote, so the next element appends after it.
 */
#include "BvElementGraphics.h"

#include "BvElement.h"
#include "BvGraphicsContext.h"
#include "BvNode.h"
#include "HxShape.h"

#include <cmath>
#include <cstddef>

namespace
{
template <typename T> void put(std::vector<T>& buffer, std::int64_t at, const T& value)
{
    // Growing to at + 1 fills any skipped slots with default values, so a write beyond the sized
    // end leaves those defaults before it.
    const std::size_t i = static_cast<std::size_t>(at);
    if (buffer.size() <= i)
        buffer.resize(i + 1);
    buffer[i] = value;
}

template <typename Part> Part* first(std::vector<boost::shared_ptr<Part>>& list)
{
    // Returns the stored pointer as is, so a null first entry also yields null.
    return list.empty() ? nullptr : list.front().get();
}
} // namespace

double BvElementGraphics::regionLift(int flags)
{
    // Steel is tested first, so flags carrying both bits get the steel lift 0.2.
    if (flags & BvElement::SteelRegion)
        return 0.2;
    if (flags & BvElement::ConcreteRegion)
        return 0.1;
    return 0.0;
}

bool BvElementGraphics::hasDiagramValues(const BvGraphicsContext& context)
{
    return context.values && context.diagramFactor != 0.0;
}

std::array<double, 2> BvElementGraphics::texCoord(const BvGraphicsContext& context, const BvNode& node,
                                                  const std::array<double, 2>& fallback)
{
    return context.texCoords ? context.texCoord(node) : fallback;
}

HxVertex BvElementGraphics::nodeVertex(const BvGraphicsContext& context, const BvNode& node, double lift,
                                       const std::array<double, 2>& fallbackTexCoord)
{
    const std::array<double, 3> p = context.deformedPosition(node);
    const std::array<double, 2> t = texCoord(context, node, fallbackTexCoord);
    return HxVertex(p[0], p[1], p[2] + lift, 0.0, 0.0, 1.0, t[0], t[1]);
}

HxShapeEdge* BvElementGraphics::firstEdge(HxShape& shape)
{
    return first(shape.edges());
}

HxShapeEdge* BvElementGraphics::firstMeshEdge(HxShape& shape)
{
    return first(shape.meshEdges());
}

HxShapeFace* BvElementGraphics::firstFace(HxShape& shape)
{
    return first(shape.faces());
}

void BvElementGraphics::setVertex(HxShapeEdge& edge, std::int64_t at, const HxVertex& vertex)
{
    put(edge.vertices(), at, vertex);
}

void BvElementGraphics::setIndex(HxShapeEdge& edge, std::int64_t at, std::int64_t index)
{
    put(edge.indices(), at, static_cast<std::int32_t>(index));
}

void BvElementGraphics::setVertex(HxShapeFace& face, std::int64_t at, const HxVertex& vertex)
{
    put(face.vertices(), at, vertex);
}

void BvElementGraphics::setTriangle(HxShapeFace& face, std::int64_t at, std::int64_t v0, std::int64_t v1,
                                    std::int64_t v2)
{
    put(face.triangles(), at,
        HxTriangle(static_cast<std::int32_t>(v0), static_cast<std::int32_t>(v1),
                   static_cast<std::int32_t>(v2)));
}

void BvElementGraphics::appendDiagram(HxShapeFace& face, BvGraphicsContext& context,
                                      const std::array<HxVertex, 3>& base,
                                      const std::array<double, 3>& offsets)
{
    // The chord runs from base[0] to base[2], the two ends; base[1] is the middle. The normal uses
    // only x and y, so it lies in the drawing plane.
    const double dx = base[2].x - base[0].x;
    const double dy = base[2].y - base[0].y;
    const double dz = base[2].z - base[0].z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    double nx = 0.0;
    double ny = 1.0;
    // Below machine epsilon the chord counts as zero and the default normal (0, 1) is kept, the
    // left normal of tangent (1, 0). For a chord (2, 0), l = 2 and the normal is (0, 1).
    if (l > 2.220446049250313e-16)
    {
        nx = -dy / l;
        ny = dx / l;
    }

    const std::int64_t v = context.offsets.faceVertices;
    for (std::size_t j = 0; j < 3; ++j)
    {
        // The moved copy keeps the base vertex's texture coordinates, normal and z. Only x and y
        // shift.
        HxVertex moved = base[j];
        moved.x += offsets[j] * nx;
        moved.y += offsets[j] * ny;
        setVertex(face, v + static_cast<std::int64_t>(j), base[j]);
        setVertex(face, v + 3 + static_cast<std::int64_t>(j), moved);
    }
    // Every triangle counter-clockwise seen from +z, the side its normals face: a diagram on the
    // other side of the line (negative offsets) would otherwise be a back face, lit from behind and
    // dark, so its colours would no longer match the colour map.
    const std::vector<HxVertex>& vertices = face.vertices();
    // twiceArea is the z of the 2D cross product (b - a) x (c - a). For a = (0,0), b = (1,0), c =
    // (0,1) it is 1 and the order stays. A negative value swaps b and c.
    auto facingUp = [&](std::int64_t at, std::int64_t a, std::int64_t b, std::int64_t c)
    {
        const HxVertex& pa = vertices[static_cast<std::size_t>(a)];
        const HxVertex& pb = vertices[static_cast<std::size_t>(b)];
        const HxVertex& pc = vertices[static_cast<std::size_t>(c)];
        const double twiceArea = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        if (twiceArea < 0.0)
            setTriangle(face, at, a, c, b);
        else
            setTriangle(face, at, a, b, c);
    };
    const std::int64_t t = context.offsets.faceTriangles;
    // The first two triangles fill the quad end 0, middle, moved middle, moved end 0. The last two
    // fill the quad middle, end 1, moved end 1, moved middle.
    facingUp(t, v, v + 1, v + 4);
    facingUp(t + 1, v, v + 4, v + 3);
    facingUp(t + 2, v + 1, v + 2, v + 5);
    facingUp(t + 3, v + 1, v + 5, v + 4);
    // Exactly the 6 and 4 written above, matching what graphicsSize must reserve for a diagram.
    context.offsets.faceVertices += 6;
    context.offsets.faceTriangles += 4;
}
