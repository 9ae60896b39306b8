// The traffic schemes of BvDocumentData: railway and road load models turned into the generic
// distributed-load profile and line loads (EN 1991-2 figures; characteristic values, the load
// factor is applied by the analysis).
#include "BvDocumentData.h"

#include "BvBoussinesqScan.h"
#include "BvProductPlacementSource.h"
#include "BvTrafficLoadScheme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Used only to turn the Boussinesq peak stress back into an equivalent Flamant line load in
// roadLoadEquivalent.
const double pi = 3.141592653589793;

// Fixed-point text with the given number of decimals, so fixed(1.2345, 2) gives "1.23"; only the
// derivation report uses it.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The slipper length that divides the railway loads; not positive (or NaN) counts as 1 m.
double slipperLength(const BvRailwaySWParams& params)
{
    return params.slipper_length > 0.0 ? params.slipper_length : 1.0;
}

// SW/0 and SW/2: two uniform blocks of length a with a gap c between them.
std::vector<BvDistributedProfilePoint> railwaySWProfile(const BvRailwaySWParams& params, double q, double a,
                                                        double c)
{
    // The block intensity is the line load spread over the slipper length and scaled by alpha and
    // phi; for q = 133000, alpha 1.1, phi 1.0 and a 2.5 m slipper, sigma = 133000 * 1.1 / 2.5 =
    // 58520.
    const double sigma = q * params.alpha * params.phi / slipperLength(params);
    const double x0 = params.x0;
    // Each 0.001 m pair turns a change between sigma and zero into a near-vertical step; for SW/0
    // with x0 = 0 the points are 0, 15, 15.001, 20.3, 20.301 and 35.3, so the second block runs
    // from 20.301 to 35.3.
    return {{x0, sigma},
            {x0 + a, sigma},
            {x0 + a + 0.001, 0.0},
            {x0 + a + c, 0.0},
            {x0 + a + c + 0.001, sigma},
            {x0 + 2.0 * a + c, sigma}};
}

// LM71: 80 kN/m on both sides of the 6.4 m of the four 250 kN axles.
std::vector<BvDistributedProfilePoint> railwayLM71Profile(const BvRailwaySWParams& params)
{
    // The same phi * alpha / slipper factor as the axles, applied to the 80000 N/m of the
    // distributed part.
    const double qv = 80000.0 * (params.phi * params.alpha / slipperLength(params));
    const double x0 = params.x0;
    // The outer points lie 100000 m beyond the axle group on each side, so the uniform part
    // reaches past both ends of the model. The stretch from x0 + 0.001 to x0 + 6.4 carries no load
    // here, because the four axles enter as line loads from railwayLM71Axles.
    return {{x0 - 100000.0, qv},      {x0, qv}, {x0 + 0.001, 0.0}, {x0 + 6.4, 0.0}, {x0 + 6.4 + 0.001, qv},
            {x0 + 6.4 + 100000.0, qv}};
}

// LM71 axles spread over the sleepers: half on the axle's own sleeper, a quarter on each
// neighbour 0.6 m away; the four axle sleepers first, then the eight neighbours.
std::vector<BvLineLoadPoint> railwayLM71Axles(const BvRailwaySWParams& params)
{
    // One factor for all twelve line loads, so each axle's three parts keep their 1/2 : 1/4 : 1/4
    // split after scaling.
    const double f = params.phi * params.alpha / slipperLength(params);
    std::vector<BvLineLoadPoint> loads;
    // The axles stand 1.6 m apart; 125000 N is half of a 250 kN axle, and every line load is 0.2 m
    // wide.
    for (double x : {0.8, 2.4, 4.0, 5.6})
        loads.push_back({params.x0 + x, 125000.0 * f, 0.2});
    // Each position is an axle position ± 0.6 m (0.8 gives 0.2 and 1.4), so every axle totals
    // 125000 + 2 * 62500 = 250000 N times f.
    for (double x : {0.2, 1.4, 1.8, 3.0, 3.4, 4.6, 5.0, 6.2})
        loads.push_back({params.x0 + x, 62500.0 * f, 0.2});
    return loads;
}

} // namespace

