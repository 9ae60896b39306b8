/*
 * Tests the process-wide preset catalogues. A catalogue is fetched by name and tag, loads its
 * embedded rows, and on each setCustomCulvertsDir call reloads them and appends the rows of a JSON
 * file named after it in that folder. Each case sets a folder and captures the lines tagged with
 * the catalogue's tag on standard output and error. It then compares the codes and the document's
 * row count with the embedded codes plus the expected additions. The fixture clears the folder
 * after each test because the catalogues outlive it.
 */
#include "BvPresetCatalog.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductPresetNotifier.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <thread>

namespace
{
// The name is also the stem of the user file, K200_R.json, that the cases write.
const char* const rName = "K200_R";
const char* const rTag = "BvProductBuilder_R_200";

BvPresetCatalog* catalogueR()
{
    // Later calls with the same name return this same object, as the reload and thread tests
    // check.
    return BvPresetCatalog::get(rName, rTag);
}

// The catalogue's embedded codes, as loaded without a preset folder.
QStringList embeddedCodes(const char* name, const char* tag)
{
    // Clearing the folder reloads without user rows, so codes() holds only the embedded ones.
    BvPresetCatalog::setCustomCulvertsDir(QString());
    return BvPresetCatalog::get(name, tag)->codes();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT in a void helper leaves only the helper; the test is still marked failed but goes
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The lines of text that begin with the tag in brackets, in order.
std::string linesOf(const std::string& text, const std::string& tag)
{
    std::string result;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // End is one past the newline, so each kept line keeps its '\n'; a last line without one
        // runs to the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        // rfind at position 0 is a prefix test: "[BvProductBuilder_R_200] Loaded ..." is kept,
        // lines of other catalogues are dropped.
        if (line.rfind("[" + tag + "]", 0) == 0)
            result += line;
        start = end;
    }
    return result;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not rescanned.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The catalogues are process-wide; every test leaves them without a preset folder.
class BvPresetCatalogTest : public ::testing::Test
{
protected:
    // Resetting here also reloads every catalogue, so the next test starts from embedded rows
    // only.
    void TearDown() override { BvPresetCatalog::setCustomCulvertsDir(QString()); }
};

QByteArray rowsWithCodes(int count)
{
    QByteArray text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ",{\"Codice\":\"U-" : "{\"Codice\":\"U-") + QByteArray::number(i) + "\"}";
    return text + "]";
}

// These are the codes rowsWithCodes writes, in the same order, for comparing a truncated load.
QStringList codesU(int count)
{
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << "U-" + QString::number(i);
    return codes;
}
} // namespace

