/*
 * Converts between an enumeration value and its text through a per-enumeration table, raising
 * BvException with the caller's file and line on failure.
 */
#include "BvEnumText.h"

#include "BvException.h"

namespace BvEnumText
{
std::string toString(const Table& table, int value, const char* file, int line)
{
    if (value < 0 || value >= table.count)
        throw BvException(table.unknownValue, file, line, "toString");
    return table.texts[value];
}

int fromString(const Table& table, const std::string& text, const char* file, int line)
{
    // Linear scan from value 0; if two texts were equal, the lower value would win.
    for (int value = 0; value < table.count; ++value)
    {
        if (text == table.texts[value])
            return value;
    }
    throw BvException(table.unknownText, file, line, "fromString");
}
} // namespace BvEnumText
