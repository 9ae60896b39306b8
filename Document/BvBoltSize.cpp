/*
 * Gives the seam bolt sizes their text, diameter, tensile stress area and tightening torque range.
 * Text conversion uses a BvEnumText table indexed by enum value. Diameter and area switch on the
 * size and raise on an unknown one, while the torque lookup tests size and class pairs and returns
 * zeros when none matches.
 */
#include "BvBoltSize.h"

#include "BvBoltClass.h"
#include "BvEnumText.h"
#include "BvException.h"

#include <iterator>

namespace
{
// The order must match the enum: M12 at 0, M20 at 1.
const char* const texts[] = {"M12", "M20"};
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvBoltSize::toString: Unknown bolt size",
                                 "BvBoltSize::fromString: Unknown bolt size string"};
} // namespace

std::string BvBoltSize::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvBoltSize::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}

double BvBoltSize::diameter(int value)
{
    switch (value)
    {
    case M12:
        return 0.012;
    case M20:
        return 0.020;
    default:
        throw BvException("BvBoltSize::diameter: Unknown bolt size", __FILE__, __LINE__, "diameter");
    }
}

double BvBoltSize::netArea(int value)
{
    switch (value)
    {
    case M12:
        return 8.43e-5;
    case M20:
        return 2.45e-4;
    default:
        throw BvException("BvBoltSize::netArea: Unknown bolt size", __FILE__, __LINE__, "netArea");
    }
}

std::pair<double, double> BvBoltSize::torqueRange(int size, int boltClass)
{
    // Three pairs have a range. M12 with 10.9, and any unknown size or class, fall through to (0,
    // 0), so callers must tell that apart from a real range.
    if (size == M20 && boltClass == BvBoltClass::Class8_8)
        return {220.0, 439.0};
    if (size == M20 && boltClass == BvBoltClass::Class10_9)
        return {275.0, 549.0};
    if (size == M12 && boltClass == BvBoltClass::Class8_8)
        return {45.0, 90.0};
    return {0.0, 0.0};
}
