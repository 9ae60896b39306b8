#include "BuilderFixtures.h"
#include "BvElementBeam2D3N.h"
#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvLayingArc.h"
#include "BvMesherDomain.h"
#include "BvNode.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductBuilderPrivateArch.h"
#include "BvProductBuilderPrivateC.h"
#include "BvProductBuilderPrivateE.h"
#include "BvProductBuilderPrivateFooting.h"
#include "BvProductBuilder_HPA_200.h"
#include "BvProductDomainCheck.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvScenePalette.h"
#include "BvSoilBlock.h"
#include "BvThicknessType.h"
#include "HxBndBox.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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

// The display lists: sheetShapes steel shapes, corners concrete corners, then one soil block from
// z = -4 L to 0, every shape committed with its palette material; visualShapes hands them out in
// that order.
void expectDisplay(const Built& b, size_t sheetShapes, size_t corners = 0)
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
    ASSERT_EQ(shapes.size(), sheetShapes + corners + 1);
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

// A soil face the mesher refuses makes the build fail with the domain's message and keeps no
// half-made domain. (The thin soil strips under coarse soil segments that netgen once gave up on
// now build; see BvProductBuilderSoilMinimum.) Here a user preset states "Luce max" 0.6 m short of
// the ring it describes, so the block's sides, 0.06 m beside the stated span, cut the ring.
TEST(BvProductBuilderBuild, mesherFailureIsABuildError)
{
    PresetFolder folder;
    BvProductData row = BuilderTest::rowAt(
        BvProductType::R_200,
        folder.install(BvProductType::R_200, {BuilderTest::rowR1().with("Luce max", "1.594238")}));
    row.soil_height = 1.0;
    row.soil_width_left = row.soil_width_right = 0.06;
    const boost::shared_ptr<BvProductBuilder> builder =
        BvProductBuilderFactory::instance().createBuilder(BvProductType::R_200);
    builder->index = 2;
    builder->setMeshSizes(0.06, 0.4);
    builder->setParameters(row);
    VantrelTest::StreamCapture errors(std::cerr);
    EXPECT_EQ(BuilderTest::messageOf([&] { builder->build(); }),
              "BvProductBuilder_R_200::buildFemMesh: the soil face could not be meshed");
    EXPECT_FALSE(builder->privateData()->built);
    EXPECT_FALSE(builder->mesherDomain());
}

// Regression: thin soil strips under coarse soil segments, validated rows on which netgen gave up
// before the block lines were split near the structure.
TEST(BvProductBuilderBuild, thinSoilStripsUnderCoarseSoilSegmentsBuild)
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
        EXPECT_EQ(b.error, "");
        EXPECT_TRUE(data(b).built);
        ASSERT_TRUE(b.builder->mesherDomain());
        EXPECT_FALSE(b.builder->mesherDomain()->triangleQuadraticElements.empty());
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
    // Corner points: the right corner's outer top (1, 4) lies (6 - 1 - 4) / sqrt(2) under the 45
    // degree skyline; with unit 0.1 the point is (1.1, 4.1), 0.8 / sqrt(2) under it. The left corner
    // (-1, 4.9) under the left slope: (6 - 1.1 - 5.0) / sqrt(2) < 0 with the same unit.
    const auto corner = [](double x, double y)
    {
        auto e = boost::make_shared<HxShapeEdge>();
        e->vertices() = {HxVertex(x, y - 0.5, 0.0), HxVertex(x, y, 0.0), HxVertex(x - 0.3 * x, y, 0.0)};
        return std::vector<boost::shared_ptr<HxShapeEdge>>{e};
    };
    EXPECT_EQ(block.lowCorner(corner(-1.0, 3.0), corner(1.0, 4.0), 0.1, 0.8 / std::sqrt(2.0) - 1e-12),
              BvSoilBlock::None);
    EXPECT_EQ(block.lowCorner(corner(-1.0, 3.0), corner(1.0, 4.0), 0.1, 0.8 / std::sqrt(2.0) + 1e-12),
              BvSoilBlock::Right);
    EXPECT_EQ(block.lowCorner(corner(-1.0, 4.9), corner(1.0, 4.0), 0.1, 0.0), BvSoilBlock::Left);
    const auto lines = block.lines(0.5);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3]->vertices().back().y, 6.0);
    EXPECT_EQ(lines[0]->vertices().front().x, -2.0);
}

