#include "BvParameterCorrection.h"
#include "BvProductData.h"

#include <gtest/gtest.h>

#include <functional>

// Each soil value a builder corrects is named as the product table heads it, with the value given
// and the value used; a row without a corrected soil value has nothing to tell.
TEST(BvParameterCorrection, namesTheFieldTheTypedAndTheUsedValue)
{
    const struct
    {
        const char* name;
        std::function<void(BvProductData&)> type; // what the user typed into the corrected row
        const char* expected;
    } cases[] = {
        {"cover height", [](BvProductData& r) { r.soil_height = -1.0; },
         "Cover height H = -1 m is below the minimum 0.1 m: 0.1 m is used."},
        {"right slope", [](BvProductData& r) { r.soil_slope_right = 95.0; },
         "Right slope \u03b1R = 95\u00b0 is not between -90\u00b0 and 90\u00b0: 0\u00b0 is used."},
        {"left slope", [](BvProductData& r) { r.soil_slope_left = -90.0; },
         "Left slope \u03b1L = -90\u00b0 is not between -90\u00b0 and 90\u00b0: 0\u00b0 is used."},
        {"right width", [](BvProductData& r) { r.soil_width_right = 0.02; },
         "Right soil width wR = 0.02 m is below the minimum 0.1 m: 0.1 m is used."},
        {"left width", [](BvProductData& r) { r.soil_width_left = 0.05; },
         "Left soil width wL = 0.05 m is below the minimum 0.1 m: 0.1 m is used."},
        {"nothing corrected", [](BvProductData&) {}, ""},
    };
    for (const auto& c : cases)
    {
        BvProductData corrected;
        corrected.soil_height = 0.1;
        corrected.soil_width_left = 0.1;
        corrected.soil_width_right = 0.1;
        BvProductData given = corrected;
        c.type(given);
        EXPECT_EQ(BvParameterCorrection::describe(given, corrected), c.expected) << c.name;
    }
}
