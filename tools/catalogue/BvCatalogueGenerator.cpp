// Writes the fourteen embedded product catalogues (resources/products/<name>.json).
//
// The dimensions are representative, made up for this program: they are not a maker's data. Every
// row is geometrically consistent with what the product builders compute from it (closed arcs, whole
// plates on every arc, concrete footings that the arc fit can place), and sizes grow with the code
// number. Users who need a maker's real models load them as their own presets (the custom culverts
// folder); those rows are appended after these.
//
// The output is deterministic: values are rounded to fixed decimals per key, and every quantity that
// depends on another is computed from the rounded values a reader of the file gets. The test suite
// runs this program and compares its output with the checked-in files byte for byte.
//
// Usage: vantrel_catalogue_generator <output folder>
#include "BvCatalogueRow.h"
#include "BvGeometryUtils.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const double pi = 3.141592653589793;

double rad(double degrees)
{
    return degrees * pi / 180.0;
}

double deg(double radians)
{
    return radians * 180.0 / pi;
}

// A corrugation profile as the catalogue sees it: the representative length of one bolt interval
// along the sheet (metres), the largest plate (intervals), the longitudinal overlap (mm).
struct Profile
{
    const char* name;
    double interval;
    int maxPlate;
    double overlap;
};
const Profile k70{"K70", 0.16, 6, 50.0};
const Profile k100{"K100", 0.2, 6, 50.0};
const Profile k200{"K200", 0.235, 7, 100.0};

// Decimals written per kind of value.
const int metres = 6;        // spans and rises
const int millimetres = 3;   // radii
const int degreesPlaces = 3; // angles
const int footPlaces = 1;    // x1, x2 (mm)
const int areaPlaces = 3;
const int areaPlacesCircle = 2;
const int stepPlaces = 3;
const int lengthPlaces = 2; // developed length

// A circular arc of the centreline, laid from a0 to a1 (degrees) about (cx, cy).
struct Arc
{
    double r, cx, cy, a0, a1;
};

// Area enclosed by consecutive arcs (Green's theorem); arcs of an open arch end on y = 0, where the
// closing line adds nothing.
double enclosedArea(const std::vector<Arc>& arcs)
{
    double sum = 0.0;
    for (const Arc& a : arcs)
    {
        const double t0 = rad(a.a0), t1 = rad(a.a1);
        sum += 0.5 * (a.r * a.r * (t1 - t0) + a.r * a.cx * (std::sin(t1) - std::sin(t0)) -
                      a.r * a.cy * (std::cos(t1) - std::cos(t0)));
    }
    return std::fabs(sum);
}

// An arc of intervals split into plates of at most maxPlate: whole plates first and a remainder of at
// least half a plate, otherwise equal shares.
std::vector<int> splitArc(int intervals, int maxPlate)
{
    const int count = (intervals + maxPlate - 1) / maxPlate;
    const int remainder = intervals - (count - 1) * maxPlate;
    std::vector<int> parts;
    if (remainder >= (maxPlate + 1) / 2)
    {
        parts.assign(static_cast<size_t>(count - 1), maxPlate);
        parts.push_back(remainder);
    }
    else
        for (int i = 0; i < count; ++i)
            parts.push_back(intervals / count + (i < intervals % count ? 1 : 0));
    return parts;
}

// The plates of both rings in laying order: arc by arc, ring 2 with each arc's plates reversed so
// that its joints fall between those of ring 1.
struct Rings
{
    std::vector<int> ring1, ring2;
};

Rings layRings(const std::vector<int>& arcIntervals, int maxPlate)
{
    Rings rings;
    for (int n : arcIntervals)
    {
        const std::vector<int> parts = splitArc(n, maxPlate);
        rings.ring1.insert(rings.ring1.end(), parts.begin(), parts.end());
        rings.ring2.insert(rings.ring2.end(), parts.rbegin(), parts.rend());
    }
    return rings;
}

