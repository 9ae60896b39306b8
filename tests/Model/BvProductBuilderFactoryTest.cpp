/*
 * Checks the product builder factory and the shared builder state against a table of fourteen
 * product types. Each type is looked up both through createBuilder and through getBuilder, and the
 * class name, catalogue, display name and profile must match the table. Further tests cover
 * several behaviours: types outside the table throw, created builders are new objects while
 * registry builders are shared per type, and the registry walks the types in ascending order.
 * Others check a fresh builder's defaults, that setOffset moves every shape, and that the shape
 * container can travel inside a QVariant.
 */
#include "BvProductBuilderFactory.h"
#include "../Document/DocumentTestHelpers.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderCommon.h"
#include "BvProductBuilderPrivate.h"
#include "HxShape.h"

#include <QVariant>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <string>

namespace
{
BvProductBuilderFactory& factory()
{
    return BvProductBuilderFactory::instance();
}

// A reference dynamic_cast throws std::bad_cast rather than returning null, so a builder not
// derived from BvProductBuilderCommon aborts the test with an exception.
const BvProductBuilderCommon& common(const boost::shared_ptr<BvProductBuilder>& builder)
{
    return dynamic_cast<const BvProductBuilderCommon&>(*builder);
}

// The product table: every type with its class, display name, catalogue and profile.
struct ProductCase
{
    BvProductType::Value type;
    const char* className;
    const char* displayName;
    const char* catalogue;
    BvProfileType::Value profile;
};
// Row order must follow the enum values 0 to 13, because the registry test indexes this array by
// type.
const ProductCase products[] = {
    {BvProductType::C_70, "BvProductBuilder_C_70", "K70 C", "K70_C", BvProfileType::K70},
    {BvProductType::C_100, "BvProductBuilder_C_100", "K100 C", "K100_C", BvProfileType::K100},
    {BvProductType::C_200, "BvProductBuilder_C_200", "K200 C", "K200_C", BvProfileType::K200},
    {BvProductType::E_100, "BvProductBuilder_E_100", "K100 E", "K100_E", BvProfileType::K100},
    {BvProductType::E_200, "BvProductBuilder_E_200", "K200 E", "K200_E", BvProfileType::K200},
    {BvProductType::R_100, "BvProductBuilder_R_100", "K100 R", "K100_R", BvProfileType::K100},
    {BvProductType::R_200, "BvProductBuilder_R_200", "K200 R", "K200_R", BvProfileType::K200},
    {BvProductType::RA_200, "BvProductBuilder_RA_200", "K200 RA", "K200_RA", BvProfileType::K200},
    {BvProductType::TC_200, "BvProductBuilder_TC_200", "K200 TC", "K200_TC", BvProfileType::K200},
    {BvProductType::TR_200, "BvProductBuilder_TR_200", "K200 TR", "K200_TR", BvProfileType::K200},
    {BvProductType::A_200, "BvProductBuilder_A_200", "K200 A", "K200_A", BvProfileType::K200},
    {BvProductType::HPE_200, "BvProductBuilder_HPE_200", "K200 HPE", "K200_HPE", BvProfileType::K200},
    {BvProductType::LPA_200, "BvProductBuilder_LPA_200", "K200 LPA", "K200_LPA", BvProfileType::K200},
    {BvProductType::HPA_200, "BvProductBuilder_HPA_200", "K200 HPA", "K200_HPA", BvProfileType::K200},
};

// A single edge holding one vertex at (x, y, 0) with index 0, so a shape's movement can be read
// from that one coordinate.
boost::shared_ptr<HxShape> shapeWithVertexAt(double x, double y)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->vertices().emplace_back(x, y, 0.0);
    edge->indices().push_back(0);
    auto shape = boost::make_shared<HxShape>();
    shape->edges().push_back(edge);
    return shape;
}

// Precondition: the shape has at least one edge and that edge has at least one vertex.
double vertexX(const boost::shared_ptr<HxShape>& shape)
{
    return shape->edges().front()->vertices().front().x;
}
} // namespace