namespace
{
const std::vector<BvProductType::Value> footingTypes{BvProductType::HPA_200, BvProductType::LPA_200,
                                                     BvProductType::HPE_200};

// Bounding box corners (min x, min y, max x, max y) of a shape.
std::vector<double> boxOf(const boost::shared_ptr<HxShape>& shape)
{
    const HxBndBox& b = shape->boundingBox();
    return {b.minCoord(0), b.minCoord(1), b.maxCoord(0), b.maxCoord(1)};
}

double shoelace(const std::vector<boost::shared_ptr<HxShapeEdge>>& lines)
{
    double twice = 0.0;
    for (const auto& line : lines)
        for (size_t i = 0; i + 1 < line->vertices().size(); ++i)
        {
            const HxVertex &a = line->vertices()[i], &b = line->vertices()[i + 1];
            twice += a.x * b.y - b.x * a.y;
        }
    return 0.5 * twice;
}
} // namespace

// The three products on concrete corners: the contour of both passes, the domain, the display
// (sheet rings, two corners, the soil block) and the anchors.
TEST(BvProductBuilderBuild, footingProductsBuildTheirContoursDomainAndDisplay)
{
    PresetFolder folder;
    for (BvProductType::Value type : footingTypes)
    {
        SCOPED_TRACE(BvProductType::toString(type));
        const Built b = build(folder, type);
        ASSERT_EQ(b.error, "");
        const BvProductBuilderPrivate& p = data(b);
        const auto& lists = dynamic_cast<const BvProductBuilderPrivateFooting&>(p);
        EXPECT_TRUE(p.built);
        EXPECT_TRUE(BvProductDomainCheck::isComplete(b.builder->mesherDomain().get()));
        double x1, y1, x2, y2;
        EXPECT_TRUE(b.builder->slopeAnchorPoints(x1, y1, x2, y2));
        EXPECT_EQ(lists.referencePieces.size(), 3u);
        EXPECT_EQ(lists.referenceLeftFootingEdges.size(), 3u);

        const bool closed = type == BvProductType::HPE_200;
        if (closed)
        {
            // The closed chain C0..C6 ends exactly on its start, in the display and the domain's copy.
            for (const auto* chain : {&p.structureContourEdges, &lists.referenceContourEdges})
            {
                ASSERT_EQ(chain->size(), 7u);
                EXPECT_EQ(chain->back()->vertices().back().x, chain->front()->vertices().front().x);
                EXPECT_EQ(chain->back()->vertices().back().y, chain->front()->vertices().front().y);
            }
            EXPECT_EQ(p.soilContourEdges.size(), 7u);
            EXPECT_EQ(lists.referenceOuterContourEdges.size(), 7u);
            // Invert at levelY + rise, crown at levelY + 2 rise under the cover.
            EXPECT_LT(shoelace(p.structureContourEdges), 0.0); // laid clockwise
        }
        else
        {
            const auto& contour = static_cast<const BvProductBuilderPrivateArch&>(p).contourEdges;
            for (const auto* loop : {&contour, &lists.referenceContourEdges})
            {
                ASSERT_EQ(loop->size(), 13u);
                // C12 ends on C0's start; every line starts where the one before ends.
                for (size_t k = 0; k < 13; ++k)
                {
                    const HxVertex& start = (*loop)[k]->vertices().front();
                    const HxVertex& before = (*loop)[(k + 12) % 13]->vertices().back();
                    EXPECT_EQ(start.x, before.x) << "line " << k;
                    EXPECT_EQ(start.y, before.y) << "line " << k;
                }
                EXPECT_GT(shoelace(*loop), 0.0);
                // Straight sides with their fixed normals into the soil.
                const std::vector<std::pair<size_t, std::pair<double, double>>> normals{
                    {1, {-1, 0}}, {2, {0, 1}}, {4, {0, 1}}, {5, {1, 0}}, {8, {-1, 0}}, {11, {1, 0}}};
                for (const auto& n : normals)
                    for (const HxVertex& v : (*loop)[n.first]->vertices())
                        EXPECT_TRUE(v.nx == n.second.first && v.ny == n.second.second) << "line " << n.first;
            }
            // The outward move pushed the feet below the laying plane; they come back onto it along
            // their end segments, further out than the unmoved feet.
            EXPECT_EQ(contour.front()->vertices().front().y, 0.0);
            EXPECT_EQ(contour[6]->vertices().back().y, 0.0);
            EXPECT_LT(contour.front()->vertices().front().x,
                      lists.referenceContourEdges.front()->vertices().front().x);
            EXPECT_GT(contour[6]->vertices().back().x, lists.referenceContourEdges[6]->vertices().back().x);
        }

        // Display: four rings of both laying patterns (fixture offsets all 0), two concrete corners,
        // one soil block from z = -4 L to 0; materials set and every shape committed once.
        const BvScenePalette& palette = BvScenePalette::instance();
        const std::vector<int>& offsets =
            closed ? static_cast<const BvProductBuilderPrivateE&>(p).offsetIntervals
                   : static_cast<const BvProductBuilderPrivateArch&>(p).offsetIntervals;
        size_t frontPieces = 0;
        for (size_t j = 0; j < p.secondRingPlateEdges.size(); ++j)
            frontPieces += j < offsets.size() && offsets[j] != 0;
        ASSERT_EQ(p.footingShapes.size(), 2u);
        for (const auto& corner : p.footingShapes)
            EXPECT_TRUE(corner->isCommitted() && corner->material() == palette.concreteMaterial);
        expectDisplay(b, 2 * p.plateEdges.size() + 2 * p.secondRingPlateEdges.size() + frontPieces, 2);
        const BvProductBuilderVRepContainer shapes = b.builder->visualShapes();
        EXPECT_EQ(shapes[p.structureShapes.size()], p.footingShapes[0]);
        EXPECT_EQ(shapes[p.structureShapes.size() + 1], p.footingShapes[1]);

        // The front faces of the soil block and of both corners can be made (an outline that crossed
        // itself would leave them empty without a message).
        using BvGeometryUtils::joinEdges;
        const auto front =
            closed ? BvGeometryUtils::makeVisualFace(std::vector<boost::shared_ptr<HxShapeEdge>>{
                         joinEdges(p.soilContourEdges, true), joinEdges(p.structureContourEdges, true)})
                   : BvGeometryUtils::makeVisualFace(
                         joinEdges(static_cast<const BvProductBuilderPrivateArch&>(p).contourEdges, true));
        EXPECT_FALSE(front->faces().empty());
        for (const auto* corner : {&lists.leftFootingEdges, &lists.rightFootingEdges})
            EXPECT_FALSE(BvGeometryUtils::makeVisualFace(joinEdges(*corner, true))->faces().empty());

        // setOffset moves every shape by the change of offset.
        std::vector<std::vector<double>> before;
        for (const auto& shape : shapes)
            before.push_back(boxOf(shape));
        b.builder->setOffset(1.5, -0.5);
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            const std::vector<double> after = boxOf(shapes[i]);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(after[k] - before[i][k], k % 2 == 0 ? 1.5 : -0.5, 1e-9) << "shape " << i;
        }
    }
}

