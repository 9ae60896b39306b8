// The document file is untrusted input: damaged and hostile texts must give a clear refusal or
// defaults, never a crash, a hang or an unbounded allocation.
#include "BvDocumentSerializer.h"
#include "DocumentTestHelpers.h"
#include "VantrelTestSupport.h"

#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace
{
const std::string malformed = "BvDocumentSerializer::read: malformed JSON document";
const std::string notObject = "BvDocumentSerializer::read: root is not a JSON object";
const std::string newer = "BvDocumentSerializer::read: file schema_version is newer than this application";

using DocumentTest::readError;

BvDocumentContents readModel(const std::string& model)
{
    BvDocumentContents contents;
    const std::string error = readError("{\"model\": " + model + "}", contents);
    EXPECT_EQ(error, "") << model;
    return contents;
}

std::string repeat(const std::string& piece, size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t k = 0; k < count; ++k)
        text += piece;
    return text;
}

// A JSON array of count copies of element.
std::string arrayOf(const std::string& element, size_t count)
{
    std::string text = "[" + repeat(element + ",", count);
    text.back() = ']';
    return count == 0 ? "[]" : text;
}
} // namespace

TEST(BvDocumentSerializer_read, refusesDamagedTextsAndLeavesContentsAlone)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string deep = repeat("[", 1000000);
    const std::string deepClosed = deep + repeat("]", 1000000);
    const std::string manyProducts = "{\"model\": {\"products\": " + arrayOf("{}", 1000000) + "}}";
    const Case cases[] = {
        {"empty", "", malformed},
        {"whitespaceOnly", " \r\n\t", malformed},
        {"unclosed", "{\"model\": {}", malformed},
        {"trailingComma", "{\"model\": {},}", malformed},
        {"comment", "// note\n{}", malformed},
        {"trailingComment", "{} /* x */", malformed},
        // One byte-order mark in front of the text is skipped; a second, or one later, is not.
        {"byteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF{}", malformed},
        {"byteOrderMarkAfterSpace", " \xEF\xBB\xBF{}", malformed},
        {"byteOrderMarkAlone", "\xEF\xBB\xBF", malformed},
        {"secondValue", "{}{}", malformed},
        {"nulThenGarbage", std::string("{}\0{not json", 12), malformed},
        {"nulInsideString", std::string("{\"model\": \"a\0b\"}", 16), malformed},
        {"nanLiteral", "{\"model\": {\"gamma_generic\": NaN}}", malformed},
        {"infinityLiteral", "{\"model\": {\"gamma_generic\": Infinity}}", malformed},
        {"hugeExponent", "{\"model\": {\"gamma_generic\": 1e400}}", malformed},
        {"hugeNegative", "{\"model\": {\"gamma_generic\": -1e400}}", malformed},
        {"hugeDigits", "{\"model\": {\"gamma_generic\": 1" + repeat("0", 400) + "}}", malformed},
        // Regression: these passed the parser's range check and were read as infinity.
        {"justAboveDoubleRange", "{\"model\": {\"gamma_generic\": 1.7976931348623159e308}}", malformed},
        {"aboveRangeByExponent", "{\"model\": {\"gamma_generic\": -12345678901234567.1e300}}", malformed},
        {"loneSurrogate", "{\"model\": {\"metadata\": {\"site\": \"\\uD800\"}}}", malformed},
        // Texts of the model are UTF-8: Latin-1 bytes, a cut sequence, an overlong form or an
        // encoded surrogate are refused, in a value or in a member name.
        {"latin1SoilName", "{\"model\": {\"soil_layers\": [{\"name\": \"Kies \xE9\"}]}}",
         "BvDocumentSerializer::read: \"name\" holds a text that is not valid UTF-8"},
        {"cutSequence", "{\"model\": {\"metadata\": {\"site\": \"\xE2\x82\"}}}",
         "BvDocumentSerializer::read: \"site\" holds a text that is not valid UTF-8"},
        {"overlongSlash", "{\"model\": {\"metadata\": {\"site\": \"\xC0\xAF\"}}}",
         "BvDocumentSerializer::read: \"site\" holds a text that is not valid UTF-8"},
        {"encodedSurrogate", "{\"model\": {\"metadata\": {\"site\": \"\xED\xA0\x80\"}}}",
         "BvDocumentSerializer::read: \"site\" holds a text that is not valid UTF-8"},
        {"latin1MemberName",
         "{\"model\": {\"gr\xF6\xDF"
         "e\": 1}}",
         "BvDocumentSerializer::read: a member name is not valid UTF-8"},
        {"badEscape", "{\"a\": \"\\q\"}", malformed},
        {"singleQuotes", "{'model': {}}", malformed},
        {"deepNesting", deep, malformed},
        {"deepButClosed", deepClosed, notObject},
        {"rootArray", "[]", notObject},
        {"rootNumber", "5", notObject},
        {"rootString", "\"model\"", notObject},
        {"rootNull", "null", notObject},
        {"schema2", "{\"schema_version\": 2}", newer},
        {"schema2.5", "{\"schema_version\": 2.5}", newer},
        {"schemaHuge", "{\"schema_version\": 1e300}", newer},
        {"schemaUint64", "{\"schema_version\": 18446744073709551615}", newer},
        {"schemaFirstOfTwice", "{\"schema_version\": 3, \"schema_version\": 1}", newer},
        {"millionProducts", manyProducts,
         "BvDocumentSerializer::read: \"products\" has 1000000 rows, more than the 100 this application "
         "accepts"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvDocumentContents contents;
        contents.customer = "untouched";
        contents.products.resize(2);
        EXPECT_EQ(readError(c.text, contents), c.message);
        EXPECT_EQ(contents.customer, "untouched");
        EXPECT_EQ(contents.products.size(), 2u);
    }
}