TEST(BvProductBuilderFactory, everyTypeHasItsClassNamesCatalogueAndProfile)
{
    for (const ProductCase& c : products)
    {
        SCOPED_TRACE(c.className);
        // Both the fresh builder and the registry builder of the type go through the same checks.
        for (const auto& builder : {factory().createBuilder(c.type), factory().getBuilder(c.type)})
        {
            EXPECT_STREQ(common(builder).className(), c.className);
            EXPECT_STREQ(common(builder).catalogueName(), c.catalogue);
            EXPECT_EQ(builder->displayName(), QString(c.displayName));
            EXPECT_EQ(builder->profileType(), c.profile);
            // Names and codes are process-wide objects, the codes those of the class's catalogue.
            EXPECT_EQ(&builder->displayName(), &factory().getBuilder(c.type)->displayName());
            EXPECT_EQ(&builder->configurationCodes(),
                      &BvPresetCatalog::get(c.catalogue, c.className)->codes());
        }
    }
}

TEST(BvProductBuilderFactory, refusesTypesOutsideTheTable)
{
    // 14 is one past the last table entry; -1 and 1000 lie outside on either side.
    for (int type : {14, -1, 1000})
    {
        SCOPED_TRACE(type);
        const auto value = static_cast<BvProductType::Value>(type);
        DocumentTest::expectBvException([&] { factory().createBuilder(value); },
                                        "BvProductBuilderFactory::createBuilder: Unknown product type",
                                        "createBuilder", "BvProductBuilderFactory.cpp");
        DocumentTest::expectBvException([&] { factory().getBuilder(value); },
                                        "BvProductBuilderFactory::getBuilder: Unknown product type",
                                        "getBuilder", "BvProductBuilderFactory.cpp");
    }
}

TEST(BvProductBuilderFactory, createdBuildersAreDistinctAndRegistryBuildersShared)
{
    EXPECT_NE(factory().createBuilder(BvProductType::R_200), factory().createBuilder(BvProductType::R_200));
    EXPECT_EQ(factory().getBuilder(BvProductType::R_200), factory().getBuilder(BvProductType::R_200));
    // A created builder is never the registry's instance for that type.
    EXPECT_NE(factory().createBuilder(BvProductType::R_200), factory().getBuilder(BvProductType::R_200));
}

TEST(BvProductBuilderFactory, registryWalksInAscendingTypeOrder)
{
    int expected = 0;
    // expected starts at 0 and rises by one per entry, so the walk must visit 0, 1, 2 and so on
    // with no gaps; the final count of 14 shows nothing is left out.
    for (const auto& [type, builder] : factory().registry())
    {
        EXPECT_EQ(type, expected++);
        EXPECT_STREQ(common(builder).className(), products[type].className);
    }
    EXPECT_EQ(expected, 14);
}

TEST(BvProductBuilderFactory, firstTypeOfAProfileIsItsCircularProduct)
{
    EXPECT_EQ(factory().firstTypeOfProfile(BvProfileType::K70), BvProductType::C_70);
    EXPECT_EQ(factory().firstTypeOfProfile(BvProfileType::K100), BvProductType::C_100);
    EXPECT_EQ(factory().firstTypeOfProfile(BvProfileType::K200), BvProductType::C_200);
    // A profile value with no matching product type yields -1 rather than throwing.
    EXPECT_EQ(factory().firstTypeOfProfile(3), -1);
}

