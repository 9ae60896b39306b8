#include "BvProductBuildCache.h"
#include "BvDocumentData.h"
#include "BvFakeProductBuilder.h"
#include "BvMesherDomain.h"
#include "BvProductBuilderPrivate.h"
#include "BvTrafficLoadScheme.h"
#include "HxShape.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace
{

using Failure = BvFakeProductBuilder::Failure;

// Runs the event loop until the rebuilds and the document updates they post have all run.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A document of n fake products (soil widths 2 and 2, cover 1: blocks 6 m wide, 3 m high) and a
// cache over it that counts its completed builds.
struct Battery
{
    explicit Battery(size_t n, const std::map<int, BvFakeProductBuilder::Behaviour>& rows = {})
    {
        script->rows = rows;
        document.setProductDataCount(n);
        cache = std::make_unique<BvProductBuildCache>(&document);
        cache->setBuilderCreation(BvFakeProductBuilder::creation(script));
        QObject::connect(cache.get(), &BvProductBuildCache::buildCompleted, [this]() { ++completed; });
        cache->onMeshSizesChanged();
        settle();
    }
    // Forgets what the first build did.
    void reset()
    {
        script->made.clear();
        completed = 0;
    }
    double offsetX(size_t k) const
    {
        double x = 0.0;
        EXPECT_TRUE(cache->builderOffsetX(k, x)) << k;
        return x;
    }
    BvProductData row(size_t k) { return document.productData(k); }

    boost::shared_ptr<BvFakeProductBuilder::Script> script =
        boost::make_shared<BvFakeProductBuilder::Script>();
    BvDocumentData document;
    std::unique_ptr<BvProductBuildCache> cache;
    int completed = 0;
};

void setCover(BvDocumentData& document, size_t k, double cover)
{
    BvProductData row = document.productData(k);
    row.soil_height = cover;
    document.setProductData(row);
}

} // namespace

TEST(BvProductBuildCache, changesOfOnePassCoalesceIntoOneRebuild)
{
    const struct
    {
        const char* name;
        size_t rows;
        std::function<void(BvDocumentData&)> change;
        std::vector<int> rebuilt;
    } cases[] = {
        {"three changes of row 1",
         4,
         [](BvDocumentData& d)
         {
             for (double cover : {1.5, 2.0, 2.5})
                 setCover(d, 1, cover);
         },
         {1}},
        {"rows 1 and 3",
         4,
         [](BvDocumentData& d)
         {
             setCover(d, 1, 2.0);
             setCover(d, 3, 2.0);
         },
         {1, 2, 3}},
        {"two rows added to two", 2, [](BvDocumentData& d) { d.setProductDataCount(4); }, {1, 2, 3}},
        {"one of three removed", 3, [](BvDocumentData& d) { d.setProductDataCount(2); }, {1}},
        {"mesh sizes", 3, [](BvDocumentData& d) { d.setMeshSizeSoil(0.5); }, {0, 1, 2}},
        {"top layers", 2, [](BvDocumentData& d) { d.setTopLayerCount(1); }, {0, 1}},
    };
    for (const auto& c : cases)
    {
        Battery b(c.rows);
        b.reset();
        c.change(b.document);
        settle();
        EXPECT_EQ(b.completed, 1) << c.name;
        EXPECT_EQ(b.script->builtRows(), c.rebuilt) << c.name;
        EXPECT_EQ(b.cache->builderCount(), b.document.products().size()) << c.name;
    }
}

TEST(BvProductBuildCache, soilBlocksTouchAndAFailedProductLeavesNoGap)
{
    // Row k's block reaches from -1 - widthLeft to 1 + widthRight around its origin.
    Battery b(3);
    BvProductData row = b.row(1);
    row.soil_width_left = 4.0;
    b.document.setProductData(row);
    settle();
    EXPECT_EQ(b.offsetX(0), 0.0);
    EXPECT_EQ(b.offsetX(1), 3.0 + 5.0); // row 0 ends at 3, row 1 starts 5 left of its origin
    EXPECT_EQ(b.offsetX(2), 11.0 + 3.0);
    ASSERT_EQ(b.cache->skyline().size(), 11u); // 1 + 3 per product + 1
    EXPECT_EQ(b.cache->skyline().front().first, -3.0);
    EXPECT_EQ(b.cache->skyline().back().first, 17.0);

    // Row 1 fails: row 2 moves left to touch row 0, and the merged domain shares their side.
    testing::internal::CaptureStderr();
    b.script->rows[1].parameters = Failure::Std;
    b.cache->onMeshSizesChanged();
    settle();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(b.cache->builder(1));
    EXPECT_EQ(b.offsetX(2), 6.0);
    const size_t blockNodes = 7 * 5 + 3; // a 3 x 2 cell block and its steel line
    EXPECT_EQ(b.cache->mesherDomain()->nodes.size(), 2 * blockNodes - 5);
}

