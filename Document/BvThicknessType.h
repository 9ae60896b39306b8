#pragma once

#include "BvThicknessProperties.h"

#include <string>
#include <vector>

// Sheet thicknesses per corrugation profile, with their section properties. The text is the
// profile code and the thickness in millimetres with "_" for the decimal point.
namespace BvThicknessType
{
enum Value : int
{
    K70_1_5 = 0,
    K70_2_0 = 1,
    K70_2_5 = 2,
    K70_3_0 = 3,
    K70_3_5 = 4,
    K100_2_0 = 5,
    K100_2_5 = 6,
    K100_3_0 = 7,
    K100_3_5 = 8,
    K200_2_5 = 9,
    K200_3_0 = 10,
    K200_4_0 = 11,
    K200_5_0 = 12,
    K200_6_0 = 13,
    K200_7_0 = 14
};

// Any value outside the table raises BvException.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);

// The thicknesses a profile (BvProfileType) offers, ascending; another profile raises.
std::vector<int> forProfile(int profile);
// The profile (BvProfileType) of a thickness; never raises (below 5: K70, below 9: K100, else K200).
int profile(int value);
// Section properties per metre of sheet width; a value outside the table raises.
BvThicknessProperties properties(int value);
} // namespace BvThicknessType
