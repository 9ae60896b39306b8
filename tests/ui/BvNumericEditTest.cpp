/*
 * Tests BvNumericEdit's static helpers: parse must read C-locale syntax and only finite values
 * even under a German default locale, format gives twelve significant digits unless a precision is
 * passed, and takeUserValue yields a line edit's number once, and only after a user change.
 */
#include "BvNumericEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace
{
struct ParseCase
{
    const char* text;
    bool parsed;
    double value;
};

class NumericEditParseTest : public ::testing::TestWithParam<ParseCase>
{
};
} // namespace

// Whatever the default locale: the C locale's number syntax, finite numbers only.
TEST_P(NumericEditParseTest, readsFiniteCLocaleNumbers)
{
    const QLocale previous;
    // German uses a decimal comma, so "1,5" would parse if the default locale were used; the
    // previous default is restored before any check runs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The -1 sentinel must survive every refused text, which shows parse leaves value untouched on
    // failure.
    double value = -1.0;
    const bool parsed = BvNumericEdit::parse(GetParam().text, value);
    QLocale::setDefault(previous);
    EXPECT_EQ(parsed, GetParam().parsed);
    EXPECT_EQ(value, GetParam().parsed ? GetParam().value : -1.0);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumericEditParseTest,
                         ::testing::Values(ParseCase{"1.5", true, 1.5}, ParseCase{"2.5e7", true, 2.5e7},
                                           ParseCase{"-0.001", true, -0.001}, ParseCase{"1,5", false, 0.0},
                                           ParseCase{"", false, 0.0}, ParseCase{"abc", false, 0.0},
                                           ParseCase{"inf", false, 0.0}, ParseCase{"nan", false, 0.0},
                                           ParseCase{"1e999", false, 0.0}));

TEST(NumericEdit, formatsTwelveSignificantDigitsInTheCLocale)
{
    // Small magnitudes come out in exponent form and large integers do not; digits past the
    // twelfth significant one are cut.
    EXPECT_EQ(BvNumericEdit::format(1e-6), "1e-06");
    EXPECT_EQ(BvNumericEdit::format(20000000.0), "20000000");
    EXPECT_EQ(BvNumericEdit::format(0.1234567890123456), "0.123456789012");
    EXPECT_EQ(BvNumericEdit::format(1.5, 6), "1.5");
}

// Only text the user changed counts, once.
TEST(NumericEdit, takesOnlyUserEditedText)
{
    QLineEdit edit;
    double value = 0.0;
    BvNumericEdit::show(&edit, 0.25);
    // Text written by show is not marked modified, so nothing is taken.
    EXPECT_FALSE(BvNumericEdit::takeUserValue(&edit, value));
    edit.setText("0.5");
    // setText clears the modified flag, so setting it mimics the user typing.
    edit.setModified(true);
    EXPECT_TRUE(BvNumericEdit::takeUserValue(&edit, value));
    EXPECT_EQ(value, 0.5);
    // The first take consumes the edit.
    EXPECT_FALSE(BvNumericEdit::takeUserValue(&edit, value));
}