TEST(BvProductBuildCache, failureTextsAreShownAndLaterCleared)
{
    const struct
    {
        bool parameters; // else the build phase
        Failure failure;
        const char* text;
    } cases[] = {
        {true, Failure::Bv,
         "Bv exception: fake failure\nFunction: fake\nFile: BvFakeProductBuilder.cpp, Line: 7"},
        {false, Failure::Occ, "OCC exception: fake failure"},
        {true, Failure::Std, "STD exception: fake failure"},
        {false, Failure::Other, "Unknown exception"},
        {false, Failure::Incomplete,
         "Product 2: the finite-element mesh is incomplete (see the messages above)"},
    };
    for (const auto& c : cases)
    {
        BvFakeProductBuilder::Behaviour failing;
        (c.parameters ? failing.parameters : failing.build) = c.failure;
        testing::internal::CaptureStderr();
        Battery b(2, {{1, failing}});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
        EXPECT_EQ(b.document.productBuildError(1).toStdString(), c.text);
        EXPECT_FALSE(b.cache->builder(1));
        EXPECT_TRUE(b.cache->builder(0));

        b.script->rows.clear();
        b.cache->onMeshSizesChanged();
        settle();
        EXPECT_TRUE(b.document.productBuildError(1).isEmpty()) << c.text;
        EXPECT_TRUE(b.cache->builder(1));
    }
}

TEST(BvProductBuildCache, correctedRowIsWrittenOnceAndRebuilt)
{
    // Covers below 0.5 are raised to 0.5.
    BvFakeProductBuilder::Behaviour raising;
    raising.correct = [](BvProductData& row) { row.soil_height = std::max(row.soil_height, 0.5); };
    testing::internal::CaptureStderr();
    Battery b(1, {{0, raising}});
    std::string told;
    {
        VantrelTest::StreamCapture errors(std::cerr);
        setCover(b.document, 0, 0.2);
        b.reset();
        settle();
        told = errors.text();
    }
    testing::internal::GetCapturedStderr();
    // Regression: the terminal showed the builder's message as an error, with its source file and
    // line, and nothing said which value was used instead.
    EXPECT_EQ(told,
              "[Product 1] WARNING: Cover height H = 0.2 m is below the minimum 0.5 m: 0.5 m is used.\n");
    EXPECT_EQ(b.row(0).soil_height, 0.5);
    EXPECT_TRUE(b.document.productBuildError(0).isEmpty());
    EXPECT_EQ(b.completed, 2); // the failed build, then the corrected row's
    EXPECT_TRUE(b.cache->builder(0));
}

// Regression: a correction that changes nothing was written back, which scheduled the same rebuild
// and the same failure for ever.
TEST(BvProductBuildCache, unchangedCorrectionIsShownAsTheFailure)
{
    BvFakeProductBuilder::Behaviour sticky;
    sticky.correct = [](BvProductData&) {};
    sticky.sticky = true;
    testing::internal::CaptureStderr();
    Battery b(1, {{0, sticky}});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(b.script->made.size(), 1u);
    EXPECT_EQ(b.document.productBuildError(0).left(24), "Bv exception: fake failu");
}

// Regression: a correction written after the user edited the row overwrote the newer edit.
TEST(BvProductBuildCache, correctionDoesNotOverwriteANewerEdit)
{
    BvFakeProductBuilder::Behaviour raising;
    raising.correct = [](BvProductData& row) { row.soil_height = std::max(row.soil_height, 0.5); };
    testing::internal::CaptureStderr();
    Battery b(1, {{0, raising}});
    // The edit lands after the failed rebuild and before its deferred correction.
    bool edited = false;
    QObject::connect(b.cache.get(), &BvProductBuildCache::buildCompleted,
                     [&]()
                     {
                         if (!edited)
                         {
                             edited = true;
                             setCover(b.document, 0, 3.0);
                         }
                     });
    setCover(b.document, 0, 0.2);
    settle();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(b.row(0).soil_height, 3.0);
    EXPECT_TRUE(b.cache->builder(0));
}

