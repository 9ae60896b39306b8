// The builders' checks: mesh sizes, list lengths, catalogue values, the soil values they correct in
// the row copy, the element bound and the concrete-corner fit.
#include "../Document/DocumentTestHelpers.h"
#include "BuilderFixtures.h"
#include "BvProductBuilderCommon.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivateArch.h"
#include "BvProductBuilderPrivateHPE.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using BuilderTest::messageOf;
using BuilderTest::PresetFolder;
using BuilderTest::Row;
using BuilderTest::rowAt;

namespace
{
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The "R-1" soil threshold with the default mesh sizes: max(0.06, 4 x 0.005 x 2.194238) = 0.06.
std::string soilText(const char* what, const char* threshold)
{
    return std::string(what) + " must be > " + threshold + " m (to fit at least one layer of mesh)";
}
} // namespace

// One case per check: the catalogue row, the product row and mesh sizes, the message ("" passes),
// and the corrected row field with its value (none when null).
TEST(BvProductBuilderValidation, checksRefuseInOrderAndCorrectSoilValues)
{
    struct Case
    {
        const char* name;
        BvProductType::Value type;
        Row catalogueRow;
        std::function<void(BvProductData&)> edit;
        double fine;
        double soil;
        std::string message;
        double BvProductData::*corrected;
        double correctedValue;
    };
    const auto none = [](BvProductData&) {};
    const auto R = BvProductType::R_200;
    const Row r1 = BuilderTest::rowR1();
    const Case cases[] = {
        {"given row passes", R, r1, none, 0.06, 0.4, "", nullptr, 0.0},
        {"fine size 0", R, r1, none, 0.0, 0.4, "Mesh size must be strictly positive", nullptr, 0.0},
        {"negative soil size", R, r1, none, 0.06, -0.4, "Mesh size must be strictly positive", nullptr, 0.0},
        {"NaN soil size", R, r1, none, 0.06, notANumber, "Mesh size must be strictly positive", nullptr, 0.0},
        {"infinite soil size", R, r1, none, 0.06, infinity, "Mesh size must be strictly positive", nullptr,
         0.0},
        {"NaN fine size", R, r1, none, notANumber, 0.4, "Mesh size must be strictly positive", nullptr, 0.0},
        // The fine mesh size may reach the plate interval (6 m / 24 = 0.25 m), not pass it.
        {"fine size at the plate interval", R, r1.with("Sviluppo", "6.0").with("Intervalli totali", "24"),
         none, 0.25, 0.4, "", nullptr, 0.0},
        {"fine size above the plate interval", R, r1.with("Sviluppo", "6.0").with("Intervalli totali", "24"),
         none, 0.251, 0.4,
         "Fine mesh size 0.251 m is too coarse to follow this product: at most its plate interval, 0.25 m",
         nullptr, 0.0},
        {"fine size 1000 m", R, r1.with("Sviluppo", "6.0").with("Intervalli totali", "24"), none, 1000.0, 0.4,
         "Fine mesh size 1000 m is too coarse to follow this product: at most its plate interval, 0.25 m",
         nullptr, 0.0},
        {"first list too short", R, r1.with("Intervalli-piastra-1", "[7, 4, 4, 7]"), none, 0.06, 0.4,
         "Length of Intervalli-piastra-1 must be equal to Piastre totali", nullptr, 0.0},
        {"empty second list is copied", R, r1.with("Intervalli-piastra-2", "[]"), none, 0.06, 0.4, "",
         nullptr, 0.0},
        {"second list too short", R, r1.with("Intervalli-piastra-2", "[7, 4, 4, 7]"), none, 0.06, 0.4,
         "Length of Intervalli-piastra-2 must be either zero or equal to Piastre totali", nullptr, 0.0},
        {"offset list too short", BvProductType::HPA_200,
         BuilderTest::rowHPA().with("Intervalli-offset-long", "[0, 0]"), none, 0.06, 0.4,
         "Length of Intervalli-offset-long must be equal to Piastre totali", nullptr, 0.0},
        {"soil height below the threshold", R, r1, [](BvProductData& row) { row.soil_height = 0.05; }, 0.06,
         0.4, soilText("Soil height", "0.06"), &BvProductData::soil_height, 0.06},
        {"soil height at the threshold", R, r1, [](BvProductData& row) { row.soil_height = 0.06; }, 0.06, 0.4,
         "", nullptr, 0.0},
        {"NaN soil height", R, r1, [](BvProductData& row) { row.soil_height = notANumber; }, 0.06, 0.4,
         soilText("Soil height", "0.06"), &BvProductData::soil_height, 0.06},
        // 4 x max(0.055 / 3, 0.005 x 1.57) = 0.0733333.
        {"K200 C threshold from the lap unit", BvProductType::C_200, BuilderTest::rowC1(),
         [](BvProductData& row) { row.soil_height = 0.05; }, 0.06, 0.4, soilText("Soil height", "0.0733333"),
         &BvProductData::soil_height, 4 * 0.055 / 3},
        {"right slope 90", R, r1, [](BvProductData& row) { row.soil_slope_right = 90.0; }, 0.06, 0.4,
         "Soil slope (right) must be between -90 and 90 degrees", &BvProductData::soil_slope_right, 0.0},
        {"right slope -89.9", R, r1, [](BvProductData& row) { row.soil_slope_right = -89.9; }, 0.06, 0.4, "",
         nullptr, 0.0},
        {"right slope -90", R, r1, [](BvProductData& row) { row.soil_slope_right = -90.0; }, 0.06, 0.4,
         "Soil slope (right) must be between -90 and 90 degrees", &BvProductData::soil_slope_right, 0.0},
        {"left slope NaN", R, r1, [](BvProductData& row) { row.soil_slope_left = notANumber; }, 0.06, 0.4,
         "Soil slope (left) must be between -90 and 90 degrees", &BvProductData::soil_slope_left, 0.0},
        {"right width", R, r1, [](BvProductData& row) { row.soil_width_right = 0.05; }, 0.06, 0.4,
         soilText("Soil width (right)", "0.06"), &BvProductData::soil_width_right, 0.06},
        // 4 x max(0.055 / 3, 0.005 x 4) = 0.08.
        {"K200 E of span 4, left width", BvProductType::E_200, BuilderTest::rowE().with("Luce max", "4.0"),
         [](BvProductData& row) { row.soil_width_left = 0.05; }, 0.06, 0.4,
         soilText("Soil width (left)", "0.08"), &BvProductData::soil_width_left, 0.08},
        {"A has no offset check", BvProductType::A_200,
         BuilderTest::rowA().with("Intervalli-offset-long", "[]"), none, 0.06, 0.4, "", nullptr, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetFolder folder;
        BvProductData row = rowAt(c.type, folder.install(c.type, {c.catalogueRow}));
        c.edit(row);
        const auto builder = BvProductBuilderFactory::instance().createBuilder(c.type);
        builder->setMeshSizes(c.fine, c.soil);
        if (c.message.empty())
            EXPECT_NO_THROW(builder->setParameters(row));
        else
            DocumentTest::expectBvException([&] { builder->setParameters(row); }, c.message,
                                            "validateParameters");
        EXPECT_EQ(builder->parametersCorrected(), c.corrected != nullptr);
        BvProductData expected = row;
        if (c.corrected)
            expected.*c.corrected = c.correctedValue;
        const BvProductData& copy = builder->privateData()->row;
        for (double BvProductData::*field :
             {&BvProductData::soil_height, &BvProductData::soil_slope_left, &BvProductData::soil_slope_right,
              &BvProductData::soil_width_left, &BvProductData::soil_width_right})
        {
            if (!std::isnan(expected.*field))
            {
                EXPECT_NEAR(copy.*field, expected.*field, 1e-15);
            }
        }
    }
}

// Catalogue values that the build divides by, takes asin of or lays plates with must be positive.
TEST(BvProductBuilderValidation, catalogueValuesOutsideTheirRangeAreRefused)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        const char* message;
    };
    const Row r1 = BuilderTest::rowR1();
    const Case cases[] = {
        {BvProductType::R_200, r1.with("Luce max", "0.0"),
         "Invalid parameter value in R configuration: Luce max"},
        {BvProductType::LPA_200, BuilderTest::rowLPA().with("Luce app", "-5.2"),
         "Invalid parameter value in LPA configuration: Luce app"},
        {BvProductType::TR_200, r1.with("Freccia tot", "0.0"),
         "Invalid parameter value in TR configuration: Freccia tot"},
        {BvProductType::R_200, r1.with("Sviluppo", "-6.11"),
         "Invalid parameter value in R configuration: Sviluppo"},
        {BvProductType::R_200, r1.with("Intervalli totali", "0"),
         "Invalid parameter value in R configuration: Intervalli totali"},
        {BvProductType::R_200, r1.with("Intervalli-piastra-1", "[7, 4, 0, 7, 4]"),
         "Invalid parameter value in R configuration: Intervalli-piastra-1"},
        {BvProductType::A_200, BuilderTest::rowA().with("Intervalli-piastra-2", "[3, -3, 3]"),
         "Invalid parameter value in A configuration: Intervalli-piastra-2"},
        {BvProductType::R_200, r1.with("Intervalli-offset-long", "[0, 2, -1, 0, 2]"),
         "Invalid parameter value in R configuration: Intervalli-offset-long"},
        {BvProductType::C_70, BuilderTest::rowC1().with("Rt", "0.0"),
         "Invalid parameter value in C configuration: Rt"},
        {BvProductType::E_100, BuilderTest::rowE().with("Rc", "-1000.0"),
         "Invalid parameter value in R configuration: Rc"},
        {BvProductType::RA_200, r1.with("Rb", "0.0"), "Invalid parameter value in RA configuration: Rb"},
        {BvProductType::HPA_200, BuilderTest::rowHPA().with("Rf", "0.0"),
         "Invalid parameter value in HPA configuration: Rf"},
        // The corner arcs of an LPA cannot reach 1.5 m below their centres with a radius of 1 m.
        {BvProductType::LPA_200, BuilderTest::rowLPA().with("Freccia sup", "1.0"),
         "Invalid parameter value in LPA configuration: Rc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        PresetFolder folder;
        const BvProductData row = rowAt(c.type, folder.install(c.type, {c.row}));
        const auto builder = BvProductBuilderFactory::instance().createBuilder(c.type);
        DocumentTest::expectBvException([&] { builder->setParameters(row); }, c.message,
                                        "validateParameters");
        EXPECT_FALSE(builder->parametersCorrected());
    }
}

