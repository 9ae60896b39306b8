// The parameter stage of the fourteen builders: catalogue rows from a real preset folder, the readers,
// derived values, the checks with their corrections and the concrete-corner fit.
#include "../Document/DocumentTestHelpers.h"
#include "BuilderFixtures.h"
#include "BvConfigurationReader.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderCommon.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductBuilderPrivateC.h"
#include "BvProductBuilderPrivateHPA.h"
#include "BvProductBuilderPrivateHPE.h"
#include "BvProductBuilderPrivateLPA.h"
#include "BvProductBuilderPrivateR.h"

#include <cmath>
#include <gtest/gtest.h>

using BuilderTest::PresetFolder;
using BuilderTest::Row;
using BuilderTest::rowAt;

namespace
{
// Wraps the factory singleton's createBuilder so each case obtains its builder with one call per
// product type.
boost::shared_ptr<BvProductBuilder> newBuilder(BvProductType::Value type)
{
    return BvProductBuilderFactory::instance().createBuilder(type);
}

// Casts the builder's private data to the concrete record to reach fields only that class has;
// dynamic_cast on a reference throws std::bad_cast when the record is of another type, so a wrong
// Record argument fails the test with an exception rather than reading the wrong fields.
template <typename Record> const Record& record(const boost::shared_ptr<BvProductBuilder>& builder)
{
    return dynamic_cast<const Record&>(*builder->privateData());
}

} // namespace

