// Plate laying of the fourteen builders: plates on arcs, ring closure, centreline, lap offsets,
// second ring and the concrete corner outlines, on the fixture rows of every group.
#include "../Document/DocumentTestHelpers.h"
#include "BuilderFixtures.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductBuilderPrivateArch.h"
#include "BvProductBuilderPrivateE.h"
#include "BvProductBuilderPrivateHPE.h"
#include "BvProductBuilder_A_200.h"
#include "BvProductBuilder_C_200.h"
#include "BvProductBuilder_C_70.h"
#include "BvProductBuilder_E_200.h"
#include "BvProductBuilder_HPA_200.h"
#include "BvProductBuilder_HPE_200.h"
#include "BvProductBuilder_LPA_200.h"
#include "BvProductBuilder_R_100.h"
#include "BvProductBuilder_R_200.h"
#include "HxShapeEdge.h"
#include "LayingProbe.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using BuilderTest::LayingAccess;
using BuilderTest::LayingProbe;
using BuilderTest::PresetFolder;
using BuilderTest::Row;
using EdgeList = std::vector<boost::shared_ptr<HxShapeEdge>>;

namespace
{
const double degrees = 180.0 / 3.141592653589793;
const double Y = 0.5; // levelY of every fixture: every vertex must be raised by it
const double h = 0.06;

std::unique_ptr<LayingAccess> probeOf(BvProductType::Value type)
{
    switch (type)
    {
    case BvProductType::C_70:
        return std::make_unique<LayingProbe<BvProductBuilder_C_70>>();
    case BvProductType::C_200:
        return std::make_unique<LayingProbe<BvProductBuilder_C_200>>();
    case BvProductType::E_200:
        return std::make_unique<LayingProbe<BvProductBuilder_E_200>>();
    case BvProductType::R_100:
        return std::make_unique<LayingProbe<BvProductBuilder_R_100>>();
    case BvProductType::A_200:
        return std::make_unique<LayingProbe<BvProductBuilder_A_200>>();
    case BvProductType::HPE_200:
        return std::make_unique<LayingProbe<BvProductBuilder_HPE_200>>();
    case BvProductType::LPA_200:
        return std::make_unique<LayingProbe<BvProductBuilder_LPA_200>>();
    case BvProductType::HPA_200:
        return std::make_unique<LayingProbe<BvProductBuilder_HPA_200>>();
    default:
        return std::make_unique<LayingProbe<BvProductBuilder_R_200>>();
    }
}

// A probe of type with the fixture row (or row) installed, levelY = Y, mesh size h.
std::unique_ptr<LayingAccess> parameterised(PresetFolder& folder, BvProductType::Value type, const Row& row)
{
    BvProductData product = BuilderTest::rowAt(type, folder.install(type, {row}));
    product.level_y = Y;
    product.soil_height = 1.0;
    product.soil_width_left = 2.0;
    product.soil_width_right = 2.0;
    std::unique_ptr<LayingAccess> probe = probeOf(type);
    probe->builder().setMeshSizes(h, 0.4);
    probe->builder().setParameters(product);
    return probe;
}

BvLayingArc raised(BvLayingArc arc)
{
    arc.centreY += Y;
    return arc;
}

double radial(const HxVertex& v, const BvLayingArc& arc)
{
    return std::hypot(v.x - arc.centreX, v.y - arc.centreY);
}

double normalAngle(const HxVertex& v)
{
    return std::atan2(v.ny, v.nx) * degrees;
}

// The angle from a to b going clockwise, in (-360, 0].
double clockwiseSweep(double a, double b)
{
    double sweep = std::fmod(b - a, 360.0);
    return sweep > 0.0 ? sweep - 360.0 : sweep;
}

// The hand cross-sections of the groups that have no table of their own in the code: the C-1 circle
// (R = 0.79 about (0, S + S/2), S = 1.57, laid from 270) and the A arch (R = 1 about (0, F - R),
// F = 0.5, from 150 to 30).
std::vector<BvLayingArc> handArcs(BvProductType::Value type)
{
    if (type == BvProductType::A_200)
        return {{1.0, 0.0, -0.5, 150.0, 30.0, {}}};
    return {{0.79, 0.0, 1.57 * 1.5, 270.0, -90.0, {}}};
}

struct Fixture
{
    BvProductType::Value type;
    Row row;
    std::vector<size_t> plateArc; // the arc each ring-1 plate lies on, hand-counted
    double crown, invert, halfWidth;
    bool closed;
    double minRadius;
    double footX; // open arches: the feet at (-footX, 0) and (footX, 0)
};

// Hand results (levelY added in the test). Plate counts per arc from the 0.9-interval rule on the
// arc lengths in intervals (R-1: 4, 11, 4, 7 with plates 4, 7, 4, 4, 7; E: 7.5, 12, 7.5, 12 with
// 8, 12, 8, 11; HPA: 2.95, 3.69, 17.71, 3.69, 2.95 with 3, 4, 6 6 5, 4, 3; LPA: 4.5, 27, 4.5 with
// 5, 9 9 9, 4). Heights: C-1 centre 1.57 + 0.785, radius 0.79; R-1 crown D + F = 2F, invert D = F,
// width 2(s + Rc) = 2.19425 (s = (Rt - Rc) sin 115.425); E crown 2F, invert F, width S; A crown F, feet
// on 0, width S; HPA crown F, width S, feet "Luce app"; LPA crown F, width S, feet
// 2(S/2 - Rc + Rc cos 30) = 5.196152.
std::vector<Fixture> fixtures()
{
    using namespace BuilderTest;
    return {
        {BvProductType::C_200, rowC1(), {0, 0, 0}, 2.355 + 0.79, 2.355 - 0.79, 0.79, true, 0.79, 0.0},
        {BvProductType::R_200,
         rowR1(),
         {0, 1, 1, 2, 3},
         3.372302,
         1.686151,
         2.19425 / 2,
         true,
         0.633624,
         0.0},
        {BvProductType::E_200, rowE(), {0, 1, 2, 3}, 2 * 2.467911, 2.467911, 3.285575 / 2, true, 1.0, 0.0},
        {BvProductType::A_200, rowA(), {0, 0, 0}, 0.5, 0.0, 1.7320508 / 2, false, 1.0, 1.7320508 / 2},
        {BvProductType::HPA_200,
         rowHPA(),
         {0, 1, 2, 2, 2, 3, 4},
         2.151951,
         0.0,
         4.571150 / 2,
         false,
         1.0,
         4.329921 / 2},
        {BvProductType::LPA_200, rowLPA(), {0, 1, 1, 1, 2}, 2.5, 0.0, 5.464102 / 2, false, 1.0, 5.196152 / 2},
        {BvProductType::HPE_200,
         rowHPE(),
         {0, 1, 2, 3},
         2 * 2.467911,
         2.467911,
         3.285575 / 2,
         true,
         1.0,
         0.0},
    };
}

std::vector<BvLayingArc> raisedArcs(const LayingAccess& probe, BvProductType::Value type)
{
    std::vector<BvLayingArc> arcs = probe.arcs();
    if (arcs.empty())
        arcs = handArcs(type);
    for (BvLayingArc& arc : arcs)
        arc = raised(arc);
    return arcs;
}

// Every vertex of every plate lies at radius + offsets[j] u from its arc's centre, with a unit
// outward normal; the closing vertex of a closed ring is left to the closure check.
void expectPlatesOnArcs(const EdgeList& plates, const std::vector<BvLayingArc>& arcs,
                        const std::vector<size_t>& plateArc, const std::vector<double>& offsets, double u,
                        bool closed)
{
    ASSERT_EQ(plates.size(), plateArc.size());
    for (size_t j = 0; j < plates.size(); ++j)
    {
        const BvLayingArc& arc = arcs[plateArc[j]];
        const auto& vertices = plates[j]->vertices();
        const size_t checked = closed && j + 1 == plates.size() ? vertices.size() - 1 : vertices.size();
        for (size_t k = 0; k < checked; ++k)
        {
            const HxVertex& v = vertices[k];
            EXPECT_NEAR(radial(v, arc), arc.radius + offsets[j] * u, 1e-9)
                << "plate " << j << " vertex " << k;
            EXPECT_NEAR(std::hypot(v.nx, v.ny), 1.0, 1e-12);
            EXPECT_NEAR((v.nx * (v.x - arc.centreX) + v.ny * (v.y - arc.centreY)) / radial(v, arc), 1.0,
                        1e-9);
        }
    }
}
} // namespace

