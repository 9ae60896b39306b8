#include <Eigen/Core>

#include "HxGeomAlgo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
using Polygon = std::vector<Eigen::Vector2d>;

Polygon rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct PointCase
{
    const char* name;
    Eigen::Vector2d point;
    bool inside;
};

// Expected answers are read off the drawn figures; every point is off the boundaries.
void expectCases(const std::vector<Polygon>& polygons, const std::vector<PointCase>& cases)
{
    for (const PointCase& c : cases)
        EXPECT_EQ(HxGeomAlgo::isInPolygon(polygons, c.point), c.inside) << c.name;
}
} // namespace

// Square 0..10 with a square hole 4..6.
TEST(HxGeomAlgo, isInPolygon_outerWithHole)
{
    const std::vector<Polygon> polygons = {rectangle(0, 0, 10, 10), rectangle(4, 4, 6, 6)};
    expectCases(polygons, {
                              {"inside", {2, 2}, true},
                              {"right of everything", {12, 5}, false},
                              {"left of everything", {-1, 5}, false},
                              {"above", {5, 11}, false},
                              {"in the hole", {5, 5}, false},
                              {"between hole and outer, right", {8, 5}, true},
                              // The ray along y = 4 runs through the hole's bottom corners and edge.
                              {"on the hole's bottom line, left of it", {2, 4}, true},
                              {"on the hole's top line, left of it", {2, 6}, true},
                              // The ray along y = 0 runs along the outer's bottom edge.
                              {"on the outer's bottom line, outside", {-3, 0}, false},
                          });
}

// A square with a notch cut down from the top to the vertex (5, 5), and a diamond whose right corner
// lies on the ray: vertices on the ray must be counted once when the boundary crosses it and twice (or
// never) when it only touches.
TEST(HxGeomAlgo, isInPolygon_raysThroughVertices)
{
    const Polygon notch = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    expectCases({notch}, {
                             {"left of the notch vertex", {2, 5}, true},
                             {"right of the notch vertex", {7, 5}, true},
                             {"in the notch", {5, 7}, false},
                             {"left of the square at the notch height", {-2, 5}, false},
                         });
    const Polygon diamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    expectCases({diamond}, {
                               {"centre, ray through the right corner", {5, 5}, true},
                               {"left of the left corner", {-1, 5}, false},
                               {"just inside the left corner", {0.5, 5}, true},
                               {"below the bottom corner", {5, -1}, false},
                           });
}

// The first polygon is the outer boundary: a second polygon outside it is a hole of nothing.
TEST(HxGeomAlgo, isInPolygon_onlyTheFirstPolygonAddsArea)
{
    const std::vector<Polygon> polygons = {rectangle(0, 0, 10, 10), rectangle(20, 0, 30, 10)};
    EXPECT_FALSE(HxGeomAlgo::isInPolygon(polygons, {25, 5}));
    EXPECT_TRUE(HxGeomAlgo::isInPolygon(polygons, {5, 5}));
}

// Face boundaries come as one open polyline per edge, in any direction; the pieces that join end to
// end form one loop. The same rectangle and hole as above, cut into pieces, give the same answers.
TEST(HxGeomAlgo, isInPolygon_boundaryGivenAsEdgePieces)
{
    const std::vector<Polygon> pieces = {
        {{0, 0}, {5, 0}, {10, 0}}, // bottom
        {{10, 10}, {10, 0}},       // right, reversed
        {{10, 10}, {0, 10}},       // top
        {{0, 0}, {0, 10}},         // left, reversed
        {{4, 4}, {6, 4}, {6, 6}},  // hole, two pieces
        {{6, 6}, {4, 6}, {4, 4}},  //
    };
    expectCases(pieces, {
                            {"inside", {2, 2}, true},
                            {"in the hole", {5, 5}, false},
                            {"outside", {12, 5}, false},
                            {"on the hole's bottom line", {2, 4}, true},
                        });
    // A circle sampled into one closed polyline is a loop of its own.
    Polygon circle;
    for (int i = 0; i <= 64; ++i)
        circle.emplace_back(std::cos(2 * M_PI * i / 64), std::sin(2 * M_PI * i / 64));
    EXPECT_TRUE(HxGeomAlgo::isInPolygon({circle}, {0.5, 0.0}));
    EXPECT_FALSE(HxGeomAlgo::isInPolygon({circle}, {0.9, 0.9}));
}

TEST(HxGeomAlgo, isInPolygon_degenerateInput)
{
    EXPECT_FALSE(HxGeomAlgo::isInPolygon({}, {0, 0}));
    EXPECT_FALSE(HxGeomAlgo::isInPolygon({Polygon{}}, {0, 0}));
    EXPECT_FALSE(HxGeomAlgo::isInPolygon({Polygon{{1, 1}}}, {1, 1}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(HxGeomAlgo::isInPolygon({rectangle(0, 0, 1, 1)}, {nan, 0.5}));
}