TEST(BvProductBuildCache, layerCountReslicesWithoutRebuilding)
{
    Battery b(2);
    b.document.setTopLayerCount(1);
    settle();
    b.reset();
    b.document.setNumLayers(3);
    EXPECT_EQ(b.completed, 1);
    settle();
    EXPECT_EQ(b.completed, 1);
    EXPECT_TRUE(b.script->made.empty());
    int topStage = -1;
    for (const BvMesherDomain::triangle_quadratic_element& t :
         b.cache->mesherDomain()->triangleQuadraticElements)
        if (t.flags & BvMesherDomain::TopLayerTriangle)
            topStage = t.stage;
    EXPECT_EQ(topStage, 3 + 2);
}

TEST(BvProductBuildCache, loadPositionsAreClampedIntoTheModelWidth)
{
    // Ten products of 6 m: the skyline is 60 m wide.
    Battery b(10);
    ASSERT_DOUBLE_EQ(b.cache->skyline().back().first - b.cache->skyline().front().first, 60.0);
    b.document.setDistributedProfilePoints({{-1.0, 5e3}, {70.0, 6e3}});
    b.document.setLineLoadPoints({{80.0, 1e4, 0.4}, {30.0, 1e4, 0.4}, {0.1, 1e4, 2.0}});
    std::string told;
    {
        VantrelTest::StreamCapture errors(std::cerr);
        for (bool updating : {false, true})
        {
            b.document.setUpdatingLoads(updating);
            b.cache->updateLoads();
            EXPECT_EQ(b.document.updatingLoads(), updating);
        }
        told = errors.text();
    }
    EXPECT_EQ(b.document.distributedProfilePoint(0).x, 0.0);
    EXPECT_EQ(b.document.distributedProfilePoint(1).x, 60.0);
    EXPECT_EQ(b.document.distributedProfilePoint(1).sigma, 6e3);
    // Regression: only a wheel's centre was kept on the surface, so half of a wheel at the end was
    // lost without a word. Now its whole width stays on the surface.
    EXPECT_EQ(b.document.lineLoadPoint(0).x, 59.8);
    EXPECT_EQ(b.document.lineLoadPoint(0).P, 1e4);
    EXPECT_EQ(b.document.lineLoadPoint(1).x, 30.0);
    EXPECT_EQ(b.document.lineLoadPoint(2).x, 1.0);
    // Each move is told once, where it happened.
    EXPECT_EQ(told,
              "[Loads] WARNING: Distributed-load point 1 (x = -1 m) lies beyond the model's surface, which "
              "runs from x = 0 to 60 m: it is moved to x = 0 m.\n"
              "[Loads] WARNING: Distributed-load point 2 (x = 70 m) lies beyond the model's surface, which "
              "runs from x = 0 to 60 m: it is moved to x = 60 m.\n"
              "[Loads] WARNING: Wheel 1 (x = 80 m, width 0.4 m) would lie partly beyond the model's "
              "surface, which runs from x = 0 to 60 m: it is moved to x = 59.8 m, so that its whole width "
              "is loaded.\n"
              "[Loads] WARNING: Wheel 3 (x = 0.1 m, width 2 m) would lie partly beyond the model's "
              "surface, which runs from x = 0 to 60 m: it is moved to x = 1 m, so that its whole width is "
              "loaded.\n");

    // Generated loads run on beyond the model by design: their positions are clamped into the width
    // without a word (the model build tells the share applied). Regression: two railway axles wholly
    // beyond the model were both moved onto it with their full load.
    const struct
    {
        int scheme;
        double x0;
        double firstWheelX;
        double lastWheelX;
    } schemes[] = {
        {BvTrafficLoadScheme::RailwayLM71, 10.0, 10.8, 16.2},
        {BvTrafficLoadScheme::RailwayLM71, 58.0, 58.8, 60.0},
        {BvTrafficLoadScheme::LM1, 0.0, 0.0, 1.2},
    };
    for (const auto& c : schemes)
    {
        BvRailwaySWParams railway = b.document.railwaySWParams();
        railway.x0 = c.x0;
        b.document.setRailwaySWParams(railway);
        BvRoadLoadParams road = b.document.roadLoadParams();
        road.x0 = c.x0;
        b.document.setRoadLoadParams(road);
        b.document.setTrafficScheme(c.scheme);
        VantrelTest::StreamCapture errors(std::cerr);
        b.cache->updateLoads();
        EXPECT_EQ(errors.text(), "") << c.scheme;
        EXPECT_DOUBLE_EQ(b.document.lineLoadPoint(0).x, c.firstWheelX) << c.scheme;
        EXPECT_DOUBLE_EQ(b.document.lineLoadPoint(b.document.lineLoadPointCount() - 1).x, c.lastWheelX)
            << c.scheme;
        EXPECT_EQ(b.document.distributedProfilePoint(0).x, 0.0) << c.scheme;
    }
    b.document.setTrafficScheme(BvTrafficLoadScheme::Generic);

    // A profile of one point stays where it is.
    b.document.setDistributedProfilePoints({{70.0, 5e3}});
    b.cache->updateLoads();
    EXPECT_EQ(b.document.distributedProfilePoint(0).x, 70.0);

    // While a file is being applied nothing is touched.
    BvDocumentContents contents = b.document.contents();
    contents.lineLoad.points = {{80.0, 1e4, 0.4}};
    QObject::connect(&b.document, &BvDocumentData::productDataCountChanged, b.cache.get(),
                     [&]() { b.cache->updateLoads(); });
    contents.products.resize(3);
    b.document.setContents(contents);
    EXPECT_EQ(b.document.lineLoadPoint(0).x, 80.0);
}

