/*
 * Checks that each enumeration's integer-to-text and text-to-integer conversions agree with one
 * shared table. Each EnumCase bundles an enumeration's two converters, its texts in value order,
 * the messages each direction raises and the source unit that raises them; enumCases builds that
 * table once. The tests walk the table for round trips of every value, out-of-range values and
 * near-miss spellings from nearMisses. A last test checks a few texts by hand, and SCOPED_TRACE
 * makes each failure name its enumeration.
 */
#include "BvBoltClass.h"
#include "BvBoltLayout.h"
#include "BvBoltSize.h"
#include "BvException.h"
#include "BvProductData.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"
#include "DocumentTestHelpers.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct EnumCase
{
    // Label given to SCOPED_TRACE so that a failure names the enumeration under test.
    const char* name;
    // Both converters pass enumerator values as int, so that one table type fits every
    // enumeration.
    std::function<std::string(int)> toString;
    std::function<int(const std::string&)> fromString;
    // The tests take the values to be 0 to size-1, so this must list every enumerator in value
    // order with no gaps. Its size is also the first out-of-range value.
    std::vector<std::string> texts; // indexed by value
    // Message that toString must raise for a value outside the table.
    const char* unknownValue;
    // Message that fromString must raise for any text not exactly in texts.
    const char* unknownText;
    const char* sourceFile; // the unit that raises
};

const std::vector<EnumCase>& enumCases()
{
    // Built on the first call and reused by all tests. A new enumerator needs its text added here
    // in value order, or the round-trip test fails.
    static const std::vector<EnumCase> cases = {
        {"BvProfileType",
         BvProfileType::toString,
         BvProfileType::fromString,
         {"K70", "K100", "K200"},
         "BvProfileType::toString: Unknown profile type",
         "BvProfileType::fromString: Unknown profile type string",
         "BvProfileType.cpp"},
        {"BvProductType",
         BvProductType::toString,
         BvProductType::fromString,
         {"K70 C", "K100 C", "K200 C", "K100 E", "K200 E", "K100 R", "K200 R", "K200 RA", "K200 TC",
          "K200 TR", "K200 A", "K200 HPE", "K200 LPA", "K200 HPA"},
         "BvProductType::toString: Unknown product type",
         "BvProductType::fromString: Unknown product type string",
         "BvProductType.cpp"},
        {"BvThicknessType",
         BvThicknessType::toString,
         BvThicknessType::fromString,
         {"K70_1_5", "K70_2_0", "K70_2_5", "K70_3_0", "K70_3_5", "K100_2_0", "K100_2_5", "K100_3_0",
          "K100_3_5", "K200_2_5", "K200_3_0", "K200_4_0", "K200_5_0", "K200_6_0", "K200_7_0"},
         "BvThicknessType::toString: Unknown thickness type",
         "BvThicknessType::fromString: Unknown thickness type string",
         "BvThicknessType.cpp"},
        {"BvSteelGrade",
         BvSteelGrade::toString,
         BvSteelGrade::fromString,
         {"S235JR", "S355MC"},
         "BvSteelGrade::toString: Unknown steel grade",
         "BvSteelGrade::fromString: Unknown steel grade string",
         "BvSteelGrade.cpp"},
        {"BvBoltSize",
         BvBoltSize::toString,
         BvBoltSize::fromString,
         {"M12", "M20"},
         "BvBoltSize::toString: Unknown bolt size",
         "BvBoltSize::fromString: Unknown bolt size string",
         "BvBoltSize.cpp"},
        {"BvBoltClass",
         BvBoltClass::toString,
         BvBoltClass::fromString,
         {"8.8", "10.9"},
         "BvBoltClass::toString: Unknown bolt class",
         "BvBoltClass::fromString: Unknown bolt class string",
         "BvBoltClass.cpp"},
        {"BvTrafficLoadScheme",
         BvTrafficLoadScheme::toString,
         BvTrafficLoadScheme::fromString,
         {"Generic", "RailwaySW0", "RailwaySW2", "RailwayLM71", "LM1", "LM2"},
         "BvTrafficLoadScheme::toString: Unknown traffic-load scheme",
         "BvTrafficLoadScheme::fromString: Unknown traffic-load scheme string",
         "BvTrafficLoadScheme.cpp"},
    };
    return cases;
}