// The junction angles (arc ends included) that laying plates arc by arc gives, as the builders lay
// them; throws when an arc takes no plate or plates are left over.
std::vector<std::vector<double>> junctions(const std::vector<Arc>& arcs, const std::vector<int>& plates,
                                           double L)
{
    std::vector<std::vector<double>> result;
    size_t k = 0;
    for (const Arc& arc : arcs)
    {
        const double length = std::fabs(rad(arc.a0) - rad(arc.a1)) * arc.r;
        double total = 0.0;
        int intervals = 0;
        size_t count = 0;
        for (size_t i = k; i < plates.size(); ++i)
        {
            total += plates[i] * L;
            if (total - length > 0.9 * L)
                break;
            ++count;
            intervals += plates[i];
        }
        if (count == 0)
            throw std::runtime_error("an arc takes no plate");
        const double step = (arc.a1 - arc.a0) / intervals;
        std::vector<double> ends{arc.a0};
        double a = arc.a0;
        for (size_t j = 0; j < count; ++j)
            ends.push_back(a += plates[k + j] * step);
        result.push_back(ends);
        k += count;
    }
    if (k != plates.size())
        throw std::runtime_error("plates left over after the last arc");
    return result;
}

// Distance along arc (metres) from angle a to the nearest junction of either ring on that arc.
double clearance(double a, size_t arcIndex, const std::vector<Arc>& arcs,
                 const std::vector<std::vector<std::vector<double>>>& ringJunctions)
{
    double nearest = 1e9;
    for (const auto& ring : ringJunctions)
        for (double j : ring[arcIndex])
            nearest = std::min(nearest, std::fabs(rad(a - j)) * arcs[arcIndex].r);
    return nearest;
}

// The concrete footing of the three footing products: the arc fit's inputs and where its two points
// lie (the left corner or side arc, and the top arc).
struct Footing
{
    double rc, rt, width, dropC, top, limit; // as fitArcAngles takes them (metres, degrees)
    size_t leftArc, topArc, rightArc;        // arc indices of a1, a2 and 180 - a1
};

// Picks the two footing points on the row's arcs, writes "x1" and "x2" and checks that the
// program's arc fit finds them again: within its ten steps, strictly inside their ranges and at
// least 3 cm of arc away from every plate junction, so the centreline splits into three pieces
// without tiny segments.
void addFooting(BvCatalogueRow& row, const Footing& f, const std::vector<Arc>& arcs, const Rings& rings,
                double L)
{
    const std::vector<std::vector<std::vector<double>>> ringJunctions{junctions(arcs, rings.ring1, L),
                                                                      junctions(arcs, rings.ring2, L)};
    const double minClearance = 0.03;
    auto pointsClear = [&](double a1, double a2)
    {
        return a1 > 180.0 - f.limit && a1 < 180.0 && a2 > 90.0 && a2 < 180.0 - f.limit &&
               clearance(a1, f.leftArc, arcs, ringJunctions) >= minClearance &&
               clearance(a2, f.topArc, arcs, ringJunctions) >= minClearance &&
               clearance(180.0 - a2, f.topArc, arcs, ringJunctions) >= minClearance &&
               clearance(180.0 - a1, f.rightArc, arcs, ringJunctions) >= minClearance;
    };
    // Candidates from the middle of the corner arc and from the top arc near the corner.
    for (double s1 : {0.5, 0.4, 0.6, 0.3, 0.7})
        for (double s2 : {0.75, 0.65, 0.85, 0.55, 0.9})
        {
            const double a1 = 180.0 - s1 * f.limit;
            const double a2 = 90.0 + s2 * (90.0 - f.limit);
            if (!pointsClear(a1, a2))
                continue;
            const double p1x = f.rc * std::cos(rad(a1)) + f.rc - 0.5 * f.width;
            const double p1y = f.rc * std::sin(rad(a1)) + f.top - f.dropC;
            const double p2x = f.rt * std::cos(rad(a2));
            const double p2y = f.rt * std::sin(rad(a2)) + f.top - f.rt;
            const double x1 = BvCatalogueRow::rounded((p2x - p1x) * 1000.0, footPlaces);
            const double x2 = BvCatalogueRow::rounded((p2y - p1y) * 1000.0, footPlaces);
            if (x1 <= 0.0 || x2 <= 0.0)
                continue;
            const double dx = x1 / 1000.0, dy = x2 / 1000.0;
            const auto [fa1, fa2] =
                BvGeometryUtils::fitArcAngles(f.rc, f.rt, f.width, f.dropC, f.top, f.limit, dx, dy, false);
            const double rx =
                f.rt * std::cos(rad(fa2)) - (f.rc * std::cos(rad(fa1)) + (f.rc - f.width * 0.5)) - dx;
            const double ry = (f.rt * std::sin(rad(fa2)) + (f.top - f.rt)) -
                              (f.rc * std::sin(rad(fa1)) + (f.top - f.dropC)) - dy;
            if (std::hypot(rx, ry) < (dx + dy) * 5e-5 && pointsClear(fa1, fa2))
            {
                row.addDouble("x1", x1, footPlaces);
                row.addDouble("x2", x2, footPlaces);
                return;
            }
        }
    throw std::runtime_error("no footing points the arc fit finds");
}

