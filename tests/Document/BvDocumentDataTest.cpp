/*
 * Checks a new BvDocumentData's seeded rows and defaults, its index-checked accessors, the
 * contents() and setContents() round trip, and how the count setters grow, shrink and rename rows.
 * The helpers compare product and soil rows against the seed values. The accessor tests capture
 * std::cerr to confirm that each out-of-range read prints one message and returns a fallback row
 * without touching the stored lists.
 */
#include "BvDocumentData.h"
#include "VantrelTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace
{
// Compares every field of a product row with the seed product values; only the index varies, so
// the same helper can check rows that setContents renumbers.
void expectDefaultProduct(const BvProductData& row, int64_t index)
{
    EXPECT_EQ(row.index, index);
    EXPECT_EQ(row.profile, 2);
    EXPECT_EQ(row.thickness, 9);
    EXPECT_EQ(row.category, 13);
    EXPECT_EQ(row.product_index, 0);
    EXPECT_EQ(row.steel_grade, 1);
    EXPECT_EQ(row.bolts_per_m, 10);
    EXPECT_EQ(row.bolt_diameter, 1);
    EXPECT_EQ(row.bolt_class, 0);
    EXPECT_EQ(row.soil_height, 1.0);
    EXPECT_EQ(row.soil_slope_left, 0.0);
    EXPECT_EQ(row.soil_slope_right, 0.0);
    EXPECT_EQ(row.soil_width_left, 2.0);
    EXPECT_EQ(row.soil_width_right, 2.0);
    EXPECT_EQ(row.level_y, 0.0);
    EXPECT_EQ(row.leftAngle, 0.0);
    EXPECT_EQ(row.rightAngle, 0.0);
}

// Seed soil rows share Poisson's ratio 0.3 and zero cohesion, and the dilatancy psi must be a
// third of phi, e.g. phi 35 gives psi 11.667.
void expectSoil(const BvSoilMaterial& row, const std::string& name, double E, double rho, double phi)
{
    EXPECT_EQ(row.name, name);
    EXPECT_EQ(row.E, E);
    EXPECT_EQ(row.poisson, 0.3);
    EXPECT_EQ(row.rho, rho);
    EXPECT_EQ(row.c, 0.0);
    EXPECT_EQ(row.phi, phi);
    EXPECT_EQ(row.psi, phi / 3.0);
}

// The two soil rows every new document starts with; the laying plane weighs 21 kN/m³.
void expectSeedSoil(const BvDocumentData& data)
{
    ASSERT_EQ(data.soilMaterials().size(), 2u);
    expectSoil(data.soilMaterials()[0], "Laying plane", 45e6, 21000.0 / 9.80665, 41.0);
    // The density is the unit weight divided by standard gravity; pinning the rounded 2141.404
    // kg/m³ guards against the division changing.
    EXPECT_NEAR(data.soilMaterials()[0].rho, 2141.404, 1e-3);
    expectSoil(data.soilMaterials()[1], "Soil layer 1", 34e6, 2100.0, 35.0);
}
} // namespace

