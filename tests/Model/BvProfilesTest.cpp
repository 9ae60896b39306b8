#include "BvProfiles.h"
#include "../Document/DocumentTestHelpers.h"
#include "BvProfileBase.h"
#include "HxShape.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using EdgePtr = boost::shared_ptr<HxShapeEdge>;

boost::shared_ptr<BvProfileBase> profile(int type)
{
    return BvProfiles::instance().getProfile(type);
}

// A straight centreline along +x with normals (0, 1, 0).
EdgePtr straightCentreline(int vertices, double spacing = 1.0)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    for (int i = 0; i < vertices; ++i)
    {
        edge->vertices().emplace_back(i * spacing, 0.0, 0.0, 0.0, 1.0, 0.0);
        edge->indices().push_back(i);
    }
    return edge;
}

// The strip as laid along the culvert axis: x = -z of the first swept section, y as drawn.
const HxShapeEdge& stripAtFirstVertex(const HxShape& shape)
{
    return *shape.edges().at(2);
}
} // namespace

TEST(BvProfiles, plateDimensionsPerProfile)
{
    struct Case
    {
        int type;
        double depth, pitch;
        int pitches;
        double plate, lap;
    };
    const Case cases[] = {{0, 0.0127, 0.03385, 28, 0.9478, 0.1},
                          {1, 0.022, 0.05, 18, 0.9, 0.12},
                          {2, 0.055, 0.1, 12, 1.2, 0.12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const auto p = profile(c.type);
        EXPECT_EQ(p->depth(), c.depth);
        EXPECT_NEAR(p->pitch(), c.pitch, 1e-15);
        EXPECT_EQ(p->pitchesPerPlate(), c.pitches);
        EXPECT_NEAR(p->plateLength(), c.plate, 1e-12);
        EXPECT_EQ(p->lapLength(), c.lap);
    }
    // One shared object per profile.
    EXPECT_EQ(profile(2), profile(2));
}

TEST(BvProfiles, unknownTypeIsRefused)
{
    for (int type : {3, -1})
        DocumentTest::expectBvException([type] { profile(type); },
                                        "BvProfiles::getProfile: Unknown profile type", "getProfile",
                                        "BvProfiles.cpp");
}

TEST(BvProfiles, sectionsRunFromCrestToValley)
{
    // Reference vertices of the three half-wave sections (two arcs joined through the inflection point).
    struct Case
    {
        int type;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {{0,
                           {{0, 0.00635},
                            {0.003981, 0.005891},
                            {0.007754, 0.004539},
                            {0.010811, 0.003026},
                            {0.013868, 0.001513},
                            {0.016925, 0},
                            {0.019982, -0.001513},
                            {0.023039, -0.003026},
                            {0.026096, -0.004539},
                            {0.029869, -0.005891},
                            {0.03385, -0.00635}}},
                          {1,
                           {{0, 0.011},
                            {0.0097, 0.009716},
                            {0.018733, 0.005954},
                            {0.025, 0},
                            {0.031267, -0.005954},
                            {0.0403, -0.009716},
                            {0.05, -0.011}}},
                          {2,
                           {{0, 0.0275},
                            {0.021577, 0.023078},
                            {0.039674, 0.010524},
                            {0.05, 0},
                            {0.060326, -0.010524},
                            {0.078423, -0.023078},
                            {0.1, -0.0275}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const auto p = profile(c.type);
        const auto& section = *p->section();
        EXPECT_EQ(section.edgeType(), 3);
        ASSERT_EQ(section.vertices().size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            const HxVertex& v = section.vertices()[i];
            EXPECT_NEAR(v.x, c.points[i].first, 1e-6) << i;
            EXPECT_NEAR(v.y, c.points[i].second, 1e-6) << i;
            EXPECT_EQ(v.z, 0.0);
            EXPECT_GT(v.ny, 0.0) << i; // normals on the +y side
            EXPECT_NEAR(std::hypot(v.nx, v.ny), 1.0, 1e-12);
        }
        EXPECT_NEAR(section.vertices().front().nx, 0.0, 1e-12);
        EXPECT_NEAR(section.vertices().back().nx, 0.0, 1e-12);
        EXPECT_NEAR(p->depth(), section.vertices().front().y - section.vertices().back().y, 1e-12);

        const auto& flat = *p->secondSection();
        ASSERT_EQ(flat.vertices().size(), 2u);
        for (const HxVertex& v : flat.vertices())
        {
            EXPECT_EQ(v.y, 0.0);
            EXPECT_EQ(v.ny, 1.0);
        }
        EXPECT_NEAR(flat.vertices()[1].x, p->pitch(), 1e-15);
    }
}

TEST(BvExtrudeProfile, stripsOfSectionsAndExtensions)
{
    struct Case
    {
        const char* name;
        int type, count;
        bool flat, extendStart, extendEnd;
        size_t vertices;
        double firstX, firstY, lastX, lastY;
    };
    const Case cases[] = {
        // Two K200 sections: the second is flipped, so the wave ends on a crest.
        {"two sections", 2, 2, false, false, false, 13, 0.0, 0.0275, 0.2, 0.0275},
        // Half a section before and after: 4 + 6 + 3 vertices, the crest at x = 0 appearing once.
        {"extended", 2, 1, false, true, true, 13, -0.05, 0.0, 0.15, 0.0},
        {"extended start", 2, 1, false, true, false, 10, -0.05, 0.0, 0.1, -0.0275},
        {"flat ignores extensions", 1, 4, true, true, true, 5, 0.0, 0.0, 0.2, 0.0},
        {"K70 three sections", 0, 3, false, false, false, 31, 0.0, 0.00635, 0.10155, -0.00635},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto shape = BvProfiles::extrudeProfile(profile(c.type), straightCentreline(2), c.count, c.flat,
                                                      c.extendStart, c.extendEnd);
        const auto& strip = stripAtFirstVertex(*shape);
        ASSERT_EQ(strip.vertices().size(), c.vertices);
        EXPECT_EQ(strip.indices().size(), c.vertices);
        EXPECT_EQ(strip.indices().back(), static_cast<std::int32_t>(c.vertices - 1));
        // Straight centreline along +x at the origin: the strip's x lies along -z, its y along +y.
        const HxVertex& first = strip.vertices().front();
        const HxVertex& last = strip.vertices().back();
        EXPECT_NEAR(-first.z, c.firstX, 1e-12);
        EXPECT_NEAR(first.y, c.firstY, 1e-6);
        EXPECT_NEAR(-last.z, c.lastX, 1e-12);
        EXPECT_NEAR(last.y, c.lastY, 1e-6);
        for (size_t i = 1; i < strip.vertices().size(); ++i)
            EXPECT_LT(strip.vertices()[i].z, strip.vertices()[i - 1].z)
                << "x must grow without repeats, at " << i;
    }

    const auto twoSections =
        BvProfiles::extrudeProfile(profile(2), straightCentreline(1), 2, false, false, false);
    const auto& strip = stripAtFirstVertex(*twoSections);
    EXPECT_NEAR(strip.vertices()[6].z, -0.1, 1e-15);
    EXPECT_NEAR(strip.vertices()[6].y, -0.0275, 1e-15); // the valley between the two sections
    // The second section is flipped: its normals' x turns with its y, and x runs along -z.
    EXPECT_NEAR(strip.vertices()[8].nz, profile(2)->section()->vertices()[2].nx, 1e-15);
    EXPECT_NEAR(strip.vertices()[8].y, -profile(2)->section()->vertices()[2].y, 1e-15);
}

TEST(BvExtrudeProfile, sweepGivesOneStripPerVertexJoinedByTriangles)
{
    const int N = 4;
    const auto shape =
        BvProfiles::extrudeProfile(profile(1), straightCentreline(N, 0.5), 3, false, false, false);
    const size_t w = 7 + 6 + 6;
    ASSERT_EQ(shape->edges().size(), 4u);
    ASSERT_EQ(shape->faces().size(), 1u);
    const auto& face = *shape->faces()[0];
    EXPECT_EQ(face.vertices().size(), N * w);
    EXPECT_EQ(face.triangles().size(), 2 * (N - 1) * (w - 1));
    EXPECT_EQ(face.triangles()[0], HxTriangle(0, static_cast<std::int32_t>(w), 1));
    EXPECT_EQ(face.triangles()[1],
              HxTriangle(1, static_cast<std::int32_t>(w), static_cast<std::int32_t>(w + 1)));
    // Near and far runs follow the centreline at the strip's two ends.
    const auto& nearRun = *shape->edges()[0];
    const auto& farRun = *shape->edges()[1];
    ASSERT_EQ(nearRun.vertices().size(), static_cast<size_t>(N));
    ASSERT_EQ(farRun.vertices().size(), static_cast<size_t>(N));
    EXPECT_EQ(nearRun.indices(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_NEAR(nearRun.vertices()[3].x, 1.5, 1e-15);
    EXPECT_NEAR(nearRun.vertices()[3].z, 0.0, 1e-15);
    EXPECT_NEAR(farRun.vertices()[3].z, -0.15, 1e-15);
    // The strips at the first and last centreline vertex.
    EXPECT_EQ(shape->edges()[2]->vertices().front().x, 0.0);
    EXPECT_NEAR(shape->edges()[3]->vertices().front().x, 1.5, 1e-15);
    EXPECT_EQ(shape->edges()[3]->edgeType(), 3);
}

TEST(BvExtrudeProfile, sectionFollowsTheVertexNormal)
{
    // A vertex at (2, 1) whose normal points along +x: the section's y runs along +x, and t = e x v
    // = (0, -1, 0) carries z.
    auto centreline = boost::make_shared<HxShapeEdge>();
    centreline->vertices().emplace_back(2.0, 1.0, 0.0, 1.0, 0.0, 0.0);
    centreline->indices().push_back(0);
    const auto shape = BvProfiles::extrudeProfile(profile(2), centreline, 1, false, false, false);
    ASSERT_EQ(shape->edges().size(), 3u); // one strip for a single vertex
    const auto& face = *shape->faces()[0];
    EXPECT_EQ(face.vertices().size(), 7u);
    EXPECT_TRUE(face.triangles().empty());
    const HxVertex& crest = shape->edges()[2]->vertices()[0];
    EXPECT_NEAR(crest.x, 2.0275, 1e-15);
    EXPECT_NEAR(crest.y, 1.0, 1e-15);
    EXPECT_NEAR(crest.z, 0.0, 1e-15);
    EXPECT_NEAR(crest.nx, 1.0, 1e-12); // the section normal (0, 1, 0) maps onto the vertex normal
    const HxVertex& valley = shape->edges()[2]->vertices()[6];
    EXPECT_NEAR(valley.x, 2.0 - 0.0275, 1e-15);
    EXPECT_NEAR(valley.z, -0.1, 1e-15);
}

TEST(BvExtrudeProfile, refusesExtensionsThatCannotBeMade)
{
    // A section with an even vertex count cannot be mirrored about its middle vertex.
    struct EvenProfile : BvProfileBase
    {
        EvenProfile() : BvProfileBase(0.0275, 0.1, 46.33, 0.05485)
        {
            section()->vertices().pop_back();
            section()->indices().pop_back();
        }
        double depth() const override { return 0.055; }
        int pitchesPerPlate() const override { return 12; }
        double lapLength() const override { return 0.12; }
    };
    const auto even = boost::make_shared<EvenProfile>();
    for (auto flags : {std::make_pair(true, false), std::make_pair(false, true)})
    {
        DocumentTest::expectBvException(
            [&]
            { BvProfiles::extrudeProfile(even, straightCentreline(2), 2, false, flags.first, flags.second); },
            "Cannot create long overlap with even number of vertices in source edge", "extrudeProfile");
    }
    // Flat sections never extend.
    EXPECT_NO_THROW(BvProfiles::extrudeProfile(even, straightCentreline(2), 2, true, true, true));
    // An end overlap without a section before it has nothing to mirror.
    EXPECT_THROW(BvProfiles::extrudeProfile(profile(2), straightCentreline(2), 0, false, false, true),
                 BvException);
    const auto startOnly =
        BvProfiles::extrudeProfile(profile(2), straightCentreline(2), 0, false, true, true);
    EXPECT_EQ(startOnly->edges()[2]->vertices().size(), 4u + 3u);
}
