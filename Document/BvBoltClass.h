#pragma once

#include <string>
#include <vector>

// Property classes of the seam bolts.
namespace BvBoltClass
{
enum Value : int
{
    Class8_8 = 0,
    Class10_9 = 1
};

// "8.8", "10.9"; any other value raises BvException.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);

// Ultimate tensile strength fub [Pa]; another value raises.
double fub(int value);
// The classes a profile (BvProfileType) is assembled with: K200 both, every other value 8.8 only.
std::vector<int> forProfile(int profile);
} // namespace BvBoltClass