TEST(BvProductBuildCache, noBuiltProductGivesEmptyResultsAndStillCompletes)
{
    BvFakeProductBuilder::Behaviour failing;
    failing.parameters = Failure::Std;
    testing::internal::CaptureStderr();
    Battery b(2, {{0, failing}, {1, failing}});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(b.completed, 1);
    EXPECT_FALSE(b.cache->mesherDomain());
    EXPECT_TRUE(b.cache->skyline().empty());
    EXPECT_TRUE(b.cache->meshShapes().empty());
    EXPECT_EQ(b.cache->builderCount(), 2u);
    double zFront = 1.0, zBack = 1.0;
    b.cache->depthRange(zFront, zBack);
    EXPECT_EQ(zFront, 0.0);
    EXPECT_EQ(zBack, 0.0);
}

TEST(BvProductBuildCache, sceneViewsOfABuiltBattery)
{
    Battery b(2);
    b.document.setTopLayerCount(2);
    settle();
    double zFront = 1.0, zBack = 0.0;
    b.cache->depthRange(zFront, zBack);
    EXPECT_EQ(zFront, 0.0);
    EXPECT_NEAR(zBack, -4.8, 1e-12); // four K200 plates of 12 x 0.1 m
    const std::vector<BvSurfaceStrip> strips = b.cache->productSurfaceStrips();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[1].x0, 3.0);
    EXPECT_EQ(strips[1].x1, 9.0);
    // Each product's own shape, then one slab per strip and layer.
    EXPECT_EQ(b.cache->productShapes().size(), 2u + 2u * 2u);
    EXPECT_EQ(b.cache->meshShapes().size(), 8u);
}

TEST(BvProductBuildCache, destroyedCacheRunsNothingPending)
{
    // A rebuild pending when the cache goes.
    {
        Battery b(2);
        b.reset();
        b.document.setMeshSizeSoil(0.5);
        b.cache.reset();
        settle();
        EXPECT_TRUE(b.script->made.empty());
        EXPECT_EQ(b.document.placementSource(), nullptr);
    }
    // Document updates pending when the cache goes: the build error is never written.
    {
        BvFakeProductBuilder::Behaviour failing;
        failing.parameters = Failure::Std;
        testing::internal::CaptureStderr();
        Battery b(2);
        b.script->rows[1] = failing;
        QObject::connect(b.cache.get(), &BvProductBuildCache::buildCompleted, [&]() { b.cache.reset(); });
        b.document.setMeshSizeSoil(0.5);
        settle();
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(b.cache);
        EXPECT_TRUE(b.document.productBuildError(1).isEmpty());
    }
}

// Regression: with the last row failed the skyline stopped at the last built product's right
// anchor, inside its soil block, so loads were clamped to a too-short width.
TEST(BvProductBuildCache, skylineSpansTheLastBuiltBlockWhenTheLastRowFails)
{
    BvFakeProductBuilder::Behaviour failing;
    failing.build = Failure::Std;
    testing::internal::CaptureStderr();
    Battery b(3, {{2, failing}});
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(b.cache->skyline().empty());
    EXPECT_EQ(b.cache->skyline().front().first, -3.0);
    EXPECT_EQ(b.cache->skyline().back().first, 9.0); // row 1's block ends 3 m right of its origin at 6
}

