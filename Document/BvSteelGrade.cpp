/*
 * Converts the two sheet steel grades to text and back through a shared BvEnumText table. It also
 * answers each grade's strengths, tensile-strength range and product standard from switches, and
 * raises BvException for any other value.
 */
#include "BvSteelGrade.h"

#include "BvEnumText.h"
#include "BvException.h"
#include "BvProfileType.h"

#include <iterator>

namespace
{
// A text's position is its enum value (0 S235JR, 1 S355MC). A new grade needs its text here and a
// case in every switch below.
const char* const texts[] = {"S235JR", "S355MC"};
// The count comes from the array itself, so the table always covers exactly the listed texts.
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvSteelGrade::toString: Unknown steel grade",
                                 "BvSteelGrade::fromString: Unknown steel grade string"};
} // namespace

std::string BvSteelGrade::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvSteelGrade::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}

BvSteelProperties BvSteelGrade::properties(int value)
{
    switch (value)
    {
    case S235JR:
        // The values are fy, fu, E and nu, in BvSteelProperties order. The fu of each grade equals
        // the minimum of its rmRange (360e6 here, 430e6 below).
        return {235e6, 360e6, 210e9, 0.3};
    case S355MC:
        return {355e6, 430e6, 210e9, 0.3};
    default:
        throw BvException("BvSteelGrade::properties: Unknown steel grade", __FILE__, __LINE__, "properties");
    }
}

std::pair<double, double> BvSteelGrade::rmRange(int value)
{
    switch (value)
    {
    case S235JR:
        return {360e6, 510e6};
    case S355MC:
        return {430e6, 550e6};
    default:
        throw BvException("BvSteelGrade::rmRange: Unknown steel grade", __FILE__, __LINE__, "rmRange");
    }
}

std::string BvSteelGrade::standardSpec(int value)
{
    switch (value)
    {
    case S235JR:
        return "EN 10025-2:2019";
    case S355MC:
        return "EN 10149-2:2013";
    default:
        throw BvException("BvSteelGrade::standardSpec: Unknown steel grade", __FILE__, __LINE__,
                          "standardSpec");
    }
}

std::vector<int> BvSteelGrade::forProfile(int profile)
{
    // Any other profile, including an unknown value, gets S235JR alone and does not raise.
    if (profile == BvProfileType::K200)
        return {S235JR, S355MC};
    return {S235JR};
}
