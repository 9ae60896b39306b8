#pragma once

#include "HxExport.h"

#include <QMetaType>

// An RGB colour of floats, each component clamped to [0, 1] on construction (NaN becomes 0).
class HX_EXPORT HxColor3
{
public:
    HxColor3() = default;
    HxColor3(float r, float g, float b);

    float r() const { return m_r; }
    float g() const { return m_g; }
    float b() const { return m_b; }

    bool operator==(const HxColor3& o) const { return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b; }
    bool operator!=(const HxColor3& o) const { return !(*this == o); }

private:
    float m_r = 0.0f;
    float m_g = 0.0f;
    float m_b = 0.0f;
};

Q_DECLARE_METATYPE(HxColor3)