// Everything a row's lists need: catalogue order is the laying order reversed for the groups whose
// builders reverse it (C, E, R, HPE).
void addLists(BvCatalogueRow& row, const Rings& rings, bool reversedGroup, bool withOffsets)
{
    std::vector<int> list1 = rings.ring1, list2 = rings.ring2;
    if (reversedGroup)
    {
        std::reverse(list1.begin(), list1.end());
        std::reverse(list2.begin(), list2.end());
    }
    std::vector<int> offsets(list1.size(), 0);
    if (withOffsets)
        for (size_t i = 0; i < offsets.size(); ++i)
            offsets[i] = i % 3 == 1 ? 2 : 0;
    row.addIntArray("Intervalli-piastra-1", list1);
    row.addIntArray("Intervalli-piastra-2", list2);
    row.addIntArray("Intervalli-offset-long", offsets);
}

// A new row with its profile name; the code is given once the rows are ordered by span.
BvCatalogueRow startRow(const Profile& p)
{
    BvCatalogueRow row;
    row.addText("Codice", "");
    row.addText("Tipologia", p.name);
    return row;
}

// The interval length the builders derive: the developed length as written, over the intervals.
double intervalLength(const Profile& p, int intervals)
{
    return BvCatalogueRow::rounded(intervals * p.interval, lengthPlaces) / intervals;
}

void addDevelopment(BvCatalogueRow& row, const Profile& p, int intervals)
{
    row.addDouble("Sviluppo", intervals * p.interval, lengthPlaces);
}

// A radius in metres as the catalogue gives it (whole thousandths of a millimetre).
double roundedRadius(double metresValue)
{
    return BvCatalogueRow::rounded(metresValue * 1000.0, millimetres) / 1000.0;
}

// The interval and plate counts and the top arc, which every row has in this order.
void addPlatesAndTop(BvCatalogueRow& row, int intervals, const Rings& rings, double rt, double at)
{
    row.addInt("Intervalli totali", intervals);
    row.addInt("Piastre totali", static_cast<int>(rings.ring1.size()));
    row.addDouble("Rt", rt * 1000.0, millimetres);
    row.addDouble("at", at, degreesPlaces);
}

void addCorner(BvCatalogueRow& row, double rc, double ac)
{
    row.addDouble("Rc", rc * 1000.0, millimetres);
    row.addDouble("ac", ac, degreesPlaces);
}

// The plate lists and the longitudinal overlap that end every row.
void addTail(BvCatalogueRow& row, const Profile& p, const Rings& rings, bool reversedGroup, bool withOffsets)
{
    addLists(row, rings, reversedGroup, withOffsets);
    row.addDouble("Sovrap-long", p.overlap, 1);
}