// Each type with its class, names, catalogue, word and profile; span and top radius are the fixture's
// "Luce max" and "Rt" / 1000; lapOffsetUnit by hand: max(depth / 3, 0.005 S) for A, C, E (depths
// 0.0127, 0.022, 0.055 m of the class's own profile), 0.005 S for R and HPE, 0.005 "Luce app" for
// HPA and LPA.
TEST(BvProductBuilderParameters, everyClassParameterisesFromItsFixtureRow)
{
    // One row per builder class: word is the type word its index error names, and span, topRadius
    // and lapOffsetUnit are the expected metre values after parameterisation.
    struct Case
    {
        BvProductType::Value type;
        const char* className;
        const char* displayName;
        const char* word;
        BvProfileType::Value profile;
        double span;
        double topRadius;
        double lapOffsetUnit;
    };
    // Worked lapOffsetUnit values: C_70 gives max(0.0127 / 3 = 0.00423, 0.005 x 1.57 = 0.00785),
    // so the span term wins; C_200 gives 0.055 / 3 = 0.01833 over 0.00785, so the depth term wins;
    // E_100 gives 0.022 / 3 = 0.00733 under 0.005 x 3.285575 = 0.016427875; LPA gives 0.005 x
    // 5.196152 = 0.02598076.
    const Case cases[] = {
        {BvProductType::C_70, "BvProductBuilder_C_70", "K70 C", "C", BvProfileType::K70, 1.57, 0.79, 0.00785},
        {BvProductType::C_100, "BvProductBuilder_C_100", "K100 C", "R", BvProfileType::K100, 1.57, 0.79,
         0.00785},
        {BvProductType::C_200, "BvProductBuilder_C_200", "K200 C", "R", BvProfileType::K200, 1.57, 0.79,
         0.055 / 3},
        {BvProductType::E_100, "BvProductBuilder_E_100", "K100 E", "R", BvProfileType::K100, 3.285575, 2.0,
         0.016427875},
        {BvProductType::E_200, "BvProductBuilder_E_200", "K200 E", "R", BvProfileType::K200, 3.285575, 2.0,
         0.055 / 3},
        {BvProductType::R_100, "BvProductBuilder_R_100", "K100 R", "R", BvProfileType::K100, 2.194238,
         1.14683, 0.01097119},
        {BvProductType::R_200, "BvProductBuilder_R_200", "K200 R", "R", BvProfileType::K200, 2.194238,
         1.14683, 0.01097119},
        {BvProductType::RA_200, "BvProductBuilder_RA_200", "K200 RA", "RA", BvProfileType::K200, 2.194238,
         1.14683, 0.01097119},
        {BvProductType::TC_200, "BvProductBuilder_TC_200", "K200 TC", "TC", BvProfileType::K200, 2.194238,
         1.14683, 0.01097119},
        {BvProductType::TR_200, "BvProductBuilder_TR_200", "K200 TR", "TR", BvProfileType::K200, 2.194238,
         1.14683, 0.01097119},
        {BvProductType::A_200, "BvProductBuilder_A_200", "K200 A", "A", BvProfileType::K200, 1.7320508, 1.0,
         0.055 / 3},
        {BvProductType::HPE_200, "BvProductBuilder_HPE_200", "K200 HPE", "HPE", BvProfileType::K200, 3.285575,
         2.0, 0.016427875},
        {BvProductType::LPA_200, "BvProductBuilder_LPA_200", "K200 LPA", "LPA", BvProfileType::K200, 5.464102,
         3.0, 0.02598076},
        {BvProductType::HPA_200, "BvProductBuilder_HPA_200", "K200 HPA", "HPA", BvProfileType::K200, 4.57115,
         3.0, 0.021649605},
    };
    // The folder is declared inside the loop, so the row it installs lives only for that case.
    for (const Case& c : cases)
    {
        // Tags any failure with the class name, since all fourteen cases report from the same
        // lines.
        SCOPED_TRACE(c.className);
        PresetFolder folder;
        // install returns the catalogue index of the installed row, and rowAt builds the product
        // row that points at it.
        const int64_t index = folder.install(c.type, {BuilderTest::rowOfType(c.type)});
        const auto builder = newBuilder(c.type);
        // className is reached through BvProductBuilderCommon, so this cast throws if a factory
        // builder does not derive from it.
        EXPECT_STREQ(dynamic_cast<const BvProductBuilderCommon&>(*builder).className(), c.className);
        BvProductData row = rowAt(c.type, index);
        // The class's profile counts, never the row's.
        row.profile = c.profile == BvProfileType::K200 ? BvProfileType::K70 : BvProfileType::K200;
        ASSERT_NO_THROW(builder->setParameters(row));
        EXPECT_EQ(builder->profileType(), c.profile);
        EXPECT_EQ(builder->displayName(), QString(c.displayName));
        // EXPECT_DOUBLE_EQ allows only a few ULPs, so span and top radius must come out exactly as
        // the fixture's values divided by 1000; lapOffsetUnit goes through a product and a max,
        // hence the 1e-9 tolerance below.
        EXPECT_DOUBLE_EQ(builder->span, c.span);
        EXPECT_DOUBLE_EQ(builder->topRadius, c.topRadius);
        EXPECT_NEAR(builder->privateData()->lapOffsetUnit, c.lapOffsetUnit, 1e-9);
        // The fixture rows meet every check, so no correction may be reported.
        EXPECT_FALSE(builder->parametersCorrected());

        // An index of -1 is refused in getParameters, and the message names the class's own word
        // and its own source file.
        row.product_index = -1;
        DocumentTest::expectBvException([&] { builder->setParameters(row); },
                                        std::string("Index out of range for ") + c.word + " configurations.",
                                        "getParameters", std::string("Model/") + c.className + ".cpp");
    }
}

