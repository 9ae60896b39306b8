/*
 * Tests for the enumeration helpers behind product rows: thickness section values against a table
 * retyped from the data sheet, the grouping of thickness types and steel grades by profile, bolt
 * sizes, classes and torques, bolt layout rules, traffic-load scheme rules, and
 * BvProductData::applyProfileDefaults. Lookups that refuse an index are checked through
 * DocumentTest::expectBvException for their exact message and the function they name. Lookups that
 * clamp or fall back instead of raising are pinned with their fallback values, so a change between
 * raising and falling back shows up here.
 */
#include "BvBoltClass.h"
#include "BvBoltLayout.h"
#include "BvBoltSize.h"
#include "BvException.h"
#include "BvProductData.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"
#include "DocumentTestHelpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Range = std::pair<double, double>;

// The maker's section table, typed in again from the product data sheet.
struct SectionRow
{
    // Thickness type index, 0 to 14; rows 0–4, 5–8 and 9–14 belong to profiles 0, 1 and 2, as the
    // forProfile test confirms.
    int type;
    // t is in millimetres, as the 1e-3 factor in the ratio below shows; A is the area per metre of
    // width.
    double t, A, I, Wel, Wpl;
};
const SectionRow sheetTable[] = {
    {0, 1.5, 0.00162, 3.07e-8, 4.32e-6, 6.22e-6},        {1, 2.0, 0.00216, 4.14e-8, 5.64e-6, 8.35e-6},
    {2, 2.5, 0.0027, 5.26e-8, 6.92e-6, 1.038e-5},        {3, 3.0, 0.00324, 6.42e-8, 8.18e-6, 1.227e-5},
    {4, 3.5, 0.00378, 7.64e-8, 9.44e-6, 1.416e-5},       {5, 2.0, 0.00221, 1.218e-7, 1.015e-5, 1.446e-5},
    {6, 2.5, 0.00277, 1.534e-7, 1.252e-5, 1.814e-5},     {7, 3.0, 0.00332, 1.856e-7, 1.485e-5, 2.185e-5},
    {8, 3.5, 0.00388, 2.185e-7, 1.714e-5, 2.559e-5},     {9, 2.5, 0.00295, 1.1272e-6, 3.921e-5, 5.184e-5},
    {10, 3.0, 0.00354, 1.3564e-6, 4.677e-5, 6.232e-5},   {11, 4.0, 0.00473, 1.8192e-6, 6.167e-5, 8.337e-5},
    {12, 5.0, 0.00591, 2.2888e-6, 7.629e-5, 1.0455e-4},  {13, 6.0, 0.0071, 2.7658e-6, 9.068e-5, 1.2584e-4},
    {14, 7.0, 0.00829, 3.2511e-6, 1.0488e-4, 1.4718e-4},
};

} // namespace

TEST(BvThicknessType_properties, matchTheSheetTableRowByRow)
{
    for (const SectionRow& row : sheetTable)
    {
        SCOPED_TRACE(BvThicknessType::toString(row.type));
        const BvThicknessProperties p = BvThicknessType::properties(row.type);
        // Exact equality, so the code's values must be the very literals of this table.
        EXPECT_EQ(p.t, row.t);
        EXPECT_EQ(p.A, row.A);
        EXPECT_EQ(p.I, row.I);
        EXPECT_EQ(p.Wel, row.Wel);
        EXPECT_EQ(p.Wpl, row.Wpl);
    }
    // Both ends are refused: one past the last type and a negative index.
    DocumentTest::expectBvException([] { BvThicknessType::properties(15); },
                                    "BvThicknessType::properties: Unknown thickness type", "properties");
    DocumentTest::expectBvException([] { BvThicknessType::properties(-1); },
                                    "BvThicknessType::properties: Unknown thickness type", "properties");
}

TEST(BvThicknessType_properties, areaPerMillimetreIsTheDevelopedLengthOfTheProfile)
{
    // A / t is the developed sheet length per metre of width, a constant of each corrugation
    // profile (1.08 for K70, about 1.107 for K100 and 1.182 for K200). A mistyped area breaks it.
    const double developed[] = {1.08, 1.107, 1.182};
    for (const SectionRow& row : sheetTable)
    {
        SCOPED_TRACE(BvThicknessType::toString(row.type));
        // Example: row 0 gives 0.00162 / 0.0015 = 1.08, row 9 gives 0.00295 / 0.0025 = 1.18,
        // within 0.004 of 1.182.
        const double ratio = row.A / (row.t * 1e-3);
        // profile(row.type) picks the expected constant, so this also checks that each type maps
        // to the right profile.
        EXPECT_NEAR(ratio, developed[BvThicknessType::profile(row.type)], 0.004);
        EXPECT_GT(row.Wpl, row.Wel); // plastic modulus above elastic for every section
    }
}

