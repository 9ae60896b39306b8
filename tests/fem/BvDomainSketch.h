#pragma once

#include "BvMesherDomain.h"

#include <cstdint>
#include <map>
#include <utility>

// Small meshed domains drawn by hand for the assembly and load tests: six-node triangles with
// shared corner and midside nodes, three-node lines and interfaces, node ids equal to positions.
class BvDomainSketch
{
public:
    typedef std::pair<double, double> Xy;

    // The shared node at (x, y), made on first use (stage 0, no fix flag).
    std::int64_t node(double x, double y);
    // A node of its own at (x, y), never shared (the second face of an interface).
    std::int64_t separateNode(double x, double y);
    // A six-node triangle over corners a, b, c (counter-clockwise), midside nodes shared; returns
    // its position in the triangle list.
    std::size_t triangle(const Xy& a, const Xy& b, const Xy& c, int flags, int stage, int topLayer = -1,
                         int product = -1, int side = -1);
    // nx x ny cells over [x0, x1] x [y0, y1], two counter-clockwise triangles each.
    void rectangle(double x0, double y0, double x1, double y1, int nx, int ny, int flags, int stage,
                   int topLayer = -1);
    // A three-node line from a to b (midside node at the middle) on nodes of its own.
    std::size_t line(const Xy& a, const Xy& b, int stage, int product);
    // An interface whose first face is (a0, a1, aMid) and second face new nodes at the same places.
    std::size_t interfaceOn(std::int64_t a0, std::int64_t a1, std::int64_t aMid, int flags, int stage);

    BvMesherDomain domain;

private:
    std::int64_t append(double x, double y);
    std::map<Xy, std::int64_t> m_shared;
};
