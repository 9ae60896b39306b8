// Tick label texts of the legend.
#include "BvColorBarTickValueConverterPF.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(BvColorBarTickValueConverter, labelsAreThreeSignificantDigitsInTheLocale)
{
    const BvColorBarTickValueConverter plain;
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        const QLocale& locale;
        double value;
        std::wstring text;
    } cases[] = {{c, 1234.5, L"1.23E+03"},    {c, 0.5, L"0.5"},      {c, -300.0, L"-300"},
                 {c, 0.0001234, L"0.000123"}, {german, 0.5, L"0,5"}, {german, 1234.5, L"1,23E+03"}};
    for (const Case& k : cases)
        EXPECT_EQ(plain.toString(k.locale, k.value), k.text) << k.value;
}

TEST(BvColorBarTickValueConverter, plasticLabelsNameTheNearestState)
{
    const BvColorBarTickValueConverterPF pf;
    const QLocale c(QLocale::C);
    struct Case
    {
        double value;
        std::wstring text;
    } cases[] = {{0.0, L"0 Elastic"},
                 {0.4, L"0 Elastic"},
                 {0.6, L"1 Unload-Reload"},
                 {1.0, L"1 Unload-Reload"},
                 {2.0, L"2 Plastic"},
                 {2.5, L"3"},
                 {7.2, L"7"}};
    for (const Case& k : cases)
        EXPECT_EQ(pf.toString(c, k.value), k.text) << k.value;
}