// Rebuilds the document's distributed profile and line loads from the chosen traffic scheme. Any
// scheme other than Generic replaces both lists; an unknown scheme replaces them with empty lists.
void BvDocumentData::regenerateTrafficLoads()
{
    const BvRailwaySWParams& railway = m_input.railwaySWParams;
    std::vector<BvDistributedProfilePoint> profile;
    std::vector<BvLineLoadPoint> lines;
    switch (m_input.trafficScheme)
    {
    case BvTrafficLoadScheme::Generic:
        // Returns before the setters, so a hand-entered profile and hand-entered line loads are
        // kept unchanged.
        return;
    case BvTrafficLoadScheme::RailwaySW0: // EN 1991-2 Table 6.1: q 133 kN/m, a 15 m, c 5.3 m
        profile = railwaySWProfile(railway, 133000.0, 15.0, 5.3);
        break;
    case BvTrafficLoadScheme::RailwaySW2: // EN 1991-2 Table 6.1: q 150 kN/m, a 25 m, c 7 m
        profile = railwaySWProfile(railway, 150000.0, 25.0, 7.0);
        break;
    case BvTrafficLoadScheme::RailwayLM71:
        profile = railwayLM71Profile(railway);
        // LM71 is the only scheme that fills both lists: the uniform profile with its 6.4 m gap,
        // and the axle line loads inside that gap.
        lines = railwayLM71Axles(railway);
        break;
    case BvTrafficLoadScheme::LM1:
    case BvTrafficLoadScheme::LM2:
    {
        // Each equivalent axle becomes one line load of intensity p spread over the contact width.
        const BvRoadLoadEquivalent road = roadLoadEquivalent(m_input.trafficScheme);
        for (const BvRoadAxleEquivalent& axle : road.axles)
            lines.push_back({axle.x, axle.p, road.contactWidth});
        if (road.hasUdl)
            profile.push_back({0.0, road.udl});
        break;
    }
    default:
        break;
    }
    setDistributedProfilePoints(std::move(profile));
    setLineLoadPoints(std::move(lines));
}

// Lays out the wheels across the section, then gives each in-plane axle position its cover depth,
// the Boussinesq peak of all the wheels at that depth, and the Flamant line load that produces the
// same peak. A scheme other than LM1 and LM2 gets no wheels and no axles.
BvRoadLoadEquivalent BvDocumentData::roadLoadEquivalent(int scheme) const
{
    const BvRoadLoadParams& params = m_input.roadLoadParams;
    BvRoadLoadEquivalent result;
    result.scheme = scheme;
    result.alphaQ = params.alphaQ;
    // The LM1 contact width, which also stays for any other scheme; LM2 overrides it below.
    result.contactWidth = 0.4;
    std::vector<double> axlePositions;
    if (scheme == BvTrafficLoadScheme::LM2)
    {
        // LM2: one axle of beta * 400 kN on two wheels 2.0 m apart, contact 0.35 x 0.60 m.
        result.contactWidth = 0.35;
        // alphaQ[0] acts as the LM2 beta factor. With beta 0.8 each wheel carries 160000 N.
        const double wheel = 200000.0 * params.alphaQ[0];
        result.wheels = {{0.0, wheel}, {2.0, wheel}};
        axlePositions = {params.x0};
    }
    else if (scheme == BvTrafficLoadScheme::LM1)
    {
        // LM1: a tandem per 3 m lane (axles 300, 200, 100 kN; wheels 2.0 m apart, axles 1.2 m
        // apart, contact 0.40 m) and the UDL q1k = 9 kN/m2.
        result.laneCount = std::min(3, std::max(1, params.n_lanes));
        const double axleLoads[3] = {300.0, 200.0, 100.0};
        for (int lane = 0; lane < result.laneCount; ++lane)
        {
            // Half an axle per wheel, in N, scaled by the lane's own factor: lane 0 with alphaQ
            // 1.0 gives 150000 N.
            const double wheel = axleLoads[lane] * 0.5 * 1000.0 * params.alphaQ[lane];
            // Each 3 m lane puts its wheels 0.5 m and 2.5 m from the lane edge, so lane 1 has
            // wheels at 3.5 and 5.5.
            result.wheels.push_back({3.0 * lane + 0.5, wheel});
            result.wheels.push_back({3.0 * lane + 2.5, wheel});
        }
        // Both tandem axles carry the full set of wheels of every loaded lane.
        axlePositions = {params.x0, params.x0 + 1.2};
        result.hasUdl = true;
        result.q1k = 9000.0;
        result.alphaq = params.alphaq;
        result.udl = 9000.0 * params.alphaq;
    }

    // The top-layer height is reported as the asphalt, and H is the soil cover left above the
    // product once it is taken out of z.
    const double h = topLayersTotalHeight();
    for (double x : axlePositions)
    {
        BvRoadAxleEquivalent axle;
        axle.x = x;
        axle.z = coverDepthAt(x);
        axle.H = axle.z - h;
        axle.asphalt = h;
        // The largest vertical stress over the out-of-plane positions s, summed over every wheel
        // at depth z.
        const BvBoussinesqScan::Peak peak = BvBoussinesqScan::peak(result.wheels, axle.z);
        axle.sigmaMax = peak.sigmaMax;
        axle.sPeak = peak.sPeak;
        // The Flamant line load p gives sigma_z = 2 p / (pi z) right below it.
        axle.p = pi * axle.z * axle.sigmaMax / 2.0;
        // A width that is zero or negative gives q = 0 instead of dividing by it; with w = 0.4 the
        // p above gives q ≈ 196350 N/m2.
        axle.q = result.contactWidth > 0.0 ? axle.p / result.contactWidth : 0.0;
        result.axles.push_back(axle);
    }
    return result;
}

