// Every embedded catalogue row against the geometry the product builders compute from it. The
// references are the closed-form relations of each cross-section (tangent arcs, feet on the laying
// plane, the plate laying rule), evaluated here from the row's own values, independently of the
// builders and of the generator that wrote the rows.
#include "BvGeometryUtils.h"
#include "BvPresetCatalog.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// Catalogue angles are stored in degrees; every trigonometric call below goes through this
// conversion.
double rad(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Cross-section families: each one reads a different set of row keys and builds its own chain of
// arcs below.
enum class Group
{
    C,
    E,
    R,
    A,
    HPE,
    HPA,
    LPA
};

// name and tag pick the embedded catalogue through BvPresetCatalog::get, and the part of name
// before '_' must equal the row's "Tipologia".
struct CatalogueInfo
{
    const char* name;
    const char* tag;
    Group group;
    double interval;     // representative interval length of the profile (m)
    int pitchesPerPlate; // corrugation pitches on one plate
};

// The RA, TC and TR catalogues are checked as group R. Profiles with a 0.235 interval expect
// "Sovrap-long" 100, the others 50.
const CatalogueInfo catalogueInfos[] = {
    {"K70_C", "BvProductBuilder_C_70", Group::C, 0.16, 28},
    {"K100_C", "BvProductBuilder_C_100", Group::C, 0.2, 18},
    {"K200_C", "BvProductBuilder_C_200", Group::C, 0.235, 12},
    {"K100_E", "BvProductBuilder_E_100", Group::E, 0.2, 18},
    {"K200_E", "BvProductBuilder_E_200", Group::E, 0.235, 12},
    {"K100_R", "BvProductBuilder_R_100", Group::R, 0.2, 18},
    {"K200_R", "BvProductBuilder_R_200", Group::R, 0.235, 12},
    {"K200_RA", "BvProductBuilder_RA_200", Group::R, 0.235, 12},
    {"K200_TC", "BvProductBuilder_TC_200", Group::R, 0.235, 12},
    {"K200_TR", "BvProductBuilder_TR_200", Group::R, 0.235, 12},
    {"K200_A", "BvProductBuilder_A_200", Group::A, 0.235, 12},
    {"K200_HPE", "BvProductBuilder_HPE_200", Group::HPE, 0.235, 12},
    {"K200_LPA", "BvProductBuilder_LPA_200", Group::LPA, 0.235, 12},
    {"K200_HPA", "BvProductBuilder_HPA_200", Group::HPA, 0.235, 12},
};

// One test parameter per catalogue row. index addresses the row in the catalogue document; code
// serves only for test names and printing.
struct RowCase
{
    const CatalogueInfo* info;
    rapidjson::SizeType index;
    std::string code;
};

// Lets gtest show a failing parameter as catalogue name and code instead of raw bytes.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.info->name << " " << c.code;
}

// Every code of every listed catalogue becomes a case, in table order.
std::vector<RowCase> allRows()
{
    std::vector<RowCase> rows;
    for (const CatalogueInfo& info : catalogueInfos)
    {
        const BvPresetCatalog* catalogue = BvPresetCatalog::get(info.name, info.tag);
        const QStringList& codes = catalogue->codes();
        for (int i = 0; i < codes.size(); ++i)
            rows.push_back({&info, static_cast<rapidjson::SizeType>(i), codes[i].toStdString()});
    }
    return rows;
}

// gtest accepts only alphanumerics and '_' in names, so other characters are dropped: K100_C with
// code "C-1" gives "K100_C_C1".
std::string caseName(const ::testing::TestParamInfo<RowCase>& param)
{
    std::string code;
    for (char c : param.param.code)
        if (std::isalnum(static_cast<unsigned char>(c)))
            code += c;
    return std::string(param.param.info->name) + "_" + code;
}

// A circular arc from a0 to a1 (degrees) about (cx, cy); radius in metres.
struct Arc
{
    // a1 may be below a0, since most arcs here run clockwise; length takes the absolute angle
    // span.
    double r, cx, cy, a0, a1;
    double x(double a) const { return cx + r * std::cos(rad(a)); }
    double y(double a) const { return cy + r * std::sin(rad(a)); }
    double length() const { return std::fabs(rad(a1) - rad(a0)) * r; }
};