TEST(BvProductBuilderLaying, fixtureRowsLayRingOneOnTheirCrossSections)
{
    for (const Fixture& f : fixtures())
    {
        SCOPED_TRACE(BvProductType::toString(f.type));
        PresetFolder folder;
        const auto probe = parameterised(folder, f.type, f.row);
        probe->ring();
        const BvProductBuilderPrivate& p = probe->data();
        const std::vector<BvLayingArc> arcs = raisedArcs(*probe, f.type);
        expectPlatesOnArcs(p.plateEdges, arcs, f.plateArc, std::vector<double>(f.plateArc.size(), 0.0), 0.0,
                           f.closed);
        ASSERT_EQ(p.plateEdges.size(), f.plateArc.size());

        // Each plate spans its share of its arc's sweep; the shares fill the arc (normals carry the
        // exact angles, also on the closing vertex).
        for (size_t k = 0; k < arcs.size(); ++k)
        {
            int arcIntervals = 0;
            for (size_t j = 0; j < f.plateArc.size(); ++j)
                arcIntervals += f.plateArc[j] == k ? p.plateIntervals1[j] : 0;
            const double sweep = arcs[k].endDeg - arcs[k].startDeg;
            double total = 0.0;
            for (size_t j = 0; j < f.plateArc.size(); ++j)
            {
                if (f.plateArc[j] != k)
                    continue;
                const double span = clockwiseSweep(normalAngle(p.plateEdges[j]->vertices().front()),
                                                   normalAngle(p.plateEdges[j]->vertices().back()));
                EXPECT_NEAR(span, sweep * p.plateIntervals1[j] / arcIntervals, 1e-9) << "plate " << j;
                total += span;
            }
            EXPECT_NEAR(total, sweep, 1e-9) << "arc " << k;
        }

        if (f.closed && f.type != BvProductType::HPE_200)
        {
            const HxVertex& first = p.plateEdges.front()->vertices().front();
            const HxVertex& last = p.plateEdges.back()->vertices().back();
            EXPECT_EQ(last.x, first.x);
            EXPECT_EQ(last.y, first.y);
            EXPECT_EQ(last.z, first.z);
        }

        // Extreme vertices within the sag of a segment of up to 1.4 h, h^2 / (4 r), of the analytic
        // heights and width, plus the rounding of the catalogue values.
        double top = -1e9, bottom = 1e9, width = 0.0;
        for (const auto& plate : p.plateEdges)
            for (const HxVertex& v : plate->vertices())
            {
                top = std::max(top, v.y);
                bottom = std::min(bottom, v.y);
                width = std::max(width, std::fabs(v.x));
            }
        const double sag = h * h / (4.0 * f.minRadius) + 2e-6;
        EXPECT_NEAR(top, Y + f.crown, sag);
        EXPECT_NEAR(bottom, Y + f.invert, sag);
        EXPECT_NEAR(width, f.halfWidth, sag);
        if (!f.closed)
        {
            // Feet on the laying plane (HPA's catalogue rounding leaves 3e-7).
            const HxVertex& left = p.plateEdges.front()->vertices().front();
            const HxVertex& right = p.plateEdges.back()->vertices().back();
            EXPECT_NEAR(left.x, -f.footX, 1e-6);
            EXPECT_NEAR(right.x, f.footX, 1e-6);
            EXPECT_NEAR(left.y, Y, 1e-6);
            EXPECT_NEAR(right.y, Y, 1e-6);
        }
    }
}

