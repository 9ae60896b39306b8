#pragma once

#include <cstdint>

// One triangle of a display face: three 0-based indices into the face's vertex list, counter-clockwise
// seen from the front. Three packed 32-bit ints, uploadable as an index buffer.
struct HxTriangle
{
    HxTriangle() = default;
    HxTriangle(std::int32_t v0, std::int32_t v1, std::int32_t v2) : v0(v0), v1(v1), v2(v2) {}

    bool operator==(const HxTriangle& o) const { return v0 == o.v0 && v1 == o.v1 && v2 == o.v2; }
    bool operator!=(const HxTriangle& o) const { return !(*this == o); }

    std::int32_t v0 = 0;
    std::int32_t v1 = 0;
    std::int32_t v2 = 0;
};

static_assert(sizeof(HxTriangle) == 3 * sizeof(std::int32_t), "HxTriangle must stay three packed ints");