TEST(BvThicknessType_profiles, forProfileAndProfileAgree)
{
    EXPECT_EQ(BvThicknessType::forProfile(0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(BvThicknessType::forProfile(1), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(BvThicknessType::forProfile(2), (std::vector<int>{9, 10, 11, 12, 13, 14}));
    for (int profile = 0; profile < 3; ++profile)
    {
        for (int type : BvThicknessType::forProfile(profile))
            EXPECT_EQ(BvThicknessType::profile(type), profile) << type;
    }
    // profile() clamps rather than raising: below the range gives 0 and above it gives 2, unlike
    // forProfile.
    EXPECT_EQ(BvThicknessType::profile(-4), 0);
    EXPECT_EQ(BvThicknessType::profile(99), 2);
    DocumentTest::expectBvException([] { BvThicknessType::forProfile(5); },
                                    "BvThicknessType::forProfile: Unknown profile type", "forProfile");
}

TEST(BvSteelGrade_properties, strengthsRangesAndStandards)
{
    const BvSteelProperties s235 = BvSteelGrade::properties(BvSteelGrade::S235JR);
    const BvSteelProperties s355 = BvSteelGrade::properties(BvSteelGrade::S355MC);
    // Strengths and moduli are in pascals.
    EXPECT_EQ(s235.fy, 235e6);
    EXPECT_EQ(s235.fu, 360e6);
    EXPECT_EQ(s355.fy, 355e6);
    EXPECT_EQ(s355.fu, 430e6);
    for (const BvSteelProperties& p : {s235, s355})
    {
        EXPECT_EQ(p.E, 210e9);
        EXPECT_EQ(p.nu, 0.3);
    }
    EXPECT_EQ(BvSteelGrade::rmRange(0), Range(360e6, 510e6));
    EXPECT_EQ(BvSteelGrade::rmRange(1), Range(430e6, 550e6));
    EXPECT_EQ(BvSteelGrade::standardSpec(0), "EN 10025-2:2019");
    EXPECT_EQ(BvSteelGrade::standardSpec(1), "EN 10149-2:2013");
    // Only profile 2 offers both grades; every other profile, even the unknown 5, falls back to
    // grade 0 alone.
    EXPECT_EQ(BvSteelGrade::forProfile(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(BvSteelGrade::forProfile(0), (std::vector<int>{0}));
    EXPECT_EQ(BvSteelGrade::forProfile(5), (std::vector<int>{0}));
    DocumentTest::expectBvException([] { BvSteelGrade::properties(2); },
                                    "BvSteelGrade::properties: Unknown steel grade", "properties");
    DocumentTest::expectBvException([] { BvSteelGrade::rmRange(-1); },
                                    "BvSteelGrade::rmRange: Unknown steel grade", "rmRange");
    DocumentTest::expectBvException([] { BvSteelGrade::standardSpec(2); },
                                    "BvSteelGrade::standardSpec: Unknown steel grade", "standardSpec");
}

TEST(BvBolts_properties, sizesClassesAndTorques)
{
    // Diameters and net areas are in metres and square metres.
    EXPECT_EQ(BvBoltSize::diameter(BvBoltSize::M12), 0.012);
    EXPECT_EQ(BvBoltSize::diameter(BvBoltSize::M20), 0.020);
    EXPECT_EQ(BvBoltSize::netArea(BvBoltSize::M12), 8.43e-5);
    EXPECT_EQ(BvBoltSize::netArea(BvBoltSize::M20), 2.45e-4);
    EXPECT_EQ(BvBoltClass::fub(BvBoltClass::Class8_8), 8e8);
    EXPECT_EQ(BvBoltClass::fub(BvBoltClass::Class10_9), 1e9);
    EXPECT_EQ(BvBoltClass::forProfile(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(BvBoltClass::forProfile(5), (std::vector<int>{0}));

    struct TorqueCase
    {
        int size, boltClass;
        Range torque;
    };
    // Combinations without a torque value give {0, 0} instead of raising, including the unknown
    // size 2 and class 7.
    const TorqueCase torques[] = {{1, 0, {220, 439}}, {1, 1, {275, 549}}, {0, 0, {45, 90}},
                                  {0, 1, {0, 0}},     {2, 0, {0, 0}},     {1, 7, {0, 0}}};
    for (const TorqueCase& c : torques)
        EXPECT_EQ(BvBoltSize::torqueRange(c.size, c.boltClass), c.torque) << c.size << " " << c.boltClass;

    DocumentTest::expectBvException([] { BvBoltSize::diameter(2); },
                                    "BvBoltSize::diameter: Unknown bolt size", "diameter");
    DocumentTest::expectBvException([] { BvBoltSize::netArea(-1); }, "BvBoltSize::netArea: Unknown bolt size",
                                    "netArea");
    DocumentTest::expectBvException([] { BvBoltClass::fub(2); }, "BvBoltClass::fub: Unknown bolt class",
                                    "fub");
}

TEST(BvBoltLayout_rules, boltsBearingAndLeverArmPerProfile)
{
    EXPECT_EQ(BvBoltLayout::allowedBoltsPerM(0), (std::vector<int>{15}));
    EXPECT_EQ(BvBoltLayout::allowedBoltsPerM(1), (std::vector<int>{20}));
    EXPECT_EQ(BvBoltLayout::allowedBoltsPerM(2), (std::vector<int>{10, 20}));

    struct BearingCase
    {
        int profile, bolts;
        Range alphaK;
    };
    // For profile 2 the lower bound depends on the bolt count: 19 still gives 1.0, 20 and above
    // give 0.444, so the threshold lies between 19 and 20.
    const BearingCase bearing[] = {{0, 15, {0.861, 2.5}}, {1, 20, {0.861, 2.5}}, {2, 10, {1.0, 2.5}},
                                   {2, 19, {1.0, 2.5}},   {2, 20, {0.444, 2.5}}, {2, 30, {0.444, 2.5}}};
    for (const BearingCase& c : bearing)
        EXPECT_EQ(BvBoltLayout::bearingAlphaK(c.profile, c.bolts), c.alphaK) << c.profile << " " << c.bolts;

    // Only profile 0 gets 0.07; every other value, including the unknown -3, gets 0.08 without
    // raising.
    EXPECT_EQ(BvBoltLayout::leverArm(0), 0.07);
    EXPECT_EQ(BvBoltLayout::leverArm(1), 0.08);
    EXPECT_EQ(BvBoltLayout::leverArm(2), 0.08);
    EXPECT_EQ(BvBoltLayout::leverArm(-3), 0.08);
    DocumentTest::expectBvException([] { BvBoltLayout::allowedBoltsPerM(5); },
                                    "BvBoltLayout::allowedBoltsPerM: Unknown profile type",
                                    "allowedBoltsPerM");
    DocumentTest::expectBvException([] { BvBoltLayout::bearingAlphaK(3, 10); },
                                    "BvBoltLayout::bearingAlphaK: Unknown profile type", "bearingAlphaK");
}

TEST(BvTrafficLoadScheme_rules, generatedSchemesPhiRangesAndAlphaValues)
{
    // Among the schemes tried, only 0 is not generated; unknown values such as 7 and -1 count as
    // generated.
    EXPECT_FALSE(BvTrafficLoadScheme::isGenerated(0));
    for (int scheme : {1, 2, 3, 4, 5, 7, -1})
        EXPECT_TRUE(BvTrafficLoadScheme::isGenerated(scheme)) << scheme;
    // Only scheme 1 widens the range to 2.0; every other value, known or not, gets 1.67.
    EXPECT_EQ(BvTrafficLoadScheme::phiRange(1), Range(1.0, 2.0));
    EXPECT_EQ(BvTrafficLoadScheme::phiRange(0), Range(1.0, 1.67));
    EXPECT_EQ(BvTrafficLoadScheme::phiRange(7), Range(1.0, 1.67));
    const std::vector<double>& alphas = BvTrafficLoadScheme::railwayAlphaValues();
    EXPECT_EQ(alphas, (std::vector<double>{0.75, 0.83, 0.91, 1.00, 1.10, 1.21, 1.33, 1.46}));
    // The same address on both calls shows one shared vector is returned by reference, so a caller
    // may keep the reference.
    EXPECT_EQ(&alphas, &BvTrafficLoadScheme::railwayAlphaValues());
}

TEST(BvProductData_applyProfileDefaults, resetsGradeBoltsAndClassOnly)
{
    struct Case
    {
        int profile, grade, size, bolts;
    };
    // Expected grade, bolt size and bolts per metre for each profile; each bolt count is the first
    // entry of allowedBoltsPerM for that profile.
    const Case cases[] = {{0, 0, 0, 15}, {1, 0, 0, 20}, {2, 1, 1, 10}};
    for (const Case& c : cases)
    {
        BvProductData row;
        row.profile = c.profile;
        row.thickness = 3;
        row.category = 4;
        row.bolt_class = BvBoltClass::Class10_9;
        // Starts on the other grade, so the test can only pass if the grade is really reset.
        row.steel_grade = 1 - c.grade;
        row.soil_height = 7.5;
        row.applyProfileDefaults();
        EXPECT_EQ(row.steel_grade, c.grade) << c.profile;
        EXPECT_EQ(row.bolt_diameter, c.size) << c.profile;
        EXPECT_EQ(row.bolt_class, BvBoltClass::Class8_8) << c.profile;
        EXPECT_EQ(row.bolts_per_m, c.bolts) << c.profile;
        // Thickness, category and soil height must survive, since only grade, bolts and class are
        // reset.
        EXPECT_EQ(row.thickness, 3);
        EXPECT_EQ(row.category, 4);
        EXPECT_EQ(row.soil_height, 7.5);
    }
}

TEST(BvProductData_applyProfileDefaults, unknownProfileRaisesAndLeavesTheRowAlone)
{
    BvProductData row;
    row.profile = 5;
    row.steel_grade = 0;
    row.bolt_class = 1;
    // The unknown profile raises from allowedBoltsPerM, and the checks below show nothing was
    // assigned before it did.
    DocumentTest::expectBvException([&] { row.applyProfileDefaults(); },
                                    "BvBoltLayout::allowedBoltsPerM: Unknown profile type",
                                    "allowedBoltsPerM");
    EXPECT_EQ(row.steel_grade, 0);
    EXPECT_EQ(row.bolt_class, 1);
    // 10 is the value of a default-constructed row, since this test never sets bolts_per_m.
    EXPECT_EQ(row.bolts_per_m, 10);
}