TEST(BvProductBuilder, freshBuilderAnswersWithItsDefaults)
{
    for (const ProductCase& c : products)
    {
        SCOPED_TRACE(c.className);
        const auto builder = factory().createBuilder(c.type);
        EXPECT_EQ(builder->index, -1);
        EXPECT_EQ(builder->topRadius, 0.0);
        EXPECT_EQ(builder->span, 0.0);
        EXPECT_TRUE(builder->visualShapes().empty());
        EXPECT_FALSE(builder->mesherDomain());
        EXPECT_FALSE(builder->parametersCorrected());
        // All four outputs are preset to 7 so that a sum of 28 shows slopeAnchorPoints left every
        // one of them unwritten when it returned false.
        double x1 = 7.0, y1 = 7.0, x2 = 7.0, y2 = 7.0;
        EXPECT_FALSE(builder->slopeAnchorPoints(x1, y1, x2, y2));
        EXPECT_EQ(x1 + y1 + x2 + y2, 28.0) << "outputs touched";
        double x = 1.0, y = 1.0;
        // offset reports the current offset; for a builder never moved it is (0, 0).
        builder->offset(x, y);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);

        BvProductBuilderPrivate* data = builder->privateData();
        ASSERT_NE(data, nullptr);
        const BvProductData defaults;
        EXPECT_EQ(data->row.category, defaults.category);
        EXPECT_EQ(data->row.product_index, defaults.product_index);
        EXPECT_EQ(data->row.soil_height, defaults.soil_height);
        EXPECT_FALSE(data->corrected);
        EXPECT_EQ(data->fineMeshSize, 0.06);
        EXPECT_EQ(data->soilMeshSize, 0.4);
        EXPECT_EQ(data->lapOffsetUnit, 0.005);
        EXPECT_FALSE(data->built);

        // The arguments are the fine size first, then the soil size.
        builder->setMeshSizes(0.05, 0.3);
        EXPECT_EQ(data->fineMeshSize, 0.05);
        EXPECT_EQ(data->soilMeshSize, 0.3);
    }
}

TEST(BvProductBuilder, offsetMovesEveryShapeByTheChange)
{
    const auto builder = factory().createBuilder(BvProductType::HPA_200);
    BvProductBuilderPrivate* data = builder->privateData();
    data->structureShapes = {shapeWithVertexAt(1.0, 2.0)};
    data->footingShapes = {shapeWithVertexAt(10.0, 0.0)};
    // The null soil entry must be passed through by visualShapes and survive setOffset without a
    // crash.
    data->soilShapes = {shapeWithVertexAt(-4.0, 0.0), nullptr};

    // The order is structure, then footing, then soil shapes, giving four entries in this case.
    const BvProductBuilderVRepContainer shapes = builder->visualShapes();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0], data->structureShapes[0]);
    EXPECT_EQ(shapes[1], data->footingShapes[0]);
    EXPECT_EQ(shapes[2], data->soilShapes[0]);

    // An offset equal to the current zero offset leaves the vertex at 1.0.
    builder->setOffset(0.0, 0.0);
    EXPECT_EQ(vertexX(shapes[0]), 1.0);
    builder->setOffset(1.0, 0.0);
    // setOffset takes absolute positions and moves the shapes by the difference from the previous
    // one: (0,0) to (1,0) to (2,0.5) shifts x by 2 in total, taking 1 to 3, 10 to 12 and -4 to -2,
    // and y from 2 to 2.5.
    builder->setOffset(2.0, 0.5);
    EXPECT_EQ(vertexX(shapes[0]), 3.0);
    EXPECT_EQ(shapes[0]->edges().front()->vertices().front().y, 2.5);
    EXPECT_EQ(vertexX(shapes[1]), 12.0);
    EXPECT_EQ(vertexX(shapes[2]), -2.0);
    double x = 0.0, y = 0.0;
    builder->offset(x, y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 0.5);
}

TEST(BvProductBuilderVRepContainer, travelsInAVariantUnderItsName)
{
    // Registration can be repeated; a second call returns the same id.
    const int id = registerProductBuilderVRepContainerMetaType();
    EXPECT_EQ(registerProductBuilderVRepContainerMetaType(), id);
    EXPECT_EQ(QMetaType::type("BvProductBuilderVRepContainer"), id);
    const BvProductBuilderVRepContainer shapes{shapeWithVertexAt(0.0, 0.0)};
    const QVariant variant = QVariant::fromValue(shapes);
    EXPECT_EQ(variant.userType(), id);
    // The container holds shared pointers, so equality here means the same shape objects came back
    // out of the variant.
    EXPECT_EQ(variant.value<BvProductBuilderVRepContainer>(), shapes);
}
