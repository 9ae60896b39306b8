#include "BuilderFixtures.h"
#include "BvException.h"
#include "BvMesherDomain.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductBuilderPrivateC.h"
#include "BvProductBuilderPrivateE.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvScenePalette.h"
#include "BvSoilBlock.h"
#include "HxBndBox.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

// build end to end for the closed products, and the skyline checks of their soil contour.
namespace
{
using BuilderTest::PresetFolder;

struct Built
{
    boost::shared_ptr<BvProductBuilder> builder;
    std::string error;
    std::string messages;
};

// A fresh builder of type on the group's fixture row, with the given row changes, then build.
Built build(PresetFolder& folder, BvProductType::Value type,
            const std::function<void(BvProductData&)>& change = {}, double fine = 0.06, double soil = 0.4)
{
    Built b;
    BvProductData row = BuilderTest::rowAt(type, folder.install(type, {BuilderTest::rowOfType(type)}));
    row.soil_height = 1.0;
    row.soil_width_left = 2.0;
    row.soil_width_right = 2.0;
    if (change)
        change(row);
    b.builder = BvProductBuilderFactory::instance().createBuilder(type);
    b.builder->index = 2;
    b.builder->setMeshSizes(fine, soil);
    b.builder->setParameters(row);
    VantrelTest::StreamCapture errors(std::cerr);
    VantrelTest::StreamCapture notes(std::cout);
    b.error = BuilderTest::messageOf([&] { b.builder->build(); });
    b.messages = errors.text();
    return b;
}

const BvProductBuilderPrivate& data(const Built& b)
{
    return *b.builder->privateData();
}

// The display lists: sheetShapes steel shapes then one soil block from z = -4 L to 0, every shape
// committed with its palette material; visualShapes hands them out in that order.
void expectDisplay(const Built& b, size_t sheetShapes)
{
    const BvProductBuilderPrivate& p = data(b);
    const BvScenePalette& palette = BvScenePalette::instance();
    EXPECT_EQ(p.structureShapes.size(), sheetShapes);
    ASSERT_EQ(p.soilShapes.size(), 1u);
    for (const auto& shape : p.structureShapes)
        EXPECT_TRUE(shape->isCommitted() && shape->material() == palette.steelMaterial);
    EXPECT_TRUE(p.soilShapes[0]->isCommitted() && p.soilShapes[0]->material() == palette.soilMaterial);
    const double L = BvProfiles::instance().getProfile(b.builder->profileType())->plateLength();
    EXPECT_NEAR(p.soilShapes[0]->boundingBox().minCoord(2), -4.0 * L, 1e-9);
    EXPECT_NEAR(p.soilShapes[0]->boundingBox().maxCoord(2), 0.0, 1e-9);
    const BvProductBuilderVRepContainer shapes = b.builder->visualShapes();
    ASSERT_EQ(shapes.size(), sheetShapes + 1);
    EXPECT_EQ(shapes.back(), p.soilShapes[0]);
}

const std::vector<BvProductType::Value> closedTypes{
    BvProductType::C_70,   BvProductType::C_100, BvProductType::C_200, BvProductType::E_100,
    BvProductType::E_200,  BvProductType::R_100, BvProductType::R_200, BvProductType::RA_200,
    BvProductType::TC_200, BvProductType::TR_200};
} // namespace

