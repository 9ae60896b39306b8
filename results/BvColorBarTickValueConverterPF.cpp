/*
 * Labels the plastic-flag legend one tick at a time. A value that rounds to 0, 1 or 2 prints its
 * number and translated status name; any other value goes through the base class as a truncated
 * number.
 */
#include "BvColorBarTickValueConverterPF.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

std::wstring BvColorBarTickValueConverterPF::toString(const QLocale& locale, double value) const
{
    // Truncation toward zero after adding one half: the status nearest to a non-negative value.
    const double shifted = value + 0.5;
    // The range check keeps the int cast defined; 1.4 gives 1.9, truncated to 1.
    if (std::isfinite(shifted) && shifted > -1.0 && shifted < 3.0)
    {
        const int a = static_cast<int>(shifted);
        // The macros only mark the names for translation; the lookup is the translate call below.
        const char* names[3] = {QT_TRANSLATE_NOOP("BvColorBarTickValueConverterPF", "Elastic"),
                                QT_TRANSLATE_NOOP("BvColorBarTickValueConverterPF", "Unload-Reload"),
                                QT_TRANSLATE_NOOP("BvColorBarTickValueConverterPF", "Plastic")};
        if (a >= 0 && a <= 2)
            return QString("%1 %2")
                .arg(QString::number(a),
                     QCoreApplication::translate("BvColorBarTickValueConverterPF", names[a]))
                .toStdWString();
    }
    // Example: 3.2 gives trunc(3.7) = 3, printed as "3".
    return BvColorBarTickValueConverter::toString(locale, static_cast<double>(std::trunc(shifted)));
}

std::vector<std::wstring> BvColorBarTickValueConverterPF::tickLabels(const QLocale& locale, double min,
                                                                     double max, int intervalCount) const
{
    const int n = std::max(1, intervalCount);
    std::vector<std::wstring> labels;
    // Every tick goes through toString, unlike the base class, which uses one shared format.
    for (int i = 0; i <= n; ++i)
        labels.push_back(toString(locale, min + i * (max - min) / n));
    return labels;
}