// The cover depth is the top-layer height plus a soil height. The soil height is interpolated
// linearly between the built products, placed by their offsets from the first skyline point, and
// held at the end values outside that range.
double BvDocumentData::coverDepthAt(double x) const
{
    const double h = topLayersTotalHeight();
    const std::vector<BvProductData>& products = m_input.products;
    if (products.empty())
        return h;
    // Without a placement source or any builders, the first product's soil height is used at every
    // x.
    if (!m_placementSource || m_placementSource->builderCount() == 0)
        return h + products[0].soil_height;

    // (position relative to the start of the ground surface, soil cover) of every built product.
    const double xRef = m_placementSource->firstSkylineX();
    std::vector<std::pair<double, double>> covers;
    for (size_t i = 0; i < m_placementSource->builderCount(); ++i)
    {
        double xi = 0.0;
        // A builder whose offset cannot be found is skipped. A builder beyond the product list
        // counts with zero soil.
        if (m_placementSource->builderOffsetX(i, xi))
            covers.emplace_back(xi - xRef, i < products.size() ? products[i].soil_height : 0.0);
    }
    // If every offset lookup failed, only the top layers remain.
    if (covers.empty())
        return h;
    // stable_sort keeps builder order among equal positions, so coincident points interpolate in
    // builder order.
    std::stable_sort(covers.begin(), covers.end(),
                     [](const std::pair<double, double>& a, const std::pair<double, double>& b)
                     { return a.first < b.first; });
    if (x <= covers.front().first)
        return h + covers.front().second;
    if (x >= covers.back().first)
        return h + covers.back().second;
    // Here x lies strictly between the end positions. The loop stops at the first k with x <
    // covers[k].first. With covers (0, 1.0), (10, 2.0), (20, 1.5) and x = 15, k ends at 2, t =
    // 0.5, and the result is h + 1.75.
    size_t k = 1;
    while (k + 1 < covers.size() && !(x < covers[k].first))
        ++k;
    const std::pair<double, double>& a = covers[k - 1];
    const std::pair<double, double>& b = covers[k];
    const double gap = b.first - a.first;
    // Two positions closer than 1e-12 take the first value instead of dividing by the gap.
    const double t = gap < 1e-12 ? 0.0 : (x - a.first) / gap;
    return h + a.second + t * (b.second - a.second);
}

// Each pair of axle and wheel becomes one tandem wheel (x, s, load). LM1 with two lanes therefore
// gives 2 axles × 4 wheels = 8 entries; schemes other than LM1 and LM2 return an empty tandem.
BvRoadTandem BvDocumentData::roadTandemWheels() const
{
    BvRoadTandem tandem;
    const int scheme = m_input.trafficScheme;
    if (scheme != BvTrafficLoadScheme::LM1 && scheme != BvTrafficLoadScheme::LM2)
        return tandem;
    const BvRoadLoadEquivalent road = roadLoadEquivalent(scheme);
    for (const BvRoadAxleEquivalent& axle : road.axles)
        for (const BvRoadWheel& wheel : road.wheels)
            tandem.wheels.push_back({axle.x, wheel.s, wheel.load});
    tandem.contactWidth = road.contactWidth;
    return tandem;
}