TEST(BvDocumentSerializer_read, acceptsOlderOrOddSchemaVersions)
{
    for (const char* version : {"1", "1.9", "0", "-5", "-1e300", "\"2\"", "null", "true", "{}"})
    {
        BvDocumentContents contents;
        EXPECT_EQ(readError(std::string("{\"schema_version\": ") + version +
                                ", \"model\": {\"gamma_generic\": 2.0}}",
                            contents),
                  "")
            << version;
        EXPECT_EQ(contents.gammaGeneric, 2.0) << version;
    }
}

TEST(BvDocumentSerializer_read, everyTableHasARowLimit)
{
    struct Case
    {
        const char* key;
        std::function<std::string(const std::string&)> model;
        size_t limit;
        std::function<size_t(const BvDocumentContents&)> rows;
    };
    const Case cases[] = {
        {"products", [](const std::string& a) { return "{\"products\": " + a + "}"; },
         BvDocumentSerializer::maxProducts, [](const BvDocumentContents& c) { return c.products.size(); }},
        {"soil_layers", [](const std::string& a) { return "{\"soil_layers\": " + a + "}"; },
         BvDocumentSerializer::maxSoilRows,
         [](const BvDocumentContents& c) { return c.soilMaterials.size(); }},
        {"top_layers", [](const std::string& a) { return "{\"top_layers\": " + a + "}"; },
         BvDocumentSerializer::maxTopLayers, [](const BvDocumentContents& c) { return c.topLayers.size(); }},
        {"profile", [](const std::string& a) { return "{\"distributed_load\": {\"profile\": " + a + "}}"; },
         BvDocumentSerializer::maxLoadPoints,
         [](const BvDocumentContents& c) { return c.distributedLoad.points.size(); }},
        {"points", [](const std::string& a) { return "{\"line_load\": {\"points\": " + a + "}}"; },
         BvDocumentSerializer::maxLoadPoints,
         [](const BvDocumentContents& c) { return c.lineLoad.points.size(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        BvDocumentContents contents;
        EXPECT_EQ(readError("{\"model\": " + c.model(arrayOf("{}", c.limit)) + "}", contents), "");
        EXPECT_EQ(c.rows(contents), c.limit);
        contents.customer = "untouched";
        EXPECT_EQ(readError("{\"model\": " + c.model(arrayOf("1", c.limit + 1)) + "}", contents),
                  "BvDocumentSerializer::read: \"" + std::string(c.key) + "\" has " +
                      std::to_string(c.limit + 1) + " rows, more than the " + std::to_string(c.limit) +
                      " this application accepts");
        EXPECT_EQ(contents.customer, "untouched");
    }
}

TEST(BvDocumentSerializer_read, everyTruncationOfAValidFileIsRefused)
{
    QFile golden(VantrelTest::dataDir() + "/document/golden.bcx");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const std::string text = golden.readAll().toStdString();
    for (size_t length = 0; length < text.size(); ++length)
    {
        BvDocumentContents contents;
        ASSERT_EQ(readError(text.substr(0, length), contents), malformed) << "length " << length;
    }
}

TEST(BvDocumentSerializer_read, wrongOrMissingValuesBecomeDefaults)
{
    struct Case
    {
        const char* name;
        std::string model;
        std::function<void(const BvDocumentContents&)> check;
    };
    const BvDocumentContents defaults;
    const Case cases[] = {
        {"noModel", "null",
         [&](const BvDocumentContents& c) { DocumentTest::expectSameContents(c, defaults, true); }},
        {"modelArray", "[{\"gamma_generic\": 2.0}]",
         [&](const BvDocumentContents& c) { DocumentTest::expectSameContents(c, defaults, true); }},
        {"everyGroupMistyped",
         "{\"products\": {}, \"soil_layers\": \"x\", \"top_layers\": 3, \"mesh\": [0.1], \"self_weight\": "
         "false, "
         "\"gamma_generic\": \"1.2\", \"verification_gamma\": 1, \"traffic\": [], \"distributed_load\": 5, "
         "\"line_load\": true, \"analysis\": \"fast\", \"metadata\": null}",
         [&](const BvDocumentContents& c) { DocumentTest::expectSameContents(c, defaults, true); }},
        {"everyMemberMistyped",
         "{\"mesh\": {\"size_fine\": \"0.1\", \"size_soil\": true}, \"self_weight\": {\"enabled\": 0, "
         "\"gamma\": []},"
         " \"verification_gamma\": {\"steel\": null, \"M1\": {}, \"M2\": \"1\", \"Msoil\": false},"
         " \"traffic\": {\"scheme\": 4, \"railway_sw\": {\"alpha\": \"2\", \"phi_type\": 1, \"phi\": null, "
         "\"x0\": [],"
         " \"slipper_length\": {}}, \"road\": {\"n_lanes\": \"2\", \"alphaQ\": {}, \"alphaq\": true, \"x0\": "
         "\"1\"}},"
         " \"distributed_load\": {\"name\": 7, \"stage\": \"2\", \"profile\": {}},"
         " \"line_load\": {\"name\": [], \"stage\": null, \"points\": \"x\"},"
         " \"analysis\": {\"max_iter\": \"9\", \"num_steps\": true, \"num_initial_substeps\": [], \"tol_r\": "
         "\"1\","
         " \"tol_u\": null, \"tie_contact\": 1},"
         " \"metadata\": {\"customer\": 1, \"site\": null, \"project\": [], \"designer\": {}}}",
         [&](const BvDocumentContents& c) { DocumentTest::expectSameContents(c, defaults, true); }},
        {"productMembersMistyped",
         "{\"products\": [5, {\"profile\": 0, \"thickness\": 3, \"category\": \"K200 X\", \"product_index\": "
         "\"1\","
         " \"steel_grade\": \"s355mc\", \"bolts_per_m\": \"12\", \"bolt_diameter\": \"M16\", \"bolt_class\": "
         "8.8,"
         " \"soil_height\": \"2\", \"level_y\": null}]}",
         [](const BvDocumentContents& c)
         {
             ASSERT_EQ(c.products.size(), 2u);
             BvDocumentContents expected;
             expected.products.resize(2);
             DocumentTest::expectSameContents(c, expected, true);
         }},
        {"rowElementsNotObjects",
         "{\"soil_layers\": [null, []], \"top_layers\": [\"a\"], \"distributed_load\": {\"profile\": [1, "
         "{\"x\": 2}]},"
         " \"line_load\": {\"points\": [{\"x\": 1.5, \"P\": 10}]}}",
         [](const BvDocumentContents& c)
         {
             ASSERT_EQ(c.soilMaterials.size(), 2u);
             EXPECT_EQ(c.soilMaterials[1].E, 2e7);
             EXPECT_EQ(c.soilMaterials[1].rho, 1800.0);
             ASSERT_EQ(c.topLayers.size(), 1u);
             EXPECT_EQ(c.topLayers[0].E, 3e10);
             ASSERT_EQ(c.distributedLoad.points.size(), 2u);
             EXPECT_EQ(c.distributedLoad.points[1].x, 2.0);
             EXPECT_EQ(c.distributedLoad.points[1].sigma, 0.0);
             ASSERT_EQ(c.lineLoad.points.size(), 1u);
             EXPECT_EQ(c.lineLoad.points[0].width, 0.4);
         }},
        {"unknownTexts",
         "{\"traffic\": {\"scheme\": \"lm1\", \"railway_sw\": {\"phi_type\": \"phi3\"}},"
         " \"products\": [{\"thickness\": \"K70_1_5 \", \"category\": \"K70 C\"}]}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.trafficScheme, 0);
             EXPECT_EQ(c.railwaySWParams.phi_type, 0);
             EXPECT_EQ(c.products[0].thickness, 9);
             EXPECT_EQ(c.products[0].category, 0);
         }},
        {"integerConversions",
         "{\"products\": [{\"bolts_per_m\": 12.7, \"product_index\": -3}, {\"bolts_per_m\": -12.7,"
         " \"product_index\": 7.9}, {\"bolts_per_m\": 2147483648, \"product_index\": 1e30},"
         " {\"bolts_per_m\": -2147483648, \"product_index\": 9223372036854775807},"
         " {\"bolts_per_m\": -3e9, \"product_index\": 9223372036854775808}, {\"product_index\": -0.0}],"
         " \"traffic\": {\"road\": {\"n_lanes\": 1e10}}, \"analysis\": {\"max_iter\": 2147483647.9,"
         " \"tie_contact\": 1}}",
         [](const BvDocumentContents& c)
         {
             ASSERT_EQ(c.products.size(), 6u);
             EXPECT_EQ(c.products[0].bolts_per_m, 12);
             EXPECT_EQ(c.products[0].product_index, 0);
             EXPECT_EQ(c.products[1].bolts_per_m, -12);
             EXPECT_EQ(c.products[1].product_index, 7);
             EXPECT_EQ(c.products[2].bolts_per_m, 10); // out of the int range: the default
             EXPECT_EQ(c.products[2].product_index, 0);
             EXPECT_EQ(c.products[3].bolts_per_m, -2147483647 - 1);
             EXPECT_EQ(c.products[3].product_index, 9223372036854775807LL);
             EXPECT_EQ(c.products[4].bolts_per_m, 10);
             EXPECT_EQ(c.products[4].product_index, 0);
             EXPECT_EQ(c.products[5].product_index, 0);
             EXPECT_EQ(c.roadLoadParams.n_lanes, 3);
             EXPECT_EQ(c.analysisSettings.maxIter, 2147483647);
             EXPECT_FALSE(c.analysisSettings.tieContact);
         }},
        {"alphaQShort", "{\"traffic\": {\"road\": {\"alphaQ\": [2.0]}}}",
         [](const BvDocumentContents& c) {
             EXPECT_EQ(c.roadLoadParams.alphaQ, (std::array<double, 3>{2.0, 1.0, 1.0}));
         }},
        {"alphaQLong", "{\"traffic\": {\"road\": {\"alphaQ\": [1, 2, 3, 4]}}}",
         [](const BvDocumentContents& c) {
             EXPECT_EQ(c.roadLoadParams.alphaQ, (std::array<double, 3>{1.0, 2.0, 3.0}));
         }},
        {"alphaQMixed", "{\"traffic\": {\"road\": {\"alphaQ\": [\"a\", 2.5, 3.5]}}}",
         [](const BvDocumentContents& c) {
             EXPECT_EQ(c.roadLoadParams.alphaQ, (std::array<double, 3>{1.0, 2.5, 3.5}));
         }},
        {"duplicateKeysFirstWins",
         "{\"gamma_generic\": 1.1, \"gamma_generic\": 1.7, \"metadata\": {\"site\": \"A\", \"site\": \"B\"}}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.gammaGeneric, 1.1);
             EXPECT_EQ(c.site, "A");
         }},
        {"keysAreExact",
         "{\"Gamma_generic\": 1.1, \"gamma_generic \": 1.2, \"mesh\": {\"size_fine\\u0000\": 0.5}}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.gammaGeneric, 1.5);
             EXPECT_EQ(c.meshSizeFine, 0.06);
         }},
        // Regression: the parser's own conversion gave NaN for 1e-324 and read doubles one ulp off.
        {"numberEdges",
         "{\"verification_gamma\": {\"steel\": 1e-324, \"M1\": -1e-400, \"M2\": 0.30000000000000007,"
         " \"Msoil\": 1.7976931348623158e308}, \"gamma_generic\": 18446744073709551616,"
         " \"self_weight\": {\"gamma\": 3e-324}, \"mesh\": {\"size_fine\": 0.0000001e-300,"
         " \"size_soil\": -0}}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.gammaM0, 0.0);
             EXPECT_FALSE(std::signbit(c.gammaM0));
             EXPECT_EQ(c.gammaM1, 0.0);
             EXPECT_TRUE(std::signbit(c.gammaM1));
             EXPECT_EQ(c.gammaM2, 0.1 + 0.2);
             EXPECT_EQ(c.gammaMsoil, std::numeric_limits<double>::max());
             EXPECT_EQ(c.gammaGeneric, 18446744073709551616.0);
             EXPECT_EQ(c.gammaSelfWeight, std::numeric_limits<double>::denorm_min());
             EXPECT_EQ(c.meshSizeFine, 1e-307);
             EXPECT_EQ(c.meshSizeSoil, 0.0);
         }},
        // Regression: valid numbers that a double holds were refused as too big by the parser.
        {"finiteNumbersWithHugeExponents",
         "{\"gamma_generic\": 0e400, \"mesh\": {\"size_fine\": 0.0e99999, \"size_soil\": 1" +
             repeat("0", 9999) +
             "e-10000}, \"self_weight\": {\"gamma\": -0}, \"verification_gamma\": {\"steel\": " +
             repeat("9", 400) + "e-400}}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.gammaGeneric, 0.0);
             EXPECT_EQ(c.meshSizeFine, 0.0);
             EXPECT_EQ(c.meshSizeSoil, 0.1);
             EXPECT_EQ(c.gammaSelfWeight, 0.0);
             EXPECT_TRUE(std::signbit(c.gammaSelfWeight)); // -0 as -0.0 is
             EXPECT_EQ(c.gammaM0, 1.0);                    // 0.99...9 (400 nines) rounds to 1
         }},
        {"valuesNotRangeChecked",
         "{\"mesh\": {\"size_fine\": -1.0, \"size_soil\": 0}, \"soil_layers\": [{\"poisson\": 0.5, \"phi\": "
         "0}],"
         " \"analysis\": {\"num_steps\": 0, \"tol_r\": -1}}",
         [](const BvDocumentContents& c)
         {
             EXPECT_EQ(c.meshSizeFine, -1.0);
             EXPECT_EQ(c.meshSizeSoil, 0.0);
             EXPECT_EQ(c.soilMaterials[0].poisson, 0.5);
             EXPECT_EQ(c.analysisSettings.numSteps, 0);
             EXPECT_EQ(c.analysisSettings.tolR, -1.0);
         }},
        {"deepValuesInsideTheModel",
         "{\"products\": [" + repeat("[", 100000) + repeat("]", 100000) +
             "], \"metadata\": {\"site\": " + repeat("{\"a\":", 100000) + "1" + repeat("}", 100000) + "}}",
         [](const BvDocumentContents& c)
         {
             ASSERT_EQ(c.products.size(), 1u);
             EXPECT_EQ(c.products[0].category, 13);
             EXPECT_EQ(c.site, "");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.check(readModel(c.model));
    }
}

// Editors on some systems put a UTF-8 byte-order mark in front of the text.
TEST(BvDocumentSerializer_read, skipsAByteOrderMark)
{
    const BvDocumentContents contents = readModel("{\"metadata\": {\"site\": \"x\"}}");
    BvDocumentContents marked;
    EXPECT_EQ(readError("\xEF\xBB\xBF{\"model\": {\"metadata\": {\"site\": \"x\"}}}", marked), "");
    EXPECT_EQ(marked.site, contents.site);
}

TEST(BvDocumentSerializer_read, acceptsCarriageReturnLineEnds)
{
    const BvDocumentContents contents = readModel("{\r\n\"metadata\": {\r\n\"site\": \"x\"\r\n}\r\n}\r\n");
    EXPECT_EQ(contents.site, "x");
}
