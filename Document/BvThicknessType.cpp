/*
 * Describes the fifteen sheet thicknesses by their enum value, which serves as the index of both
 * the text array and the section table. toString and fromString go through BvEnumText, and
 * properties indexes the section rows after a range check. profile and forProfile rely on the enum
 * being grouped by profile (K70, then K100, then K200) in ascending thickness, so a new thickness
 * must keep that grouping and be added to both arrays at the same position.
 */
#include "BvThicknessType.h"

#include "BvEnumText.h"
#include "BvException.h"
#include "BvProfileType.h"

#include <iterator>

namespace
{
// The order must match the enum and the section rows below: index 9 is "K200_2_5" here and {2.5,
// …} there.
const char* const texts[] = {"K70_1_5",  "K70_2_0",  "K70_2_5",  "K70_3_0",  "K70_3_5",
                             "K100_2_0", "K100_2_5", "K100_3_0", "K100_3_5", "K200_2_5",
                             "K200_3_0", "K200_4_0", "K200_5_0", "K200_6_0", "K200_7_0"};
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvThicknessType::toString: Unknown thickness type",
                                 "BvThicknessType::fromString: Unknown thickness type string"};

// The maker's section table, indexed by thickness type.
const BvThicknessProperties sections[] = {
    {1.5, 0.00162, 3.07e-8, 4.32e-6, 6.22e-6},       {2.0, 0.00216, 4.14e-8, 5.64e-6, 8.35e-6},
    {2.5, 0.0027, 5.26e-8, 6.92e-6, 1.038e-5},       {3.0, 0.00324, 6.42e-8, 8.18e-6, 1.227e-5},
    {3.5, 0.00378, 7.64e-8, 9.44e-6, 1.416e-5},      {2.0, 0.00221, 1.218e-7, 1.015e-5, 1.446e-5},
    {2.5, 0.00277, 1.534e-7, 1.252e-5, 1.814e-5},    {3.0, 0.00332, 1.856e-7, 1.485e-5, 2.185e-5},
    {3.5, 0.00388, 2.185e-7, 1.714e-5, 2.559e-5},    {2.5, 0.00295, 1.1272e-6, 3.921e-5, 5.184e-5},
    {3.0, 0.00354, 1.3564e-6, 4.677e-5, 6.232e-5},   {4.0, 0.00473, 1.8192e-6, 6.167e-5, 8.337e-5},
    {5.0, 0.00591, 2.2888e-6, 7.629e-5, 1.0455e-4},  {6.0, 0.0071, 2.7658e-6, 9.068e-5, 1.2584e-4},
    {7.0, 0.00829, 3.2511e-6, 1.0488e-4, 1.4718e-4},
};
// A row added to one array but not the other stops the build instead of shifting every later
// lookup.
static_assert(std::size(sections) == std::size(texts), "one section row per thickness type");
} // namespace

std::string BvThicknessType::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvThicknessType::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}

std::vector<int> BvThicknessType::forProfile(int profile)
{
    // Each list must cover exactly the enum range that profile assigns to the same profile.
    switch (profile)
    {
    case BvProfileType::K70:
        return {K70_1_5, K70_2_0, K70_2_5, K70_3_0, K70_3_5};
    case BvProfileType::K100:
        return {K100_2_0, K100_2_5, K100_3_0, K100_3_5};
    case BvProfileType::K200:
        return {K200_2_5, K200_3_0, K200_4_0, K200_5_0, K200_6_0, K200_7_0};
    default:
        throw BvException("BvThicknessType::forProfile: Unknown profile type", __FILE__, __LINE__,
                          "forProfile");
    }
}

int BvThicknessType::profile(int value)
{
    // The profile is derived from value ranges alone, with no table check. Values 0 to 4 give K70,
    // 5 to 8 K100 and the rest K200, so -1 gives K70 and 20 gives K200.
    if (value < K100_2_0)
        return BvProfileType::K70;
    if (value < K200_2_5)
        return BvProfileType::K100;
    return BvProfileType::K200;
}

BvThicknessProperties BvThicknessType::properties(int value)
{
    // Checks the value against the table size, so 15 or -1 raises instead of reading outside the
    // array.
    if (value < 0 || value >= static_cast<int>(std::size(sections)))
        throw BvException("BvThicknessType::properties: Unknown thickness type", __FILE__, __LINE__,
                          "properties");
    return sections[value];
}