TEST(BvProductBuilderBuild, closedProductsBuildAValidDomainFromTheirFixtureRow)
{
    PresetFolder folder;
    for (BvProductType::Value type : closedTypes)
    {
        SCOPED_TRACE(BvProductType::toString(type));
        const Built b = build(folder, type);
        ASSERT_EQ(b.error, "");
        const BvProductBuilderPrivate& p = data(b);
        EXPECT_TRUE(p.built);

        // Seven counter-clockwise lines, each starting where the one before ends, normals into the
        // block, max(1, round(length / size)) segments.
        ASSERT_EQ(p.soilContourEdges.size(), 7u);
        double twiceArea = 0.0;
        for (size_t k = 0; k < 7; ++k)
        {
            const std::vector<HxVertex>& v = p.soilContourEdges[k]->vertices();
            const HxVertex& a = v.front();
            const HxVertex& z = v.back();
            EXPECT_EQ(a.x, p.soilContourEdges[(k + 6) % 7]->vertices().back().x) << "line " << k;
            EXPECT_EQ(a.y, p.soilContourEdges[(k + 6) % 7]->vertices().back().y) << "line " << k;
            const double length = std::hypot(z.x - a.x, z.y - a.y);
            EXPECT_EQ(v.size() - 1, static_cast<size_t>(std::max(1.0, std::round(length / 0.4))))
                << "line " << k;
            for (size_t i = 0; i + 1 < v.size(); ++i)
                twiceArea += v[i].x * v[i + 1].y - v[i + 1].x * v[i].y;
            // Left-hand normal of a counter-clockwise loop points inside.
            EXPECT_NEAR(a.nx * (z.x - a.x) + a.ny * (z.y - a.y), 0.0, 1e-9);
            EXPECT_GT(-a.nx * (z.y - a.y) + a.ny * (z.x - a.x), 0.0) << "line " << k;
        }
        EXPECT_GT(twiceArea, 0.0);
        // The structure contour closes exactly.
        ASSERT_EQ(p.structureContourEdges.size(), 1u);
        const HxShapeEdge& contour = *p.structureContourEdges.front();
        EXPECT_EQ(contour.vertices().front().x, contour.vertices().back().x);
        EXPECT_EQ(contour.vertices().front().y, contour.vertices().back().y);

        const boost::shared_ptr<BvMesherDomain> domain = b.builder->mesherDomain();
        ASSERT_TRUE(domain);
        const size_t n = p.centreline->vertices().size() - 1;
        EXPECT_EQ(domain->lineQuadraticElements.size(), n);
        EXPECT_EQ(domain->cohesiveQuadraticElements.size(), n);
        EXPECT_FALSE(domain->triangleQuadraticElements.empty());
        for (const auto& l : domain->lineQuadraticElements)
            EXPECT_EQ(l.product, 2);
        double x1, y1, x2, y2;
        EXPECT_TRUE(b.builder->slopeAnchorPoints(x1, y1, x2, y2));

        // Display: four rings of both laying patterns plus a front piece per shifted ring-2 plate
        // (K70 C draws its sheet otherwise and has no display shapes yet).
        if (type == BvProductType::C_70)
            continue;
        const std::vector<int>& offsets =
            type == BvProductType::C_100 || type == BvProductType::C_200
                ? static_cast<const BvProductBuilderPrivateC&>(p).offsetIntervals
                : static_cast<const BvProductBuilderPrivateE&>(p).offsetIntervals;
        size_t frontPieces = 0;
        for (size_t j = 0; j < p.secondRingPlateEdges.size(); ++j)
            frontPieces += j < offsets.size() && offsets[j] != 0;
        expectDisplay(b, 2 * p.plateEdges.size() + 2 * p.secondRingPlateEdges.size() + frontPieces);
    }
}

TEST(BvProductBuilderBuild, archBuildsAPinnedDomainOnItsUnmovedBeamLine)
{
    PresetFolder folder;
    const Built b = build(folder, BvProductType::A_200);
    ASSERT_EQ(b.error, "");
    const auto& p = static_cast<const BvProductBuilderPrivateA&>(data(b));
    EXPECT_TRUE(p.built);
    ASSERT_EQ(p.contourEdges.size(), 7u);
    // The finite-element outline starts with the unmoved beam line, bit for bit.
    const std::vector<HxVertex>& beam = p.centreline->vertices();
    ASSERT_GE(p.soilBoundary->vertices().size(), beam.size());
    for (size_t i = 0; i < beam.size(); ++i)
        EXPECT_TRUE(p.soilBoundary->vertices()[i].x == beam[i].x &&
                    p.soilBoundary->vertices()[i].y == beam[i].y);
    EXPECT_EQ(p.lateralBoundaryEdges.size(), 4u);
    EXPECT_EQ(p.bottomBoundaryEdges.size(), 2u);

    const boost::shared_ptr<BvMesherDomain> domain = b.builder->mesherDomain();
    ASSERT_TRUE(domain);
    const size_t n = beam.size();
    EXPECT_EQ(domain->lineQuadraticElements.size(), n - 1);
    EXPECT_EQ(domain->cohesiveQuadraticElements.size(), n - 1);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(domain->nodes[i].constraintTag, i == 0 || i + 1 == n ? 2 : -1);
    double x1, y1, x2, y2;
    ASSERT_TRUE(b.builder->slopeAnchorPoints(x1, y1, x2, y2));
    EXPECT_EQ(x1, beam.front().x);
    EXPECT_EQ(x2, beam.back().x);
    expectDisplay(b, 2 * p.plateEdges.size() + 2 * p.secondRingPlateEdges.size());
}

