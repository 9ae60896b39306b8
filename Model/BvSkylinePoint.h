#pragma once

// One point of the battery's soil skyline, in battery coordinates (metres): the soil surface and
// the base line from which the soil layers are counted. Beside each product the base line runs
// through the product's two slope anchor points; beyond the first and last anchor it is held level.
struct BvSkylinePoint
{
    double x = 0.0;
    double baseY = 0.0;
    double surfaceY = 0.0;
};
