/*
 * Builds materials through one full constructor, which clamps the opacity. The default and
 * diffuse-only constructors delegate to it. ClonedOnCopy deep-copies the visibility override, so
 * copied materials never share it.
 */
#include "HxMaterial.h"

#include "HxTexture.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
// NaN gives 1; otherwise the value is clamped to [0, 1], so 1.5 gives 1 and -0.2 gives 0.
float clampOpacity(float opacity)
{
    return std::isnan(opacity) ? 1.0f : std::fmin(std::fmax(opacity, 0.0f), 1.0f);
}
} // namespace

// A light grey, opaque, lit material with black lines and points.
HxMaterial::HxMaterial()
    : HxMaterial(HxColor3(0.8f, 0.8f, 0.8f), HxColor3(0.3f, 0.3f, 0.3f), 50.0f, 1.0f, HxColor3(), HxColor3(),
                 0.1f, 1.0f, 6.0f, 0)
{
}

// The other settings keep the defaults.
HxMaterial::HxMaterial(const HxColor3& diffuse) : HxMaterial()
{
    this->diffuse = diffuse;
}

HxMaterial::HxMaterial(const HxColor3& diffuse, const HxColor3& specular, float shininess, float transparency,
                       const HxColor3& edgeColor, const HxColor3& pointColor, float meshEdgeColorReduction,
                       float lineWidth, float pointSize, int drawMode)
    : diffuse(diffuse), specular(specular), shininess(shininess), transparency(clampOpacity(transparency)),
      edgeColor(edgeColor), pointColor(pointColor), meshEdgeColorReduction(meshEdgeColorReduction),
      lineWidth(lineWidth), pointSize(pointSize), drawMode(drawMode)
{
}

// An empty override stays empty; otherwise the options object is copied into a new one.
HxMaterial::ClonedOnCopy::ClonedOnCopy(const ClonedOnCopy& other)
    : options(other.options ? boost::make_shared<HxMaterialVisibilityOptions>(*other.options) : nullptr)
{
}

HxMaterial::ClonedOnCopy& HxMaterial::ClonedOnCopy::operator=(const ClonedOnCopy& other)
{
    // The clone is made before it is stored; self-assignment is skipped.
    if (this != &other)
        options = ClonedOnCopy(other).options;
    return *this;
}

HxMaterial::~HxMaterial() = default;

void HxMaterial::setTransparency(float opacity)
{
    transparency = clampOpacity(opacity);
}
