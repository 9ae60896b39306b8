#include "BvGraphicsContext.h"

#include "BvNode.h"

namespace
{
// Entry `component` of block `id` of a table with `stride` values per node, or null when the
// table is absent or does not reach that far.
const double* entry(const std::vector<double>* table, int id, std::size_t stride)
{
    if (!table || id < 0)
        return nullptr;
    const std::size_t first = static_cast<std::size_t>(id) * stride;
    if (first + stride > table->size())
        return nullptr;
    return table->data() + first;
}
} // namespace

std::array<double, 3> BvGraphicsContext::deformedPosition(const BvNode& node) const
{
    std::array<double, 3> p{node.x, node.y, node.z};
    if (const double* d = entry(deformation, node.id, 3))
    {
        p[0] += d[0];
        p[1] += d[1];
        p[2] += d[2];
    }
    return p;
}

std::array<double, 2> BvGraphicsContext::texCoord(const BvNode& node) const
{
    if (const double* t = entry(texCoords, node.id, 2))
        return {t[0], t[1]};
    return {0.5, -0.5};
}

double BvGraphicsContext::value(const BvNode& node) const
{
    const double* v = entry(values, node.id, 1);
    return v ? *v : 0.0;
}
