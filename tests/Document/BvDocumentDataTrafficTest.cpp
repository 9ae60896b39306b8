#include "BvBoussinesqScan.h"
#include "BvDocumentData.h"
#include "BvProductPlacementSource.h"
#include "BvTrafficLoadScheme.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
typedef std::vector<BvDistributedProfilePoint> Profile;
typedef std::vector<BvLineLoadPoint> Lines;

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The build cache as the traffic conversion sees it: placed with or without a placed builder.
class FakePlacement : public BvProductPlacementSource
{
public:
    std::vector<std::pair<bool, double>> placed; // (builder exists, x offset)
    double skylineStart = 0.0;

    std::size_t builderCount() const override { return placed.size(); }
    bool builderOffsetX(std::size_t i, double& x) const override
    {
        if (i >= placed.size() || !placed[i].first)
            return false;
        x = placed[i].second;
        return true;
    }
    double firstSkylineX() const override { return skylineStart; }
};

struct SchemeCase
{
    const char* name;
    int scheme;
    BvRailwaySWParams railway;
    BvRoadLoadParams road;
    Profile profile;
    Lines lines;
};

BvRailwaySWParams railway(double alpha, double phi, double x0, double slipper)
{
    BvRailwaySWParams p;
    p.alpha = alpha;
    p.phi = phi;
    p.x0 = x0;
    p.slipper_length = slipper;
    return p;
}

BvRoadLoadParams road(int lanes, double alphaq, double x0)
{
    BvRoadLoadParams p;
    p.n_lanes = lanes;
    p.alphaq = alphaq;
    p.x0 = x0;
    return p;
}

// SW/0 and SW/2 profiles: blocks of length a, gap c (EN 1991-2 §6.3.3, Fig. 6.2), pressure s.
Profile swProfile(double x0, double a, double c, double s)
{
    return {{x0, s},
            {x0 + a, s},
            {x0 + a + 0.001, 0},
            {x0 + a + c, 0},
            {x0 + a + c + 0.001, s},
            {x0 + 2 * a + c, s}};
}

// Loads the user had before the scheme is applied.
const Profile userProfile = {{1.0, 2.0}, {3.0, 4.0}};
const Lines userLines = {{5.0, 6.0, 0.5}};

// Equivalent line load of one LM1 axle (lanes 300, 200, 100 kN) and of the LM2 axle at z = 1 m,
// from a double-precision replica of the 0.05 m Boussinesq scan: p = pi z sigma_max / 2.
const double lm1LineLoadAtOneMetre = 128938.85574571283;
const double lm2LineLoadAtOneMetre = 152683.28157299975;

