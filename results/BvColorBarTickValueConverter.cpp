#include "BvColorBarTickValueConverter.h"

#include <QLocale>

BvColorBarTickValueConverter::~BvColorBarTickValueConverter() = default;

std::wstring BvColorBarTickValueConverter::toString(const QLocale& locale, double value) const
{
    return locale.toString(value, 'G', 3).toStdWString();
}