TEST(BvProductBuilderLaying, givenCircleRowLaysThreePlatesOf120DegreesFromTheInvert)
{
    PresetFolder folder;
    const auto probe = parameterised(folder, BvProductType::C_200, BuilderTest::rowC1());
    probe->ring();
    const BvProductBuilderPrivate& p = probe->data();
    // u = max(0.055 / 3, 0.005 x 1.57); 120 degrees of R = 0.79 in round(1.6546 / 0.06) = 28 segments.
    EXPECT_NEAR(p.lapOffsetUnit, 0.0183333333333333, 1e-15);
    ASSERT_EQ(p.plateEdges.size(), 3u);
    for (const auto& plate : p.plateEdges)
        EXPECT_EQ(plate->vertices().size(), 29u);
    EXPECT_NEAR(normalAngle(p.plateEdges[0]->vertices().front()), -90.0, 1e-12);
    EXPECT_NEAR(normalAngle(p.plateEdges[1]->vertices().front()), 150.0, 1e-12);
    EXPECT_NEAR(normalAngle(p.plateEdges[2]->vertices().front()), 30.0, 1e-12);
}

// Offsets per plate in units of u: R-1 arcs of 1, 2, 1, 1 plates over (0, u), (u, 3u), (0, u),
// (u, 3u), the top pair at u + 2u/2 and u, ring 2 u/m further with m = 2 (K100 R: two thirds of it);
// E one plate per arc with the right side falling to 0, ring 1 then 0.1 u further; A 3 plates with
// step 3u/2 (ring 2 u/2); HPA 7 plates k = 3 (ring 2 u/3 further); LPA 5 plates k = 2 (ring 2 u/2);
// HPE the E rules with ranges halved (ring 2 u/1 further).
TEST(BvProductBuilderLaying, lapOffsetsAndSecondRingFollowTheGroupRules)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        std::vector<size_t> plateArc;
        std::vector<double> ring1, ring2;
        bool closed;
        double u;
    };
    using namespace BuilderTest;
    const double third = 1.0 / 3.0;
    const Case cases[] = {
        {BvProductType::R_200,
         rowR1(),
         {0, 1, 1, 2, 3},
         {0, 2, 1, 0, 1},
         {0.5, 2.5, 1.5, 0.5, 1.5},
         true,
         0.005 * 2.194238},
        {BvProductType::R_100,
         rowR1(),
         {0, 1, 1, 2, 3},
         {0, 2, 1, 0, 1},
         {third, 2 + third, 1 + third, third, 1 + third},
         true,
         0.005 * 2.194238},
        {BvProductType::E_200, rowE(), {0, 1, 2, 3}, {0.1, 1.1, 0.1, 1.1}, {0, 1, 0, 1}, true, 0.055 / 3},
        {BvProductType::A_200, rowA(), {0, 0, 0}, {0, 1.5, 0}, {0, 0.5, 0}, false, 0.055 / 3},
        {BvProductType::HPA_200,
         rowHPA(),
         {0, 1, 2, 2, 2, 3, 4},
         {0, third, 2 * third, 1, 2 * third, third, 0},
         {third, 2 * third, 1, 4 * third, 1, 2 * third, third},
         false,
         0.005 * 4.329921},
        {BvProductType::LPA_200,
         rowLPA(),
         {0, 1, 1, 1, 2},
         {0, 0.5, 1, 0.5, 0},
         {0.5, 1, 1.5, 1, 0.5},
         false,
         0.005 * 5.196152},
        {BvProductType::HPE_200,
         rowHPE(),
         {0, 1, 2, 3},
         {0, 0.5, 0, 0.5},
         {1, 1.5, 1, 1.5},
         true,
         0.005 * 3.285575},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto probe = parameterised(folder, c.type, c.row);
        probe->lay();
        const BvProductBuilderPrivate& p = probe->data();
        EXPECT_NEAR(p.lapOffsetUnit, c.u, 1e-15);
        const std::vector<BvLayingArc> arcs = raisedArcs(*probe, c.type);
        {
            SCOPED_TRACE("ring 1");
            expectPlatesOnArcs(p.plateEdges, arcs, c.plateArc, c.ring1, c.u, c.closed);
        }
        {
            SCOPED_TRACE("ring 2");
            expectPlatesOnArcs(p.secondRingPlateEdges, arcs, c.plateArc, c.ring2, c.u, c.closed);
        }
        // Laying again on the same builder starts from scratch and gives the same rings.
        const auto verticesOf = [](const EdgeList& ring)
        {
            std::vector<HxVertex> all;
            for (const auto& plate : ring)
                all.insert(all.end(), plate->vertices().begin(), plate->vertices().end());
            return all;
        };
        const std::vector<HxVertex> ring1 = verticesOf(p.plateEdges);
        const std::vector<HxVertex> ring2 = verticesOf(p.secondRingPlateEdges);
        probe->lay();
        EXPECT_EQ(verticesOf(p.plateEdges), ring1);
        EXPECT_EQ(verticesOf(p.secondRingPlateEdges), ring2);
    }
}