TEST(BvProductBuildCache, refusedTopLayersLeaveNoSurfaceShapes)
{
    Battery b(2);
    b.document.setTopLayerCount(2);
    BvTopLayer flat = b.document.topLayer(1);
    flat.height = 0.0;
    b.document.setTopLayer(1, flat);
    testing::internal::CaptureStderr();
    settle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No top layer is laid"), std::string::npos);
    EXPECT_EQ(b.cache->productShapes().size(), 2u); // the products' own shapes only
    for (const BvMesherDomain::triangle_quadratic_element& t :
         b.cache->mesherDomain()->triangleQuadraticElements)
        EXPECT_FALSE(t.flags & BvMesherDomain::TopLayerTriangle);
}

// A product whose surface the top layers leave partly bare is shown invalid, naming the stretch; a
// battery whose layers cover every surface is valid. Two blocks of different cover (tops at 3 and
// 4 m) meet at x = 3: the skyline runs straight from one product's anchor (x = 1) to the next one's
// (x = 5), off both flat surfaces, and the 2 m surface edges on either side of the joint stay bare.
TEST(BvProductBuildCache, productWithoutTopLayerOverPartOfItsSurfaceIsInvalid)
{
    Battery b(2);
    b.document.setTopLayerCount(1);
    settle();
    EXPECT_TRUE(b.document.productBuildError(0).isEmpty()) << b.document.productBuildError(0).toStdString();
    EXPECT_TRUE(b.document.productBuildError(1).isEmpty()) << b.document.productBuildError(1).toStdString();

    // The blocks still meet (both 3 m high), but the skyline sinks below their flat tops between the
    // two structures: from product 1's right anchor at (1, 2) back up to product 2's left one at (5, 3).
    testing::internal::CaptureStderr();
    BvProductData row = b.document.productData(0);
    row.soil_slope_right = 45.0;
    b.document.setProductData(row);
    settle();
    const std::string terminal = testing::internal::GetCapturedStderr();
    const std::string first =
        "Product 1: the top layers do not cover its surface between x = 1 m and x = 3 m";
    const std::string second =
        "Product 2: the top layers do not cover its surface between x = 3 m and x = 5 m";
    EXPECT_EQ(b.document.productBuildError(0).toStdString(), first);
    EXPECT_EQ(b.document.productBuildError(1).toStdString(), second);
    EXPECT_NE(terminal.find(first), std::string::npos) << terminal;

    row.soil_slope_right = 0.0;
    b.document.setProductData(row);
    settle();
    EXPECT_TRUE(b.document.productBuildError(0).isEmpty());
    EXPECT_TRUE(b.document.productBuildError(1).isEmpty());
}

// Regression: blocks of different heights were merged as far as their side nodes happened to meet,
// the rest of the common side held horizontally, a wall inside the soil.
TEST(BvProductBuildCache, blocksThatDoNotMeetRefuseTheBatteryOnBothProducts)
{
    Battery b(3);
    ASSERT_TRUE(b.cache->mesherDomain());

    testing::internal::CaptureStderr();
    setCover(b.document, 2, 2.0);
    settle();
    const std::string terminal = testing::internal::GetCapturedStderr();
    const std::string refusal =
        "Products 2 and 3 do not meet along their common soil side at x = 9.000 m: the soil there spans y = "
        "0.000 to 3.000 m beside product 2 and y = 0.000 to 4.000 m beside product 3. Set their soil slopes "
        "and "
        "levels so that both soil surfaces and both bottoms meet at that side.";
    EXPECT_FALSE(b.cache->mesherDomain());
    EXPECT_TRUE(b.document.productBuildError(0).isEmpty()) << b.document.productBuildError(0).toStdString();
    EXPECT_EQ(b.document.productBuildError(1).toStdString(), refusal);
    EXPECT_EQ(b.document.productBuildError(2).toStdString(), refusal);
    EXPECT_NE(terminal.find(refusal), std::string::npos) << terminal;

    setCover(b.document, 2, 1.0);
    settle();
    EXPECT_TRUE(b.cache->mesherDomain());
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(b.document.productBuildError(k).isEmpty()) << k;
}
