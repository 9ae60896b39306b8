#include "BvException.h"
#include "BvMesherDomain.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductData.h"
#include "BvProductType.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

// Every embedded catalogue row built at the thinnest soil the parameter check corrects to. Meshing
// dominates (about 0.1 s a row), so each row is a test of its own and CTest runs them in groups.
namespace
{
struct CatalogueRow
{
    BvProductType::Value type;
    int index;
    std::string name; // "K200_E_E_23"
};

std::vector<CatalogueRow> embeddedRows()
{
    std::vector<CatalogueRow> rows;
    for (int type = BvProductType::C_70; type <= BvProductType::HPA_200; ++type)
    {
        const auto value = static_cast<BvProductType::Value>(type);
        const QStringList codes =
            BvProductBuilderFactory::instance().createBuilder(value)->configurationCodes();
        for (int index = 0; index < codes.size(); ++index)
        {
            std::string name = BvProductType::toString(type) + "_" + codes[index].toStdString();
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            rows.push_back({value, index, name});
        }
    }
    return rows;
}

class BvProductBuilderSoilMinimum : public ::testing::TestWithParam<CatalogueRow>
{
};
} // namespace

// Regression: K200 E "E-23" corrected to its thinnest soil (0.0733 m cover and widths, under 0.4 m
// soil elements) left the soil face unmeshable, a dead end for a user who had typed less. A soil of
// 1 cm typed into the height and both widths is corrected once for each, as the build cache writes the
// corrected row back; the row then builds with the default mesh sizes.
TEST_P(BvProductBuilderSoilMinimum, rowBuildsAtTheSoilItIsCorrectedTo)
{
    const double typed = 0.01; // [m], below every product's minimum
    BvProductData row;
    row.category = GetParam().type;
    row.product_index = GetParam().index;
    row.soil_height = row.soil_width_left = row.soil_width_right = typed;
    const auto builder = BvProductBuilderFactory::instance().createBuilder(GetParam().type);
    builder->index = 0;
    builder->setMeshSizes(0.06, 0.4);
    VantrelTest::StreamCapture errors(std::cerr);
    VantrelTest::StreamCapture notes(std::cout);
    int corrections = 0;
    for (;;)
    {
        try
        {
            builder->setParameters(row);
            break;
        }
        catch (const BvException& e)
        {
            ASSERT_TRUE(builder->parametersCorrected()) << e.what();
            ASSERT_LT(corrections, 3) << "corrected again: " << e.what();
            row = builder->privateData()->row;
            ++corrections;
        }
    }
    EXPECT_GT(row.soil_height, typed);
    EXPECT_EQ(row.soil_width_left, row.soil_height);
    EXPECT_EQ(row.soil_width_right, row.soil_height);
    try
    {
        builder->build();
    }
    catch (const BvException& e)
    {
        FAIL() << "at " << row.soil_height << " m: " << e.what() << "\n" << errors.text();
    }
    ASSERT_TRUE(builder->mesherDomain());
    EXPECT_FALSE(builder->mesherDomain()->triangleQuadraticElements.empty());
}

INSTANTIATE_TEST_SUITE_P(EmbeddedCatalogues, BvProductBuilderSoilMinimum, ::testing::ValuesIn(embeddedRows()),
                         [](const ::testing::TestParamInfo<CatalogueRow>& info) { return info.param.name; });