// The centreline of the closed products and the arch: ring 1's plates joined before any offset, made
// of new polylines.
TEST(BvProductBuilderLaying, centrelineIsRingOneUnoffsetAndUnturned)
{
    for (const Fixture& f : fixtures())
    {
        if (f.type == BvProductType::HPA_200 || f.type == BvProductType::LPA_200 ||
            f.type == BvProductType::HPE_200)
            continue; // their centreline comes with the contour step
        SCOPED_TRACE(BvProductType::toString(f.type));
        PresetFolder folder;
        const auto probe = parameterised(folder, f.type, f.row);
        probe->lay();
        const BvProductBuilderPrivate& p = probe->data();
        ASSERT_TRUE(p.centreline);
        for (const auto& plate : p.plateEdges)
            EXPECT_NE(p.centreline.get(), plate.get());
        const std::vector<BvLayingArc> arcs = raisedArcs(*probe, f.type);
        const auto& line = p.centreline->vertices();
        size_t expected = 1;
        for (const auto& plate : p.plateEdges)
            expected += plate->vertices().size() - 1;
        ASSERT_EQ(line.size(), expected);
        size_t at = 0;
        for (size_t j = 0; j < p.plateEdges.size(); ++j)
        {
            const size_t count = p.plateEdges[j]->vertices().size();
            // A junction keeps the end of the plate before it, off this arc by the catalogue's rounding.
            for (size_t k = 0; k + 1 < count; ++k, ++at)
                EXPECT_NEAR(radial(line[at], arcs[f.plateArc[j]]), arcs[f.plateArc[j]].radius,
                            k == 0 ? 1e-4 : 1e-9)
                    << at;
        }
        // Unturned: the circle starts at the invert, the arch at its left foot on the laying plane.
        if (f.type == BvProductType::C_200)
        {
            EXPECT_NEAR(line.front().x, 0.0, 1e-12);
            EXPECT_NEAR(line.front().y, Y + 2.355 - 0.79, 1e-12);
        }
        if (f.type == BvProductType::A_200)
        {
            EXPECT_EQ(line.front().y, Y);
            EXPECT_EQ(line.back().y, Y);
            EXPECT_NEAR(line.front().x, -std::sqrt(0.75), 1e-12);
            // The foot plates of both rings get no lap offset: all four feet stay exactly on Y.
            for (const EdgeList* ring : {&p.plateEdges, &p.secondRingPlateEdges})
            {
                EXPECT_EQ(ring->front()->vertices().front().y, Y);
                EXPECT_EQ(ring->back()->vertices().back().y, Y);
            }
        }
    }
}