// A row with several bad soil values is repaired one value per rebuild, in the order of the checks.
TEST(BvProductBuilderValidation, correctionsComeOneRebuildAtATime)
{
    PresetFolder folder;
    BvProductData row =
        rowAt(BvProductType::R_200, folder.install(BvProductType::R_200, {BuilderTest::rowR1()}));
    row.soil_height = 0.01;
    row.soil_slope_left = 95.0;
    const auto builder = BvProductBuilderFactory::instance().createBuilder(BvProductType::R_200);
    EXPECT_EQ(messageOf([&] { builder->setParameters(row); }), soilText("Soil height", "0.06"));
    row = builder->privateData()->row;
    EXPECT_EQ(row.soil_height, 0.06);
    EXPECT_EQ(row.soil_slope_left, 95.0);
    EXPECT_EQ(messageOf([&] { builder->setParameters(row); }),
              "Soil slope (left) must be between -90 and 90 degrees");
    row = builder->privateData()->row;
    EXPECT_EQ(row.soil_slope_left, 0.0);
    EXPECT_NO_THROW(builder->setParameters(row));
    EXPECT_FALSE(builder->parametersCorrected());
}

// The product table asks the shared builders; a correction flag kept from an earlier row made it write
// an unchanged row back after every later failure, which rebuilt, asked and failed again forever.
TEST(BvProductBuilderValidation, correctedFlagIsClearedSoTheTableDoesNotWriteRowsBackForever)
{
    PresetFolder folder;
    const int64_t index = folder.install(BvProductType::R_200, {BuilderTest::rowR1()});
    const auto shared = BvProductBuilderFactory::instance().getBuilder(BvProductType::R_200);
    BvProductData thin = rowAt(BvProductType::R_200, index);
    thin.soil_height = 0.05;
    EXPECT_FALSE(messageOf([&] { shared->setParameters(thin); }).empty());
    EXPECT_TRUE(shared->parametersCorrected());

    EXPECT_FALSE(messageOf([&] { shared->setParameters(rowAt(BvProductType::R_200, -1)); }).empty());
    EXPECT_FALSE(shared->parametersCorrected());
    EXPECT_FALSE(messageOf([&] { shared->setParameters(thin); }).empty());
    EXPECT_NO_THROW(shared->setParameters(rowAt(BvProductType::R_200, index)));
    EXPECT_FALSE(shared->parametersCorrected());
}