TEST(BvDocumentData_new, holdsOneDefaultProductTheSeedSoilAndTheDefaults)
{
    const BvDocumentData data;
    ASSERT_EQ(data.products().size(), 1u);
    expectDefaultProduct(data.products()[0], 0);
    // The build-error list is kept parallel to the products, one entry per row, and every entry
    // starts empty.
    ASSERT_EQ(data.productBuildErrors().size(), 1u);
    EXPECT_TRUE(data.productBuildErrors()[0].isEmpty());
    expectSeedSoil(data);
    // One layer means one "Soil layer" row after the laying plane, so the soil list holds
    // numLayers + 1 rows.
    EXPECT_EQ(data.numLayers(), 1);
    EXPECT_TRUE(data.topLayers().empty());
    EXPECT_EQ(data.topLayersTotalHeight(), 0.0);

    EXPECT_EQ(data.meshSizeFine(), 0.06);
    EXPECT_EQ(data.meshSizeSoil(), 0.4);
    EXPECT_TRUE(data.selfWeight());
    EXPECT_EQ(data.gammaSelfWeight(), 1.35);
    EXPECT_EQ(data.gammaGeneric(), 1.5);
    EXPECT_EQ(data.gammaM0(), 1.05);
    EXPECT_EQ(data.gammaM1(), 1.1);
    EXPECT_EQ(data.gammaM2(), 1.25);
    EXPECT_EQ(data.gammaMsoil(), 1.3);
    EXPECT_EQ(data.trafficScheme(), 0);
    EXPECT_EQ(data.railwaySWParams(), BvRailwaySWParams());
    EXPECT_EQ(data.railwaySWParams().slipper_length, 2.5);
    EXPECT_EQ(data.roadLoadParams().n_lanes, 3);
    // alphaQ holds one factor per lane, three in all, matching the default of three lanes.
    EXPECT_EQ(data.roadLoadParams().alphaQ, (std::array<double, 3>{1.0, 1.0, 1.0}));
    EXPECT_EQ(data.trafficLoadRenderMode(), 0);
    EXPECT_TRUE(data.distributedLoad().name.empty());
    EXPECT_EQ(data.distributedLoad().stage, 0);
    EXPECT_TRUE(data.distributedLoad().points.empty());
    EXPECT_TRUE(data.lineLoad().points.empty());
    const BvAnalysisSettings& analysis = data.analysisSettings();
    EXPECT_EQ(analysis.maxIter, 20);
    EXPECT_EQ(analysis.numSteps, 10);
    EXPECT_EQ(analysis.numInitialSubSteps, 10);
    EXPECT_EQ(analysis.tolR, 0.001);
    EXPECT_EQ(analysis.tolU, 0.001);
    EXPECT_FALSE(analysis.tieContact);
    // Joining the four text fields checks in one comparison that all of them start empty.
    EXPECT_EQ(data.customer() + data.site() + data.project() + data.designer(), "");
    EXPECT_EQ(data.resultKind(), 0);
    EXPECT_EQ(data.resultComponent(), 3);
    EXPECT_EQ(data.deformScale(), 1.0);
    EXPECT_EQ(data.diagramScale(), 1.0);
    EXPECT_EQ(data.selectedStep(), -1);
    EXPECT_EQ(data.defoSource(), 0);
    EXPECT_FALSE(data.flipBending());
    EXPECT_TRUE(data.showCulverts() && data.showInterfaces() && data.showConcreteCorners() &&
                data.showSoil() && data.showTopLayers());
    EXPECT_FALSE(data.loading());
    EXPECT_FALSE(data.updatingLoads());
}

TEST(BvDocumentData_accessors, pastTheEndReportsAndReturnsADefaultFallback)
{
    BvDocumentData data;
    // With one line-load point, index 0 is valid and index 1 is the first one past the end.
    data.addLineLoadPoint({1.0, 2.0, 3.0});
    struct Case
    {
        const char* message;
        std::function<void(BvDocumentData&)> access;
    };
    // Each case pairs the exact stderr message with a read past the end of one list, covering both
    // the const and non-const overloads. The expected values come from default fallback rows (soil
    // E 2e7 and rho 1800, top layer E 3e10 and height 0.1, line width 0.4), which differ from the
    // seed rows.
    const Case cases[] = {
        {"Product data index out of range\n",
         [](BvDocumentData& d) { EXPECT_EQ(d.productData(5).soil_height, 1.0); }},
        {"Product data index out of range\n", [](BvDocumentData& d)
         { EXPECT_EQ(static_cast<const BvDocumentData&>(d).productData(1).category, 13); }},
        {"Soil material index out of range\n",
         [](BvDocumentData& d) { EXPECT_EQ(d.soilMaterial(2).E, 2e7); }},
        {"Soil material index out of range\n", [](BvDocumentData& d)
         { EXPECT_EQ(static_cast<const BvDocumentData&>(d).soilMaterial(9).rho, 1800.0); }},
        {"Top layer index out of range\n", [](BvDocumentData& d) { EXPECT_EQ(d.topLayer(0).E, 3e10); }},
        {"Top layer index out of range\n",
         [](BvDocumentData& d) { EXPECT_EQ(static_cast<const BvDocumentData&>(d).topLayer(0).height, 0.1); }},
        {"Distributed-load profile point index out of range\n",
         [](BvDocumentData& d) { EXPECT_EQ(d.distributedProfilePoint(0).sigma, 0.0); }},
        {"Line-load point index out of range\n",
         [](BvDocumentData& d) { EXPECT_EQ(d.lineLoadPoint(1).width, 0.4); }},
    };
    for (const Case& c : cases)
    {
        // The capture is scoped to one iteration, so each message is compared on its own.
        VantrelTest::StreamCapture capture(std::cerr);
        c.access(data);
        EXPECT_EQ(capture.text(), c.message);
    }

    VantrelTest::StreamCapture capture(std::cerr);
    // A valid index prints nothing, and a build error read past the end quietly returns an empty
    // string.
    EXPECT_EQ(data.lineLoadPoint(0).P, 2.0);
    EXPECT_TRUE(data.productBuildError(7).isEmpty());
    EXPECT_EQ(capture.text(), "");
}