// The readers and the index check, with the word and key of each message; "" is an accepted row.
TEST(BvProductBuilderParameters, readersRefuseMissingAndMistypedValues)
{
    // A case whose message is empty describes a row that must be accepted; otherwise message and
    // function are what the thrown exception must carry.
    struct Case
    {
        const char* name;
        BvProductType::Value type;
        Row row;
        int64_t indexFromFirst; // product index relative to the first preset row
        const char* message;
        const char* function;
    };
    // With a single row installed at first, first + 1 is the first index with no row behind it.
    const int64_t pastTheEnd = 1;
    // The 2^32 case fails if the index were narrowed to 32 bits, because it would wrap back to
    // first and read the valid row; likewise 4294967301 is 2^32 + 5 and must not read as 5. "2" is
    // refused for a double and "26.0" for an integer, so the readers go by the JSON type rather
    // than the value, while 1.14683e3 parses as a double and is accepted.
    const Case cases[] = {
        {"index at the size", BvProductType::R_200, BuilderTest::rowR1(), pastTheEnd,
         "Index out of range for R configurations.", "getParameters"},
        {"index 2^32 + first is not the first row", BvProductType::R_200, BuilderTest::rowR1(),
         int64_t(1) << 32, "Index out of range for R configurations.", "getParameters"},
        {"Luce max written as an integer", BvProductType::R_200, BuilderTest::rowR1().with("Luce max", "2"),
         0, "Invalid parameter type in R configuration: Luce max", "operator ()"},
        {"Intervalli totali written with a fraction", BvProductType::R_200,
         BuilderTest::rowR1().with("Intervalli totali", "26.0"), 0,
         "Invalid parameter type in R configuration: Intervalli totali", "operator ()"},
        {"integer beyond 32 bits", BvProductType::R_200,
         BuilderTest::rowR1().with("Piastre totali", "4294967301"), 0,
         "Invalid parameter type in R configuration: Piastre totali", "operator ()"},
        {"array element with a fraction", BvProductType::R_200,
         BuilderTest::rowR1().with("Intervalli-piastra-1", "[7, 4, 7.0, 7, 4]"), 0,
         "Invalid parameter type in R configuration array: Intervalli-piastra-1", "operator ()"},
        {"list that is not an array", BvProductType::R_200,
         BuilderTest::rowR1().with("Intervalli-piastra-2", "7"), 0,
         "Invalid parameter type in R configuration: Intervalli-piastra-2", "operator ()"},
        {"string for a number", BvProductType::TC_200, BuilderTest::rowR1().with("Rt", "\"1146.83\""), 0,
         "Invalid parameter type in TC configuration: Rt", "operator ()"},
        {"exponent form is a double", BvProductType::R_200, BuilderTest::rowR1().with("Rt", "1.14683e3"), 0,
         "", ""},
        {"first missing key in reading order", BvProductType::E_200,
         BuilderTest::rowE().without("Step h").without("Area"), 0,
         "Missing parameter in R configuration: Area", "operator ()"},
        {"K100 E without Step h", BvProductType::E_100, BuilderTest::rowE().without("Step h"), 0,
         "Missing parameter in R configuration: Step h", "operator ()"},
        {"E reads no Rb", BvProductType::E_200, BuilderTest::rowE().without("Rb"), 0, "", ""},
        {"R without Rb", BvProductType::R_200, BuilderTest::rowR1().without("Rb"), 0,
         "Missing parameter in R configuration: Rb", "operator ()"},
        {"A reads no offset list", BvProductType::A_200,
         BuilderTest::rowA().with("Intervalli-offset-long", "[0]"), 0, "", ""},
        {"HPA without offset list", BvProductType::HPA_200,
         BuilderTest::rowHPA().without("Intervalli-offset-long"), 0,
         "Missing parameter in HPA configuration: Intervalli-offset-long", "operator ()"},
        {"HPA reads no overlap", BvProductType::HPA_200, BuilderTest::rowHPA().without("Sovrap-long"), 0, "",
         ""},
        {"LPA without overlap", BvProductType::LPA_200, BuilderTest::rowLPA().without("Sovrap-long"), 0,
         "Missing parameter in LPA configuration: Sovrap-long", "operator ()"},
        {"HPE without x2", BvProductType::HPE_200, BuilderTest::rowHPE().without("x2"), 0,
         "Missing parameter in HPE configuration: x2", "operator ()"},
    };
    // Removing both Step h and Area reports Area, so Area is read first; E rows report the word R
    // in their messages.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetFolder folder;
        const int64_t first = folder.install(c.type, {c.row});
        const auto builder = newBuilder(c.type);
        // rowAt takes the absolute index, so an indexFromFirst of 0 points at the case's own row.
        const BvProductData row = rowAt(c.type, first + c.indexFromFirst);
        // A message whose first character is the terminator marks a row that must be accepted.
        if (*c.message)
            DocumentTest::expectBvException([&] { builder->setParameters(row); }, c.message, c.function);
        else
            EXPECT_NO_THROW(builder->setParameters(row));
    }
    // Index -1 needs no preset row.
    DocumentTest::expectBvException(
        [] { newBuilder(BvProductType::R_200)->setParameters(rowAt(BvProductType::R_200, -1)); },
        "Index out of range for R configurations.", "getParameters");
}