// Span, rise, area, developed length and step height of the closed shapes with a step height.
void addClosedHead(BvCatalogueRow& row, const Profile& p, int intervals, double S, double F,
                   const std::vector<Arc>& arcs, double stepHeight)
{
    row.addDouble("Luce max", S, metres);
    row.addDouble("Freccia tot", F, metres);
    row.addDouble("Area", enclosedArea(arcs), areaPlaces);
    addDevelopment(row, p, intervals);
    row.addDouble("Step h", stepHeight, stepPlaces);
}

// Spans, rises, area, developed length and step height of the two arches on footings.
void addFootedArchHead(BvCatalogueRow& row, const Profile& p, int intervals, double S, double La, double F,
                       double Fs, const std::vector<Arc>& arcs, double stepHeight)
{
    row.addDouble("Luce max", S, metres);
    row.addDouble("Luce app", La, metres);
    row.addDouble("Freccia tot", F, metres);
    row.addDouble("Freccia sup", Fs, metres);
    row.addDouble("Area", enclosedArea(arcs), areaPlaces);
    addDevelopment(row, p, intervals);
    row.addDouble("Step h", stepHeight, stepPlaces);
}

using RowMaker = std::function<BvCatalogueRow(int k)>;

// ---------------------------------------------------------------------------------------------
// C: a closed circle. Its radius is the developed radius rounded up, the span 1 cm less than the
// diameter, so that every plate fits on the circle.
RowMaker circular(const Profile& p, int firstIntervals, int intervalStep)
{
    return [=](int k)
    {
        const int N = firstIntervals + intervalStep * (k - 1);
        const double developed = BvCatalogueRow::rounded(N * p.interval, lengthPlaces);
        const double r0 = developed / (2.0 * pi) * 1000.0;
        double rt = std::ceil(r0 / 5.0) * 5.0;
        if (rt > 1.008 * r0)
            rt = std::ceil(r0);
        rt /= 1000.0;
        const Rings rings = layRings({N}, p.maxPlate);
        BvCatalogueRow row = startRow(p);
        row.addDouble("Luce max", 2.0 * rt - 0.01, metres);
        row.addDouble("Area", pi * rt * rt, areaPlacesCircle);
        addDevelopment(row, p, N);
        addPlatesAndTop(row, N, rings, rt, 360.0);
        addTail(row, p, rings, true, false);
        return row;
    };
}

// ---------------------------------------------------------------------------------------------
// R family: a pipe-arch of two corner arcs, a top and a bottom arc meeting tangentially. The corner
// angle and the interval counts of the arcs are chosen; the top angle follows from closing the ring
// with a bottom arc of whole intervals.
struct RShape
{
    double rt, at, rc, ac, rb, ab;
};

RShape solvePipeArch(double L, int nc, int nt, int nb, double ac)
{
    const double rc = nc * L / rad(ac);
    auto bottomRadius = [&](double at)
    {
        const double rt = nt * L / rad(at);
        const double phi = rad(90.0 - at / 2.0 - ac);
        return rc + (rt - rc) * std::sin(rad(at / 2.0)) / std::cos(phi);
    };
    auto residual = [&](double at) { return rad(360.0 - at - 2.0 * ac) * bottomRadius(at) - nb * L; };
    const double lo = std::max(180.0 - 2.0 * ac, 0.0) + 1e-6, hi = 360.0 - 2.0 * ac - 1e-6;
    const int samples = 4000;
    for (int i = 0; i < samples; ++i)
    {
        double a = lo + (hi - lo) * i / samples, b = lo + (hi - lo) * (i + 1) / samples;
        if (residual(a) * residual(b) > 0.0 || bottomRadius(a) <= rc)
            continue;
        for (int j = 0; j < 200; ++j)
        {
            const double m = 0.5 * (a + b);
            (residual(a) * residual(m) <= 0.0 ? b : a) = m;
        }
        const double at = BvCatalogueRow::rounded(0.5 * (a + b), degreesPlaces);
        RShape s;
        s.at = at;
        s.ac = ac;
        s.rt = roundedRadius(nt * L / rad(at));
        s.rc = roundedRadius(rc);
        const double phi = rad(90.0 - at / 2.0 - ac);
        s.rb = roundedRadius(s.rc + (s.rt - s.rc) * std::sin(rad(at / 2.0)) / std::cos(phi));
        s.ab = BvCatalogueRow::rounded(deg(nb * L / s.rb), degreesPlaces);
        return s;
    }
    throw std::runtime_error("no pipe-arch closes with these arcs");
}