TEST(BvDocumentData_accessors, writingIntoTheFallbackLeavesTheDocumentAlone)
{
    BvDocumentData data;
    VantrelTest::StreamCapture capture(std::cerr);
    data.productData(5).soil_height = 9.0;
    // Row 0 and a later in-range read still show 1.0, so the write landed in a separate object.
    EXPECT_EQ(data.products()[0].soil_height, 1.0);
    EXPECT_EQ(data.productData(0).soil_height, 1.0);
    EXPECT_EQ(static_cast<const BvDocumentData&>(data).productData(3).soil_height, 1.0); // its own fallback
}

TEST(BvDocumentData_contents, roundTripKeepsEveryInputFieldAndClearsBuildErrors)
{
    BvDocumentData data;
    // Two product rows make build-error index 1 valid.
    data.setProductDataCount(2);
    BvProductData row = data.productData(1);
    row.category = 7;
    row.leftAngle = 12.0;
    data.setProductData(row);
    data.setProductBuildError(1, "failed");
    // Three layers give four soil rows: the laying plane plus "Soil layer 1" to "Soil layer 3".
    data.setNumLayers(3);
    data.setTopLayerCount(2);
    data.setTopLayer(1, {"Binder", 0.07, 5e9, 0.35, 2400.0});
    data.setMeshSizeSoil(0.5);
    data.setTrafficScheme(4);
    data.setCustomer("Ünïcode customer");
    data.addDistributedProfilePoint({1.0, 2.0});
    data.setTrafficLoadRenderMode(1);
    data.setResultKind(4);

    const BvDocumentContents contents = data.contents();
    EXPECT_EQ(contents.products.size(), 2u);
    EXPECT_EQ(contents.products[1].category, 7);
    EXPECT_EQ(contents.soilMaterials.size(), 4u);
    EXPECT_EQ(contents.topLayers[1].name, "Binder");
    EXPECT_EQ(contents.gammaGeneric, 1.35);
    EXPECT_EQ(contents.customer, "Ünïcode customer");

    BvDocumentData other;
    // A fresh document loaded from the snapshot gives back the same contents, including the
    // positional soil-row names.
    other.setContents(contents);
    const BvDocumentContents again = other.contents();
    EXPECT_EQ(again.products.size(), 2u);
    EXPECT_EQ(again.products[1].category, 7);
    EXPECT_EQ(again.products[1].leftAngle, 12.0);
    EXPECT_EQ(again.soilMaterials.size(), 4u);
    EXPECT_EQ(again.soilMaterials[3].name, "Soil layer 3");
    EXPECT_EQ(again.topLayers[1].E, 5e9);
    EXPECT_EQ(again.meshSizeSoil, 0.5);
    EXPECT_EQ(again.trafficScheme, 4);
    EXPECT_EQ(again.distributedLoad.points.size(), 1u);
    EXPECT_EQ(again.customer, "Ünïcode customer");

    // Reloading into the same document resets build errors to empty entries sized to the product
    // count, while view state such as resultKind stays.
    data.setContents(contents);
    EXPECT_TRUE(data.productBuildError(1).isEmpty());
    EXPECT_EQ(data.productBuildErrors().size(), 2u);
    EXPECT_EQ(data.trafficLoadRenderMode(), 1); // not part of the contents
    EXPECT_EQ(data.resultKind(), 4);
}

