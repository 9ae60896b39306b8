#pragma once

#include <string>

class QLocale;

// Turns the value of a legend tick into its label: three significant digits in the locale's
// general format (exponent with a capital E where that format chooses it). Replaceable per legend.
class BvColorBarTickValueConverter
{
public:
    BvColorBarTickValueConverter() = default;
    BvColorBarTickValueConverter(const BvColorBarTickValueConverter&) = default;
    BvColorBarTickValueConverter& operator=(const BvColorBarTickValueConverter&) = default;
    virtual ~BvColorBarTickValueConverter();

    virtual std::wstring toString(const QLocale& locale, double value) const;
};
