#pragma once

#include <string>

// Text conversion shared by the domain enumerations. Each enumeration keeps its texts in a table
// indexed by value, with the two messages it raises; the raising enumeration passes its own source
// file and line so the exception points at it.
namespace BvEnumText
{
struct Table
{
    const char* const* texts;
    int count;
    const char* unknownValue; // message when a value has no text
    const char* unknownText;  // message when a text matches no value
};

// The text of value; a value outside [0, count) raises BvException(unknownValue, ..., "toString").
std::string toString(const Table& table, int value, const char* file, int line);

// The value whose text equals text exactly (every byte, length included, no trimming or case
// folding); any other text raises BvException(unknownText, ..., "fromString").
int fromString(const Table& table, const std::string& text, const char* file, int line);
} // namespace BvEnumText
