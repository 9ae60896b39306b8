#pragma once

#include <boost/shared_ptr.hpp>

class HxMaterial;
class HxMaterialVisibilityOptions;

// The shared display materials of products, soil, mesh, surfaces, loads and results, built once per
// process. Readers that change a material's settings copy it first, so these stay as built; the
// pointers are never reassigned.
class BvScenePalette
{
public:
    // The process-wide palette, built on first use (thread-safe) and released at exit.
    static BvScenePalette& instance();

    // Used by the scene for the default material when it has no override of its own.
    const boost::shared_ptr<HxMaterialVisibilityOptions> defaultVisibility;
    // Everything drawn: the override of the mesh shapes' steel and soil materials.
    const boost::shared_ptr<HxMaterialVisibilityOptions> fullVisibility;

    // Shapes without a material of their own.
    const boost::shared_ptr<HxMaterial> defaultMaterial;
    const boost::shared_ptr<HxMaterial> steelMaterial;
    const boost::shared_ptr<HxMaterial> concreteMaterial;
    const boost::shared_ptr<HxMaterial> soilMaterial;
    // Soil surface and top layers.
    const boost::shared_ptr<HxMaterial> surfaceMaterial;
    // Plain red with its own full visibility override.
    const boost::shared_ptr<HxMaterial> redMaterial;
    // Base of the result mesh's material.
    const boost::shared_ptr<HxMaterial> resultMeshMaterial;
    // Loads: the distributed load (red), line loads and wheels (blue).
    const boost::shared_ptr<HxMaterial> redLineMaterial;
    const boost::shared_ptr<HxMaterial> blueLineMaterial;

private:
    BvScenePalette();
    ~BvScenePalette();
    BvScenePalette(const BvScenePalette&) = delete;
    BvScenePalette& operator=(const BvScenePalette&) = delete;
};
