/*
 * Checks that BvScenePalette hands out one instance for the process, with shared materials and
 * visibility options that carry fixed rendering values. One test compares instance addresses and
 * the two visibility options. The other walks a table of expected values and reaches each material
 * through a pointer to member, so one loop checks all nine roles.
 */
#include "BvScenePalette.h"
#include "HxMaterial.h"

#include <gtest/gtest.h>

namespace
{
// One row of expected values per palette material; member names the palette's shared_ptr field, so
// the loop needs no per-material code.
struct Expected
{
    const char* name;
    const boost::shared_ptr<HxMaterial> BvScenePalette::*member;
    HxColor3 diffuse, specular;
    float shininess, opacity;
    HxColor3 edge, point;
    float meshEdgeReduction, lineWidth, pointSize;
    bool transparencyOnlyOnFaces;
};
} // namespace

TEST(BvScenePalette, oneSharedPaletteForTheProcess)
{
    BvScenePalette& palette = BvScenePalette::instance();
    EXPECT_EQ(&palette, &BvScenePalette::instance());
    // Both calls must yield the same shared material pointer, not merely equal values.
    EXPECT_EQ(palette.steelMaterial, BvScenePalette::instance().steelMaterial);
    // Compared by pointer: the two options are separate objects whose fourth flag differs, as the
    // next two checks show.
    EXPECT_NE(palette.defaultVisibility, palette.fullVisibility);
    EXPECT_EQ(*palette.defaultVisibility, HxMaterialVisibilityOptions(true, true, true, false));
    EXPECT_EQ(*palette.fullVisibility, HxMaterialVisibilityOptions(true, true, true, true));
}

TEST(BvScenePalette, materialsInTheirRoles)
{
    const HxColor3 black(0, 0, 0);
    const HxColor3 grey3(0.3f, 0.3f, 0.3f);
    const HxColor3 red(1, 0, 0);
    const HxColor3 blue(0, 0, 1);
    // clang-format off
    const Expected expected[] = {
        // name, member, diffuse, specular, shininess, opacity, edge, point, mesh-edge reduction, line width,
        // point size, transparency on faces only
        {"default", &BvScenePalette::defaultMaterial, {0.9f, 0.9f, 0.9f}, grey3, 100, 1.0f, black, black, 0.1f, 1, 6, false},
        {"steel", &BvScenePalette::steelMaterial, {0.56f, 0.67f, 0.73f}, {0.67f, 1, 1}, 50, 1.0f, black, black, 0.1f, 1, 6, false},
        {"concrete", &BvScenePalette::concreteMaterial, {0.8f, 0.8f, 0.8f}, grey3, 10, 0.5f, black, black, 0.1f, 1, 6, false},
        {"soil", &BvScenePalette::soilMaterial, {0.5f, 0.4f, 0.3f}, grey3, 10, 0.5f, black, black, 0.1f, 1, 6, false},
        {"surface", &BvScenePalette::surfaceMaterial, grey3, {0.2f, 0.2f, 0.2f}, 20, 0.5f, {0.05f, 0.05f, 0.05f}, black, 0.1f, 1, 6, false},
        {"red", &BvScenePalette::redMaterial, red, red, 100, 1.0f, red, red, 0.1f, 4, 8, false},
        {"result mesh", &BvScenePalette::resultMeshMaterial, {0.85f, 0.85f, 0.85f}, {0.75f, 0.75f, 0.75f}, 128, 1.0f, black, black, 0.1f, 1, 6, false},
        {"red line", &BvScenePalette::redLineMaterial, red, black, 10, 0.35f, red, red, 0.1f, 3, 6, true},
        {"blue line", &BvScenePalette::blueLineMaterial, blue, black, 10, 0.35f, blue, blue, 0.1f, 3, 6, true},
    };
    // clang-format on
    const BvScenePalette& palette = BvScenePalette::instance();
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        // Reads the palette's own shared_ptr through the pointer to member, bound by reference.
        const auto& m = palette.*(e.member);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->diffuse, e.diffuse);
        EXPECT_EQ(m->specular, e.specular);
        EXPECT_EQ(m->shininess, e.shininess);
        // The opacity column is compared with the material's transparency field; concrete, soil
        // and surface expect 0.5, the line materials 0.35.
        EXPECT_EQ(m->transparency, e.opacity);
        EXPECT_EQ(m->edgeColor, e.edge);
        EXPECT_EQ(m->pointColor, e.point);
        EXPECT_EQ(m->meshEdgeColorReduction, e.meshEdgeReduction);
        EXPECT_EQ(m->lineWidth, e.lineWidth);
        EXPECT_EQ(m->pointSize, e.pointSize);
        EXPECT_EQ(m->drawMode, 0);
        EXPECT_EQ(m->backFaceReduction, 1.0f);
        EXPECT_EQ(m->transparencyOnlyOnFaces, e.transparencyOnlyOnFaces);
        // Comparing member pointers picks out the red material as the only one expected to carry a
        // visibility override.
        EXPECT_EQ(m->hasVisibilityOptionsOverride(), e.member == &BvScenePalette::redMaterial);
    }
    // The red material's override is its own, not the shared full visibility.
    ASSERT_TRUE(palette.redMaterial->visibilityOptionsOverride());
    // A pointer comparison, so it fails if the red material shares the palette's full-visibility
    // object, even though the values match.
    EXPECT_NE(palette.redMaterial->visibilityOptionsOverride(), palette.fullVisibility);
    EXPECT_EQ(*palette.redMaterial->visibilityOptionsOverride(),
              HxMaterialVisibilityOptions(true, true, true, true));
}