struct PipeArchSeries
{
    const Profile* profile;
    int firstIntervals;  // N of row 1; N grows by 2 per row
    int cornerIntervals; // n_c of row 1
    int cornerGrowth;    // rows per extra corner interval
    double topShare;     // share of the rest on the top arc
    double cornerAngle;  // degrees
};

RowMaker pipeArch(const PipeArchSeries& series)
{
    return [=](int k)
    {
        const Profile& p = *series.profile;
        const int N = series.firstIntervals + 2 * (k - 1);
        const int nc = series.cornerIntervals + (k - 1) / series.cornerGrowth;
        const int rest = N - 2 * nc;
        const int nt = static_cast<int>(std::lround(rest * series.topShare));
        const int nb = rest - nt;
        BvCatalogueRow row = startRow(p);
        const double L = intervalLength(p, N);
        const RShape s = solvePipeArch(L, nc, nt, nb, series.cornerAngle);
        const double th = rad((360.0 - s.at) / 2.0);
        const double sx = (s.rt - s.rc) * std::sin(th), cy = (s.rt - s.rc) * std::cos(th);
        const double phi = rad(90.0 - s.at / 2.0 - s.ac);
        const double F = s.rt + cy + s.rb + (s.rb - s.rc) * std::sin(phi);
        const double S = 2.0 * ((s.rt - s.rc) * std::sin(rad(s.at / 2.0)) + s.rc);
        const std::vector<Arc> arcs{{s.rc, -sx, F - s.rt - cy, 90 + s.at / 2 + s.ac, 90 + s.at / 2},
                                    {s.rt, 0.0, F - s.rt, 90 + s.at / 2, 90 - s.at / 2},
                                    {s.rc, sx, F - s.rt - cy, 90 - s.at / 2, 90 - s.at / 2 - s.ac},
                                    {s.rb, 0.0, s.rb, 90 - s.at / 2 - s.ac, 90 - s.at / 2 - s.ac - s.ab}};
        const Rings rings = layRings({nc, nt, nc, nb}, p.maxPlate);
        junctions(arcs, rings.ring1, L);
        junctions(arcs, rings.ring2, L);
        addClosedHead(row, p, N, S, F, arcs, F - s.rt * (1.0 - std::cos(rad(s.at / 2.0))));
        addPlatesAndTop(row, N, rings, s.rt, s.at);
        addCorner(row, s.rc, s.ac);
        row.addDouble("Rb", s.rb * 1000.0, millimetres);
        row.addDouble("ab", s.ab, degreesPlaces);
        addTail(row, p, rings, true, true);
        return row;
    };
}

