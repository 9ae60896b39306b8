// Reading never needs more than a bounded memory: shapes whose JSON tree costs many times their
// size are refused cleanly ("document is too large or too deeply nested to read") with the
// document untouched, both when the reader's own budget runs out and when the system refuses
// memory (an address-space limit, in a child process). The files are a few MB so a two-core CI
// machine stays fast; bench/BvDocumentReadBench.cpp measures the same shapes at hundreds of MB.
#include "BvDocumentReadLimit.h"
#include "BvDocumentSerializer.h"
#include "ChildProcess.h"
#include "DocumentTestHelpers.h"
#include "DocumentText.h"
#include "HostileDocuments.h"
#include "VantrelTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sstream>
#include <streambuf>
#include <sys/resource.h>

namespace
{
const std::string tooLarge = "BvDocumentSerializer::read: document is too large or too deeply nested to read";

using DocumentTest::readError;

std::string repeated(const std::string& piece, std::size_t count)
{
    std::string text;
    for (std::size_t k = 0; k < count; ++k)
        text += piece;
    return text;
}

BvDocumentContents markedContents()
{
    BvDocumentContents contents;
    contents.customer = "untouched";
    contents.products.resize(2);
    return contents;
}

void expectUntouched(const BvDocumentContents& contents)
{
    EXPECT_EQ(contents.customer, "untouched");
    EXPECT_EQ(contents.products.size(), 2u);
}

// Sets the read budget for one test and puts the program's budget back afterwards.
class ScopedReadLimit
{
public:
    explicit ScopedReadLimit(std::size_t bytes) : m_previous(BvDocumentReadLimit::memoryLimit())
    {
        BvDocumentReadLimit::setMemoryLimit(bytes);
    }
    ~ScopedReadLimit() { BvDocumentReadLimit::setMemoryLimit(m_previous); }

private:
    std::size_t m_previous;
};

// A stream that claims a size without holding it (seeking to its end answers `size`), and gives
// `fill` bytes when read; endless when size is -1 (it then cannot seek either, like a pipe).
class ClaimingBuffer : public std::streambuf
{
public:
    ClaimingBuffer(std::streamoff size, char fill) : m_size(size), m_chunk(1 << 16, fill)
    {
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data());
    }
    std::size_t delivered() const { return m_delivered; }

protected:
    int_type underflow() override
    {
        if (m_size >= 0 && m_delivered >= static_cast<std::size_t>(m_size))
            return traits_type::eof();
        m_delivered += m_chunk.size();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + m_chunk.size());
        return traits_type::to_int_type(m_chunk[0]);
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        if (m_size < 0)
            return pos_type(off_type(-1));
        m_position = (dir == std::ios_base::end   ? m_size
                      : dir == std::ios_base::cur ? m_position
                                                  : 0) +
                     offset;
        return pos_type(m_position);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        if (m_size < 0)
            return pos_type(off_type(-1));
        m_position = position;
        return position;
    }

private:
    std::streamoff m_size;
    std::string m_chunk;
    std::size_t m_delivered = 0;
    std::streamoff m_position = 0;
};
} // namespace

TEST(BvDocumentSerializer_readMemory, theProgramReadsWithTheStatedBudget)
{
    EXPECT_EQ(BvDocumentReadLimit::memoryLimit(), BvDocumentSerializer::maxReadBytes);
    EXPECT_EQ(BvDocumentSerializer::maxReadBytes, std::size_t(512) << 20);
}

