#pragma once

#include <cstdint>

// Identifiers of the culvert checks: V1 to V7 are 0 to 6, the envelope is 7. They are also the
// component ids of the usage-factor result kind and the bit positions of the computed-check mask
// that BvCulvertVerification writes beside the usage factors.
namespace BvVerificationCheck
{
enum Value : int
{
    V1 = 0,      // serviceability stress
    V2 = 1,      // buckling
    V3 = 2,      // plastic hinge, EN 1993-1-1 eq. 6.61
    V4 = 3,      // bolt bending
    V5 = 4,      // bolt tension
    V6 = 5,      // bolt shear of the seam
    V7 = 6,      // bolt shear-tension interaction
    Envelope = 7 // largest of 0 and the seven checks
};

// Number of entries of a usage-factor record.
constexpr int Count = 8;

// Mask bit of a check id 0 to 7.
constexpr std::uint8_t bit(int check)
{
    return static_cast<std::uint8_t>(1u << check);
}
} // namespace BvVerificationCheck
