/*
 * Maps the bolt property classes to their text, their ultimate tensile strength and the classes
 * each profile may use. Text conversion in both directions goes through one BvEnumText table whose
 * positions match the enum values, so the order of the texts must follow the enum.
 */
#include "BvBoltClass.h"

#include "BvEnumText.h"
#include "BvException.h"
#include "BvProfileType.h"

#include <iterator>

namespace
{
// Position k holds the text of enum value k: index 0 is Class8_8 and index 1 is Class10_9. A new
// class needs its text at its value's position.
const char* const texts[] = {"8.8", "10.9"};
// The count comes from the array itself, so table and texts cannot disagree. The two messages are
// those used for an unknown value and for an unknown text.
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvBoltClass::toString: Unknown bolt class",
                                 "BvBoltClass::fromString: Unknown bolt class string"};
} // namespace

std::string BvBoltClass::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvBoltClass::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}

double BvBoltClass::fub(int value)
{
    switch (value)
    {
    case Class8_8:
        return 8e8;
    case Class10_9:
        return 1e9;
    default:
        throw BvException("BvBoltClass::fub: Unknown bolt class", __FILE__, __LINE__, "fub");
    }
}

std::vector<int> BvBoltClass::forProfile(int profile)
{
    // Only K200 offers 10.9. K70, K100 and any unknown profile get 8.8 alone, so this never
    // raises.
    if (profile == BvProfileType::K200)
        return {Class8_8, Class10_9};
    return {Class8_8};
}