// Each hostile shape at about 2 MB: read with the program's budget it is what its content makes it
// (accepted, or refused for its own reason); with the budget lowered to 8 MB it is refused as too
// large, the budget never goes past its limit and the contents stay as they were.
TEST(BvDocumentSerializer_readMemory, hostileShapesAreRefusedWithinTheBudget)
{
    struct Case
    {
        const char* name;
        std::string (*make)(std::size_t);
        std::string withProgramBudget; // the outcome with 512 MiB: "" is accepted
        std::string withSmallBudget;
    };
    const std::string longText =
        "BvDocumentSerializer::read: \"customer\" holds a text of 2000000 bytes, more than "
        "the 4096 this application accepts";
    const Case cases[] = {
        {"zerosArray", DocumentTest::zerosArray, "", tooLarge},
        {"balancedNesting", DocumentTest::balancedNesting, "", tooLarge},
        {"emptyObjects", DocumentTest::emptyObjects, "", tooLarge},
        {"unclosedBrackets", DocumentTest::unclosedBrackets,
         "BvDocumentSerializer::read: malformed JSON document", tooLarge},
        // A long text is refused for its length before it costs memory beyond its own bytes.
        {"longCustomer", DocumentTest::longCustomer, longText, longText},
    };
    const std::size_t smallBudget = 8 << 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string text = c.make(2000000);
        {
            BvDocumentContents contents = markedContents();
            EXPECT_EQ(readError(text, contents), c.withProgramBudget);
            if (!c.withProgramBudget.empty())
                expectUntouched(contents);
        }
        ScopedReadLimit limit(smallBudget);
        BvDocumentContents contents = markedContents();
        EXPECT_EQ(readError(text, contents), c.withSmallBudget);
        expectUntouched(contents);
        EXPECT_LE(BvDocumentReadLimit::lastPeak(), smallBudget);
        EXPECT_GE(BvDocumentReadLimit::lastPeak(), text.size()); // the text itself is counted
    }
}

// A realistic document costs a few times its size, far inside the budget: the golden file (12 KB)
// reads within 256 KiB of parse memory, and the largest model the row and text limits allow within
// a small multiple of its text.
TEST(BvDocumentSerializer_readMemory, realDocumentsNeedAFewTimesTheirSize)
{
    QFile golden(VantrelTest::dataDir() + "/document/golden.bcx");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const std::string goldenText = golden.readAll().toStdString();
    BvDocumentContents contents;
    EXPECT_EQ(readError(goldenText, contents), "");
    EXPECT_LE(BvDocumentReadLimit::lastPeak(), goldenText.size() + 256 * 1024);

    BvDocumentContents largest = DocumentTest::nonDefaultContents();
    largest.products.resize(BvDocumentSerializer::maxProducts);
    largest.soilMaterials.resize(BvDocumentSerializer::maxSoilRows);
    largest.topLayers.resize(BvDocumentSerializer::maxTopLayers);
    largest.distributedLoad.points.assign(BvDocumentSerializer::maxLoadPoints, {1.0 / 3.0, -12345.678});
    largest.lineLoad.points.assign(BvDocumentSerializer::maxLoadPoints, {2.0 / 3.0, -98765.4321, 0.4});
    for (BvSoilMaterial& row : largest.soilMaterials)
        row.name.assign(BvDocumentSerializer::maxTextBytes, 's');
    const std::string largestText = DocumentTest::writeText(largest);
    EXPECT_EQ(readError(largestText, contents), "");
    EXPECT_LE(BvDocumentReadLimit::lastPeak(), 4 * largestText.size());
}

// A stream that says it is larger than the largest document is refused before a byte is read; one
// that cannot say and never ends is refused once its text fills the budget, not read on forever.
TEST(BvDocumentSerializer_readMemory, oversizedStreamsAreRefusedEarly)
{
    {
        ClaimingBuffer buffer(std::streamoff(BvDocumentSerializer::maxDocumentBytes) + 1, ' ');
        std::istream in(&buffer);
        BvDocumentContents contents = markedContents();
        EXPECT_EQ(readError(in, contents), "BvDocumentSerializer::read: file is larger than 64 GiB");
        EXPECT_EQ(buffer.delivered(), 0u);
        expectUntouched(contents);
    }
    {
        ScopedReadLimit limit(4 << 20);
        ClaimingBuffer buffer(-1, ' ');
        std::istream in(&buffer);
        BvDocumentContents contents = markedContents();
        EXPECT_EQ(readError(in, contents), tooLarge);
        EXPECT_LE(buffer.delivered(), std::size_t(5 << 20));
        expectUntouched(contents);
    }
}

