#pragma once

#include "HxEigenForward.h"
#include "HxExport.h"
#include "HxVertex.h"

#include <cstdint>
#include <vector>

class HxBndBox;

// What every part of a display shape has: a vertex list that callers fill in place, and a revision
// that commitChanges advances. A renderer uploads a part when its revision differs from the one it
// uploaded last, so drawing shows the contents of the last commit. Revisions come from one
// process-wide counter: two commits never share a number, even on different parts.
class HX_EXPORT HxShapePart
{
public:
    std::vector<HxVertex>& vertices() { return m_vertices; }
    const std::vector<HxVertex>& vertices() const { return m_vertices; }

    // Marks the current contents as the ones to draw.
    void commitChanges();
    // 0 while the part was never committed.
    std::uint64_t revision() const { return m_revision; }
    bool isCommitted() const { return m_revision != 0; }

    // Moves every vertex by the homogeneous transform (column-major, Eigen::Matrix4d); normals turn
    // with its linear part and keep their length. A committed part is committed again afterwards.
    void transform(const HxMatrix4d& matrix);

    // Adds the positions of all vertices to the box.
    void addToBox(HxBndBox& box) const;

protected:
    HxShapePart() = default;
    HxShapePart(const HxShapePart&) = default;
    HxShapePart& operator=(const HxShapePart&) = default;
    ~HxShapePart() = default;

private:
    std::vector<HxVertex> m_vertices;
    std::uint64_t m_revision = 0;
};