// The circle's taper runs from 1.5u at a plate's first vertex to 0 at its last, radial from the
// raised centre c' = (0, Y + 2.355); K200 C then turns ring 1 by -f, f = 7L / (2R) = 59.5924458 deg
// (L = 4.93 / 21), and ring 2 (u further out) by -(f + L/R), L/R = 17.0264131 deg; K70 C has one
// ring, unturned from 180 deg, and u = 0.005 x 1.57.
TEST(BvProductBuilderLaying, circleTapersRadiallyAndTurnsBothRings)
{
    struct Case
    {
        BvProductType::Value type;
        double u, turn1, turn2;
        double start;
    };
    const double f = 59.59244578048435, step = 17.026413080138386;
    const Case cases[] = {
        {BvProductType::C_200, 0.055 / 3, -f, -(f + step), 270.0},
        {BvProductType::C_70, 0.005 * 1.57, 0.0, 0.0, 180.0},
    };
    const BvLayingArc circle = raised(handArcs(BvProductType::C_200).front());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto probe = parameterised(folder, c.type, BuilderTest::rowC1());
        probe->lay();
        const BvProductBuilderPrivate& p = probe->data();
        ASSERT_NEAR(p.lapOffsetUnit, c.u, 1e-15);
        const auto expectRing = [&](const EdgeList& ring, double base, double turn)
        {
            ASSERT_EQ(ring.size(), 3u);
            for (const auto& plate : ring)
            {
                const auto& v = plate->vertices();
                ASSERT_EQ(v.size(), 29u);
                EXPECT_NEAR(radial(v.front(), circle), 0.79 + base + 1.5 * c.u, 1e-12);
                EXPECT_NEAR(radial(v[14], circle), 0.79 + base + 0.75 * c.u, 1e-12);
                EXPECT_NEAR(radial(v.back(), circle), 0.79 + base, 1e-12);
                for (const HxVertex& vertex : v)
                    EXPECT_NEAR(std::hypot(vertex.nx, vertex.ny), 1.0, 1e-12);
            }
            const HxVertex& first = ring.front()->vertices().front();
            const double angle = std::atan2(first.y - circle.centreY, first.x) * degrees;
            EXPECT_NEAR(std::remainder(angle - c.start - turn, 360.0), 0.0, 1e-9);
            EXPECT_NEAR(normalAngle(first), angle, 1e-9);
        };
        {
            SCOPED_TRACE("ring 1");
            expectRing(p.plateEdges, 0.0, c.turn1);
        }
        if (c.type == BvProductType::C_200)
        {
            SCOPED_TRACE("ring 2");
            expectRing(p.secondRingPlateEdges, c.u, c.turn2);
        }
        else
            EXPECT_TRUE(p.secondRingPlateEdges.empty());
    }
}