// ---------------------------------------------------------------------------------------------
// E and HPE: an upright oval of two side arcs (radius Rc, angle ac) and a top and bottom arc (radius
// Rt, angle at = 180 - ac). HPE adds the concrete footings at its shoulders.
RowMaker oval(const Profile& p, int firstIntervals, bool footings)
{
    return [=](int k)
    {
        const int N = firstIntervals + 2 * ((k - 1) / 2);
        const int nt = static_cast<int>(std::lround(0.2 * N));
        const int ns = N / 2 - nt;
        const double ac = 96.0 + 2.0 * (k % 5);
        const double at = 180.0 - ac;
        BvCatalogueRow row = startRow(p);
        const double L = intervalLength(p, N);
        const double rc = roundedRadius(ns * L / rad(ac));
        const double rt = roundedRadius(nt * L / rad(at));
        const double S =
            BvCatalogueRow::rounded(2.0 * rc + 2.0 * (rt - rc) * std::cos(rad(ac / 2.0)), metres);
        const double F =
            BvCatalogueRow::rounded(2.0 * rt - 2.0 * (rt - rc) * std::sin(rad(ac / 2.0)), metres);
        const std::vector<Arc> arcs{{rc, rc - S / 2, F / 2, 180 + ac / 2, 180 - ac / 2},
                                    {rt, 0.0, F - rt, 180 - ac / 2, ac / 2},
                                    {rc, S / 2 - rc, F / 2, ac / 2, -ac / 2},
                                    {rt, 0.0, rt, -ac / 2, -ac / 2 - at}};
        const Rings rings = layRings({ns, nt, ns, nt}, p.maxPlate);
        junctions(arcs, rings.ring1, L);
        junctions(arcs, rings.ring2, L);
        addClosedHead(row, p, N, S, F, arcs, F - rt * (1.0 - std::sin(rad(ac / 2.0))));
        addPlatesAndTop(row, N, rings, rt, at);
        addCorner(row, rc, ac);
        if (footings)
            addFooting(row, {rc, rt, S, F / 2.0, F, ac / 2.0, 0, 1, 2}, arcs, rings, L);
        else
        {
            // The bottom arc of the oval, which the E builders do not read.
            row.addDouble("Rb", rt * 1000.0, millimetres);
            row.addDouble("ab", at, degreesPlaces);
        }
        addTail(row, p, rings, true, true);
        return row;
    };
}

// ---------------------------------------------------------------------------------------------
// A: one circular arc standing on the laying plane.
RowMaker singleArch(const Profile& p)
{
    return [=](int k)
    {
        const int evenN = 12 + 2 * ((k - 1) / 3);
        const double sweeps[] = {180.0, 150.0, 120.0};
        const double target = sweeps[(k - 1) % 3];
        BvCatalogueRow row = startRow(p);
        const double L = intervalLength(p, evenN);
        const double rt = roundedRadius(evenN * L / rad(target));
        const double at = BvCatalogueRow::rounded(deg(evenN * L / rt), degreesPlaces);
        const double F = rt * (1.0 - std::cos(rad(at / 2.0)));
        const double S = at <= 180.0 ? 2.0 * rt * std::sin(rad(at / 2.0)) : 2.0 * rt;
        const Rings rings = layRings({evenN}, p.maxPlate);
        row.addDouble("Luce max", S, metres);
        row.addDouble("Freccia tot", F, metres);
        row.addDouble("Area", 0.5 * rt * rt * (rad(at) - std::sin(rad(at))), areaPlaces);
        addDevelopment(row, p, evenN);
        addPlatesAndTop(row, evenN, rings, rt, at);
        addTail(row, p, rings, false, true);
        return row;
    };
}

// ---------------------------------------------------------------------------------------------
// HPA: top arc, two corner arcs and two foot arcs that turn inwards down to the laying plane.
RowMaker highArch(const Profile& p)
{
    return [=](int k)
    {
        const int N = 30 + 2 * (k - 1);
        const int nf = 3 + (k - 1) / 8;
        const int nc = 4 + (k - 1) / 7;
        const int nt = N - 2 * nf - 2 * nc;
        const double ac = 50.0 + (k % 3);
        const double af = 28.0 + (k % 4);
        const double at = 180.0 - 2.0 * ac;
        BvCatalogueRow row = startRow(p);
        const double L = intervalLength(p, N);
        const double rt = roundedRadius(nt * L / rad(at));
        const double rc = roundedRadius(nc * L / rad(ac));
        const double rf = roundedRadius(nf * L / rad(af));
        const double S = BvCatalogueRow::rounded(2.0 * rc + 2.0 * (rt - rc) * std::cos(rad(ac)), metres);
        const double Fs = BvCatalogueRow::rounded(rt - (rt - rc) * std::sin(rad(ac)), metres);
        const double F = BvCatalogueRow::rounded(Fs + rf * std::sin(rad(af)), metres);
        const double La = S - 2.0 * rf * (1.0 - std::cos(rad(af)));
        const double cy = F - Fs;
        const std::vector<Arc> arcs{{rf, rf - S / 2, cy, 180 + af, 180},
                                    {rc, rc - S / 2, cy, 180, 180 - ac},
                                    {rt, 0.0, F - rt, 180 - ac, 90 - at / 2},
                                    {rc, S / 2 - rc, cy, ac, 0},
                                    {rf, S / 2 - rf, cy, 0, -af}};
        const Rings rings = layRings({nf, nc, nt, nc, nf}, p.maxPlate);
        addFootedArchHead(row, p, N, S, La, F, Fs, arcs, F - rt * (1.0 - std::cos(rad(at / 2.0))));
        addPlatesAndTop(row, N, rings, rt, at);
        addCorner(row, rc, ac);
        row.addDouble("Rf", rf * 1000.0, millimetres);
        row.addDouble("af", af, degreesPlaces);
        addFooting(row, {rc, rt, S, Fs, F, ac, 1, 2, 3}, arcs, rings, L);
        addTail(row, p, rings, false, true);
        return row;
    };
}