// One preset folder per case; %F stands for the folder, %P for the path of K200_R.json in it.
TEST_F(BvPresetCatalogTest, userPresetFolderCases)
{
    // Every reload prints this line before any user-file line, so each case expects it first.
    const std::string embeddedLine = "[BvProductBuilder_R_200] Loaded embedded JSON data successfully.\n";
    struct Case
    {
        const char* name;
        bool folderExists;
        std::function<QByteArray()> file; // null: no K200_R.json
        std::string out;                  // beyond the embedded line
        std::string err;
        QStringList added;
    };
    const std::string loaded = "[BvProductBuilder_R_200] Loaded ";
    const std::string warning = "[BvProductBuilder_R_200] WARNING: user preset ";
    const std::string parseError =
        "[BvProductBuilder_R_200] Error: JSON parse error in user preset %P at offset ";
    const std::string ignored = " \u2014 file ignored.\n";
    // A case whose file is refused expects no "Loaded" line and no added codes. tooManyRows writes
    // maxUserRows + 2 rows and expects only the first maxUserRows codes.
    const Case cases[] = {
        {"missingFolder",
         false,
         nullptr,
         "",
         "[BvProductBuilder_R_200] custom-culverts dir does not exist: %F \u2014 ignored.\n",
         {}},
        {"folderWithoutFile", true, nullptr, "", "", {}},
        {"objectInsteadOfArray",
         true,
         [] { return QByteArray(R"({"Codice": "R-9"})"); },
         "",
         warning + "file %P is not a JSON array; ignored.\n",
         {}},
        {"shadowAndNewCode",
         true,
         [] { return QByteArray(R"([{"Codice": "R-1"}, {"Codice": "R-NEW"}])"); },
         loaded + "2 user preset(s) from %P\n",
         warning + "'R-1' from %P shadows an embedded entry (both will appear in the list).\n",
         {"R-1", "R-NEW"}},
        {"newCodeTwice",
         true,
         [] { return QByteArray(R"([{"Codice": "R-X"}, {"Codice": "R-X"}])"); },
         loaded + "2 user preset(s) from %P\n",
         warning + "'R-X' from %P shadows an embedded entry (both will appear in the list).\n",
         {"R-X", "R-X"}},
        {"emptyArray", true, [] { return QByteArray("[]"); }, loaded + "0 user preset(s) from %P\n", "", {}},
        {"syntaxError",
         true,
         [] { return QByteArray(R"([{"Codice": "R-X",}])"); },
         "",
         parseError + "18" + ignored,
         {}},
        // Rows without a string code are skipped, so the codes stay aligned with the rows.
        {"rowsWithoutCode",
         true,
         [] {
             // Rows are counted from 1: row 2 has no code, row 3 is a number and row 4 has a
             // numeric code, so each is warned about. Only R-A and R-B are counted, giving 2.
             return QByteArray(
                 R"([{"Codice": "R-A"}, {"Luce max": 1.0}, 5, {"Codice": 3}, {"Codice": "R-B"}])");
         },
         loaded + "2 user preset(s) from %P\n",
         warning + "row 2 in %P has no \"Codice\"; ignored.\n" + warning +
             "row 3 in %P has no \"Codice\"; ignored.\n" + warning +
             "row 4 in %P has no \"Codice\"; ignored.\n",
         {"R-A", "R-B"}},
        {"nulByte", true, [] { return QByteArray("[]\0garbage", 10); }, "", parseError + "2" + ignored, {}},
        {"millionBrackets",
         true,
         [] { return QByteArray(1000000, '['); },
         "",
         parseError + "64" + ignored,
         {}},
        {"numberBeyondDoubles",
         true,
         [] { return QByteArray(R"([{"Codice": "R-H", "Luce max": 1e999}])"); },
         "",
         parseError + "31" + ignored,
         {}},
        {"fileTooLarge",
         true,
         [] { return QByteArray(int(BvPresetCatalog::maxUserFileBytes) - 1, ' ') + "[]"; },
         "",
         "[BvProductBuilder_R_200] Error: user preset %P is larger than 4194304 bytes" + ignored,
         {}},
        {"tooManyRows", true, [] { return rowsWithCodes(int(BvPresetCatalog::maxUserRows) + 2); },
         loaded + "10000 user preset(s) from %P\n",
         warning + "%P has more than 10000 rows; the rest are ignored.\n",
         codesU(int(BvPresetCatalog::maxUserRows))},
    };
    // Every case compares against this baseline; if it were empty the additions would be checked
    // against nothing.
    const QStringList embedded = embeddedCodes(rName, rTag);
    ASSERT_FALSE(embedded.isEmpty());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VantrelTest::TempDir temp;
        // For missingFolder the path names a subfolder that is never created.
        const QString folder = c.folderExists ? temp.path() : temp.filePath("absent");
        const QString path = QDir(folder).filePath("K200_R.json");
        if (c.file)
            writeFile(path, c.file());
        std::string out, err;
        {
            VantrelTest::StreamCapture capturedOut(std::cout);
            VantrelTest::StreamCapture capturedErr(std::cerr);
            BvPresetCatalog::setCustomCulvertsDir(folder);
            out = capturedOut.text();
            err = capturedErr.text();
        }
        const auto fill = [&](const std::string& text)
        { return replaceAll(replaceAll(text, "%P", path.toStdString()), "%F", folder.toStdString()); };
        // Other catalogues also reload and print; linesOf keeps only this one's lines.
        EXPECT_EQ(linesOf(out, rTag), embeddedLine + fill(c.out));
        EXPECT_EQ(linesOf(err, rTag), fill(c.err));
        EXPECT_EQ(catalogueR()->codes(), embedded + c.added);
        // The row count equals the code count, so codes and document rows stay aligned.
        EXPECT_EQ(catalogueR()->document().Size(), rapidjson::SizeType(embedded.size() + c.added.size()));
    }
}

