/*
 * Tests for BvDocumentSerializer, which turns a BvDocumentContents into document text and reads it
 * back. One group compares against a stored golden file in both directions, so the exact byte
 * layout of DocumentTest::nonDefaultContents is fixed. Round-trip tests check that fields, texts
 * and tables at their size limits, and random doubles come back unchanged. Other tests check that
 * values the writer cannot write, or that the reader would refuse, make it throw before any byte
 * is output. The rest check failed streams, failed saves that leave the previous file untouched,
 * and unopenable paths.
 */
#include "BvDocumentSerializer.h"
#include "BvException.h"
#include "DocumentTestHelpers.h"
#include "DocumentText.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>

namespace
{
using DocumentTest::readText;
using DocumentTest::writeText;

using DocumentTest::fileBytes;

// Shared by the golden write test, the golden read test and the writeFile test, so one file fixes
// the format from both sides.
QString goldenPath()
{
    return VantrelTest::dataDir() + "/document/golden.bcx";
}
} // namespace

TEST(BvDocumentSerializer_write, matchesTheGoldenFileByteForByte)
{
    // A byte-for-byte comparison: any change in key order, indentation or number formatting fails
    // here until the golden file is written again.
    const std::string text = writeText(DocumentTest::nonDefaultContents());
    const QByteArray golden = fileBytes(goldenPath());
    EXPECT_EQ(text, golden.toStdString());
}

TEST(BvDocumentSerializer_read, goldenFileGivesTheContentsBack)
{
    BvDocumentContents contents;
    // readFile fills the contents passed by reference rather than returning a new object.
    BvDocumentSerializer::readFile(goldenPath().toStdString(), contents);
    DocumentTest::expectSameContents(contents, DocumentTest::nonDefaultContents());
}

TEST(BvDocumentSerializer_write, headerComesFirstAndNothingFollowsTheClosingBrace)
{
    const std::string text = writeText(BvDocumentContents());
    // rfind with start position 0 can only match at index 0, so a result of 0 means the text
    // begins with this header and npos means it does not.
    EXPECT_EQ(text.rfind("{\n"
                         "    \"format\": \"Brenvale Culvert Analysis\",\n"
                         "    \"schema_version\": 1,\n"
                         "    \"app_version\": \"1.0.0\",\n"
                         "    \"model\": {\n"
                         "        \"products\": [],\n",
                         0),
              0u)
        << text;
    // The last character must be the brace, so no trailing newline or whitespace is written.
    EXPECT_EQ(text.back(), '}');
    // Spot checks on default values: whole numbers keep a ".0" and the key order places
    // "size_fine" and "tol_r" before further keys.
    EXPECT_NE(text.find("\"alphaQ\": [1.0, 1.0, 1.0]"), std::string::npos);
    EXPECT_NE(text.find("\"size_fine\": 0.06,"), std::string::npos);
    EXPECT_NE(text.find("\"tol_r\": 0.001,"), std::string::npos);
}

TEST(BvDocumentSerializer_roundTrip, nonDefaultContentsComeBackFieldByField)
{
    BvDocumentContents original = DocumentTest::nonDefaultContents();
    original.products[3].index = 3; // not stored: comes back 0, as do the derived angles
    original.products[3].leftAngle = 12.5;
    const BvDocumentContents back = readText(writeText(original));
    EXPECT_EQ(back.products[3].index, 0);
    EXPECT_EQ(back.products[3].leftAngle, 0.0);
    // Set to what the reader produces, so the full comparison below expects zeros for the unstored
    // fields.
    original.products[3].index = 0;
    original.products[3].leftAngle = 0.0;
    DocumentTest::expectSameContents(back, original, true);
}

