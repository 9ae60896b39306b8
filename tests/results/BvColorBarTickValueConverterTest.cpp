// Tick label texts of the legend.
#include "BvColorBarTickValueConverterPF.h"

#include <QLocale>
#include <gtest/gtest.h>

// Labels keep three significant digits. 1234.5 switches to exponent form (1.23E+03), while
// 0.0001234 stays fixed as 0.000123. The locale supplies the decimal sign, so German gives a
// comma.
TEST(BvColorBarTickValueConverter, labelsAreThreeSignificantDigitsInTheLocale)
{
    const BvColorBarTickValueConverter plain;
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        // Held by reference: every case points at c or german, which outlive the loop.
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

// One number format per bar, rounded to the bar's resolution. Regression: the foot of |U| read
// "3.43E-12" instead of 0, and "875" stood beside "3.02E+03" on one bar.
TEST(BvColorBarTickValueConverter, tickLabelsShareOneFormatFittedToTheBar)
{
    const BvColorBarTickValueConverter plain;
    const QLocale c(QLocale::C);
    struct Case
    {
        const char* name;
        double min;
        double max;
        // Number of steps on the bar; the expected list always holds intervals + 1 labels.
        int intervals;
        std::vector<std::wstring> labels;
    } cases[] = {
        {"displacementFromZero", 3.43e-12, 3020.0, 4, {L"0", L"755", L"1510", L"2265", L"3020"}},
        {"metres", 3.43e-12, 0.0124, 4, {L"0.0000", L"0.0031", L"0.0062", L"0.0093", L"0.0124"}},
        {"stressAcrossZero", -250.0, 350.0, 4, {L"-250", L"-100", L"50", L"200", L"350"}},
        {"usageFactor", 0.0, 1.0, 4, {L"0.00", L"0.25", L"0.50", L"0.75", L"1.00"}},
        {"narrowRange", 100.0, 100.4, 2, {L"100.0", L"100.2", L"100.4"}},
        {"wholeNumbers", -4.0, 4.0, 8, {L"-4", L"-3", L"-2", L"-1", L"0", L"1", L"2", L"3", L"4"}},
        {"noGroupSeparator", 0.0, 3000.0, 1, {L"0", L"3000"}},
        {"large", 0.0, 5e5, 2, {L"0.00E+00", L"2.50E+05", L"5.00E+05"}},
        {"small", -2e-5, 2e-5, 2, {L"-2.00E-05", L"0.00E+00", L"2.00E-05"}},
        {"flat", 7.0, 7.0, 2, {L"7", L"7", L"7"}},
    };
    // Labels are evenly spaced from min to max. For example, 3.43e-12 to 3020 over 4 intervals
    // gives steps of 755, and the near-zero foot prints as 0. Every label on one bar shares a
    // single decimal or exponent format.
    for (const Case& k : cases)
        EXPECT_EQ(plain.tickLabels(c, k.min, k.max, k.intervals), k.labels) << k.name;
    // The German locale changes only the decimal sign: 0.5 becomes 0,5, with the same single
    // decimal place as in C.
    EXPECT_EQ(plain.tickLabels(QLocale(QLocale::German, QLocale::Germany), 0.0, 1.0, 2),
              (std::vector<std::wstring>{L"0,0", L"0,5", L"1,0"}));
}

TEST(BvColorBarTickValueConverter, plasticTickLabelsNameTheStates)
{
    // Two intervals from 0 to 2 land exactly on the three states, so each label carries its state
    // name.
    EXPECT_EQ(BvColorBarTickValueConverterPF().tickLabels(QLocale(QLocale::C), 0.0, 2.0, 2),
              (std::vector<std::wstring>{L"0 Elastic", L"1 Unload-Reload", L"2 Plastic"}));
}