const SchemeCase schemeCases[] = {
    // EN 1991-2 §6.3.3, Table 6.1: SW/0 q = 133 kN/m, a = 15 m, c = 5.3 m; 133000 / 2.5 = 53200 Pa.
    {"SW0",
     BvTrafficLoadScheme::RailwaySW0,
     railway(1, 1, 0, 2.5),
     road(3, 1, 0),
     swProfile(0, 15, 5.3, 53200),
     {}},
    // Table 6.1: SW/2 q = 150 kN/m, a = 25 m, c = 7 m; 150000 * 1.1 * 1.2 / 0.5 = 396000 Pa.
    {"SW2",
     BvTrafficLoadScheme::RailwaySW2,
     railway(1.1, 1.2, 2, 0.5),
     road(3, 1, 0),
     swProfile(2, 25, 7, 396000),
     {}},
    // A slipper length that is zero, negative or not a number counts as 1 m.
    {"SW0SlipperZero",
     BvTrafficLoadScheme::RailwaySW0,
     railway(1, 1, 0, 0),
     road(3, 1, 0),
     swProfile(0, 15, 5.3, 133000),
     {}},
    {"SW0SlipperNegative",
     BvTrafficLoadScheme::RailwaySW0,
     railway(1, 1, 0, -2),
     road(3, 1, 0),
     swProfile(0, 15, 5.3, 133000),
     {}},
    {"SW0SlipperNaN",
     BvTrafficLoadScheme::RailwaySW0,
     railway(1, 1, 0, notANumber),
     road(3, 1, 0),
     swProfile(0, 15, 5.3, 133000),
     {}},
    // EN 1991-2 §6.3.2, Fig. 6.1: LM71, four 250 kN axles 1.6 m apart, 80 kN/m beyond the 6.4 m;
    // §6.3.6.2, Fig. 6.4: each axle spread 50 % on its sleeper, 25 % on each neighbour 0.6 m away.
    {"LM71",
     BvTrafficLoadScheme::RailwayLM71,
     railway(1, 1, 10, 1),
     road(3, 1, 0),
     {{-99990, 80000}, {10, 80000}, {10.001, 0}, {16.4, 0}, {16.401, 80000}, {100016.4, 80000}},
     {{10.8, 125000, 0.2},
      {12.4, 125000, 0.2},
      {14.0, 125000, 0.2},
      {15.6, 125000, 0.2},
      {10.2, 62500, 0.2},
      {11.4, 62500, 0.2},
      {11.8, 62500, 0.2},
      {13.0, 62500, 0.2},
      {13.4, 62500, 0.2},
      {14.6, 62500, 0.2},
      {15.0, 62500, 0.2},
      {16.2, 62500, 0.2}}},
    // EN 1991-2 §4.3.2, Table 4.2: q1k = 9 kN/m2 (times alpha_q); Fig. 4.2a: axles 1.2 m apart,
    // contact 0.40 m. The cover is the first product's 1 m (no placement, no top layer).
    {"LM1",
     BvTrafficLoadScheme::LM1,
     railway(1, 1, 0, 2.5),
     road(3, 0.8, 2),
     {{0, 7200}},
     {{2, lm1LineLoadAtOneMetre, 0.4}, {3.2, lm1LineLoadAtOneMetre, 0.4}}},
    // EN 1991-2 §4.3.3: LM2 one axle, contact 0.35 m wide along the model; no UDL.
    {"LM2",
     BvTrafficLoadScheme::LM2,
     railway(1, 1, 0, 2.5),
     road(3, 1, 4),
     {},
     {{4, lm2LineLoadAtOneMetre, 0.35}}},
    // Values outside the schemes empty both lists.
    {"UnknownNine", 9, railway(1, 1, 0, 2.5), road(3, 1, 0), {}, {}},
    {"UnknownNegative", -1, railway(1, 1, 0, 2.5), road(3, 1, 0), {}, {}},
    // Generic leaves the user's loads (checked with no signal below).
    {"Generic", BvTrafficLoadScheme::Generic, railway(1, 1, 0, 2.5), road(3, 1, 0), userProfile, userLines},
};

class TrafficSchemes : public ::testing::TestWithParam<SchemeCase>
{
};

void prepare(BvDocumentData& document, int scheme, const BvRailwaySWParams& rail,
             const BvRoadLoadParams& roadParams)
{
    BvDocumentContents contents = document.contents();
    contents.trafficScheme = scheme;
    contents.railwaySWParams = rail;
    contents.roadLoadParams = roadParams;
    contents.distributedLoad.points = userProfile;
    contents.lineLoad.points = userLines;
    document.setContents(contents);
}
} // namespace

TEST_P(TrafficSchemes, regenerateTrafficLoads_fillsBothListsInOrder)
{
    const SchemeCase& c = GetParam();
    BvDocumentData document;
    prepare(document, c.scheme, c.railway, c.road);
    std::vector<std::string> emitted;
    QObject::connect(&document, &BvDocumentData::distributedProfileReset,
                     [&] { emitted.push_back("profile"); });
    QObject::connect(&document, &BvDocumentData::lineLoadReset, [&] { emitted.push_back("lines"); });

    document.regenerateTrafficLoads();

    const std::vector<std::string> expectedSignals = c.scheme == BvTrafficLoadScheme::Generic
                                                         ? std::vector<std::string>()
                                                         : std::vector<std::string>{"profile", "lines"};
    EXPECT_EQ(emitted, expectedSignals);
    // Positions are sums of the parameters and the scheme's lengths: a few ulps.
    const Profile& profile = document.distributedLoad().points;
    ASSERT_EQ(profile.size(), c.profile.size());
    for (size_t k = 0; k < profile.size(); ++k)
    {
        EXPECT_NEAR(profile[k].x, c.profile[k].x, 1e-9) << k;
        EXPECT_NEAR(profile[k].sigma, c.profile[k].sigma, 1e-9 * std::abs(c.profile[k].sigma)) << k;
    }
    const Lines& lines = document.lineLoad().points;
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
    {
        EXPECT_NEAR(lines[k].x, c.lines[k].x, 1e-9) << k;
        EXPECT_NEAR(lines[k].P, c.lines[k].P, 1e-9 * c.lines[k].P) << k;
        EXPECT_EQ(lines[k].width, c.lines[k].width) << k;
    }
    EXPECT_EQ(document.distributedLoad().name, "");
}

