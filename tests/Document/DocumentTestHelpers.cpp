/*
 * Helpers for the document serializer tests: readError turns a read failure into its message,
 * fileBytes reads a whole file, nonDefaultContents builds an input that sets every field away from
 * its default, and expectSameContents compares two contents field by field. Each double in the
 * comparison goes through sameDouble, which adds a sign-bit check to ==. That is how a round trip
 * that loses -0.0 is caught. Only the size checks use ASSERT, which leaves expectSameContents
 * early, so a count mismatch stops the comparison before any loop indexes past the shorter vector.
 */
#include "DocumentTestHelpers.h"

#include "BvDocumentSerializer.h"

#include <QFile>
#include <cmath>
#include <sstream>

namespace DocumentTest
{
namespace
{
// Equal values with the same sign bit, so 0.0 and -0.0 differ.
::testing::AssertionResult sameDouble(const char* actualText, const char*, double actual, double expected)
{
    // Plain == counts 0.0 and -0.0 as equal, so the sign bits are compared too. A NaN never
    // passes, since NaN == NaN is false.
    if (actual == expected && std::signbit(actual) == std::signbit(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << actual << ", expected " << expected;
}
} // namespace

// EXPECT_PRED_FORMAT2 hands sameDouble the source text of both arguments; only the first is
// printed.
#define EXPECT_SAME_DOUBLE(a, b) EXPECT_PRED_FORMAT2(sameDouble, a, b)

std::string readError(std::istream& in, BvDocumentContents& contents)
{
    // Only std::runtime_error is turned into a message; any other exception reaches the caller. ""
    // means read returned normally, not that contents changed.
    try
    {
        BvDocumentSerializer::read(in, contents);
        return "";
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
}

std::string readError(const std::string& text, BvDocumentContents& contents)
{
    // Wraps the text in a stream so both overloads go through the same catch.
    std::istringstream in(text);
    return readError(in, contents);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Two unreadable files both give the same placeholder bytes, so comparing them reports them
    // equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

BvDocumentContents nonDefaultContents()
{
    BvDocumentContents c;
    // One row per product type; thickness, profile, grade, bolt size and class cycle through all
    // their values over the 15 rows.
    for (int k = 0; k < 15; ++k)
    {
        BvProductData row;
        row.index = 0;
        // Over k = 0..14 the category runs 0..13 and then 0 again. Thickness is k itself. The
        // profile cycles 0,1,2.
        row.category = k % 14;
        row.thickness = k;
        row.profile = k % 3;
        row.steel_grade = k % 2;
        // bolt_diameter starts at 1, and bolt_class goes 0,0,1,1,… so that, with steel_grade = k %
        // 2, all four grade/class pairs appear.
        row.bolt_diameter = (k + 1) % 2;
        row.bolt_class = (k / 2) % 2;
        // Row 14 holds the largest int64_t. The others pass 32 bits early, e.g. k = 13 gives
        // 13000000091.
        row.product_index = k == 14 ? 9223372036854775807LL : int64_t(k) * 1000000007LL;
        row.bolts_per_m = 10 + k;
        row.soil_height = 0.5 + 0.25 * k;
        // -0.0 equals 0.0 under ==, so only the sign-aware comparison sees it lost.
        row.soil_slope_left = -0.0;
        row.soil_slope_right = 1e-7;
        // 0.1 + 0.2 is 0.30000000000000004 in binary doubles, which needs all 17 significant
        // digits to survive.
        row.soil_width_left = 0.1 + 0.2;
        row.soil_width_right = 1.0 / 3.0;
        // 4.9e-324 is the smallest positive subnormal double; the other rows get -1.5 * k.
        row.level_y = k == 0 ? 4.9e-324 : -1.5 * k;
        c.products.push_back(row);
    }
    // The third name passes an explicit length of 10 so the embedded NUL and "inside" stay in the
    // string. Without the length, construction would stop at the NUL.
    c.soilMaterials = {{"Piano di posa", 45e6, 0.3, 2141.4043832399854, 0.0, 41.0, 13.666666666666666},
                       {"Сыпучий грунт 🚧 \"q\" \\ / \t\n\x01", 2e7, 0.49, 1e300, 5000.5, 33.0, -0.0},
                       {std::string("nul\0inside", 10), 1e21, -0.25, 1800.0, 1e-300, 0.0, 90.0}};
    c.topLayers = {{"Asphalt", 0.05, 6e9, 0.35, 2400.0}, {"", 0.1, 3e10, 0.2, 2500.0}};
    c.meshSizeFine = 0.0125;
    c.meshSizeSoil = 20000000.0;
    c.selfWeight = false;
    c.gammaSelfWeight = 1.0;
    c.gammaGeneric = 1.35;
    c.gammaM0 = 1.0;
    c.gammaM1 = 1.05;
    c.gammaM2 = 1.5;
    c.gammaMsoil = 1.25;
    c.trafficScheme = 3;
    c.railwaySWParams = {1.33, 1, 1.9, -2.5, 2.6};
    c.roadLoadParams.n_lanes = 2;
    c.roadLoadParams.alphaQ = {0.9, 0.8, 0.7};
    c.roadLoadParams.alphaq = 0.6;
    c.roadLoadParams.x0 = 12.75;
    c.distributedLoad = {"Zug", 2, {{0.0, 52000.0}, {6.4, 52000.0}, {-0.0, -1e-7}}};
    c.lineLoad = {"Räder", -1, {{1.0, 150000.0, 0.4}, {2.2, 0.0, 0.0}}};
    c.analysisSettings = {35, 7, 3, 1e-5, 2.5e-4, true};
    c.customer = "Kunde & Söhne <b>";
    c.site = "Site\r\nwith CRLF";
    c.project = "プロジェクト";
    c.designer = "D. O'Neil";
    return c;
}

// The reader leaves index and the two angles at 0, so they are compared only when both sides carry
// derived values.
void expectSameContents(const BvDocumentContents& a, const BvDocumentContents& e, bool compareDerived)
{
    ASSERT_EQ(a.products.size(), e.products.size());
    for (size_t k = 0; k < a.products.size(); ++k)
    {
        // Every failure inside the loop names the row it came from.
        SCOPED_TRACE("product " + std::to_string(k));
        const BvProductData& x = a.products[k];
        const BvProductData& y = e.products[k];
        if (compareDerived)
        {
            EXPECT_EQ(x.index, y.index);
            EXPECT_SAME_DOUBLE(x.leftAngle, y.leftAngle);
            EXPECT_SAME_DOUBLE(x.rightAngle, y.rightAngle);
        }
        EXPECT_EQ(x.profile, y.profile);
        EXPECT_EQ(x.thickness, y.thickness);
        EXPECT_EQ(x.category, y.category);
        EXPECT_EQ(x.product_index, y.product_index);
        EXPECT_EQ(x.steel_grade, y.steel_grade);
        EXPECT_EQ(x.bolts_per_m, y.bolts_per_m);
        EXPECT_EQ(x.bolt_diameter, y.bolt_diameter);
        EXPECT_EQ(x.bolt_class, y.bolt_class);
        EXPECT_SAME_DOUBLE(x.soil_height, y.soil_height);
        EXPECT_SAME_DOUBLE(x.soil_slope_left, y.soil_slope_left);
        EXPECT_SAME_DOUBLE(x.soil_slope_right, y.soil_slope_right);
        EXPECT_SAME_DOUBLE(x.soil_width_left, y.soil_width_left);
        EXPECT_SAME_DOUBLE(x.soil_width_right, y.soil_width_right);
        EXPECT_SAME_DOUBLE(x.level_y, y.level_y);
    }
    ASSERT_EQ(a.soilMaterials.size(), e.soilMaterials.size());
    for (size_t k = 0; k < a.soilMaterials.size(); ++k)
    {
        SCOPED_TRACE("soil " + std::to_string(k));
        const BvSoilMaterial& x = a.soilMaterials[k];
        const BvSoilMaterial& y = e.soilMaterials[k];
        EXPECT_EQ(x.name, y.name);
        EXPECT_SAME_DOUBLE(x.E, y.E);
        EXPECT_SAME_DOUBLE(x.poisson, y.poisson);
        EXPECT_SAME_DOUBLE(x.rho, y.rho);
        EXPECT_SAME_DOUBLE(x.c, y.c);
        EXPECT_SAME_DOUBLE(x.phi, y.phi);
        EXPECT_SAME_DOUBLE(x.psi, y.psi);
    }
    ASSERT_EQ(a.topLayers.size(), e.topLayers.size());
    for (size_t k = 0; k < a.topLayers.size(); ++k)
    {
        SCOPED_TRACE("top layer " + std::to_string(k));
        EXPECT_EQ(a.topLayers[k].name, e.topLayers[k].name);
        EXPECT_SAME_DOUBLE(a.topLayers[k].height, e.topLayers[k].height);
        EXPECT_SAME_DOUBLE(a.topLayers[k].E, e.topLayers[k].E);
        EXPECT_SAME_DOUBLE(a.topLayers[k].poisson, e.topLayers[k].poisson);
        EXPECT_SAME_DOUBLE(a.topLayers[k].rho, e.topLayers[k].rho);
    }
    EXPECT_SAME_DOUBLE(a.meshSizeFine, e.meshSizeFine);
    EXPECT_SAME_DOUBLE(a.meshSizeSoil, e.meshSizeSoil);
    EXPECT_EQ(a.selfWeight, e.selfWeight);
    EXPECT_SAME_DOUBLE(a.gammaSelfWeight, e.gammaSelfWeight);
    EXPECT_SAME_DOUBLE(a.gammaGeneric, e.gammaGeneric);
    EXPECT_SAME_DOUBLE(a.gammaM0, e.gammaM0);
    EXPECT_SAME_DOUBLE(a.gammaM1, e.gammaM1);
    EXPECT_SAME_DOUBLE(a.gammaM2, e.gammaM2);
    EXPECT_SAME_DOUBLE(a.gammaMsoil, e.gammaMsoil);
    EXPECT_EQ(a.trafficScheme, e.trafficScheme);
    EXPECT_SAME_DOUBLE(a.railwaySWParams.alpha, e.railwaySWParams.alpha);
    EXPECT_EQ(a.railwaySWParams.phi_type, e.railwaySWParams.phi_type);
    EXPECT_SAME_DOUBLE(a.railwaySWParams.phi, e.railwaySWParams.phi);
    EXPECT_SAME_DOUBLE(a.railwaySWParams.x0, e.railwaySWParams.x0);
    EXPECT_SAME_DOUBLE(a.railwaySWParams.slipper_length, e.railwaySWParams.slipper_length);
    EXPECT_EQ(a.roadLoadParams.n_lanes, e.roadLoadParams.n_lanes);
    // alphaQ is compared over exactly three entries, the number nonDefaultContents sets.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_SAME_DOUBLE(a.roadLoadParams.alphaQ[i], e.roadLoadParams.alphaQ[i]);
    EXPECT_SAME_DOUBLE(a.roadLoadParams.alphaq, e.roadLoadParams.alphaq);
    EXPECT_SAME_DOUBLE(a.roadLoadParams.x0, e.roadLoadParams.x0);
    EXPECT_EQ(a.distributedLoad.name, e.distributedLoad.name);
    EXPECT_EQ(a.distributedLoad.stage, e.distributedLoad.stage);
    ASSERT_EQ(a.distributedLoad.points.size(), e.distributedLoad.points.size());
    for (size_t k = 0; k < a.distributedLoad.points.size(); ++k)
    {
        EXPECT_SAME_DOUBLE(a.distributedLoad.points[k].x, e.distributedLoad.points[k].x);
        EXPECT_SAME_DOUBLE(a.distributedLoad.points[k].sigma, e.distributedLoad.points[k].sigma);
    }
    EXPECT_EQ(a.lineLoad.name, e.lineLoad.name);
    EXPECT_EQ(a.lineLoad.stage, e.lineLoad.stage);
    ASSERT_EQ(a.lineLoad.points.size(), e.lineLoad.points.size());
    for (size_t k = 0; k < a.lineLoad.points.size(); ++k)
    {
        EXPECT_SAME_DOUBLE(a.lineLoad.points[k].x, e.lineLoad.points[k].x);
        EXPECT_SAME_DOUBLE(a.lineLoad.points[k].P, e.lineLoad.points[k].P);
        EXPECT_SAME_DOUBLE(a.lineLoad.points[k].width, e.lineLoad.points[k].width);
    }
    EXPECT_EQ(a.analysisSettings.maxIter, e.analysisSettings.maxIter);
    EXPECT_EQ(a.analysisSettings.numSteps, e.analysisSettings.numSteps);
    EXPECT_EQ(a.analysisSettings.numInitialSubSteps, e.analysisSettings.numInitialSubSteps);
    EXPECT_SAME_DOUBLE(a.analysisSettings.tolR, e.analysisSettings.tolR);
    EXPECT_SAME_DOUBLE(a.analysisSettings.tolU, e.analysisSettings.tolU);
    EXPECT_EQ(a.analysisSettings.tieContact, e.analysisSettings.tieContact);
    EXPECT_EQ(a.customer, e.customer);
    EXPECT_EQ(a.site, e.site);
    EXPECT_EQ(a.project, e.project);
    EXPECT_EQ(a.designer, e.designer);
}
} // namespace DocumentTest