// The concrete corners. a1 and a2 from an independent Newton solution of P2 - P1 = (x1, x2) on the
// two arcs (python, to 1e-10): HPA 157.5851, 129.5443; LPA 164.2254, 141.3947; HPE 151.4409, 129.4612;
// the fit itself may miss by its tolerance (x1 + x2) x 5e-5, about 5e-4 deg here.
TEST(BvProductBuilderLaying, footingProductsMarkTheirCornersAndDrawTheTriangles)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        size_t corner; // cross-section position of the left corner (side) arc
        double a1, a2, x1, x2;
    };
    using namespace BuilderTest;
    const Case cases[] = {
        {BvProductType::HPA_200, rowHPA(), 1, 157.5851, 129.5443, 0.3, 0.4},
        {BvProductType::LPA_200, rowLPA(), 0, 164.2254, 141.3947, 0.35, 0.6},
        {BvProductType::HPE_200, rowHPE(), 0, 151.4409, 129.4612, 0.25, 0.3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto probe = parameterised(folder, c.type, c.row);
        const auto& record = dynamic_cast<const BvProductBuilderPrivateFooting&>(probe->data());
        const std::vector<BvLayingArc> arcs = raisedArcs(*probe, c.type);
        const BvLayingArc& corner = arcs[c.corner];
        const BvLayingArc& topArc = arcs[c.corner + 1];
        const BvLayingArc& rightCorner = arcs[c.corner + 2];

        // Split marks of ring 1 exactly at a1, a2, 180 - a2, 180 - a1 from left to right.
        probe->ring();
        const auto line = BvGeometryUtils::joinEdges(probe->data().plateEdges, false);
        std::vector<HxVertex> marked;
        for (const HxVertex& v : line->vertices())
            if (v.u == 1.0)
                marked.push_back(v);
        ASSERT_EQ(marked.size(), 4u);
        const double a1 = std::atan2(marked[0].y - corner.centreY, marked[0].x - corner.centreX) * degrees;
        const double a2 = std::atan2(marked[1].y - topArc.centreY, marked[1].x - topArc.centreX) * degrees;
        EXPECT_NEAR(a1, c.a1, 1e-3);
        EXPECT_NEAR(a2, c.a2, 1e-3);
        const double angles[] = {a1, a2, 180.0 - a2, 180.0 - a1};
        const BvLayingArc* on[] = {&corner, &topArc, &topArc, &rightCorner};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(radial(marked[i], *on[i]), on[i]->radius, 1e-12);
            const double angle =
                std::atan2(marked[i].y - on[i]->centreY, marked[i].x - on[i]->centreX) * degrees;
            EXPECT_NEAR(angle, angles[i], 1e-9) << "mark " << i;
        }

        probe->lay();
        const double u = probe->data().lapOffsetUnit;
        ASSERT_EQ(record.referenceLeftFootingEdges.size(), 3u);
        ASSERT_EQ(record.referenceRightFootingEdges.size(), 3u);
        ASSERT_EQ(record.leftFootingEdges.size(), 3u);
        ASSERT_EQ(record.rightFootingEdges.size(), 3u);

        // Reference triangle: legs (x1, x2) within the fit's tolerance; steel side on the arcs (its
        // resampled inner vertices within the sag of a chord of up to 1.5 h, r = 1 or more) at about h
        // spacing.
        const auto& steel = record.referenceLeftFootingEdges[0]->vertices();
        const HxVertex p1 = steel.front();
        const HxVertex p2 = steel.back();
        EXPECT_NEAR(p2.x - p1.x, c.x1, 3.5e-5);
        EXPECT_NEAR(p2.y - p1.y, c.x2, 3.5e-5);
        for (size_t k = 0; k < steel.size(); ++k)
        {
            const double miss = std::min(std::fabs(radial(steel[k], corner) - corner.radius),
                                         std::fabs(radial(steel[k], topArc) - topArc.radius));
            EXPECT_LE(miss, (1.5 * h) * (1.5 * h) / 8.0) << k;
            if (k > 0)
            {
                const double segment = std::hypot(steel[k].x - steel[k - 1].x, steel[k].y - steel[k - 1].y);
                EXPECT_GT(segment, 0.5 * h);
                EXPECT_LT(segment, 1.5 * h);
            }
        }
        for (const auto* list : {&record.referenceLeftFootingEdges, &record.leftFootingEdges})
        {
            // Top side from P2 leftwards, vertical side from the top corner down to P1.
            const auto& steelSide = (*list)[0]->vertices();
            const auto& topSide = (*list)[1]->vertices();
            const auto& verticalSide = (*list)[2]->vertices();
            ASSERT_GE(topSide.size(), 2u);
            ASSERT_GE(verticalSide.size(), 2u);
            EXPECT_NEAR(topSide.front().x, steelSide.back().x, 1e-12);
            EXPECT_NEAR(topSide.back().x, steelSide.front().x, 1e-12);
            for (const HxVertex& v : topSide)
                EXPECT_NEAR(v.y, steelSide.back().y, 1e-12);
            EXPECT_NEAR(verticalSide.front().y, steelSide.back().y, 1e-12);
            EXPECT_NEAR(verticalSide.back().y, steelSide.front().y, 1e-12);
            for (const HxVertex& v : verticalSide)
                EXPECT_NEAR(v.x, steelSide.front().x, 1e-12);
            EXPECT_LT(topSide.back().x, topSide.front().x);
            EXPECT_LT(verticalSide.back().y, verticalSide.front().y);
        }
        // Second pass: the steel side 3u outside the arcs.
        for (const HxVertex& v : record.leftFootingEdges[0]->vertices())
        {
            const double miss = std::min(std::fabs(radial(v, corner) - corner.radius - 3.0 * u),
                                         std::fabs(radial(v, topArc) - topArc.radius - 3.0 * u));
            EXPECT_LT(miss, 1e-9);
        }
        // Right sides: mirror images, vertex by vertex.
        for (const auto& [left, right] :
             {std::make_pair(&record.leftFootingEdges, &record.rightFootingEdges),
              std::make_pair(&record.referenceLeftFootingEdges, &record.referenceRightFootingEdges)})
            for (size_t i = 0; i < 3; ++i)
            {
                const auto& l = (*left)[i]->vertices();
                const auto& r = (*right)[i]->vertices();
                EXPECT_NE((*left)[i].get(), (*right)[i].get());
                ASSERT_EQ(l.size(), r.size());
                for (size_t k = 0; k < l.size(); ++k)
                {
                    EXPECT_EQ(r[k].x, -l[k].x);
                    EXPECT_EQ(r[k].y, l[k].y);
                    EXPECT_EQ(r[k].nx, -l[k].nx);
                    EXPECT_EQ(r[k].ny, l[k].ny);
                }
            }
    }
}