INSTANTIATE_TEST_SUITE_P(BvDocumentData, TrafficSchemes, ::testing::ValuesIn(schemeCases),
                         [](const ::testing::TestParamInfo<SchemeCase>& info)
                         { return std::string(info.param.name); });

// Switching back to Generic keeps the loads last generated, for the user to edit.
TEST(BvDocumentDataTraffic, regenerateTrafficLoads_genericAfterSchemeKeepsGeneratedLoads)
{
    BvDocumentData document;
    prepare(document, BvTrafficLoadScheme::RailwaySW0, railway(1, 1, 0, 2.5), road(3, 1, 0));
    document.regenerateTrafficLoads();
    BvDocumentContents contents = document.contents();
    contents.trafficScheme = BvTrafficLoadScheme::Generic;
    document.setContents(contents);
    document.regenerateTrafficLoads();
    ASSERT_EQ(document.distributedProfilePointCount(), 6u);
    EXPECT_EQ(document.distributedLoad().points[0].sigma, 53200.0);
    EXPECT_EQ(document.lineLoadPointCount(), 0u);
}

// Boussinesq point load: sigma_z = 3 P / (2 pi z^2) right below the wheel (Timoshenko & Goodier,
// Theory of Elasticity, §138). The scan passes the wheel within rounding of the step sum.
TEST(BvBoussinesqScan, peak_singleWheelMatchesClosedForm)
{
    struct Case
    {
        double s, P, z;
    } cases[] = {{0.0, 100000.0, 0.5}, {0.0, 150000.0, 1.0}, {1.25, 50000.0, 2.7}};
    for (const Case& c : cases)
    {
        const BvBoussinesqScan::Peak peak = BvBoussinesqScan::peak({{c.s, c.P}}, c.z);
        const double closed = 3.0 * c.P / (2.0 * M_PI * c.z * c.z);
        EXPECT_NEAR(peak.sigmaMax, closed, 1e-12 * closed) << c.z;
        EXPECT_NEAR(peak.sPeak, c.s, 1e-9) << c.z;
        // Flamant line load p: sigma_z = 2 p / (pi z) right below it, so the matching p = 3 P / (4 z).
        EXPECT_NEAR(M_PI * c.z * peak.sigmaMax / 2.0, 3.0 * c.P / (4.0 * c.z), 1e-12 * c.P) << c.z;
    }
}

TEST(BvBoussinesqScan, peak_zeroWithoutWheelsOrDepth)
{
    for (double z : {0.0, -1.0, notANumber})
    {
        const BvBoussinesqScan::Peak peak = BvBoussinesqScan::peak({{0.0, 1e5}}, z);
        EXPECT_EQ(peak.sigmaMax, 0.0);
        EXPECT_EQ(peak.sPeak, 0.0);
    }
    EXPECT_EQ(BvBoussinesqScan::peak({}, 1.0).sigmaMax, 0.0);
}

// The 0.05 m scan against a fine brute-force maximum: LM2 (two 200 kN wheels 2 m apart) at z = 1 m.
// Scan 97 201.2 Pa from a double-precision replica of the scan; the true peak 97 213.6 Pa lies
// between the scan points (a 1e-5 m grid), so the scan must stay below it and within 0.02 %.
TEST(BvBoussinesqScan, peak_lm2ScanAgainstFineMaximum)
{
    const std::vector<BvRoadWheel> wheels = {{0.0, 200000.0}, {2.0, 200000.0}};
    double fine = 0.0;
    for (int i = 0; i <= 100000; ++i)
        fine = std::max(fine, BvBoussinesqScan::stressAt(wheels, 1.0, -0.5 + 1e-5 * i));
    EXPECT_NEAR(fine, 97213.6, 0.05);
    const BvBoussinesqScan::Peak peak = BvBoussinesqScan::peak(wheels, 1.0);
    EXPECT_NEAR(peak.sigmaMax, 97201.2, 0.05);
    EXPECT_LT(peak.sigmaMax, fine);
    EXPECT_LT((fine - peak.sigmaMax) / fine, 2e-4);
}