// The corner checks come after the end checks: a skyline that clears both ends but not a concrete
// corner's top fails with that side's message and levels that slope in the row copy only; an end
// under the block's bottom fails the end check.
TEST(BvProductBuilderBuild, footingCornerChecksRefuseASkylineOverTheCorners)
{
    struct Case
    {
        const char* name;
        BvProductType::Value type;
        std::function<void(BvProductData&)> change;
        std::string message;
        double slopeRight, slopeLeft;
    };
    const std::string corner = "The soil skyline is too low to contain the concrete triangle corner on the ";
    const std::vector<Case> cases{
        // Width 0.5 and 40 degrees: the skyline end stays about 0.8 m high while the line passes
        // under the corner's top (about 2 m high, 2 m from the axis).
        {"HPA right corner", BvProductType::HPA_200,
         [](BvProductData& r) { r.soil_slope_right = 40.0, r.soil_width_right = 0.5; },
         corner + "right side. Increase soil height or slope.", 0.0, 0.0},
        {"LPA left corner", BvProductType::LPA_200,
         [](BvProductData& r) { r.soil_slope_left = 40.0, r.soil_width_left = 0.5; },
         corner + "left side. Increase soil height or slope.", 0.0, 0.0},
        // The arch's bottom beside it starts at its foot on levelY 3; the skyline end (about 1.9 m)
        // stands above 0 but under that bottom.
        {"HPA side below the block's bottom", BvProductType::HPA_200,
         [](BvProductData& r) { r.level_y = 3.0, r.soil_slope_right = 45.0; },
         "The soil skyline is too low at the right end.", 0.0, 0.0},
        {"HPE both ends low: right end first", BvProductType::HPE_200,
         [](BvProductData& r)
         { r.soil_slope_right = r.soil_slope_left = 60.0, r.soil_width_right = r.soil_width_left = 6.0; },
         "The soil skyline is too low at the right end.", 0.0, 60.0},
    };
    PresetFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Built b = build(folder, c.type, c.change);
        EXPECT_EQ(b.error, c.message);
        EXPECT_TRUE(b.builder->parametersCorrected());
        EXPECT_EQ(data(b).row.soil_slope_right, c.slopeRight);
        EXPECT_EQ(data(b).row.soil_slope_left, c.slopeLeft);
        EXPECT_FALSE(data(b).built);
        EXPECT_FALSE(b.builder->mesherDomain());
    }
}