// Estimated elements: "Sviluppo" / minMeshSize + soil block area / soilMeshSize^2. For "R-1" with the
// default sizes and cover 1 m the block is (S + 2w) wide and 2F + 1 high; w is chosen so that the
// estimate lands one element either side of the bound.
TEST(BvProductBuilderValidation, meshTooFineForTheBoundIsRefused)
{
    PresetFolder folder;
    const int64_t index = folder.install(BvProductType::R_200, {BuilderTest::rowR1()});
    const double S = 2.194238, F = 1.686151, height = 2 * F + 1.0;
    const double bound = BvProductBuilderCommon::maxEstimatedElements;
    for (const double target : {bound - 1.0, bound + 1.0})
    {
        SCOPED_TRACE(target);
        BvProductData row = rowAt(BvProductType::R_200, index);
        const double width = (target - 6.11 / 0.06) * 0.16 / height;
        row.soil_width_left = row.soil_width_right = (width - S) / 2.0;
        const auto builder = BvProductBuilderFactory::instance().createBuilder(BvProductType::R_200);
        const std::string message = messageOf([&] { builder->setParameters(row); });
        EXPECT_EQ(message,
                  target < bound ? "" : "Mesh too fine for this product (more than 500000 elements)");
    }
    // A fine size far below the soil's, an infinite width, a NaN level.
    for (const auto& edit :
         std::vector<std::function<void(BvProductData&, double&)>>{
             [](BvProductData&, double&fine) { fine = 1e-6; },
             [](BvProductData&row, double&) { row.soil_width_right = infinity; },
             [](BvProductData&row, double&) { row.level_y = notANumber; }})
    {
        BvProductData row = rowAt(BvProductType::R_200, index);
        double fine = 0.06;
        edit(row, fine);
        const auto builder = BvProductBuilderFactory::instance().createBuilder(BvProductType::R_200);
        builder->setMeshSizes(fine, 0.4);
        EXPECT_EQ(messageOf([&] { builder->setParameters(row); }),
                  "Mesh too fine for this product (more than 500000 elements)");
        EXPECT_FALSE(builder->parametersCorrected());
    }
}