// Spellings close to a valid text that an exact match must refuse.
std::vector<std::string> nearMisses(const std::string& text)
{
    // Each variant differs from text by a leading or trailing space, a trailing NUL byte, a
    // trailing newline or a dropped last character. std::string(1, '\0') is needed because a plain
    // "\0" literal would append nothing. The empty string is refused for every enumeration.
    std::vector<std::string> misses = {"",          " " + text,
                                       text + " ",  text + std::string(1, '\0'),
                                       text + "\n", text.substr(0, text.size() - 1)};
    const std::string lower = QString::fromStdString(text).toLower().toStdString();
    // The lowered text is added only when it differs: "K70" gives "k70", but "8.8" lowers to
    // itself, a valid text that must not raise.
    if (lower != text)
        misses.push_back(lower);
    return misses;
}
} // namespace

TEST(BvEnumerations_texts, everyValueRoundTripsAndOutOfRangeValuesRaise)
{
    for (const EnumCase& c : enumCases())
    {
        SCOPED_TRACE(c.name);
        const int count = static_cast<int>(c.texts.size());
        for (int value = 0; value < count; ++value)
        {
            EXPECT_EQ(c.toString(value), c.texts[value]);
            EXPECT_EQ(c.fromString(c.texts[value]), value);
        }
        // -1 lies just below the first value, count just past the last (3 for BvProfileType), and
        // 1000 far outside.
        for (int value : {-1, count, 1000})
            DocumentTest::expectBvException([&] { c.toString(value); }, c.unknownValue, "toString",
                                            c.sourceFile);
    }
}

TEST(BvEnumerations_texts, nearMissSpellingsRaiseWithTheExactMessage)
{
    for (const EnumCase& c : enumCases())
    {
        SCOPED_TRACE(c.name);
        for (const std::string& text : c.texts)
        {
            for (const std::string& miss : nearMisses(text))
            {
                // A shortened text may be another value's whole text ("K200 R" of "K200 RA").
                const bool isOtherValue = std::find(c.texts.begin(), c.texts.end(), miss) != c.texts.end();
                if (isOtherValue)
                    continue;
                // Quotes the miss so that a leading or trailing space or newline shows in the
                // failure trace.
                SCOPED_TRACE("\"" + miss + "\"");
                DocumentTest::expectBvException([&] { c.fromString(miss); }, c.unknownText, "fromString",
                                                c.sourceFile);
            }
        }
    }
}

TEST(BvEnumerations_texts, textsOfOtherEnumerationsAreRefused)
{
    // The lowered bolt size is refused, so matching is case-sensitive.
    DocumentTest::expectBvException([] { BvBoltSize::fromString("m12"); },
                                    "BvBoltSize::fromString: Unknown bolt size string", "fromString",
                                    "BvBoltSize.cpp");
    // A trailing space is refused even on a text with an inner space.
    DocumentTest::expectBvException([] { BvProductType::fromString("K70 C "); },
                                    "BvProductType::fromString: Unknown product type string", "fromString",
                                    "BvProductType.cpp");
    // A thickness text handed to the profile-type parser is refused: each parser accepts only its
    // own texts.
    DocumentTest::expectBvException([] { BvProfileType::fromString("K200_2_5"); },
                                    "BvProfileType::fromString: Unknown profile type string", "fromString",
                                    "BvProfileType.cpp");
    // "K200 RA" and its prefix "K200 R" each map to their own value, so matching is on the whole
    // text, not a prefix.
    EXPECT_EQ(BvProductType::fromString("K200 RA"), BvProductType::RA_200);
    EXPECT_EQ(BvProductType::fromString("K200 R"), BvProductType::R_200);
}