TEST(BvDocumentSerializer_readMemory, textsLongerThanTheLimitAreRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string limit = " more than the 4096 this application accepts";
    const Case cases[] = {
        {"siteName", "{\"model\": {\"metadata\": {\"site\": \"" + std::string(4097, 's') + "\"}}}",
         "BvDocumentSerializer::read: \"site\" holds a text of 4097 bytes," + limit},
        // The decoded length counts: 4096 escaped characters are 4096 bytes.
        {"escapedAtTheLimit", "{\"model\": {\"metadata\": {\"site\": \"" + repeated("\\n", 4096) + "\"}}}",
         ""},
        {"unknownMember", "{\"notes\": [\"" + std::string(5000, 'n') + "\"]}",
         "BvDocumentSerializer::read: \"notes\" holds a text of 5000 bytes," + limit},
        {"memberName", "{\"" + std::string(4097, 'k') + "\": 1}",
         "BvDocumentSerializer::read: a text of 4097 bytes," + limit},
        {"rootString", "\"" + std::string(10000, 'r') + "\"",
         "BvDocumentSerializer::read: a text of 10000 bytes," + limit},
        // Regression: a text in a list named the member read last inside the list's previous element.
        {"stepOfTheHistory",
         "{\"results\": {\"history\": [{\"stage\": 1}, \"" + std::string(5000, 'h') + "\"]}}",
         "BvDocumentSerializer::read: \"history\" holds a text of 5000 bytes," + limit},
        {"memberNameInResults", "{\"results\": {\"node_count\": 1, \"" + std::string(4097, 'k') + "\": 1}}",
         "BvDocumentSerializer::read: a text of 4097 bytes," + limit},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvDocumentContents contents = markedContents();
        EXPECT_EQ(readError(c.text, contents), c.message);
        if (!c.message.empty())
            expectUntouched(contents);
    }
}