TEST(BvDocumentSerializer_roundTrip, arbitraryDoublesComeBackBitForBit)
{
    // Regression: the writer does not always give the shortest form (0.1 + 0.2 is written as
    // 0.30000000000000007), and the parser's fast number path then read it one ulp off.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> load(-1e6, 1e6);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    BvDocumentContents contents;
    // Fills the line-load table up to its limit, so that size is covered as well as the number
    // forms.
    while (contents.lineLoad.points.size() < BvDocumentSerializer::maxLoadPoints)
    {
        // Reinterpreting 64 random bits as a double reaches every exponent, subnormals and
        // negative zero, which a value distribution would rarely produce.
        const uint64_t bits = random();
        double anyDouble;
        std::memcpy(&anyDouble, &bits, sizeof anyDouble);
        // NaN and infinities are dropped because the writer refuses them, as the failure test
        // below shows.
        if (std::isfinite(anyDouble))
            contents.lineLoad.points.push_back({anyDouble, load(random), unit(random)});
    }
    const BvDocumentContents back = readText(writeText(contents));
    ASSERT_EQ(back.lineLoad.points.size(), contents.lineLoad.points.size());
    for (size_t k = 0; k < contents.lineLoad.points.size(); ++k)
    {
        const BvLineLoadPoint& a = back.lineLoad.points[k];
        const BvLineLoadPoint& e = contents.lineLoad.points[k];
        // memcmp compares the stored bytes, so a one-ulp difference or 0.0 against -0.0 fails,
        // where EXPECT_EQ on doubles would accept the signed zeros as equal.
        ASSERT_EQ(std::memcmp(&a, &e, sizeof a), 0) << k << ": " << e.x << " " << e.P << " " << e.width;
    }
}

TEST(BvDocumentSerializer_roundTrip, everySchemeAndBothPhiTypes)
{
    // Schemes 0 to 5 are the valid ones; 6 is refused by the writer in the failure test below.
    for (int scheme = 0; scheme < 6; ++scheme)
    {
        // 7 is neither 0 nor 1; only 1 is kept, and every other value comes back as 0.
        for (int phiType : {0, 1, 7})
        {
            BvDocumentContents contents;
            contents.trafficScheme = scheme;
            contents.railwaySWParams.phi_type = phiType;
            const BvDocumentContents back = readText(writeText(contents));
            EXPECT_EQ(back.trafficScheme, scheme);
            EXPECT_EQ(back.railwaySWParams.phi_type, phiType == 1 ? 1 : 0); // "Phi3" or "Phi2"
        }
    }
}

TEST(BvDocumentSerializer_write, valuesThatCannotBeWrittenFailBeforeAnyOutput)
{
    // name labels the trace, spoil breaks one field of otherwise valid contents, and message is
    // the exact text the writer must throw.
    struct Case
    {
        const char* name;
        std::function<void(BvDocumentContents&)> spoil;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"thickness", [](BvDocumentContents& c) { c.products[2].thickness = 15; },
         "BvThicknessType::toString: Unknown thickness type"},
        {"scheme", [](BvDocumentContents& c) { c.trafficScheme = 6; },
         "BvTrafficLoadScheme::toString: Unknown traffic-load scheme"},
        {"boltClass", [](BvDocumentContents& c) { c.products[0].bolt_class = -1; },
         "BvBoltClass::toString: Unknown bolt class"},
        {"nanSoil", [&](BvDocumentContents& c) { c.soilMaterials[1].poisson = nan; },
         "BvDocumentSerializer::write: \"poisson\" is not a finite number"},
        {"infMesh", [&](BvDocumentContents& c) { c.meshSizeFine = inf; },
         "BvDocumentSerializer::write: \"size_fine\" is not a finite number"},
        {"nanAlphaQ", [&](BvDocumentContents& c) { c.roadLoadParams.alphaQ[2] = nan; },
         "BvDocumentSerializer::write: \"alphaQ\" is not a finite number"},
        {"infPoint", [&](BvDocumentContents& c) { c.lineLoad.points[1].width = -inf; },
         "BvDocumentSerializer::write: \"width\" is not a finite number"},
        // What the reader would refuse is not written either.
        {"longCustomer", [](BvDocumentContents& c) { c.customer.assign(4097, 'x'); },
         "BvDocumentSerializer::write: \"customer\" holds a text of 4097 bytes, more than the 4096 a "
         "document "
         "may hold"},
        {"longSoilName", [](BvDocumentContents& c) { c.soilMaterials[0].name.assign(100000, 'x'); },
         "BvDocumentSerializer::write: \"name\" holds a text of 100000 bytes, more than the 4096 a document "
         "may hold"},
        {"tooManyProducts", [](BvDocumentContents& c) { c.products.resize(101); },
         "BvDocumentSerializer::write: \"products\" has 101 rows, more than the 100 a document may hold"},
        {"tooManySoilRows", [](BvDocumentContents& c) { c.soilMaterials.resize(101); },
         "BvDocumentSerializer::write: \"soil_layers\" has 101 rows, more than the 100 a document may hold"},
        {"tooManyTopLayers", [](BvDocumentContents& c) { c.topLayers.resize(101); },
         "BvDocumentSerializer::write: \"top_layers\" has 101 rows, more than the 100 a document may hold"},
        {"tooManyProfilePoints", [](BvDocumentContents& c) { c.distributedLoad.points.resize(10001); },
         "BvDocumentSerializer::write: \"profile\" has 10001 rows, more than the 10000 a document may hold"},
        {"tooManyLinePoints", [](BvDocumentContents& c) { c.lineLoad.points.resize(10001); },
         "BvDocumentSerializer::write: \"points\" has 10001 rows, more than the 10000 a document may hold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvDocumentContents contents = DocumentTest::nonDefaultContents();
        c.spoil(contents);
        std::ostringstream out;
        try
        {
            // Catching std::exception covers both BvException from the enumeration toString calls
            // and the serializer's own runtime_error.
            BvDocumentSerializer::write(out, contents);
            ADD_FAILURE() << "written";
        }
        catch (const std::exception& e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }
        // An empty stream shows that all checks run before the first byte is written, so a failed
        // write leaves nothing partial behind.
        EXPECT_EQ(out.str(), "");
    }
}

