#pragma once

#include <string>

// The corrugation profiles of the culvert sheets.
namespace BvProfileType
{
enum Value : int
{
    K70 = 0,
    K100 = 1,
    K200 = 2
};

// "K70", "K100", "K200"; any other value raises BvException.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);
} // namespace BvProfileType