// Area enclosed by the arcs and, for an open arch, the laying plane: the shoelace formula over a
// fine polygon on the arcs (error far below the stored rounding).
double polygonArea(const std::vector<Arc>& arcs)
{
    // 4001 points per arc, both ends included, so shared joints repeat; a repeated point adds a
    // zero-length edge and no area.
    std::vector<std::pair<double, double>> points;
    for (const Arc& arc : arcs)
        for (int i = 0; i <= 4000; ++i)
        {
            const double a = arc.a0 + (arc.a1 - arc.a0) * i / 4000.0;
            points.emplace_back(arc.x(a), arc.y(a));
        }
    double sum = 0.0;
    // The wrap from the last point to the first closes the polygon; for an open arch both lie on y
    // = 0, so the area reaches down to the laying plane.
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        sum += p.first * q.second - q.first * p.second;
    }
    // The absolute value makes the result independent of the arcs' direction.
    return std::fabs(sum) / 2.0;
}

// The plates laid arc by arc as the builders lay them: a plate is taken while the plates taken on
// the arc are at most 0.9 of an interval longer than the arc. Gives each arc's junction angles, ends
// included; records a failure when an arc takes no plate or plates are left over.
std::vector<std::vector<double>> layPlates(const std::vector<Arc>& arcs, const std::vector<int>& plates,
                                           double L)
{
    std::vector<std::vector<double>> result;
    size_t k = 0;
    for (size_t a = 0; a < arcs.size(); ++a)
    {
        double total = 0.0;
        int intervals = 0;
        size_t taken = 0;
        // The excess is measured with the candidate plate included. For an arc of 2.0 m with L =
        // 0.2, plates of 5 and 5 intervals make an excess of 0 ≤ 0.18, and a further 1-interval
        // plate makes 0.2, so it is left for the next arc.
        while (k + taken < plates.size() && total + plates[k + taken] * L - arcs[a].length() <= 0.9 * L)
        {
            total += plates[k + taken] * L;
            intervals += plates[k + taken];
            ++taken;
        }
        EXPECT_GT(taken, 0u) << "arc " << a << " takes no plate";
        // Junctions divide the arc's angle span by interval share, not by the plates' real
        // lengths: 3 and 2 intervals on an arc from 0° to -90° give junctions at 0°, -54° and
        // -90°.
        std::vector<double> ends{arcs[a].a0};
        double angle = arcs[a].a0;
        for (size_t j = 0; j < taken; ++j)
            ends.push_back(angle += plates[k + j] * (arcs[a].a1 - arcs[a].a0) / std::max(intervals, 1));
        result.push_back(ends);
        k += taken;
    }
    EXPECT_EQ(k, plates.size()) << "plates left after the last arc";
    return result;
}

// Each accessor fetches the row from the catalogue afresh through the parameter's name, tag and
// index.
class CatalogueRow : public ::testing::TestWithParam<RowCase>
{
protected:
    const rapidjson::Value& row() const
    {
        return BvPresetCatalog::get(GetParam().info->name, GetParam().info->tag)
            ->document()[GetParam().index];
    }
    // The readers' types: doubles written with a fraction, integers without.
    double number(const char* key) const
    {
        // Only a value written with a fraction counts: a bare "2" fails here even though it equals
        // 2.0.
        const auto m = row().FindMember(key);
        if (m == row().MemberEnd() || !m->value.IsDouble())
        {
            ADD_FAILURE() << key << " missing or not a double";
            return 0.0;
        }
        return m->value.GetDouble();
    }
    int integer(const char* key) const
    {
        const auto m = row().FindMember(key);
        if (m == row().MemberEnd() || !m->value.IsInt())
        {
            ADD_FAILURE() << key << " missing or not an integer";
            return 0;
        }
        return m->value.GetInt();
    }
    std::vector<int> list(const char* key) const
    {
        std::vector<int> values;
        const auto m = row().FindMember(key);
        if (m == row().MemberEnd() || !m->value.IsArray())
        {
            ADD_FAILURE() << key << " missing or not an array";
            return values;
        }
        // A non-integer entry is reported and counted as 0, so the sums below still run.
        for (const rapidjson::Value& v : m->value.GetArray())
        {
            EXPECT_TRUE(v.IsInt()) << key;
            values.push_back(v.IsInt() ? v.GetInt() : 0);
        }
        return values;
    }
};

