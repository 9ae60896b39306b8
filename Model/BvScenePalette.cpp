/*
 * Builds every palette material inside the function-local static of instance(), through a few
 * local helpers that fix the settings the materials share. Each helper sets back-face reduction
 * 1.0 and decides whether a material's opacity also reaches its lines and points. The constructor
 * initialises the const pointers in declaration order, and each pointer gets a material object of
 * its own from exactly one helper call. The two visibility objects are built in the same
 * initialiser list and are shared, not copied.
 */
#include "BvScenePalette.h"

#include "HxMaterial.h"

#include <boost/make_shared.hpp>

namespace
{
using MaterialPtr = boost::shared_ptr<HxMaterial>;

// Used as the specular colour of the load materials and as the edge and point colour of most face
// materials.
HxColor3 black()
{
    return HxColor3(0.0f, 0.0f, 0.0f);
}

HxColor3 darkGrey()
{
    return HxColor3(0.3f, 0.3f, 0.3f);
}

// A face material: (diffuse, specular, shininess, opacity, edge colour, point colour) with the common
// mesh-edge reduction 0.1 and no back-face dimming; its opacity applies to lines and points as well.
MaterialPtr faceMaterial(const HxColor3& diffuse, const HxColor3& specular, float shininess, float opacity,
                         const HxColor3& edgeColor, const HxColor3& pointColor, float lineWidth,
                         float pointSize)
{
    // Edge and point colours are passed through, followed by the common 0.1 and the caller's line
    // width and point size.
    auto material = boost::make_shared<HxMaterial>(diffuse, specular, shininess, opacity, edgeColor,
                                                   pointColor, 0.1f, lineWidth, pointSize, 0);
    material->setBackFaceReduction(1.0f);
    // With false, a face material of opacity 0.5 (concrete, soil, surface) draws its edges and
    // points half see-through as well.
    material->transparencyOnlyOnFaces = false;
    return material;
}

// A see-through load material whose lines stay opaque.
MaterialPtr lineMaterial(const HxColor3& color)
{
    auto material =
        boost::make_shared<HxMaterial>(color, black(), 10.0f, 0.35f, color, color, 0.1f, 3.0f, 6.0f, 0);
    material->setBackFaceReduction(1.0f);
    // True limits the 0.35 opacity to the faces, which is what keeps the load lines solid, unlike
    // faceMaterial.
    material->transparencyOnlyOnFaces = true;
    return material;
}

MaterialPtr resultMaterial()
{
    // Keeps the constructor's transparency switch: the result display sets its own on a copy.
    auto material =
        boost::make_shared<HxMaterial>(HxColor3(0.85f, 0.85f, 0.85f), HxColor3(0.75f, 0.75f, 0.75f), 128.0f,
                                       1.0f, HxColor3(), HxColor3(), 0.1f, 1.0f, 6.0f, 0);
    material->setBackFaceReduction(1.0f);
    return material;
}

MaterialPtr redFaceMaterial()
{
    const HxColor3 red(1.0f, 0.0f, 0.0f);
    auto material = faceMaterial(red, red, 100.0f, 1.0f, red, red, 4.0f, 8.0f);
    // All four flags are true, as in fullVisibility, but this override is a separate object held
    // only by this material.
    material->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, true));
    return material;
}

} // namespace

// Constructed on the first call and destroyed at program exit, so every reader gets the same
// object.
BvScenePalette& BvScenePalette::instance()
{
    static BvScenePalette palette;
    return palette;
}

// defaultVisibility differs from fullVisibility only in its fourth flag (false).
BvScenePalette::BvScenePalette()
    : defaultVisibility(boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, false)),
      fullVisibility(boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, true)),
      defaultMaterial(
          faceMaterial(HxColor3(0.9f, 0.9f, 0.9f), darkGrey(), 100.0f, 1.0f, black(), black(), 1.0f, 6.0f)),
      steelMaterial(faceMaterial(HxColor3(0.56f, 0.67f, 0.73f), HxColor3(0.67f, 1.0f, 1.0f), 50.0f, 1.0f,
                                 black(), black(), 1.0f, 6.0f)),
      concreteMaterial(
          faceMaterial(HxColor3(0.8f, 0.8f, 0.8f), darkGrey(), 10.0f, 0.5f, black(), black(), 1.0f, 6.0f)),
      soilMaterial(
          faceMaterial(HxColor3(0.5f, 0.4f, 0.3f), darkGrey(), 10.0f, 0.5f, black(), black(), 1.0f, 6.0f)),
      surfaceMaterial(faceMaterial(darkGrey(), HxColor3(0.2f, 0.2f, 0.2f), 20.0f, 0.5f,
                                   HxColor3(0.05f, 0.05f, 0.05f), black(), 1.0f, 6.0f)),
      redMaterial(redFaceMaterial()), resultMeshMaterial(resultMaterial()),
      redLineMaterial(lineMaterial(HxColor3(1.0f, 0.0f, 0.0f))),
      blueLineMaterial(lineMaterial(HxColor3(0.0f, 0.0f, 1.0f)))
{
}

BvScenePalette::~BvScenePalette() = default;
