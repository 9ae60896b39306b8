/*
 * Converts traffic-load schemes to text and back through BvEnumText. It also answers three small
 * fixed facts: whether a scheme generates its loads, the allowed dynamic-factor range and the list
 * of railway alpha coefficients.
 */
#include "BvTrafficLoadScheme.h"

#include "BvEnumText.h"

#include <iterator>

namespace
{
const char* const texts[] = {"Generic", "RailwaySW0", "RailwaySW2", "RailwayLM71", "LM1", "LM2"};
const BvEnumText::Table table = {texts, static_cast<int>(std::size(texts)),
                                 "BvTrafficLoadScheme::toString: Unknown traffic-load scheme",
                                 "BvTrafficLoadScheme::fromString: Unknown traffic-load scheme string"};
} // namespace

std::string BvTrafficLoadScheme::toString(int value)
{
    return BvEnumText::toString(table, value, __FILE__, __LINE__);
}

int BvTrafficLoadScheme::fromString(const std::string& text)
{
    return BvEnumText::fromString(table, text, __FILE__, __LINE__);
}

bool BvTrafficLoadScheme::isGenerated(int value)
{
    // Any value other than 0 counts as generated, including values outside the enum.
    return value != Generic;
}

std::pair<double, double> BvTrafficLoadScheme::phiRange(int phiType)
{
    // Only phiType 1 is tested; 0, 2 or any other value gives (1.0, 1.67).
    return phiType == 1 ? std::make_pair(1.0, 2.0) : std::make_pair(1.0, 1.67);
}

const std::vector<double>& BvTrafficLoadScheme::railwayAlphaValues()
{
    // Because the vector is a function-local static, the returned reference stays valid after the
    // call.
    static const std::vector<double> values = {0.75, 0.83, 0.91, 1.00, 1.10, 1.21, 1.33, 1.46};
    return values;
}
