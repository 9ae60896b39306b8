#pragma once

#include "BvColorBarTickValueConverter.h"

// Tick labels of the plastic-flag legend: the value rounded to a status, 0 "Elastic",
// 1 "Unload-Reload", 2 "Plastic", each after its number; any other status as a plain number.
class BvColorBarTickValueConverterPF : public BvColorBarTickValueConverter
{
public:
    std::wstring toString(const QLocale& locale, double value) const override;
    // Each tick by toString: the states are names, not numbers of one format.
    std::vector<std::wstring> tickLabels(const QLocale& locale, double min, double max,
                                         int intervalCount) const override;
};
