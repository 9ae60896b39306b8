#pragma once

#include "BvSteelProperties.h"

#include <string>
#include <utility>
#include <vector>

// Sheet steel grades with their strengths, tensile-strength range and product standard.
namespace BvSteelGrade
{
enum Value : int
{
    S235JR = 0,
    S355MC = 1
};

// "S235JR", "S355MC"; any other value raises BvException.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);

// fy, fu, E and nu [Pa]; another value raises.
BvSteelProperties properties(int value);
// Allowed tensile strength Rm (minimum, maximum) [Pa]; another value raises.
std::pair<double, double> rmRange(int value);
// The product standard the grade is delivered to; another value raises.
std::string standardSpec(int value);
// The grades a profile (BvProfileType) is made of: K200 both, every other value S235JR only.
std::vector<int> forProfile(int profile);
} // namespace BvSteelGrade