TEST(BvDocumentSerializer_roundTrip, textsAndTablesAtTheirLimits)
{
    BvDocumentContents contents = DocumentTest::nonDefaultContents();
    // Exactly maxTextBytes is accepted; the failure test shows one byte more is refused.
    contents.customer.assign(BvDocumentSerializer::maxTextBytes, 'c');
    // Ends in a two-byte UTF-8 sequence: maxTextBytes - 2 plus 2 reaches the limit exactly, so the
    // limit counts bytes, not characters, and a multibyte character at the end must survive.
    contents.soilMaterials[0].name = std::string(BvDocumentSerializer::maxTextBytes - 2, 'n') + "\xC3\xA9";
    contents.products.resize(BvDocumentSerializer::maxProducts);
    contents.lineLoad.points.resize(BvDocumentSerializer::maxLoadPoints);
    DocumentTest::expectSameContents(readText(writeText(contents)), contents);
}

TEST(BvDocumentSerializer_write, failedStreamIsReported)
{
    std::ostringstream out;
    // The stream is already failed before write starts, so write must check the stream state and
    // throw rather than return quietly.
    out.setstate(std::ios::badbit);
    try
    {
        BvDocumentSerializer::write(out, BvDocumentContents());
        ADD_FAILURE() << "written";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "BvDocumentSerializer::write: stream write failed");
    }
}

TEST(BvDocumentSerializer_writeFile, failedSaveLeavesThePreviousFileByteIdentical)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("culvert.bcx");
    // The first save must equal the golden file, so writeFile produces the same bytes as the text
    // writer.
    BvDocumentSerializer::writeFile(path.toStdString(), DocumentTest::nonDefaultContents());
    const QByteArray before = fileBytes(path);
    ASSERT_EQ(before, fileBytes(goldenPath()));

    BvDocumentContents unwritable = DocumentTest::nonDefaultContents();
    // An unknown category makes the writer throw BvException, while the NaN below makes it throw
    // std::runtime_error; neither may change the saved file.
    unwritable.products.back().category = 14;
    EXPECT_THROW(BvDocumentSerializer::writeFile(path.toStdString(), unwritable), BvException);
    unwritable = DocumentTest::nonDefaultContents();
    unwritable.gammaM2 = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(BvDocumentSerializer::writeFile(path.toStdString(), unwritable), std::runtime_error);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"culvert.bcx"}); // no temporary left

    // A later successful save still replaces the file, so the failures above left it writable.
    BvDocumentSerializer::writeFile(path.toStdString(), BvDocumentContents());
    EXPECT_EQ(fileBytes(path).toStdString(), writeText(BvDocumentContents()));
}

TEST(BvDocumentSerializer_files, unopenableFilesAreReported)
{
    VantrelTest::TempDir dir;
    // Nested folders that do not exist, so opening fails for both writing and reading.
    const std::string missingFolder = dir.filePath("no/such/folder/x.bcx").toStdString();
    BvDocumentContents contents;
    contents.customer = "kept";
    try
    {
        BvDocumentSerializer::writeFile(missingFolder, contents);
        ADD_FAILURE() << "written";
    }
    catch (const std::runtime_error& e)
    {
        // The write message carries the path and the system error text; the read message below is
        // a fixed text without the path.
        EXPECT_EQ(std::string(e.what()), "cannot write \"" + missingFolder + "\": No such file or directory");
    }
    try
    {
        BvDocumentSerializer::readFile(missingFolder, contents);
        ADD_FAILURE() << "read";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "cannot open file for reading");
    }
    // A failed read leaves the contents passed in unchanged.
    EXPECT_EQ(contents.customer, "kept");
}