// Each failing row is a build error naming the cause; only the mended row field changes, and no
// input crashes the mesher.
TEST(BvProductBuilderBuild, skylineChecksRefuseLowAndCuttingSkylines)
{
    struct Case
    {
        const char* name;
        std::function<void(BvProductData&)> change;
        std::string message;
        bool corrected;
        double slopeRight, slopeLeft; // the row copy's slopes afterwards
    };
    const std::vector<Case> cases{
        {"both ends low: the right one is mended first",
         [](BvProductData& r)
         { r.soil_slope_right = r.soil_slope_left = 60.0, r.soil_width_right = r.soil_width_left = 6.0; },
         "The soil skyline is too low at the right end.", true, 0.0, 60.0},
        {"left end low", [](BvProductData& r) { r.soil_slope_left = 60.0, r.soil_width_left = 6.0; },
         "The soil skyline is too low at the left end.", true, 0.0, 0.0},
        {"a block placed low fails on absolute heights", [](BvProductData& r) { r.level_y = -20.0; },
         "The soil skyline is too low at the right end.", true, 0.0, 0.0},
        // Regression: netgen crashed on an outline whose skyline cut the structure's corner arc.
        {"skyline cutting the structure (segfault in the mesher)",
         [](BvProductData& r) { r.soil_width_right = 0.3, r.soil_slope_right = 62.0; },
         "The soil skyline cuts the structure on the right side.", false, 62.0, 0.0},
        {"skyline cutting the structure on the left",
         [](BvProductData& r) { r.soil_width_left = 0.06, r.soil_slope_left = 70.0; },
         "The soil skyline cuts the structure on the left side.", false, 0.0, 70.0},
        // Regression: a skyline that fell below the block's bottom at the side passed the end check.
        {"side below the bottom with levelY 3 (segfault in the mesher)",
         [](BvProductData& r) { r.level_y = 3.0, r.soil_slope_right = 65.0; },
         "The soil skyline is too low at the right end.", true, 0.0, 0.0},
    };
    PresetFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Built b = build(folder, BvProductType::R_200, c.change);
        EXPECT_EQ(b.error, c.message);
        EXPECT_EQ(b.builder->parametersCorrected(), c.corrected);
        EXPECT_EQ(data(b).row.soil_slope_right, c.slopeRight);
        EXPECT_EQ(data(b).row.soil_slope_left, c.slopeLeft);
        EXPECT_FALSE(data(b).built);
        EXPECT_FALSE(b.builder->mesherDomain());
    }
}

// Measured netgen failures on validated rows: thin soil strips with coarse soil segments. The
// build fails with the domain's message and keeps no half-made domain.
TEST(BvProductBuilderBuild, mesherFailureIsABuildError)
{
    struct Case
    {
        const char* name;
        double cover, width, fine, soil;
    };
    const std::vector<Case> cases{
        {"R-1 with cover and widths 0.06, soil size 2.0", 0.06, 0.06, 0.06, 2.0},
        {"R-1 with widths 0.06, fine size 0.01, soil size 1.0", 1.0, 0.06, 0.01, 1.0},
    };
    PresetFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Built b = build(
            folder, BvProductType::R_200,
            [&](BvProductData& r)
            {
                r.soil_height = c.cover;
                r.soil_width_left = r.soil_width_right = c.width;
            },
            c.fine, c.soil);
        EXPECT_EQ(b.error, "BvProductBuilder_R_200::buildFemMesh: the soil face could not be meshed");
        EXPECT_FALSE(data(b).built);
        EXPECT_FALSE(b.builder->mesherDomain());
    }
}

// Reference values by hand: span 4, levelY 1, top 6, slopes 45 deg, widths 2 and 1, laying planes 0.
TEST(BvSoilBlock, cornersChecksAndLines)
{
    const BvSoilBlock block(4.0, 1.0, 6.0, 45.0, 45.0, 2.0, 1.0, 0.0, 0.0);
    EXPECT_NEAR(block.xRight(), 4.0, 1e-15);
    EXPECT_NEAR(block.xLeft(), -3.0, 1e-15);
    EXPECT_NEAR(block.skylineRight(), 2.0, 1e-12);
    EXPECT_NEAR(block.skylineLeft(), 3.0, 1e-12);
    EXPECT_NEAR(block.skylineAt(-1.0), 5.0, 1e-12);
    // Rise above the bottom: 1 on the right, 2 on the left; equality passes.
    EXPECT_EQ(block.lowEnd(1.0), BvSoilBlock::None);
    EXPECT_EQ(block.lowEnd(1.5), BvSoilBlock::Right);
    const BvSoilBlock steepLeft(4.0, 1.0, 6.0, 0.0, 80.0, 2.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(steepLeft.lowEnd(0.1), BvSoilBlock::Left);
    auto point = [](double x, double y)
    {
        auto e = boost::make_shared<HxShapeEdge>();
        e->vertices().emplace_back(x, y, 0.0);
        return std::vector<boost::shared_ptr<HxShapeEdge>>{e};
    };
    EXPECT_EQ(block.cutSide(point(1.0, 4.9), 0.1), BvSoilBlock::None);
    EXPECT_EQ(block.cutSide(point(1.0, 4.95), 0.1), BvSoilBlock::Right);
    EXPECT_EQ(block.cutSide(point(-1.0, 4.95), 0.1), BvSoilBlock::Left);
    const auto lines = block.lines(0.5);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3]->vertices().back().y, 6.0);
    EXPECT_EQ(lines[0]->vertices().front().x, -2.0);
}
