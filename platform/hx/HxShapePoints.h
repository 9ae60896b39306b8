#pragma once

#include "HxShapePart.h"

// The point set of a display shape: vertices and the indices of those drawn as points.
class HX_EXPORT HxShapePoints : public HxShapePart
{
public:
    HxShapePoints() = default;
    HxShapePoints(const HxShapePoints&) = default;
    HxShapePoints& operator=(const HxShapePoints&) = default;

    std::vector<std::int32_t>& indices() { return m_indices; }
    const std::vector<std::int32_t>& indices() const { return m_indices; }

private:
    std::vector<std::int32_t> m_indices;
};