// ---------------------------------------------------------------------------------------------
// LPA: a top arc and two corner arcs whose centres stand above the laying plane, the corners
// reaching e degrees below their centres.
RowMaker lowArch(const Profile& p)
{
    return [=](int k)
    {
        const int N = 20 + 2 * ((k - 1) / 2);
        const int nc = 5 + (k - 1) / 12;
        const int nt = N - 2 * nc;
        const double upper = 58.0 + (k % 5); // ac - e: the corner above its centre
        const double e = 14.0 + 2.0 * (k % 4);
        const double ac = upper + e;
        const double at = 180.0 - 2.0 * upper;
        BvCatalogueRow row = startRow(p);
        const double L = intervalLength(p, N);
        const double rt = roundedRadius(nt * L / rad(at));
        const double rc = roundedRadius(nc * L / rad(ac));
        const double S = BvCatalogueRow::rounded(2.0 * rc + 2.0 * (rt - rc) * std::cos(rad(upper)), metres);
        const double Fs = BvCatalogueRow::rounded(rt - (rt - rc) * std::sin(rad(upper)), metres);
        const double F = BvCatalogueRow::rounded(Fs + rc * std::sin(rad(e)), metres);
        const double La = S - 2.0 * rc * (1.0 - std::cos(rad(e)));
        const double cy = F - Fs;
        const std::vector<Arc> arcs{{rc, rc - S / 2, cy, 180 + e, 180 + e - ac},
                                    {rt, 0.0, F - rt, 180 - upper, upper},
                                    {rc, S / 2 - rc, cy, upper, -e}};
        const Rings rings = layRings({nc, nt, nc}, p.maxPlate);
        addFootedArchHead(row, p, N, S, La, F, Fs, arcs, F - rt * (1.0 - std::sin(rad(upper))));
        addPlatesAndTop(row, N, rings, rt, at);
        addCorner(row, rc, ac);
        addFooting(row, {rc, rt, S, Fs, F, upper, 0, 1, 2}, arcs, rings, L);
        addTail(row, p, rings, false, true);
        return row;
    };
}

// The two rows every copy of this program carries as they are.
const char* const givenC1 = R"(  {
    "Codice": "C-1",
    "Tipologia": "K200",
    "Luce max": 1.57,
    "Area": 1.96,
    "Sviluppo": 4.93,
    "Intervalli totali": 21,
    "Piastre totali": 3,
    "Rt": 790.0,
    "at": 360.0,
    "Intervalli-piastra-1": [7, 7, 7],
    "Intervalli-piastra-2": [7, 7, 7],
    "Intervalli-offset-long": [0, 0, 0],
    "Sovrap-long": 100.0
  })";
