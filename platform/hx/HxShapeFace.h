#pragma once

#include "HxShapePart.h"
#include "HxTriangle.h"

// A triangulated face of a display shape: vertices and triangles indexing them.
class HX_EXPORT HxShapeFace : public HxShapePart
{
public:
    HxShapeFace() = default;
    HxShapeFace(const HxShapeFace&) = default;
    HxShapeFace& operator=(const HxShapeFace&) = default;

    std::vector<HxTriangle>& triangles() { return m_triangles; }
    const std::vector<HxTriangle>& triangles() const { return m_triangles; }

    // Negates every vertex normal; the triangles keep their winding.
    void reverseNormals();

    // Appends the other face's vertices and triangles, the triangles renumbered to the appended
    // vertices. Merging a face into itself doubles it. Throws std::length_error when the vertex count
    // would no longer fit a 32-bit index.
    void merge(const HxShapeFace& other);

private:
    std::vector<HxTriangle> m_triangles;
};
