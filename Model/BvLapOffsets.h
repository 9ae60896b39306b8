#pragma once

#include <vector>

// The graded outward offsets that make each plate lie over its neighbour as the lap joints do: one
// distance (metres) per plate of an arc or ring, in laying order. An empty list for no plates.
struct BvLapOffsets
{
    // Plate i of p by from + i (to - from) / p: the lap steps up along the arc.
    static std::vector<double> rising(int p, double from, double to);
    // Plate i of p by to - (i + 1) (to - from) / p: the lap steps down along the arc.
    static std::vector<double> falling(int p, double from, double to);
    // From both ends towards the middle: odd p with step (to - from) / ((p + 1) / 2), the middle
    // plate highest and the two end plates at from; even p with step (to - from) / (p / 2 + 1), the
    // first half one step above its mirror plate of the second half.
    static std::vector<double> towardsCrown(int p, double from, double to);
    // The one-arc arch: odd p with step end / ((p + 1) / 2), plates i and p - 1 - i by i step (the
    // crown plate most, the feet not at all); even p with step end / (p / 2 + 1), ring 1's first half
    // one step above its mirror plate and ring 2's second half one step above instead.
    static std::vector<double> openArch(int p, double end, bool secondRing);
    // The arches on footings: nothing below 3 plates; else k = p / 2, step u / k, plates i and
    // p - 1 - i by i step, and the middle plate (odd p) or plate k - 1 (even p) by u.
    static std::vector<double> footingArch(int p, double u);
};