TEST_P(CatalogueRow, fitsTheBuildersGeometry)
{
    const CatalogueInfo& info = *GetParam().info;
    const Group g = info.group;
    ASSERT_TRUE(row().IsObject());
    // The type is the catalogue name up to its first '_': "K200_HPE" gives "K200".
    EXPECT_EQ(row()["Tipologia"].GetString(),
              std::string(info.name).substr(0, std::string(info.name).find('_')));

    // Lists and interval length.
    const int N = integer("Intervalli totali");
    const int P = integer("Piastre totali");
    const double developed = number("Sviluppo");
    // L comes from the row itself, and plate laying uses it rather than the table's interval.
    const double L = developed / N;
    const std::vector<int> list1 = list("Intervalli-piastra-1"), list2 = list("Intervalli-piastra-2");
    // Each ring list has one entry per plate, sums to N intervals, and has no empty plate.
    ASSERT_EQ(list1.size(), size_t(P));
    ASSERT_EQ(list2.size(), size_t(P));
    EXPECT_EQ(std::accumulate(list1.begin(), list1.end(), 0), N);
    EXPECT_EQ(std::accumulate(list2.begin(), list2.end(), 0), N);
    EXPECT_GE(*std::min_element(list1.begin(), list1.end()), 1);
    EXPECT_GE(*std::min_element(list2.begin(), list2.end()), 1);
    // Arch rows carry no offset list.
    if (g != Group::A)
    {
        const std::vector<int> offsets = list("Intervalli-offset-long");
        ASSERT_EQ(offsets.size(), size_t(P));
        for (int d : offsets)
            EXPECT_TRUE(d >= 0 && 2 * d <= info.pitchesPerPlate) << d;
    }
    // The developed length is the interval count times the profile's interval, to the cm (exact
    // where whole-interval arcs need it).
    EXPECT_NEAR(developed, N * info.interval, g == Group::C ? 0.005 + 1e-9 : 1e-9);
    EXPECT_EQ(number("Sovrap-long"), info.interval == 0.235 ? 100.0 : 50.0);

    const double S = number("Luce max");
    const double Rt = number("Rt") / 1000.0, at = number("at");
    std::vector<Arc> arcs;
    bool closed = true;
    double area = 0.0, stepHeight = 0.0;

    // A single clockwise turn of radius Rt about (0, S/2), starting from the bottom at 270°. Rt
    // may exceed S/2 by at most 1 cm, and the developed length may overrun the circumference by
    // the plate rule's 0.9 L.
    if (g == Group::C)
    {
        EXPECT_EQ(at, 360.0);
        EXPECT_GE(Rt - S / 2.0, -1e-12);
        EXPECT_LE(Rt - S / 2.0, 0.01 + 1e-12);
        EXPECT_LE(developed, 2.0 * M_PI * Rt + 0.9 * L);
        EXPECT_LE(2.0 * M_PI * Rt, 1.01 * developed);
        arcs = {{Rt, 0.0, S / 2.0, 270.0, -90.0}};
        area = M_PI * Rt * Rt;
    }
    // Left corner, top, right corner and bottom arcs. The corner centres sit Rt - Rc inward from
    // the top centre along the radius at the top arc's ends, and the bottom arc is centred at (0,
    // Rb), so it touches y = 0.
    if (g == Group::R)
    {
        const double Rc = number("Rc") / 1000.0, ac = number("ac");
        const double Rb = number("Rb") / 1000.0, ab = number("ab");
        const double F = number("Freccia tot");
        EXPECT_NEAR(at + 2.0 * ac + ab, 360.0, 0.005);
        const double th = rad((360.0 - at) / 2.0);
        const double s = (Rt - Rc) * std::sin(th), c = (Rt - Rc) * std::cos(th);
        arcs = {{Rc, -s, F - Rt - c, 90 + at / 2 + ac, 90 + at / 2},
                {Rt, 0.0, F - Rt, 90 + at / 2, 90 - at / 2},
                {Rc, s, F - Rt - c, 90 - at / 2, 90 - at / 2 - ac},
                {Rb, 0.0, Rb, 90 - at / 2 - ac, 90 - at / 2 - ac - ab}};
        // The span is reached at the corners' outermost points.
        EXPECT_NEAR(S, 2.0 * ((Rt - Rc) * std::sin(rad(at / 2.0)) + Rc), 1e-4);
        // The height of the top arc's ends: F less the sagitta of the half-angle at/2.
        stepHeight = F - Rt * (1.0 - std::cos(rad(at / 2.0)));
    }
    // The top arc is centred at (0, F - Rt) and the bottom arc, of the same radius, at (0, Rt);
    // the corner centres stand at mid-height F/2.
    if (g == Group::E || g == Group::HPE)
    {
        const double Rc = number("Rc") / 1000.0, ac = number("ac");
        const double F = number("Freccia tot");
        EXPECT_EQ(at + ac, 180.0);
        EXPECT_NEAR(S, 2.0 * Rc + 2.0 * (Rt - Rc) * std::cos(rad(ac / 2.0)), 1e-4);
        EXPECT_NEAR(F, 2.0 * Rt - 2.0 * (Rt - Rc) * std::sin(rad(ac / 2.0)), 1e-4);
        arcs = {{Rc, Rc - S / 2, F / 2, 180 + ac / 2, 180 - ac / 2},
                {Rt, 0.0, F - Rt, 180 - ac / 2, ac / 2},
                {Rc, S / 2 - Rc, F / 2, ac / 2, -ac / 2},
                {Rt, 0.0, Rt, -ac / 2, -ac / 2 - at}};
        stepHeight = F - Rt + Rt * std::sin(rad(ac / 2.0));
    }
    // A single arc standing on y = 0 at both ends; above 180° the widest points lie above the
    // feet, so the span is the diameter.
    if (g == Group::A)
    {
        const double F = number("Freccia tot");
        EXPECT_NEAR(F, Rt * (1.0 - std::cos(rad(at / 2.0))), 1e-4);
        EXPECT_NEAR(S, at <= 180.0 ? 2.0 * Rt * std::sin(rad(at / 2.0)) : 2.0 * Rt, 1e-4);
        arcs = {{Rt, 0.0, F - Rt, 90 + at / 2, 90 - at / 2}};
        closed = false;
    }
    double footCentreY = 0.0;
    // Foot, corner, top, corner and foot. The feet share the corners' centre height footCentreY =
    // F - Fs and sweep af degrees down to the laying plane.
    if (g == Group::HPA)
    {
        const double Rc = number("Rc") / 1000.0, ac = number("ac");
        const double Rf = number("Rf") / 1000.0, af = number("af");
        const double F = number("Freccia tot"), Fs = number("Freccia sup"), La = number("Luce app");
        EXPECT_NEAR(at + 2.0 * ac, 180.0, 1e-9);
        EXPECT_NEAR(S, 2.0 * Rc + 2.0 * (Rt - Rc) * std::cos(rad(ac)), 1e-4);
        EXPECT_NEAR(Fs, Rt - (Rt - Rc) * std::sin(rad(ac)), 1e-4);
        EXPECT_NEAR(Rf * std::sin(rad(af)), F - Fs, 1e-4);
        // La is the span at the laying plane: S less the horizontal inset of the two feet.
        EXPECT_NEAR(La, S - 2.0 * Rf * (1.0 - std::cos(rad(af))), 1e-4);
        footCentreY = F - Fs;
        arcs = {{Rf, Rf - S / 2, footCentreY, 180 + af, 180},
                {Rc, Rc - S / 2, footCentreY, 180, 180 - ac},
                {Rt, 0.0, F - Rt, 180 - ac, 90 - at / 2},
                {Rc, S / 2 - Rc, footCentreY, ac, 0},
                {Rf, S / 2 - Rf, footCentreY, 0, -af}};
        closed = false;
        stepHeight = F - Rt * (1.0 - std::cos(rad(at / 2.0)));
    }
    double e = 0.0;
    if (g == Group::LPA)
    {
        const double Rc = number("Rc") / 1000.0, ac = number("ac");
        const double F = number("Freccia tot"), Fs = number("Freccia sup"), La = number("Luce app");
        EXPECT_GT(F - Fs, 0.0);
        EXPECT_LT(F - Fs, Rc);
        e = std::asin((F - Fs) / Rc) * 180.0 / M_PI;
        EXPECT_LT(e, ac);
        EXPECT_NEAR(at, 180.0 - 2.0 * (ac - e), 2e-3);
        EXPECT_NEAR(S, 2.0 * Rc + 2.0 * (Rt - Rc) * std::cos(rad(ac - e)), 1e-4);
        EXPECT_NEAR(Fs, Rt - (Rt - Rc) * std::sin(rad(ac - e)), 1e-4);
        EXPECT_NEAR(La, S - 2.0 * Rc * (1.0 - std::cos(rad(e))), 1e-4);
        arcs = {{Rc, Rc - S / 2, F - Fs, 180 + e, 180 + e - ac},
                {Rt, 0.0, F - Rt, 180 + e - ac, ac - e},
                {Rc, S / 2 - Rc, F - Fs, ac - e, -e}};
        closed = false;
        stepHeight = F - Rt + Rt * std::sin(rad(ac - e));
    }

    // Consecutive arcs meet; a closed ring ends where it began, an open arch stands on y = 0.
    for (size_t i = 0; i + 1 < arcs.size() + (closed ? 1 : 0); ++i)
    {
        const Arc& a = arcs[i];
        const Arc& b = arcs[(i + 1) % arcs.size()];
        EXPECT_LT(std::hypot(a.x(a.a1) - b.x(b.a0), a.y(a.a1) - b.y(b.a0)), 1e-4) << "joint after arc " << i;
    }
    if (!closed)
    {
        EXPECT_NEAR(arcs.front().y(arcs.front().a0), 0.0, 1e-4);
        EXPECT_NEAR(arcs.back().y(arcs.back().a1), 0.0, 1e-4);
    }

    // Plate laying, in the order the builders use: reversed for C, E, R and HPE.
    std::vector<int> ring1 = list1, ring2 = list2;
    if (g == Group::C || g == Group::E || g == Group::R || g == Group::HPE)
    {
        std::reverse(ring1.begin(), ring1.end());
        std::reverse(ring2.begin(), ring2.end());
    }
    const std::vector<std::vector<std::vector<double>>> rings{layPlates(arcs, ring1, L),
                                                              layPlates(arcs, ring2, L)};
    // Every arc except the C circle must hold a whole number of intervals, to a relative 1e-4.
    for (size_t i = 0; g != Group::C && i < arcs.size(); ++i)
    {
        const double intervals = arcs[i].length() / L;
        EXPECT_NEAR(intervals, std::round(intervals), 1e-4 * intervals) << "arc " << i;
    }

    // Concrete footings: the program's arc fit finds both points, well inside their arcs.
    if (g == Group::HPE || g == Group::HPA || g == Group::LPA)
    {
        const double x1 = number("x1") / 1000.0, x2 = number("x2") / 1000.0;
        EXPECT_GT(x1, 0.0);
        EXPECT_GT(x2, 0.0);
        const double Rc = number("Rc") / 1000.0, ac = number("ac"), F = number("Freccia tot");
        // The corner's extent above its centre bounds a1: HPE corners are centred at mid-height,
        // so only half of ac lies above.
        const double limit = g == Group::HPA ? ac : g == Group::LPA ? ac - e : ac / 2.0;
        const double dropC = g == Group::HPE ? F / 2.0 : number("Freccia sup");
        // HPA's arc list starts with a foot, so its corner and top arcs sit one index later.
        const size_t leftArc = g == Group::HPA ? 1 : 0;
        const auto [a1, a2] = BvGeometryUtils::fitArcAngles(Rc, Rt, S, dropC, F, limit, x1, x2, false);
        const double rx = Rt * std::cos(rad(a2)) - (Rc * std::cos(rad(a1)) + Rc - S / 2.0) - x1;
        const double ry = Rt * std::sin(rad(a2)) + F - Rt - (Rc * std::sin(rad(a1)) + F - dropC) - x2;
        EXPECT_LT(std::hypot(rx, ry), (x1 + x2) * 5e-5);
        EXPECT_GT(a1, 180.0 - limit);
        EXPECT_LT(a1, 180.0);
        EXPECT_GT(a2, 90.0);
        EXPECT_LT(a2, 180.0 - limit);
        // The two fitted points and their mirror images; each must stand at least 3 cm along its
        // arc from every plate junction of both rings.
        const std::pair<double, size_t> points[] = {
            {a1, leftArc}, {a2, leftArc + 1}, {180.0 - a2, leftArc + 1}, {180.0 - a1, leftArc + 2}};
        for (const auto& [angle, arc] : points)
            for (const auto& ring : rings)
                for (double junction : ring[arc])
                    EXPECT_GE(std::fabs(rad(angle - junction)) * arcs[arc].r, 0.03)
                        << "break at " << angle << " near junction " << junction;
    }

    // Area inside the centreline (down to the laying plane for open arches) and the height of the
    // top arc's end, to the stored rounding.
    EXPECT_NEAR(number("Area"), g == Group::C ? area : polygonArea(arcs),
                g == Group::C ? 0.005 + 1e-9 : 5e-4 + 1e-6);
    // C and A rows have no step height to check.
    if (g != Group::C && g != Group::A)
    {
        EXPECT_NEAR(number("Step h"), stepHeight, 5e-4 + 1e-9);
    }
}

// One test per embedded row, named by caseName so that a failure names the catalogue and the code.
INSTANTIATE_TEST_SUITE_P(Embedded, CatalogueRow, ::testing::ValuesIn(allRows()), caseName);
} // namespace