// User preset rows may be any JSON value; asking a non-object for a member is undefined in RapidJSON,
// so such a configuration lacks every key.
TEST(BvConfigurationReader, configurationThatIsNotAnObjectHasNoKeys)
{
    // The word and source path given here are the ones the reader's messages and exceptions carry.
    const BvConfigurationReader reader("HPA", "Model/BvProductBuilder_HPA_200.cpp");
    rapidjson::Document values;
    // None of the five elements is an object: a nested array, a number, a string, null and a bool;
    // both readers must report the key as missing for each.
    values.Parse("[[1.0], 2.0, \"Luce max\", null, true]");
    for (const rapidjson::Value& value : values.GetArray())
    {
        DocumentTest::expectBvException([&] { reader.readDouble(value, "Luce max"); },
                                        "Missing parameter in HPA configuration: Luce max", "operator ()",
                                        "Model/BvProductBuilder_HPA_200.cpp");
        DocumentTest::expectBvException([&] { reader.readIntArray(value, "Intervalli-piastra-1"); },
                                        "Missing parameter in HPA configuration: Intervalli-piastra-1",
                                        "operator ()");
    }
}

// Lists are reversed for C, E, R and HPE and kept for A, HPA and LPA; an empty second list is a copy
// of the first.
TEST(BvProductBuilderParameters, intervalListsFollowTheGroupOrder)
{
    // The five-entry list is read for plate intervals, and reversed holds the same entries last
    // first: 7, 4, 4, 7, 4 becomes 4, 7, 4, 4, 7.
    const char* const list = "[7, 4, 4, 7, 4]";
    const std::vector<int> catalogueOrder{7, 4, 4, 7, 4};
    const std::vector<int> reversed{4, 7, 4, 4, 7};
    struct Case
    {
        BvProductType::Value type;
        Row row;
        std::vector<int> expected;
    };
    // Sets the plate count to five to match the list, empties the second list so it must be filled
    // from the first, and gives a five-entry zero offset list.
    const auto fivePlates = [&](const Row& row)
    {
        return row.with("Piastre totali", "5")
            .with("Intervalli-piastra-1", list)
            .with("Intervalli-piastra-2", "[]")
            .with("Intervalli-offset-long", "[0, 0, 0, 0, 0]");
    };
    const Case cases[] = {
        {BvProductType::R_200, fivePlates(BuilderTest::rowR1()), reversed},
        {BvProductType::C_200, fivePlates(BuilderTest::rowC1()), reversed},
        {BvProductType::HPE_200, fivePlates(BuilderTest::rowHPE()), reversed},
        {BvProductType::A_200, fivePlates(BuilderTest::rowA()).without("Intervalli-offset-long"),
         catalogueOrder},
        {BvProductType::HPA_200, fivePlates(BuilderTest::rowHPA()), catalogueOrder},
        {BvProductType::LPA_200, fivePlates(BuilderTest::rowLPA()), catalogueOrder},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto builder = newBuilder(c.type);
        ASSERT_NO_THROW(builder->setParameters(rowAt(c.type, folder.install(c.type, {c.row}))));
        // Both lists must equal the same expected order, so the copy made for the empty second
        // list ends up in the class's order.
        EXPECT_EQ(builder->privateData()->plateIntervals1, c.expected);
        EXPECT_EQ(builder->privateData()->plateIntervals2, c.expected);
    }

    // The given "R-1" row: all three lists last entry first.
    PresetFolder folder;
    const auto builder = newBuilder(BvProductType::R_200);
    builder->setParameters(
        rowAt(BvProductType::R_200, folder.install(BvProductType::R_200, {BuilderTest::rowR1()})));
    // The R record is read for offsetIntervals alongside the two plate lists, all three expected
    // last entry first.
    const auto& r = record<BvProductBuilderPrivateR>(builder);
    EXPECT_EQ(r.plateIntervals1, reversed);
    EXPECT_EQ(r.plateIntervals2, (std::vector<int>{4, 4, 7, 4, 7}));
    EXPECT_EQ(r.offsetIntervals, (std::vector<int>{2, 0, 0, 2, 0}));
}

