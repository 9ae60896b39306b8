#include "BvParameterCorrection.h"

#include "BvProductData.h"
#include "BvStringUtils.h"
#include "BvUserWarning.h"

#include <QDebug>
#include <QString>
#include <iostream>

namespace
{
// The soil values a builder corrects, in the order of its checks, named as the product table heads
// them. A height or width is raised to the smallest one that fits a layer of mesh; a slope goes to 0.
struct SoilField
{
    double BvProductData::*value;
    const char* name;
    bool isSlope;
};

const SoilField soilFields[] = {
    {&BvProductData::soil_height, "Cover height H", false},
    {&BvProductData::soil_slope_right, "Right slope \u03b1R", true},
    {&BvProductData::soil_slope_left, "Left slope \u03b1L", true},
    {&BvProductData::soil_width_right, "Right soil width wR", false},
    {&BvProductData::soil_width_left, "Left soil width wL", false},
};
} // namespace

std::string BvParameterCorrection::describe(const BvProductData& given, const BvProductData& corrected)
{
    for (const SoilField& field : soilFields)
    {
        const double typed = given.*field.value;
        const double used = corrected.*field.value;
        if (typed == used)
            continue;
        if (field.isSlope)
            return BvStringUtils::concat(field.name, " = ", typed,
                                         "\u00b0 is not between -90\u00b0 and 90\u00b0: ", used,
                                         "\u00b0 is used.");
        return BvStringUtils::concat(field.name, " = ", typed, " m is below the minimum ", used, " m: ", used,
                                     " m is used.");
    }
    return std::string();
}

void BvParameterCorrection::report(std::size_t k, const BvProductData& given, const BvProductData& corrected,
                                   const std::string& failure)
{
    const std::string text = describe(given, corrected);
    if (text.empty())
    {
        std::cerr << failure;
        return;
    }
    BvUserWarning::write(BvStringUtils::concat("Product ", k + 1), text);
    qInfo().noquote() << QString::fromStdString(failure);
}
