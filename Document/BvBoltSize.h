#pragma once

#include <string>
#include <utility>

// Seam bolt sizes with their diameter, tensile stress area and tightening torques.
namespace BvBoltSize
{
enum Value : int
{
    M12 = 0,
    M20 = 1
};

// "M12", "M20"; any other value raises BvException.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);

// Bolt diameter [m]; another value raises.
double diameter(int value);
// Tensile stress area [m²]; another value raises.
double netArea(int value);
// Tightening torque (minimum, maximum) [N·m] of a size with a BvBoltClass; (0, 0) for a pair
// without a rule. Never raises.
std::pair<double, double> torqueRange(int size, int boltClass);
} // namespace BvBoltSize