// Builds a readable derivation of the road equivalents from the same roadLoadEquivalent used for
// the loads; loads are stored in N and shown in kN. Returns an empty string for schemes other than
// LM1 and LM2.
QString BvDocumentData::trafficLoadDerivationText() const
{
    const int scheme = m_input.trafficScheme;
    if (scheme != BvTrafficLoadScheme::LM1 && scheme != BvTrafficLoadScheme::LM2)
        return QString();
    const BvRoadLoadEquivalent road = roadLoadEquivalent(scheme);
    QString text;
    if (scheme == BvTrafficLoadScheme::LM1)
    {
        text += QStringLiteral("Load Model 1 - equivalent line load (Boussinesq)\n");
        text += QStringLiteral("Lanes loaded: %1\n").arg(road.laneCount);
        QString factors;
        for (int lane = 0; lane < road.laneCount; ++lane)
            factors += QStringLiteral("  aQ%1=%2").arg(lane + 1).arg(fixed(road.alphaQ[lane], 2));
        text += QStringLiteral("Adjustment factors:%1\n").arg(factors);
    }
    else
    {
        text += QStringLiteral("Load Model 2 - equivalent line load (Boussinesq)\n");
        // LM2 reports alphaQ[0] as bQ, the same factor that scaled its wheels.
        text += QStringLiteral("Adjustment factor: bQ = %1\n").arg(fixed(road.alphaQ[0], 2));
    }
    text += QStringLiteral("\nWheels (out-of-plane  s[m] : load[kN]):\n ");
    for (const BvRoadWheel& wheel : road.wheels)
        text += QStringLiteral(" %1:%2").arg(fixed(wheel.s, 2), fixed(wheel.load / 1000.0, 1));
    text += QStringLiteral("\nContact footprint w = %1 m\n").arg(fixed(road.contactWidth, 2));
    text += QStringLiteral("\nEquivalence: 3D Boussinesq peak sigma_z at depth z == 2D Flamant line load\n");
    text += QStringLiteral("  sigma_z = sum 3*P*z^3/(2*pi*R^5)  ->  p = pi*z*sigma_z,max/2 ,  q = p/w\n");
    for (size_t k = 0; k < road.axles.size(); ++k)
    {
        const BvRoadAxleEquivalent& axle = road.axles[k];
        // Axles are numbered from 1 in the order of axlePositions.
        text += QStringLiteral("\nAxle #%1   at x = %2 m\n").arg(k + 1).arg(fixed(axle.x, 3));
        text += QStringLiteral("  cover z = H + asphalt = %1 + %2 = %3 m\n")
                    .arg(fixed(axle.H, 3), fixed(axle.asphalt, 3), fixed(axle.z, 3));
        text += QStringLiteral("  sigma_z,max = %1 kN/m2   (peak at s = %2 m)\n")
                    .arg(fixed(axle.sigmaMax / 1000.0, 3), fixed(axle.sPeak, 2));
        text += QStringLiteral("  p = pi*z*sigma_z,max/2 = %1 kN/m\n").arg(fixed(axle.p / 1000.0, 3));
        text += QStringLiteral("  q = p / w              = %1 kN/m2\n").arg(fixed(axle.q / 1000.0, 3));
        text += QStringLiteral("  -> applied line load  P = %1 kN/m  (width %2 m)\n")
                    .arg(fixed(axle.p / 1000.0, 3), fixed(road.contactWidth, 2));
    }
    // Only LM1 sets hasUdl, so the UDL line appears only in the LM1 report.
    if (road.hasUdl)
        text += QStringLiteral("\nUniform distributed load (UDL): %1 * aq1=%2 = %3 kN/m2\n")
                    .arg(fixed(road.q1k / 1000.0, 3), fixed(road.alphaq, 2), fixed(road.udl / 1000.0, 3));
    text += QStringLiteral("\n(Characteristic values; the gamma load factor is applied by the FEM.)\n");
    return text;
}