TEST(BvDocumentData_setContents, emptyListsAreSeededAndRowsRenumbered)
{
    BvDocumentData data;
    data.setTopLayerCount(1);
    // Empty contents reseed the single product and both soil rows, but top layers get no seed and
    // stay empty.
    data.setContents(BvDocumentContents());
    ASSERT_EQ(data.products().size(), 1u);
    expectDefaultProduct(data.products()[0], 0);
    expectSeedSoil(data);
    EXPECT_TRUE(data.topLayers().empty());

    BvDocumentContents contents;
    // Three default products with arbitrary indexes come back numbered 0, 1, 2.
    contents.products.resize(3);
    contents.products[0].index = 7;
    contents.products[2].index = -4;
    // A single given soil row is padded to the two rows that one layer needs; the added row gets
    // the layer-1 seed values, not a copy of "Rock".
    contents.soilMaterials.push_back({"Rock", 1e9, 0.25, 2600.0, 1e5, 45.0, 10.0});
    data.setContents(contents);
    ASSERT_EQ(data.products().size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(data.products()[k].index, static_cast<int64_t>(k));
    ASSERT_EQ(data.productBuildErrors().size(), 3u);
    ASSERT_EQ(data.soilMaterials().size(), 2u);
    EXPECT_EQ(data.soilMaterials()[0].name, "Rock");
    expectSoil(data.soilMaterials()[1], "Soil layer 1", 34e6, 2100.0, 35.0);
}

TEST(BvDocumentData_counts, newRowsCopyTheLastRowAndAreNamedByPosition)
{
    BvDocumentData data;
    BvProductData row = data.productData(0);
    row.soil_height = 3.0;
    row.leftAngle = 5.0;
    data.setProductData(row);
    data.setProductBuildError(0, "old error");
    // Growing from 1 to 3 rows renumbers them and gives the new rows soil_height 3.0, but
    // leftAngle 0. The old row keeps its build error and the new rows get empty ones.
    data.setProductDataCount(3);
    ASSERT_EQ(data.products().size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(data.products()[k].index, static_cast<int64_t>(k));
        EXPECT_EQ(data.products()[k].soil_height, 3.0);
    }
    EXPECT_EQ(data.products()[0].leftAngle, 5.0);
    EXPECT_EQ(data.products()[2].leftAngle, 0.0);
    EXPECT_EQ(data.productBuildError(0), "old error");
    EXPECT_TRUE(data.productBuildError(2).isEmpty());
    {
        VantrelTest::StreamCapture capture(std::cerr);
        // A count of zero is rejected with a message and leaves all three rows in place.
        data.setProductDataCount(0);
        EXPECT_EQ(capture.text(), "Product data count must be at least 1\n");
        EXPECT_EQ(data.products().size(), 3u);
    }
    // Shrinking to one row trims the build-error list to match.
    data.setProductDataCount(1);
    EXPECT_EQ(data.productBuildErrors().size(), 1u);

    BvSoilMaterial soil = data.soilMaterial(1);
    soil.E = 5e7;
    data.setSoilMaterial(1, soil);
    // The two added soil rows are named by position, and the last of them carries the edited E of
    // 5e7 from row 1.
    data.setNumLayers(3);
    ASSERT_EQ(data.soilMaterials().size(), 4u);
    EXPECT_EQ(data.soilMaterials()[2].name, "Soil layer 2");
    EXPECT_EQ(data.soilMaterials()[3].name, "Soil layer 3");
    EXPECT_EQ(data.soilMaterials()[3].E, 5e7);
    // A negative count brings the layer count down to 1 rather than keeping 3.
    data.setNumLayers(-5);
    EXPECT_EQ(data.numLayers(), 1);

    // New top layers are named by position with E 3e10 and height 0.1 each, so the total height is
    // 2 × 0.1 = 0.2.
    data.setTopLayerCount(2);
    ASSERT_EQ(data.topLayers().size(), 2u);
    EXPECT_EQ(data.topLayers()[0].name, "Top layer 1");
    EXPECT_EQ(data.topLayers()[1].name, "Top layer 2");
    EXPECT_EQ(data.topLayers()[1].E, 3e10);
    EXPECT_DOUBLE_EQ(data.topLayersTotalHeight(), 0.2);
}

TEST(BvDocumentData_points, removeShiftsLaterPointsDown)
{
    BvDocumentData data;
    for (double x : {0.0, 1.0, 2.0})
        data.addDistributedProfilePoint({x, 10.0 * x});
    // Removing index 1 from x = 0, 1, 2 leaves x = 0 and 2, so index 1 now holds x = 2.
    data.removeDistributedProfilePoint(1);
    ASSERT_EQ(data.distributedLoad().points.size(), 2u);
    EXPECT_EQ(data.distributedLoad().points[1].x, 2.0);
    data.setLineLoadPoints({{1.0, 2.0, 0.3}, {4.0, 5.0, 0.6}});
    // Removing the first of two line points shifts the P = 5 point to index 0.
    data.removeLineLoadPoint(0);
    ASSERT_EQ(data.lineLoad().points.size(), 1u);
    EXPECT_EQ(data.lineLoad().points[0].P, 5.0);
}
