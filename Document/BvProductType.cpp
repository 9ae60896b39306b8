/*
 * Converts product type values to and from their display names through a BvEnumText table, in
 * which a text's position in the array is its enum value.
 */
#include "BvProductType.h"

#include "BvEnumText.h"

#include <iterator>

namespace
{
// The order must follow BvProductType::Value; for example, texts[13] is "K200 HPA" for HPA_200 =
// 13.
const char* const texts[] = {"K70 C",   "K100 C",  "K200 C",  "K100 E", "K200 E",   "K100 R",   "K200 R",
                             "K200 RA", "K200 TC", "K200 TR", "K200 A", "K200 HPE", "K200 LPA", "K200 HPA"};
// The count comes from the array itself. The two texts are the messages for an unknown value and
// for an unknown string.
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvProductType::toString: Unknown product type",
                                 "BvProductType::fromString: Unknown product type string"};
} // namespace

std::string BvProductType::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvProductType::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}