// K70 C draws five shapes per plate (four rings and a front or back piece); the first plate starts
// 12 pitches back, so sheet and soil block reach 4 L + 12 pitches deep.
TEST(BvProductBuilderBuild, k70CircleDrawsItsSheetTwelvePitchesDeeper)
{
    PresetFolder folder;
    const Built b = build(folder, BvProductType::C_70);
    ASSERT_EQ(b.error, "");
    const BvProductBuilderPrivate& p = data(b);
    const auto profile = BvProfiles::instance().getProfile(BvProfileType::K70);
    const double depth = 4.0 * profile->plateLength() + 12.0 * profile->pitch();
    EXPECT_EQ(p.structureShapes.size(), 5 * p.plateEdges.size());
    ASSERT_EQ(p.soilShapes.size(), 1u);
    EXPECT_NEAR(p.soilShapes[0]->boundingBox().minCoord(2), -depth, 1e-9);
    EXPECT_NEAR(p.soilShapes[0]->boundingBox().maxCoord(2), 0.0, 1e-9);
    double deepest = 0.0;
    for (const auto& shape : p.structureShapes)
    {
        EXPECT_TRUE(shape->isCommitted());
        deepest = std::min(deepest, shape->boundingBox().minCoord(2));
    }
    EXPECT_NEAR(deepest, -depth, 1e-9);
}

// Every steel line's extrados (the left of node 0 -> node 1, where the beam element reports its
// extrados fibre) faces the soil or concrete it is tied to: the builders lay their lines clockwise
// around the opening. Checked with the element's own extradosNormal() against the third corner of
// the material triangle across each line's interface.
TEST(BvProductBuilderBuild, everyBeamsExtradosFacesTheSoil)
{
    PresetFolder folder;
    for (int t = BvProductType::C_70; t <= BvProductType::HPA_200; ++t)
    {
        const auto type = static_cast<BvProductType::Value>(t);
        SCOPED_TRACE(BvProductType::toString(type));
        const Built b = build(folder, type, {}, 0.1, 0.8);
        ASSERT_EQ(b.error, "");
        const BvMesherDomain& d = *b.builder->mesherDomain();
        const auto node = [&](std::int64_t i) { return d.nodes.at(static_cast<size_t>(i)); };
        size_t checked = 0;
        for (const auto& c : d.cohesiveQuadraticElements)
        {
            if (c.flags == BvMesherDomain::ConcreteSoilInterface)
                continue;
            std::vector<boost::shared_ptr<BvNode>> beamNodes;
            for (std::int64_t i : {c.a0, c.a1, c.aMid})
            {
                const double xyz[3] = {node(i).x, node(i).y, 0.0};
                beamNodes.push_back(boost::make_shared<BvNode>(static_cast<int>(i), xyz, nullptr));
            }
            const Eigen::Vector2d n =
                BvElementBeam2D3N(0, beamNodes, BvThicknessType::K200_2_5, nullptr).extradosNormal();
            for (const auto& tri : d.triangleQuadraticElements)
            {
                const std::int64_t corners[3] = {tri.node0, tri.node1, tri.node2};
                for (int k = 0; k < 3; ++k)
                {
                    const std::int64_t p = corners[k], q = corners[(k + 1) % 3], o = corners[(k + 2) % 3];
                    if (!((p == c.b0 && q == c.b1) || (p == c.b1 && q == c.b0)))
                        continue;
                    const double mx = 0.5 * (node(p).x + node(q).x), my = 0.5 * (node(p).y + node(q).y);
                    EXPECT_GT(n.x() * (node(o).x - mx) + n.y() * (node(o).y - my), 0.0)
                        << "line " << c.a0 << "-" << c.a1;
                    ++checked;
                }
            }
        }
        EXPECT_EQ(checked, d.lineQuadraticElements.size());
    }
}

namespace
{
// K200 HPA laid without the mark at the right end of the crown piece: the split finds two pieces.
class HpaWithoutACornerMark : public BvProductBuilder_HPA_200
{
protected:
    std::vector<BvLayingArc> crossSection() const override
    {
        std::vector<BvLayingArc> arcs = BvProductBuilder_HPA_200::crossSection();
        arcs[2].breakDeg.pop_back();
        return arcs;
    }
};
} // namespace

TEST(BvProductBuilderBuild, footingSplitWithAMarkMissingIsABuildError)
{
    PresetFolder folder;
    BvProductData row = BuilderTest::rowAt(BvProductType::HPA_200,
                                           folder.install(BvProductType::HPA_200, {BuilderTest::rowHPA()}));
    row.soil_height = 1.0;
    HpaWithoutACornerMark builder;
    builder.setMeshSizes(0.06, 0.4);
    builder.setParameters(row);
    EXPECT_EQ(BuilderTest::messageOf([&] { builder.build(); }),
              "Internal error in contour edge splitting, expected 3 edges");
    EXPECT_FALSE(builder.privateData()->built);
}
