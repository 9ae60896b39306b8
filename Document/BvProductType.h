#pragma once

#include <string>

// The culvert products of the catalogue; each enumerator names the builder of that product.
namespace BvProductType
{
enum Value : int
{
    C_70 = 0,
    C_100 = 1,
    C_200 = 2,
    E_100 = 3,
    E_200 = 4,
    R_100 = 5,
    R_200 = 6,
    RA_200 = 7,
    TC_200 = 8,
    TR_200 = 9,
    A_200 = 10,
    HPE_200 = 11,
    LPA_200 = 12,
    HPA_200 = 13
};

// The display name, "K70 C" to "K200 HPA"; any other value raises BvException.
std::string toString(int value);
// The exact inverse of toString ("K200 R" is R_200, "K200 RA" is RA_200); any other text raises.
int fromString(const std::string& text);
} // namespace BvProductType