// The concrete corner: a1 on the corner arc and a2 on the top arc whose points are (x1, x2) apart.
// References: the angles of the fixture rows (the fit's own answers, four decimals) and the exact
// solution of P2 - P1 = (x1, x2) by an independent Newton solve (python3, finite-difference Jacobian,
// residual 1e-16): HPA (157.585146, 129.544258), LPA (164.225369, 141.394736), HPE (151.440891,
// 129.461230). The fit stops within (x1 + x2) x 5e-5 of the legs, which moves the angles by at most
// about 3e-3 degrees on these radii.
TEST(BvProductBuilderValidation, concreteCornersFitTheirLegs)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        double a1, a2;           // four decimals
        double exact1, exact2;   // independent solve
        double x1, x2;           // legs in metres
        double rc, rt, S, Fs, F; // the arcs' centres (rc - S/2, F - Fs) and (0, F - rt)
    };
    const Case cases[] = {
        {BvProductType::HPA_200, BuilderTest::rowHPA(), 157.5856, 129.5445, 157.585146, 129.544258, 0.3, 0.4,
         1.0, 3.0, 4.57115, 1.467911, 2.151951},
        {BvProductType::LPA_200, BuilderTest::rowLPA(), 164.2254, 141.3948, 164.225369, 141.394736, 0.35, 0.6,
         1.0, 3.0, 5.464102, 2.0, 2.5},
        {BvProductType::HPE_200, BuilderTest::rowHPE(), 151.4409, 129.4612, 151.440891, 129.461230, 0.25, 0.3,
         1.0, 2.0, 3.285575, 2.467911 / 2, 2.467911},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto builder = BvProductBuilderFactory::instance().createBuilder(c.type);
        ASSERT_NO_THROW(builder->setParameters(rowAt(c.type, folder.install(c.type, {c.row}))));
        double a1 = 0.0, a2 = 0.0, s1 = 0.0, s2 = 0.0;
        if (c.type == BvProductType::HPE_200)
        {
            const auto& p = dynamic_cast<const BvProductBuilderPrivateHPE&>(*builder->privateData());
            a1 = p.fittedCornerAngle, a2 = p.fittedTopAngle, s1 = p.fittedCornerSupplement,
            s2 = p.fittedTopSupplement;
        }
        else
        {
            const auto& p = dynamic_cast<const BvProductBuilderPrivateArch&>(*builder->privateData());
            a1 = p.fittedCornerAngle, a2 = p.fittedTopAngle, s1 = p.fittedCornerSupplement,
            s2 = p.fittedTopSupplement;
        }
        EXPECT_NEAR(a1, c.a1, 5e-5);
        EXPECT_NEAR(a2, c.a2, 5e-5);
        EXPECT_NEAR(a1, c.exact1, 3e-3);
        EXPECT_NEAR(a2, c.exact2, 3e-3);
        EXPECT_EQ(s1, 180.0 - a1);
        EXPECT_EQ(s2, 180.0 - a2);
        const double p1x = c.rc - c.S / 2 + c.rc * std::cos(a1 * M_PI / 180);
        const double p1y = c.F - c.Fs + c.rc * std::sin(a1 * M_PI / 180);
        const double p2x = c.rt * std::cos(a2 * M_PI / 180);
        const double p2y = c.F - c.rt + c.rt * std::sin(a2 * M_PI / 180);
        EXPECT_NEAR(p2x - p1x, c.x1, (c.x1 + c.x2) * 5e-5);
        EXPECT_NEAR(p2y - p1y, c.x2, (c.x1 + c.x2) * 5e-5);
    }
}

