#include "HxColor3.h"

#include <cmath>

namespace
{
// fmax/fmin return the number when the other argument is NaN, so NaN ends at 0.
float clampUnit(float value)
{
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}
} // namespace

HxColor3::HxColor3(float r, float g, float b) : m_r(clampUnit(r)), m_g(clampUnit(g)), m_b(clampUnit(b)) {}