TEST_F(BvPresetCatalogTest, aFolderNamedLikeThePresetFileCannotBeOpened)
{
    VantrelTest::TempDir temp;
    // A directory with the file's name exists, so the open fails and the error line is expected
    // instead of a parse error.
    ASSERT_TRUE(QDir(temp.path()).mkdir("K200_R.json"));
    VantrelTest::StreamCapture capturedErr(std::cerr);
    BvPresetCatalog::setCustomCulvertsDir(temp.path());
    EXPECT_EQ(linesOf(capturedErr.text(), rTag),
              "[BvProductBuilder_R_200] Error: Could not open user preset " +
                  temp.filePath("K200_R.json").toStdString() + "\n");
}

TEST_F(BvPresetCatalogTest, reloadAddsUserRowsAndNotifiesOnce)
{
    const QStringList& codes =
        BvProductBuilderFactory::instance().getBuilder(BvProductType::C_70)->configurationCodes();
    const QStringList embedded = codes;
    EXPECT_EQ(BvPresetCatalog::customCulvertsDir(), QString());

    VantrelTest::TempDir temp;
    writeFile(temp.filePath("K70_C.json"), R"([{"Codice": "MY-1"}, {"Codice": "MY-2"}])");
    QSignalSpy spy(BvProductPresetNotifier::instance(), &BvProductPresetNotifier::presetsReloaded);
    // The signal comes after every catalogue was reloaded and outside the registry's lock: a
    // receiver reads the new rows and may ask for a catalogue.
    QStringList seenBySlot;
    // The slot captures locals by reference, so it is disconnected before they go out of scope.
    const QMetaObject::Connection connection = QObject::connect(
        BvProductPresetNotifier::instance(), &BvProductPresetNotifier::presetsReloaded,
        [&] { seenBySlot = BvPresetCatalog::get("K70_C", "BvProductBuilder_C_70")->codes(); });
    BvPresetCatalog::setCustomCulvertsDir(temp.path());
    QObject::disconnect(connection);
    // One signal for the whole reload, not one per catalogue.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(seenBySlot, embedded + QStringList({"MY-1", "MY-2"}));
    EXPECT_EQ(BvPresetCatalog::customCulvertsDir(), temp.path());
    // The same list object, its content reloaded.
    EXPECT_EQ(codes, embedded + QStringList({"MY-1", "MY-2"}));
    // The tag given after the first load is not used; the catalogue keeps the tag it was created
    // with.
    EXPECT_EQ(&codes, &BvPresetCatalog::get("K70_C", "ignored tag")->codes());
    EXPECT_STREQ(BvPresetCatalog::get("K70_C", "ignored tag")->tag(), "BvProductBuilder_C_70");
}

TEST_F(BvPresetCatalogTest, twoThreadsLoadACatalogueOnce)
{
    // A name no other test asks for, so its first load happens here (its resource does not exist).
    BvPresetCatalog* first = nullptr;
    BvPresetCatalog* second = nullptr;
    VantrelTest::StreamCapture capturedErr(std::cerr);
    // Both threads may reach the first load together; the single error line below shows the load
    // ran once.
    std::thread a([&] { first = BvPresetCatalog::get("K0_THREADS", "ThreadTag"); });
    std::thread b([&] { second = BvPresetCatalog::get("K0_THREADS", "ThreadTag"); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(capturedErr.text(), "[ThreadTag] Error: Could not open JSON file :/products/K0_THREADS\n");
    EXPECT_TRUE(first->codes().isEmpty());
    // A catalogue whose resource cannot be opened stays usable, with no codes and a null document.
    EXPECT_TRUE(first->document().IsNull());
}
