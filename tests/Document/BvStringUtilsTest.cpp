/*
 * Checks the text helpers: concat streams its arguments in order with a standard stream's default
 * formatting, and gibibytes writes a byte count in GiB with three significant digits.
 */
#include "BvStringUtils.h"

#include <gtest/gtest.h>

// Numbers as a standard stream writes them by default: six significant digits, no trailing zeros.
TEST(BvStringUtils, concatWritesArgumentsInOrderWithDefaultFormatting)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    // 4 * 0.055 / 3 is 0.073333..., cut to six significant digits. 1234567.0 needs more than six,
    // so it switches to exponent form, rounded to 1.23457e+06.
    const Case cases[] = {
        {BvStringUtils::concat("Soil height must be > ", 0.06, " m"), "Soil height must be > 0.06 m"},
        {BvStringUtils::concat("> ", 4 * 0.055 / 3, "."), "> 0.0733333."},
        {BvStringUtils::concat(0.08), "0.08"},
        {BvStringUtils::concat("more than ", 500000, " elements"), "more than 500000 elements"},
        {BvStringUtils::concat(1234567.0, ' ', 1e-7, ' ', -2.5), "1.23457e+06 1e-07 -2.5"},
        {BvStringUtils::concat(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(BvStringUtils, gibibytesGivesThreeSignificantDigits)
{
    EXPECT_EQ(BvStringUtils::gibibytes(512.0 * 1024 * 1024), "0.5 GiB");
    // 6e9 / 2^30 = 5.5879..., rounded to 5.59. The other cases show trailing zeros dropped, as in
    // "0.5" and "2".
    EXPECT_EQ(BvStringUtils::gibibytes(6e9), "5.59 GiB");
    EXPECT_EQ(BvStringUtils::gibibytes(2.0 * 1024 * 1024 * 1024), "2 GiB");
}
