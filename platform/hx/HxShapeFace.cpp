/*
 * Implements face edits: flipping normals, and merging another face by appending its vertices and
 * its triangles, with the triangle indices shifted by the old vertex count.
 */
#include "HxShapeFace.h"

#include <limits>
#include <stdexcept>

void HxShapeFace::reverseNormals()
{
    for (HxVertex& v : vertices())
    {
        v.nx = -v.nx;
        v.ny = -v.ny;
        v.nz = -v.nz;
    }
}

void HxShapeFace::merge(const HxShapeFace& other)
{
    const std::size_t offset = vertices().size();
    // Checked before anything changes, so a throw leaves this face as it was.
    if (offset + other.vertices().size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("HxShapeFace::merge: too many vertices for 32-bit indices");
    // Copies first: other may be this face.
    const std::vector<HxVertex> addedVertices = other.vertices();
    const std::vector<HxTriangle> addedTriangles = other.triangles();
    const auto shift = static_cast<std::int32_t>(offset);
    vertices().insert(vertices().end(), addedVertices.begin(), addedVertices.end());
    m_triangles.reserve(m_triangles.size() + addedTriangles.size());
    for (const HxTriangle& t : addedTriangles)
        m_triangles.emplace_back(t.v0 + shift, t.v1 + shift, t.v2 + shift);
}
