#include "BvCatalogDocument.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

// Numbers keep the distinction the catalogue readers rely on: written without a fraction or
// exponent they are integers (exact up to 64 bits), otherwise doubles correctly rounded. Numbers no
// double holds fail the parse with the offset of the number.
TEST(BvCatalogDocument, numbersKeepTheirKindAndValue)
{
    enum Kind
    {
        Int,
        Int64Only,
        Double,
        Fails
    };
    struct Case
    {
        const char* text;
        Kind kind;
        double value;
        size_t errorOffset;
    };
    const Case cases[] = {
        {"[2]", Int, 2.0, 0},
        {"[-7]", Int, -7.0, 0},
        {"[2.0]", Double, 2.0, 0},
        {"[1e3]", Double, 1000.0, 0},
        {"[0.1]", Double, 0.1, 0},
        {"[2.194238]", Double, 2.194238, 0},
        {"[-0.0]", Double, -0.0, 0},
        {"[4294967296]", Int64Only, 4294967296.0, 0},
        {"[-9223372036854775808]", Int64Only, -9223372036854775808.0, 0},
        // Beyond 64 bits an integer is a number like any other.
        {"[18446744073709551616]", Double, 18446744073709551616.0, 0},
        {"[1e999]", Fails, 0.0, 1},
        {"[1e-400]", Fails, 0.0, 1},
        {"[1,]", Fails, 0.0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        BvCatalogDocument document;
        size_t offset = 999;
        const bool parsed = document.parseText(c.text, std::strlen(c.text), offset);
        if (c.kind == Fails)
        {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(offset, c.errorOffset);
            EXPECT_TRUE(document.IsNull());
            continue;
        }
        ASSERT_TRUE(parsed);
        const rapidjson::Value& v = document[0];
        EXPECT_EQ(v.IsInt(), c.kind == Int);
        EXPECT_EQ(v.IsInt64(), c.kind == Int || c.kind == Int64Only);
        EXPECT_EQ(v.IsDouble(), c.kind == Double);
        EXPECT_EQ(v.GetDouble(), c.value);
        EXPECT_EQ(std::signbit(v.GetDouble()), std::signbit(c.value));
    }
}

TEST(BvCatalogDocument, nestingIsBoundedAndAReparseStartsAfresh)
{
    const std::string deep =
        std::string(BvCatalogDocument::maxDepth, '[') + std::string(BvCatalogDocument::maxDepth, ']');
    const std::string tooDeep = "[" + deep + "]";
    BvCatalogDocument document;
    size_t offset = 0;
    EXPECT_TRUE(document.parseText(deep.c_str(), deep.size(), offset));
    EXPECT_FALSE(document.parseText(tooDeep.c_str(), tooDeep.size(), offset));
    EXPECT_EQ(offset, size_t(BvCatalogDocument::maxDepth));
    // The depth count starts again with every parse.
    EXPECT_TRUE(document.parseText(deep.c_str(), deep.size(), offset));
    EXPECT_TRUE(document.IsArray());
}