// The reported crash: with the address space limited, RapidJSON got null back from malloc and
// wrote through it. Each shape (about 8 MB, needing 70 to 200 MB as a tree) is read in a child
// process whose address space may grow by only 32 MB over what it holds, with the program's own
// 512 MiB budget: the system refuses memory first, and the read must still end in a clean refusal,
// never a signal. A real document reads under the same limit.
TEST(BvDocumentSerializer_readMemory, addressSpaceLimitGivesACleanRefusal)
{
    if (DocumentTest::builtWithAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so RLIMIT_AS cannot be used "
                        "in the sanitizer build; the budget test above covers the same shapes there";
    QFile golden(VantrelTest::dataDir() + "/document/golden.bcx");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::size_t size = 8 << 20;
    const Case cases[] = {
        {"zerosArray", DocumentTest::zerosArray(size), tooLarge},
        {"balancedNesting", DocumentTest::balancedNesting(size), tooLarge},
        {"emptyObjects", DocumentTest::emptyObjects(size), tooLarge},
        {"unclosedBrackets", DocumentTest::unclosedBrackets(size), tooLarge},
        {"longCustomer", DocumentTest::longCustomer(size),
         "BvDocumentSerializer::read: \"customer\" holds a text of 8388608 bytes, more than the 4096 this "
         "application accepts"},
        {"golden", golden.readAll().toStdString(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
            [&](std::string& report)
            {
                malloc_trim(0); // what the runner's heap holds free is not room for the read
                const std::size_t inUse = DocumentTest::addressSpaceInUse();
                if (inUse == 0)
                {
                    report = "cannot read VmSize";
                    return 3;
                }
                const rlim_t bytes = inUse + (32 << 20);
                const rlimit limit{bytes, bytes};
                if (setrlimit(RLIMIT_AS, &limit) != 0)
                {
                    report = "setrlimit failed";
                    return 3;
                }
                BvDocumentContents contents = markedContents();
                report = readError(c.text, contents);
                return contents.customer == "untouched" || report.empty() ? 0 : 4;
            });
        ASSERT_TRUE(outcome.exited) << outcome.describe();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
        EXPECT_EQ(outcome.message, c.message);
    }
}

namespace
{
// A document whose stored results hold one step array of count zeros and no node count, so the
// array grows as it is read.
std::string longStepArray(std::size_t count)
{
    std::string text = "{\"model\": {\"gamma_generic\": 2.5}, \"results\": {\"history\": [{\"U\": [0";
    text.reserve(text.size() + 2 * count + 8);
    for (std::size_t k = 1; k < count; ++k)
        text += ",0";
    return text + "]}]}}";
}

// The results of a document as read, and the model's generic load factor.
std::pair<std::string, double> readResultsReason(const std::string& text)
{
    std::istringstream in(text);
    BvDocumentContents contents;
    BvMeshResultsSnapshot results;
    BvDocumentSerializer::read(in, contents, &results);
    return {results.notLoadedReason, contents.gammaGeneric};
}
} // namespace

// When memory runs out the message says whose limit it was: the application's own (in GiB), or the
// system's. The model is read either way. The system's case runs in a child whose address space
// may grow by only 32 MB, for a step array that grows past 64 MB.
TEST(BvDocumentSerializer_readMemory, resultsTellTheirLimitFromTheSystemsRefusal)
{
    const std::string text = longStepArray(8 << 20);
    {
        const std::size_t previous = BvDocumentReadLimit::resultsMemoryLimit();
        BvDocumentReadLimit::setResultsMemoryLimit(16 << 20);
        const auto read = readResultsReason(text);
        BvDocumentReadLimit::setResultsMemoryLimit(previous);
        EXPECT_EQ(
            read.first,
            "the stored results need more than the 0.0156 GiB of memory this application reads them into");
        EXPECT_EQ(read.second, 2.5);
    }
    if (DocumentTest::builtWithAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so RLIMIT_AS cannot be used";
    const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
        [&](std::string& report)
        {
            malloc_trim(0);
            const rlim_t bytes = DocumentTest::addressSpaceInUse() + (32 << 20);
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return 3;
            const auto read = readResultsReason(text);
            report = read.first;
            return read.second == 2.5 ? 0 : 4;
        });
    ASSERT_TRUE(outcome.exited) << outcome.describe();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
    EXPECT_EQ(outcome.message, "the system could not provide the memory to read the stored results");
}

// Regression: an element's node id list was kept whole, however long, and only the rebuild found
// it too long. Now a list is refused at the first id beyond its kind: a million ids cost no more
// than six, well inside a results limit lowered to 64 KiB.
TEST(BvDocumentSerializer_readMemory, longNodeIdListsAreRefusedWhileRead)
{
    std::string ids = "0";
    for (int k = 1; k < 1000000; ++k)
        ids += ",1";
    const std::size_t previous = BvDocumentReadLimit::resultsMemoryLimit();
    BvDocumentReadLimit::setResultsMemoryLimit(64 << 10);
    const auto read =
        readResultsReason("{\"model\": {\"gamma_generic\": 2.5}, \"results\": {\"node_count\": 2, "
                          "\"elements\": [{\"kind\": 1, \"conn\": [" +
                          ids + "]}], \"history\": [{}]}}");
    const std::size_t peak = BvDocumentReadLimit::lastResultsPeak();
    BvDocumentReadLimit::setResultsMemoryLimit(previous);
    EXPECT_EQ(read.first, "element 0 of the stored results has more than 6 node ids");
    EXPECT_EQ(read.second, 2.5);
    EXPECT_LE(peak, std::size_t(4 << 10));
}
