/*
 * Builds per-plate lap offsets as vectors sized by none, so a zero or negative count gives an
 * empty list and every formula only fills entries. rising and falling grade linearly along the
 * arc; towardsCrown, openArch and footingArch fill mirror pairs i and p - 1 - i together, so the
 * list is built from both ends towards the middle.
 */
#include "BvLapOffsets.h"

#include <algorithm>

namespace
{
std::vector<double> none(int p)
{
    return std::vector<double>(static_cast<size_t>(std::max(p, 0)), 0.0);
}
} // namespace

std::vector<double> BvLapOffsets::rising(int p, double from, double to)
{
    std::vector<double> offsets = none(p);
    for (int i = 0; i < p; ++i)
        offsets[i] = from + i * (to - from) / p;
    return offsets;
}

std::vector<double> BvLapOffsets::falling(int p, double from, double to)
{
    std::vector<double> offsets = none(p);
    for (int i = 0; i < p; ++i)
        offsets[i] = to - (i + 1) * (to - from) / p;
    return offsets;
}

std::vector<double> BvLapOffsets::towardsCrown(int p, double from, double to)
{
    std::vector<double> offsets = none(p);
    if (p % 2 == 1)
    {
        // towardsCrown(5, 0, 0.3): q = 3, step 0.1, giving 0, 0.1, 0.2, 0.1, 0; even p = 4 gives
        // step 0.1 and 0.1, 0.2, 0.1, 0.
        const int q = (p + 1) / 2;
        const double step = (to - from) / q;
        for (int i = 0; i < q; ++i)
            offsets[i] = offsets[p - 1 - i] = from + i * step;
    }
    else
    {
        const double step = (to - from) / (p / 2 + 1);
        for (int i = 0; i < p / 2; ++i)
        {
            offsets[i] = from + (i + 1) * step;
            offsets[p - 1 - i] = from + i * step;
        }
    }
    return offsets;
}

std::vector<double> BvLapOffsets::openArch(int p, double end, bool secondRing)
{
    std::vector<double> offsets = none(p);
    if (p % 2 == 1)
    {
        const int q = (p + 1) / 2;
        const double step = end / q;
        for (int i = 0; i < q; ++i)
            offsets[i] = offsets[p - 1 - i] = i * step;
    }
    else
    {
        const double step = end / (p / 2 + 1);
        for (int i = 0; i < p / 2; ++i)
        {
            // openArch(4, 0.3, false) gives 0.1, 0.2, 0.1, 0; with secondRing it gives 0, 0.1,
            // 0.2, 0.1.
            offsets[i] = (secondRing ? i : i + 1) * step;
            offsets[p - 1 - i] = (secondRing ? i + 1 : i) * step;
        }
    }
    return offsets;
}

std::vector<double> BvLapOffsets::footingArch(int p, double u)
{
    std::vector<double> offsets = none(p);
    if (p < 3)
        return offsets;
    const int k = p / 2;
    const double step = u / k;
    for (int i = 0; i < k; ++i)
        offsets[i] = offsets[p - 1 - i] = i * step;
    // footingArch(5, 0.2) gives 0, 0.1, 0.2, 0.1, 0; footingArch(4, 0.2) overwrites plate 1 to
    // give 0, 0.2, 0.1, 0.
    offsets[p % 2 == 1 ? k : k - 1] = u;
    return offsets;
}
