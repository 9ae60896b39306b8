#pragma once

#include <array>
#include <string>

// The built-in staged column: two beams of thickness type 0 stacked along y, the lower one active
// from stage 0, the upper one and its self-weight from stage 1. The upper beam must take over the
// displacement its bottom node reached in stage 0 as its stress-free reference, so that only what
// happens after its birth strains it.
namespace BvVerification
{
namespace StagedColumn
{
constexpr double L1 = 1.0;
constexpr double L2 = 1.0;
} // namespace StagedColumn

struct StagedColumnResult
{
    bool solved = false;
    std::string error;
    // uy of nodes 0 (base), 1 (shared), 2 (middle of beam 1), 3 (top), 4 (middle of beam 2).
    std::array<double, 5> uy{};
    // The reference uy that beam 2 stored at its birth: bottom (node 1), top (node 3), middle (node 4).
    double u0Bottom = 0.0;
    double u0Top = 0.0;
    double u0Middle = 0.0;
    // Axial force N at bottom, middle and top of each beam.
    std::array<double, 3> beam1N{};
    std::array<double, 3> beam2N{};
    // The support penalty SP of the solve: the clamp yields by its reaction over SP.
    double supportPenalty = 0.0;
};

// The line load q = rho g A (a positive magnitude), the weights W = q L and the axial stiffness EA.
struct StagedColumnLoads
{
    double q = 0.0;
    double W1 = 0.0;
    double W2 = 0.0;
    double EA = 0.0;
};
StagedColumnLoads stagedColumnLoads();

StagedColumnResult runStagedColumn();
std::string stagedColumnReport(const StagedColumnResult& result);
} // namespace BvVerification
