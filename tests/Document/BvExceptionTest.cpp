/*
 * Checks how BvException formats and keeps its message and place. Also checks how BvModelData
 * validates its mesh density, keeps its defaults and passes through Qt's meta-type system together
 * with its update-hint flags. StreamCapture catches the error stream so tests can require silence
 * or an exact message.
 */
#include "BvException.h"
#include "BvModelData.h"
#include "BvModelDataUpdateHint.h"
#include "VantrelTestSupport.h"

#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>

TEST(BvException_toString, linesDependOnFunctionAndFile)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* function;
        const char* expected;
    };
    // The "Function" line needs only a function, but the "File, Line" line needs both file and
    // function: "noFunction" prints the message alone despite having a file.
    const Case cases[] = {
        {"all", "Model/BvSomething.cpp", "toString",
         "Bv exception: boom\nFunction: toString\nFile: Model/BvSomething.cpp, Line: 12"},
        {"noFunction", "Model/BvSomething.cpp", nullptr, "Bv exception: boom"},
        {"noFile", nullptr, "getBuilder", "Bv exception: boom\nFunction: getBuilder"},
        {"neither", nullptr, nullptr, "Bv exception: boom"},
    };
    for (const Case& c : cases)
    {
        const BvException e("boom", c.file, 12, c.function);
        EXPECT_EQ(e.toString(), c.expected) << c.name;
        // what() carries only the message, never the place lines.
        EXPECT_STREQ(e.what(), "boom") << c.name;
    }
}

TEST(BvException_message, isCopiedAndNullReadsUnknown)
{
    std::string text = "first";
    // The message is copied at construction, so changing text afterwards leaves what() at "first".
    const BvException fromString(text, __FILE__, 3, "f");
    text = "changed";
    EXPECT_STREQ(fromString.what(), "first");
    const BvException copy = fromString;
    EXPECT_STREQ(copy.what(), "first");
    EXPECT_EQ(copy.file(), fromString.file()); // the place texts are shared, not copied
    EXPECT_EQ(copy.function(), fromString.function());
    EXPECT_EQ(copy.line(), 3);
    // A null message reads "Unknown exception", and null file and function are accepted.
    EXPECT_STREQ(BvException(static_cast<const char*>(nullptr), nullptr, 0, nullptr).what(),
                 "Unknown exception");

    try
    {
        // Caught through std::exception, so code that knows only the standard base still reads the
        // message.
        throw BvException("caught as std::exception", __FILE__, __LINE__, "test");
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "caught as std::exception");
    }
}

TEST(BvModelData_isValid, meshDensityThresholdAndMessage)
{
    const char* message = "Invalid model data: \"Mesh density\"  cannot be &lt;= 0";
    struct Case
    {
        double density;
        bool valid;
    };
    // Densities down to 1e-10 pass and 1e-11 fails, so the limit lies between them; zero,
    // negatives and NaN all fail.
    const Case cases[] = {{0.05, true}, {1e-10, true}, {1e-11, false},
                          {0.0, false}, {-1.0, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases)
    {
        BvModelData data;
        data.meshDensity = c.density;
        {
            VantrelTest::StreamCapture capture(std::cerr);
            // With false, isValid only answers and writes nothing to the error stream.
            EXPECT_EQ(data.isValid(false), c.valid) << c.density;
            EXPECT_EQ(capture.text(), "");
        }
        VantrelTest::StreamCapture capture(std::cerr);
        EXPECT_EQ(data.isValid(true), c.valid) << c.density;
        // With true, a failing check writes exactly message with no line end, and a passing one
        // writes nothing.
        EXPECT_EQ(capture.text(), c.valid ? "" : message) << c.density;
    }
}

TEST(BvModelData_defaults, areValidSilentAndTravelAsMetatype)
{
    // The capture starts before construction, so building the defaults must be silent.
    VantrelTest::StreamCapture capture(std::cerr);
    BvModelData data;
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(data.meshDensity, 0.05);
    EXPECT_EQ(data.spareFactor1, 1.0);
    EXPECT_EQ(data.meshView, 1);
    EXPECT_EQ(data.spareCount1, 6);
    EXPECT_EQ(data.spareCount2, 7);
    EXPECT_EQ(data.spareFactor2, 1.0);

    const int id = qRegisterMetaType<BvModelData>("BvModelData");
    EXPECT_EQ(QMetaType::type("BvModelData"), id);
    data.meshView = 0;
    data.meshDensity = 0.2;
    // Creating with a source copies it: the copy keeps meshView 0 and density 0.2.
    void* copied = QMetaType::create(id, &data);
    EXPECT_EQ(static_cast<BvModelData*>(copied)->meshView, 0);
    EXPECT_EQ(static_cast<BvModelData*>(copied)->meshDensity, 0.2);
    QMetaType::destroy(id, copied);
    // Creating with no source default-constructs, so meshView is back at 1.
    void* fresh = QMetaType::create(id);
    EXPECT_EQ(static_cast<BvModelData*>(fresh)->meshView, 1);
    QMetaType::destroy(id, fresh);

    const int hintId = qRegisterMetaType<BvModelDataUpdateHint>("BvModelDataUpdateHint");
    // The hint travels as a 4-byte value, and its combined flags survive a round trip through
    // QVariant.
    EXPECT_EQ(QMetaType::sizeOf(hintId), 4);
    const QVariant hint =
        QVariant::fromValue(BvModelDataUpdateHint(BvModelDataUpdateMesh | BvModelDataUpdateView));
    EXPECT_TRUE(hint.value<BvModelDataUpdateHint>().testFlag(BvModelDataUpdateView));
}
