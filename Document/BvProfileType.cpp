/*
 * Converts profile values to and from their names through a BvEnumText table, in which a name's
 * position in the array is its enum value.
 */
#include "BvProfileType.h"

#include "BvEnumText.h"

#include <iterator>

namespace
{
// The positions match the enum: K70 is 0, K100 is 1 and K200 is 2.
const char* const texts[] = {"K70", "K100", "K200"};
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvProfileType::toString: Unknown profile type",
                                 "BvProfileType::fromString: Unknown profile type string"};
} // namespace

std::string BvProfileType::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvProfileType::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}