TEST(BvProductBuilderLaying, footingArchWithTwoPlatesGetsNoOffsetsAndNoSecondRing)
{
    for (const BvProductType::Value type : {BvProductType::HPA_200, BvProductType::LPA_200})
    {
        SCOPED_TRACE(BvProductType::toString(type));
        PresetFolder folder;
        const auto probe = parameterised(folder, type, BuilderTest::rowOfType(type));
        probe->ring();
        BvProductBuilderPrivate& p = probe->data();
        p.plateEdges.resize(2);
        const std::vector<HxVertex> before = p.plateEdges[1]->vertices();
        probe->lapOffsets();
        probe->secondRing();
        EXPECT_EQ(p.plateEdges[1]->vertices(), before);
        EXPECT_TRUE(p.secondRingPlateEdges.empty());
    }
}

// Rows whose arcs do not meet are refused: R-1's bottom arc 10 mm larger opens its junctions by about
// 5 mm; the arch with a rise of 0.51 (radius 1, 120 deg) leaves its feet 0.01 off the laying plane.
TEST(BvProductBuilderLaying, arcsThatDoNotJoinAreRefused)
{
    struct Case
    {
        BvProductType::Value type;
        Row row;
        const char* message;
    };
    const Case cases[] = {
        {BvProductType::R_200, BuilderTest::rowR1().with("Rb", "1558.839"),
         "Arcs of the R configuration do not join"},
        {BvProductType::A_200, BuilderTest::rowA().with("Freccia tot", "0.51"),
         "Arcs of the A configuration do not join"},
        {BvProductType::LPA_200, BuilderTest::rowLPA().with("Luce max", "5.484102"),
         "Arcs of the LPA configuration do not join"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        PresetFolder folder;
        const auto probe = parameterised(folder, c.type, c.row);
        DocumentTest::expectBvException([&] { probe->lay(); }, c.message, "layRing");
    }
}

// Ring 2 that does not fit (its first plates too long for the first arc) fails the build and leaves
// ring 1's lists and the lap unit in place.
TEST(BvProductBuilderLaying, secondRingThatDoesNotFitLeavesRingOneInPlace)
{
    {
        PresetFolder folder;
        const auto probe =
            parameterised(folder, BvProductType::R_200,
                          BuilderTest::rowR1().with("Intervalli-piastra-2", "[10, 4, 4, 4, 4]"));
        DocumentTest::expectBvException([&] { probe->lay(); }, "Arc length too small to fit any plate",
                                        "placePlates");
        const auto& p = dynamic_cast<const BvProductBuilderPrivateE&>(probe->data());
        EXPECT_EQ(p.plateIntervals1, (std::vector<int>{4, 7, 4, 4, 7}));
        EXPECT_EQ(p.plateIntervals2, (std::vector<int>{4, 4, 4, 4, 10}));
        EXPECT_EQ(p.plateEdges.size(), 5u);
        EXPECT_EQ(p.arcPlateIndices, (std::vector<std::vector<size_t>>{{0}, {1, 2}, {3}, {4}}));
    }
    {
        PresetFolder folder;
        const auto probe =
            parameterised(folder, BvProductType::HPA_200,
                          BuilderTest::rowHPA().with("Intervalli-piastra-2", "[10, 4, 6, 6, 5, 4, 3]"));
        DocumentTest::expectBvException([&] { probe->lay(); }, "Arc length too small to fit any plate",
                                        "placePlates");
        EXPECT_EQ(probe->data().lapOffsetUnit, 0.005 * 4.329921);
        EXPECT_EQ(probe->data().plateIntervals1, (std::vector<int>{3, 4, 6, 6, 5, 4, 3}));
        EXPECT_EQ(probe->data().plateEdges.size(), 7u);
    }
}

TEST(BvProductBuilderLaying, firstPassFailureRestoresTheLapUnit)
{
    PresetFolder folder;
    const auto probe = parameterised(folder, BvProductType::HPE_200, BuilderTest::rowHPE());
    probe->failFirstContour = true;
    DocumentTest::expectBvException([&] { probe->lay(); }, "first pass failed", "buildContourEdges");
    EXPECT_EQ(probe->data().lapOffsetUnit, 0.005 * 3.285575);
}

TEST(BvProductBuilderLaying, buildLaysThePlatesBeforeTheLaterStages)
{
    PresetFolder folder;
    const auto probe = parameterised(folder, BvProductType::R_200, BuilderTest::rowR1());
    {
        VantrelTest::StreamCapture notes(std::cout);
        probe->builder().build();
    }
    EXPECT_EQ(probe->data().plateEdges.size(), 5u);
    EXPECT_EQ(probe->data().secondRingPlateEdges.size(), 5u);
    EXPECT_TRUE(probe->data().built);
}

// placePlates on a circle of radius 4 (arcs laid one after the other from 180 deg clockwise),
// interval length 1 and one segment per plate: an arc of n intervals sweeps n / 4 radians.
TEST(BvProductBuilderLaying, placePlatesFitsPlatesByTheIntervalRule)
{
    struct Case
    {
        const char* name;
        std::vector<int> plates;
        std::vector<double> arcIntervals;
        std::vector<size_t> laid; // plates laid on each arc
        const char* message;      // "" when the laying succeeds
    };
    const Case cases[] = {
        {"a first plate needs n - 0.9 intervals", {4}, {3.2}, {1}, ""},
        {"a shorter arc takes none", {4}, {3.0}, {}, "Arc length too small to fit any plate"},
        {"plates run out before the last arc",
         {4, 4},
         {4, 4, 4},
         {},
         "Arc length too small to fit any plate"},
        {"plates left after the last arc are dropped", {4, 4, 4}, {8.0}, {2}, ""},
        {"the angle is shared by interval counts", {8, 4}, {12.0}, {2}, ""},
        {"a plate over 0.9 interval too long waits", {3, 4, 4}, {3.0, 8.0}, {1, 2}, ""},
        {"a non-positive count is refused", {0}, {3.0}, {}, "Plate interval counts must be positive"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto probe = probeOf(BvProductType::A_200);
        BvProductBuilderPrivate& p = probe->data();
        p.intervalLength = 1.0;
        p.minMeshSize = 100.0;
        p.plateIntervals1 = c.plates;
        p.plateCount = static_cast<int>(c.plates.size());
        std::vector<BvLayingArc> arcs;
        double start = 180.0;
        for (const double intervals : c.arcIntervals)
        {
            arcs.push_back({4.0, 0.0, 0.0, start, start - intervals / 4.0 * degrees, {}});
            start = arcs.back().endDeg;
        }
        if (*c.message)
        {
            DocumentTest::expectBvException([&] { probe->layOn(arcs); }, c.message, "placePlates");
            continue;
        }
        probe->layOn(arcs);
        size_t plate = 0;
        for (size_t k = 0; k < arcs.size(); ++k)
        {
            int intervals = 0;
            for (size_t j = 0; j < c.laid[k]; ++j)
                intervals += c.plates[plate + j];
            for (size_t j = 0; j < c.laid[k]; ++j, ++plate)
            {
                ASSERT_LT(plate, p.plateEdges.size());
                const double span = clockwiseSweep(normalAngle(p.plateEdges[plate]->vertices().front()),
                                                   normalAngle(p.plateEdges[plate]->vertices().back()));
                EXPECT_NEAR(span, (arcs[k].endDeg - arcs[k].startDeg) * c.plates[plate] / intervals, 1e-9);
            }
        }
        EXPECT_EQ(p.plateEdges.size(), plate);
    }
}

// Exactly 0.9 interval over still takes the plate; the next shorter arc does not. Interval 10 and a
// plate of 4 intervals: the arc of exactly 31 is found by stepping the radius ulp by ulp.
TEST(BvProductBuilderLaying, placePlatesTakesAPlateExactlyNineTenthsOver)
{
    const auto probe = probeOf(BvProductType::A_200);
    BvProductBuilderPrivate& p = probe->data();
    p.intervalLength = 10.0;
    p.minMeshSize = 100.0;
    p.plateIntervals1 = {4};
    p.plateCount = 1;
    const double k = 3.141592653589793 / 180.0;
    const auto arcLength = [&](double r) { return std::fabs(180.0 * k - 0.0 * k) * r; };
    double r = 31.0 / 3.141592653589793;
    while (arcLength(r) < 31.0)
        r = std::nextafter(r, 100.0);
    while (arcLength(r) > 31.0)
        r = std::nextafter(r, 0.0);
    ASSERT_EQ(arcLength(r), 31.0);
    ASSERT_EQ(40.0 - 31.0, 0.9 * 10.0);
    int index = 0;
    EXPECT_EQ(probe->place(index, {r, 0.0, 0.0, 180.0, 0.0, {}}), 1u);
    EXPECT_EQ(index, 1);
    double shorter = r;
    while (arcLength(shorter) >= 31.0)
        shorter = std::nextafter(shorter, 0.0);
    index = 0;
    DocumentTest::expectBvException(
        [&] {
            probe->place(index, {shorter, 0.0, 0.0, 180.0, 0.0, {}});
        },
        "Arc length too small to fit any plate", "placePlates");
}

// Only break angles strictly inside the arc are laid and marked.
TEST(BvProductBuilderLaying, breakOnAnArcEndIsNotMarked)
{
    const auto probe = probeOf(BvProductType::A_200);
    BvProductBuilderPrivate& p = probe->data();
    p.intervalLength = 1.0;
    p.minMeshSize = 100.0;
    p.plateIntervals1 = {2};
    p.plateCount = 1;
    int index = 0;
    probe->place(index, {1.0, 0.0, 0.0, 120.0, 120.0 - 2.0 * degrees, {120.0, 90.0, 120.0 - 2.0 * degrees}});
    ASSERT_EQ(p.plateEdges.size(), 1u);
    std::vector<double> marked;
    for (const HxVertex& v : p.plateEdges[0]->vertices())
        if (v.u == 1.0)
            marked.push_back(normalAngle(v));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_NEAR(marked[0], 90.0, 1e-12);
}
