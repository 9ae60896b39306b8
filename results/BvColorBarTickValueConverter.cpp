/*
 * Formats legend tick values. toString prints one value with three significant digits in the
 * locale's general format. tickLabels chooses a single resolution for all ticks from the range's
 * magnitude and step. It then rounds each tick to that resolution, drops decimals that are zero on
 * every label, and prints them all in fixed or exponent notation.
 */
#include "BvColorBarTickValueConverter.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace
{
// Beyond these magnitudes fixed notation needs too many digits.
const double largestFixed = 1e5;
const double smallestFixed = 1e-3;
const int mostDecimals = 9;

double tickValue(double min, double max, int i, int n)
{
    // i = 0 gives min and i = n gives max up to rounding.
    return min + i * (max - min) / n;
}
} // namespace

BvColorBarTickValueConverter::~BvColorBarTickValueConverter() = default;

std::wstring BvColorBarTickValueConverter::toString(const QLocale& locale, double value) const
{
    return locale.toString(value, 'G', 3).toStdWString();
}

std::vector<std::wstring> BvColorBarTickValueConverter::tickLabels(const QLocale& locale, double min,
                                                                   double max, int intervalCount) const
{
    const int n = std::max(1, intervalCount);
    std::vector<std::wstring> labels;
    const double magnitude = std::max(std::abs(min), std::abs(max));
    const double step = std::abs(max - min) / n;
    // A non-finite or all-zero range gets each tick through toString, with no shared format.
    if (!std::isfinite(magnitude) || !std::isfinite(step) || magnitude == 0.0)
    {
        for (int i = 0; i <= n; ++i)
            labels.push_back(toString(locale, tickValue(min, max, i, n)));
        return labels;
    }
    // Decimals of the resolution 10^-decimals: three significant digits of the largest label, two
    // of the step.
    const int magnitudeExponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // Example: max 4, n 8 gives 2 from the magnitude and 2 from step 0.5, and the trim below
    // lowers it to 1: "0.0", "0.5" … "4.0".
    int decimals = 2 - magnitudeExponent;
    if (step > 0.0)
        decimals = std::max(decimals, 1 - static_cast<int>(std::floor(std::log10(step))));
    // In exponent notation decimals is not clamped and may be negative: magnitude 2e5 gives -3,
    // resolution 1000.
    const bool exponent = magnitude >= largestFixed || magnitude < smallestFixed;
    if (!exponent)
        decimals = std::clamp(decimals, 0, mostDecimals);
    const double resolution = std::pow(10.0, -decimals);
    std::vector<double> values;
    for (int i = 0; i <= n; ++i)
    {
        const double value = std::round(tickValue(min, max, i, n) / resolution) * resolution;
        // -0.0 compares equal to 0.0, so it is replaced by +0.0.
        values.push_back(value == 0.0 ? 0.0 : value); // no "-0"
    }
    // Zeros that every label would end with are left off ("4", not "4.00").
    const auto endsInZero = [&decimals](double v)
    {
        const double scaled = v * std::pow(10.0, decimals - 1);
        return std::abs(scaled - std::round(scaled)) < 1e-6;
    };
    while (!exponent && decimals > 0 && std::all_of(values.begin(), values.end(), endsInZero))
        --decimals;
    // Digits after the mantissa's point at the same resolution, kept between 2 and 6; 2e5 with
    // decimals -3 gives 2.
    const int mantissaDecimals = std::clamp(decimals + magnitudeExponent, 2, 6);
    // No group separators, whatever the locale's options.
    QLocale plain(locale);
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    for (double value : values)
        labels.push_back(
            (exponent ? plain.toString(value, 'E', mantissaDecimals) : plain.toString(value, 'f', decimals))
                .toStdWString());
    return labels;
}