TEST(BvDocumentDataTraffic, roadLoadEquivalent_lm2AtOneMetre)
{
    BvDocumentData document;
    const BvRoadLoadEquivalent lm2 = document.roadLoadEquivalent(BvTrafficLoadScheme::LM2);
    // EN 1991-2 §4.3.3: beta_Q * 400 kN on two wheels 2.0 m apart, contact 0.35 x 0.60 m.
    ASSERT_EQ(lm2.wheels.size(), 2u);
    EXPECT_EQ(lm2.wheels[0].s, 0.0);
    EXPECT_EQ(lm2.wheels[1].s, 2.0);
    EXPECT_EQ(lm2.wheels[0].load, 200000.0);
    EXPECT_EQ(lm2.contactWidth, 0.35);
    EXPECT_FALSE(lm2.hasUdl);
    ASSERT_EQ(lm2.axles.size(), 1u);
    const BvRoadAxleEquivalent& axle = lm2.axles[0];
    EXPECT_EQ(axle.z, 1.0);
    EXPECT_EQ(axle.H, 1.0);
    EXPECT_EQ(axle.asphalt, 0.0);
    // Replica figures: sigma 97 201.2 Pa, p 152 683.3 N/m, q = p / 0.35 = 436 237.9 Pa.
    EXPECT_NEAR(axle.sigmaMax, 97201.2, 0.05);
    EXPECT_NEAR(axle.p, 152683.3, 0.05);
    EXPECT_NEAR(axle.q, 436237.9, 0.05);
}

// LM1 lanes: n_lanes clamped into 1..3; tandems 300, 200, 100 kN (EN 1991-2 Table 4.2) on wheels
// 2.0 m apart in 3 m lanes (Fig. 4.2a), each wheel half an axle times its lane's alpha_Q.
TEST(BvDocumentDataTraffic, roadLoadEquivalent_lm1LaneCount)
{
    struct Case
    {
        int lanes;
        std::vector<BvRoadWheel> wheels;
    } cases[] = {
        {0, {{0.5, 150000}, {2.5, 150000}}},
        {1, {{0.5, 150000}, {2.5, 150000}}},
        {2, {{0.5, 150000}, {2.5, 150000}, {3.5, 90000}, {5.5, 90000}}},
        {5, {{0.5, 150000}, {2.5, 150000}, {3.5, 90000}, {5.5, 90000}, {6.5, 40000}, {8.5, 40000}}},
    };
    for (const Case& c : cases)
    {
        BvDocumentData document;
        BvRoadLoadParams params = road(c.lanes, 0.5, 1.0);
        params.alphaQ = {1.0, 0.9, 0.8};
        document.setRoadLoadParams(params);
        const BvRoadLoadEquivalent lm1 = document.roadLoadEquivalent(BvTrafficLoadScheme::LM1);
        EXPECT_EQ(lm1.laneCount, static_cast<int>(c.wheels.size() / 2)) << c.lanes;
        ASSERT_EQ(lm1.wheels.size(), c.wheels.size()) << c.lanes;
        for (size_t k = 0; k < c.wheels.size(); ++k)
        {
            EXPECT_EQ(lm1.wheels[k].s, c.wheels[k].s) << c.lanes;
            EXPECT_NEAR(lm1.wheels[k].load, c.wheels[k].load, 1e-9) << c.lanes;
        }
        EXPECT_EQ(lm1.contactWidth, 0.4);
        EXPECT_TRUE(lm1.hasUdl);
        EXPECT_EQ(lm1.q1k, 9000.0);
        EXPECT_EQ(lm1.udl, 4500.0);
        ASSERT_EQ(lm1.axles.size(), 2u);
        EXPECT_EQ(lm1.axles[0].x, 1.0);
        EXPECT_EQ(lm1.axles[1].x, 2.2);
    }
}