const char* const givenR1 = R"(  {
    "Codice": "R-1",
    "Tipologia": "K200",
    "Luce max": 2.194238,
    "Freccia tot": 1.686151,
    "Area": 2.884,
    "Sviluppo": 6.11,
    "Step h": 1.032,
    "Intervalli totali": 26,
    "Piastre totali": 5,
    "Rt": 1146.83,
    "at": 129.15,
    "Rc": 633.624,
    "ac": 85.0,
    "Rb": 1548.839,
    "ab": 60.853,
    "Intervalli-piastra-1": [7, 4, 4, 7, 4],
    "Intervalli-piastra-2": [7, 4, 7, 4, 4],
    "Intervalli-offset-long": [0, 2, 0, 0, 2],
    "Sovrap-long": 100.0
  })";

struct Catalogue
{
    const char* name;
    int rows;
    RowMaker make;
    std::function<std::string(int)> code; // code of row k (from 1)
    const char* givenFirstRow;            // null when row 1 is generated too
    double givenSpan;                     // "Luce max" of the given row
};

std::function<std::string(int)> numbered(const std::string& prefix)
{
    return [prefix](int k) { return prefix + "-" + std::to_string(k); };
}

std::vector<Catalogue> catalogues()
{
    return {
        {"K70_C", 11, circular(k70, 8, 2), numbered("C"), nullptr, 0.0},
        {"K100_C", 18, circular(k100, 14, 2), numbered("C"), nullptr, 0.0},
        {"K200_C", 79, circular(k200, 21, 1), numbered("C"), givenC1, 1.57},
        {"K100_E", 7, oval(k100, 18, false), numbered("E"), nullptr, 0.0},
        {"K200_E", 35, oval(k200, 22, false), numbered("E"), nullptr, 0.0},
        {"K100_R", 13, pipeArch({&k100, 22, 4, 6, 0.6, 85.0}),
         [](int k) { return "R-" + std::to_string(k) + (k <= 2 ? "N" : ""); }, nullptr, 0.0},
        {"K200_R", 21, pipeArch({&k200, 26, 4, 7, 11.0 / 18.0, 85.0}), numbered("R"), givenR1, 2.194238},
        {"K200_RA", 29, pipeArch({&k200, 26, 3, 8, 0.6, 80.0}), numbered("RA"), nullptr, 0.0},
        {"K200_TC", 29, pipeArch({&k200, 30, 5, 10, 0.55, 88.0}), numbered("TC"), nullptr, 0.0},
        {"K200_TR", 25, pipeArch({&k200, 32, 4, 8, 0.6, 82.0}), numbered("TR"), nullptr, 0.0},
        {"K200_A", 90, singleArch(k200), numbered("A"), nullptr, 0.0},
        {"K200_HPE", 42, oval(k200, 22, true), numbered("HPE"), nullptr, 0.0},
        {"K200_LPA", 42, lowArch(k200), numbered("LPA"), nullptr, 0.0},
        {"K200_HPA", 20, highArch(k200), numbered("HPA"), nullptr, 0.0},
    };
}

// The catalogue's text: the generated rows ordered by span (so sizes grow with the code number),
// after the given first row when there is one.
std::string catalogueText(const Catalogue& c)
{
    const int first = c.givenFirstRow ? 2 : 1;
    std::vector<BvCatalogueRow> rows;
    for (int k = first; k <= c.rows; ++k)
        rows.push_back(c.make(k));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BvCatalogueRow& a, const BvCatalogueRow& b)
                     { return a.number("Luce max") < b.number("Luce max"); });
    std::string text = "[\n";
    if (c.givenFirstRow)
    {
        if (!rows.empty() && rows.front().number("Luce max") < c.givenSpan)
            throw std::runtime_error("a generated row is smaller than the given first row");
        text += std::string(c.givenFirstRow) + (rows.empty() ? "\n" : ",\n");
    }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].setText("Codice", c.code(first + static_cast<int>(i)));
        text += rows[i].toJson() + (i + 1 < rows.size() ? ",\n" : "\n");
    }
    return text + "]\n";
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (const Catalogue& c : catalogues())
    {
        std::string text;
        try
        {
            text = catalogueText(c);
        }
        catch (const std::exception& e)
        {
            std::cerr << c.name << ": " << e.what() << "\n";
            return 1;
        }
        const std::string path = folder + "/" + c.name + ".json";
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out.flush())
        {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