// A fit that misses its legs used to pass as success (the fit answers its best iterate); the build
// then failed far away in the contour splitting.
TEST(BvProductBuilderValidation, concreteCornerThatCannotFitIsRefused)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        const char* message;
    };
    const Case cases[] = {
        {BvProductType::HPA_200, BuilderTest::rowHPA().with("x1", "1500.0").with("x2", "200.0"),
         "Concrete corner does not fit x1 and x2 in HPA configuration."},
        // Both angles inside their arcs, the legs 0.68 m off: only the measured legs tell.
        {BvProductType::HPA_200, BuilderTest::rowHPA().with("x1", "250.0").with("x2", "1450.0"),
         "Concrete corner does not fit x1 and x2 in HPA configuration."},
        {BvProductType::HPA_200, BuilderTest::rowHPA().with("x1", "0.0"),
         "Concrete corner does not fit x1 and x2 in HPA configuration."},
        {BvProductType::LPA_200, BuilderTest::rowLPA().with("x2", "5000.0"),
         "Concrete corner does not fit x1 and x2 in LPA configuration."},
        {BvProductType::HPE_200, BuilderTest::rowHPE().with("x1", "3000.0"),
         "Concrete corner does not fit x1 and x2 in HPE configuration."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row.json());
        PresetFolder folder;
        const auto builder = BvProductBuilderFactory::instance().createBuilder(c.type);
        const BvProductData row = rowAt(c.type, folder.install(c.type, {c.row}));
        DocumentTest::expectBvException([&] { builder->setParameters(row); }, c.message, "setParameters");
    }
}