// Three lanes at z = 1 m (asymmetric wheel set, so the peak position is pinned too): replica
// sigma 82 085.02 Pa at s = 2.55 m.
TEST(BvDocumentDataTraffic, roadLoadEquivalent_lm1PeakPosition)
{
    BvDocumentData document;
    const BvRoadLoadEquivalent lm1 = document.roadLoadEquivalent(BvTrafficLoadScheme::LM1);
    ASSERT_EQ(lm1.axles.size(), 2u);
    EXPECT_NEAR(lm1.axles[0].sigmaMax, 82085.02499417211, 1e-6);
    EXPECT_NEAR(lm1.axles[0].sPeak, 2.55, 1e-9);
    EXPECT_NEAR(lm1.axles[0].p, lm1LineLoadAtOneMetre, 1e-6);
    EXPECT_NEAR(lm1.axles[0].q, lm1LineLoadAtOneMetre / 0.4, 1e-6);
    EXPECT_TRUE(BvDocumentData().roadLoadEquivalent(BvTrafficLoadScheme::Generic).wheels.empty());
}

TEST(BvDocumentDataTraffic, roadTandemWheels_everyAxleAndWheel)
{
    BvDocumentData document;
    BvDocumentContents contents = document.contents();
    contents.trafficScheme = BvTrafficLoadScheme::LM2;
    contents.roadLoadParams = road(3, 1, 7.5);
    document.setContents(contents);
    const BvRoadTandem lm2 = document.roadTandemWheels();
    ASSERT_EQ(lm2.wheels.size(), 2u);
    EXPECT_EQ(lm2.wheels[1].x, 7.5);
    EXPECT_EQ(lm2.wheels[1].s, 2.0);
    EXPECT_EQ(lm2.wheels[1].load, 200000.0);
    EXPECT_EQ(lm2.contactWidth, 0.35);

    contents.trafficScheme = BvTrafficLoadScheme::LM1;
    document.setContents(contents);
    EXPECT_EQ(document.roadTandemWheels().wheels.size(), 12u);

    contents.trafficScheme = BvTrafficLoadScheme::RailwayLM71;
    document.setContents(contents);
    EXPECT_TRUE(document.roadTandemWheels().wheels.empty());
    EXPECT_EQ(document.roadTandemWheels().contactWidth, 0.0);
    EXPECT_EQ(document.trafficLoadDerivationText(), QString());
}

// Cover depth: top layers 0.25 m plus the soil cover of the placed products, interpolated
// between their positions relative to the start of the ground surface.
TEST(BvDocumentDataTraffic, coverDepthAt_placementCases)
{
    struct Case
    {
        const char* name;
        bool withSource;
        std::vector<std::pair<bool, double>> placed;
        std::vector<std::pair<double, double>> xAndDepth;
    } cases[] = {
        {"no source: first product", false, {}, {{-50, 1.25 + 0.25}, {50, 1.25 + 0.25}}},
        {"no builder slot: first product", true, {}, {{3, 1.25 + 0.25}}},
        {"every product failed: top layers alone", true, {{false, 0}, {false, 5}, {false, 9}}, {{3, 0.25}}},
        // Offsets 20, 0, 10 from a surface starting at -5: covers (25, 1.25), (5, 2), (15, 4).
        {"unsorted offsets",
         true,
         {{true, 20}, {true, 0}, {true, 10}},
         {{0, 2.25}, {5, 2.25}, {10, 3.25}, {15, 4.25}, {20, 2.875}, {25, 1.5}, {40, 1.5}}},
        // A slot past the product rows has no cover.
        {"slot without product row",
         true,
         {{true, 0}, {false, 0}, {true, 10}, {true, 20}},
         {{20, 2.25}, {25, 0.25}}},
    };
    for (const Case& c : cases)
    {
        BvDocumentData document;
        BvDocumentContents contents = document.contents();
        contents.products.resize(3);
        contents.products[0].soil_height = 1.25;
        contents.products[1].soil_height = 2.0;
        contents.products[2].soil_height = 4.0;
        contents.topLayers.resize(2);
        contents.topLayers[0].height = 0.1;
        contents.topLayers[1].height = 0.15;
        document.setContents(contents);
        FakePlacement placement;
        placement.placed = c.placed;
        placement.skylineStart = -5.0;
        if (c.withSource)
            document.setPlacementSource(&placement);
        for (const std::pair<double, double>& point : c.xAndDepth)
            EXPECT_NEAR(document.coverDepthAt(point.first), point.second, 1e-12)
                << c.name << " x=" << point.first;
    }
}

// A road scheme over the first product's 1 m cover and a 0.1 m top layer: z = 1.1 m.
void roadScheme(BvDocumentData& document, int scheme, const BvRoadLoadParams& params)
{
    BvDocumentContents contents = document.contents();
    contents.trafficScheme = scheme;
    contents.roadLoadParams = params;
    contents.topLayers.resize(1);
    contents.topLayers[0].height = 0.1;
    document.setContents(contents);
}

