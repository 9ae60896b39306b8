#pragma once

#include <string>
#include <vector>

class QLocale;

// Turns the ticks of a legend into their labels. Replaceable per legend.
class BvColorBarTickValueConverter
{
public:
    BvColorBarTickValueConverter() = default;
    BvColorBarTickValueConverter(const BvColorBarTickValueConverter&) = default;
    BvColorBarTickValueConverter& operator=(const BvColorBarTickValueConverter&) = default;
    virtual ~BvColorBarTickValueConverter();

    // One value alone: three significant digits in the locale's general format (exponent with a
    // capital E where that format chooses it).
    virtual std::wstring toString(const QLocale& locale, double value) const;

    // The labels of the intervalCount + 1 ticks from min to max (intervalCount below 1 counts as 1),
    // all in one number format fitted to the bar: fixed notation with the decimals that give the
    // largest label three significant digits and the tick step two, or, beyond 1e5 and below 1e-3,
    // exponent notation with a capital E of the same resolution; decimals that are zero on every
    // label are left off. A value is rounded to that resolution, so a value next to zero reads zero.
    // No group separators.
    virtual std::vector<std::wstring> tickLabels(const QLocale& locale, double min, double max,
                                                 int intervalCount) const;
};