// Derived values against hand formulas from the catalogue values.
TEST(BvProductBuilderParameters, derivedValuesFollowTheGroupRules)
{
    PresetFolder folder;
    // All calls share one folder; each install returns the index of its own row, and a new builder
    // is parameterised at that index.
    auto parameterise = [&](BvProductType::Value type, const Row& row)
    {
        const auto builder = newBuilder(type);
        builder->setParameters(rowAt(type, folder.install(type, {row})));
        return builder;
    };
    // max(0.055 / 3, 0.005 x 1.75) = 0.0183333.
    EXPECT_NEAR(parameterise(BvProductType::A_200, BuilderTest::rowA().with("Luce max", "1.75"))
                    ->privateData()
                    ->lapOffsetUnit,
                0.055 / 3, 1e-12);
    // 0.005 x "Luce app".
    EXPECT_NEAR(parameterise(BvProductType::HPA_200, BuilderTest::rowHPA().with("Luce app", "5.194"))
                    ->privateData()
                    ->lapOffsetUnit,
                0.02597, 1e-12);

    const auto r = parameterise(BvProductType::R_200, BuilderTest::rowR1());
    const auto& pr = record<BvProductBuilderPrivateR>(r);
    // Tight tolerances on R's derived values; EXPECT_EQ lines require the literal bit for bit,
    // while NEAR lines allow for a division, as in intervalLength = 6.11 / 26, about 0.235.
    EXPECT_NEAR(pr.lapOffsetUnit, 0.01097119, 1e-12);
    EXPECT_EQ(pr.minMeshSize, 0.06);
    EXPECT_NEAR(pr.intervalLength, 6.11 / 26, 1e-15);
    EXPECT_EQ(pr.bottomDepth, 1.686151);
    EXPECT_NEAR(pr.cornerRadius, 0.633624, 1e-15);
    EXPECT_NEAR(pr.bottomRadius, 1.548839, 1e-15);
    EXPECT_NEAR(pr.longOverlap, 0.1, 1e-15);

    const auto c = parameterise(BvProductType::C_200, BuilderTest::rowC1());
    // For C the bottom depth equals the span, 1.57 m.
    EXPECT_EQ(record<BvProductBuilderPrivateC>(c).bottomDepth, 1.57);

    // asin((2.5 - 2.0) / 1.0) = 30 degrees.
    const auto lpa = parameterise(BvProductType::LPA_200, BuilderTest::rowLPA());
    // The foot corner angle is stored in degrees, not radians.
    EXPECT_NEAR(record<BvProductBuilderPrivateLPA>(lpa).footCornerAngle, 30.0, 1e-12);

    const auto hpe = parameterise(BvProductType::HPE_200, BuilderTest::rowHPE());
    // The HPE angle and x2 foot value must equal the literals exactly, with no tolerance.
    EXPECT_EQ(record<BvProductBuilderPrivateHPE>(hpe).halfCornerAngle, 50.0);
    EXPECT_EQ(record<BvProductBuilderPrivateHPE>(hpe).footX2, 0.3);

    // The smaller mesh size, whichever it is.
    const auto a = newBuilder(BvProductType::A_200);
    a->setMeshSizes(0.23, 0.2);
    a->setParameters(
        rowAt(BvProductType::A_200, folder.install(BvProductType::A_200, {BuilderTest::rowA()})));
    EXPECT_EQ(a->privateData()->minMeshSize, 0.2);
    // The A record's rise must equal 0.5 exactly.
    EXPECT_EQ(record<BvProductBuilderPrivateA>(a).rise, 0.5);
}

// Every embedded catalogue row passes the parameter stage with a new product row, the corner fits
// of the footing products included.
TEST(BvProductBuilderParameters, everyEmbeddedRowParameterisesWithTheDefaultRow)
{
    // An empty custom folder leaves only the embedded catalogue, and walking the registry covers
    // every type the factory registers.
    BvPresetCatalog::setCustomCulvertsDir(QString());
    for (const auto& [type, shared] : BvProductBuilderFactory::instance().registry())
    {
        // One builder per type parameterises every embedded row in turn.
        const auto builder = newBuilder(type);
        const QStringList& codes = builder->configurationCodes();
        EXPECT_FALSE(codes.isEmpty()) << BvProductType::toString(type);
        // The size of the code list sets how many row indices are tried.
        for (int index = 0; index < codes.size(); ++index)
        {
            SCOPED_TRACE(BvProductType::toString(type) + " " + codes[index].toStdString());
            EXPECT_NO_THROW(builder->setParameters(rowAt(type, index)));
            // No correction means the checks, including the corner fit, changed none of the
            // embedded rows.
            EXPECT_FALSE(builder->parametersCorrected());
        }
    }
}