// The derivation shown behind "Calculation details…": top layer 0.1 m over a 1 m cover, so
// z = 1.1 m. Figures from a double-precision replica of the scan.
TEST(BvDocumentDataTraffic, trafficLoadDerivationText_lm1Golden)
{
    BvDocumentData document;
    BvRoadLoadParams params = road(2, 0.7, 1.5);
    params.alphaQ = {1.0, 0.9, 0.8};
    roadScheme(document, BvTrafficLoadScheme::LM1, params);
    const QString expectedAxle = QStringLiteral("  cover z = H + asphalt = 1.000 + 0.100 = 1.100 m\n"
                                                "  sigma_z,max = 69.319 kN/m2   (peak at s = 2.60 m)\n"
                                                "  p = pi*z*sigma_z,max/2 = 119.775 kN/m\n"
                                                "  q = p / w              = 299.437 kN/m2\n"
                                                "  -> applied line load  P = 119.775 kN/m  (width 0.40 m)\n");
    const QString expected =
        QStringLiteral("Load Model 1 - equivalent line load (Boussinesq)\n"
                       "Lanes loaded: 2\n"
                       "Adjustment factors:  aQ1=1.00  aQ2=0.90\n"
                       "\nWheels (out-of-plane  s[m] : load[kN]):\n"
                       "  0.50:150.0 2.50:150.0 3.50:90.0 5.50:90.0\n"
                       "Contact footprint w = 0.40 m\n"
                       "\nEquivalence: 3D Boussinesq peak sigma_z at depth z == 2D Flamant line load\n"
                       "  sigma_z = sum 3*P*z^3/(2*pi*R^5)  ->  p = pi*z*sigma_z,max/2 ,  q = p/w\n"
                       "\nAxle #1   at x = 1.500 m\n") +
        expectedAxle + QStringLiteral("\nAxle #2   at x = 2.700 m\n") + expectedAxle +
        QStringLiteral("\nUniform distributed load (UDL): 9.000 * aq1=0.70 = 6.300 kN/m2\n"
                       "\n(Characteristic values; the gamma load factor is applied by the FEM.)\n");
    EXPECT_EQ(document.trafficLoadDerivationText().toStdString(), expected.toStdString());
}

// LM2 with beta_Q 0.8 at z = 1.1 m. Its two wheels are symmetric, so the peak may be found at
// either wheel (the scan abscissa accumulates rounding); the position is not pinned.
TEST(BvDocumentDataTraffic, trafficLoadDerivationText_lm2Golden)
{
    BvDocumentData document;
    BvRoadLoadParams params = road(3, 1.0, 2.25);
    params.alphaQ = {0.8, 1.0, 1.0};
    roadScheme(document, BvTrafficLoadScheme::LM2, params);
    QString text = document.trafficLoadDerivationText();
    text.replace(QStringLiteral("(peak at s = 0.00 m)"), QStringLiteral("(peak at s = 2.00 m)"));
    const QString expected =
        QStringLiteral("Load Model 2 - equivalent line load (Boussinesq)\n"
                       "Adjustment factor: bQ = 0.80\n"
                       "\nWheels (out-of-plane  s[m] : load[kN]):\n"
                       "  0.00:160.0 2.00:160.0\n"
                       "Contact footprint w = 0.35 m\n"
                       "\nEquivalence: 3D Boussinesq peak sigma_z at depth z == 2D Flamant line load\n"
                       "  sigma_z = sum 3*P*z^3/(2*pi*R^5)  ->  p = pi*z*sigma_z,max/2 ,  q = p/w\n"
                       "\nAxle #1   at x = 2.250 m\n"
                       "  cover z = H + asphalt = 1.000 + 0.100 = 1.100 m\n"
                       "  sigma_z,max = 64.777 kN/m2   (peak at s = 2.00 m)\n"
                       "  p = pi*z*sigma_z,max/2 = 111.927 kN/m\n"
                       "  q = p / w              = 319.790 kN/m2\n"
                       "  -> applied line load  P = 111.927 kN/m  (width 0.35 m)\n"
                       "\n(Characteristic values; the gamma load factor is applied by the FEM.)\n");
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}
