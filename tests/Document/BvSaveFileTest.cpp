// A save replaces the previous file only when every byte reached the disk; a failed one says why,
// leaves the previous file byte for byte and leaves no temporary file. The failures are real: a
// file-size limit (RLIMIT_FSIZE, as `ulimit -f`) and a full file system (a small tmpfs mounted in a
// private mount namespace), each in a child process so the test runner itself is never limited.
#include "BvSaveFile.h"
#include "BvDocumentSerializer.h"
#include "ChildProcess.h"
#include "DocumentTestHelpers.h"
#include "DocumentText.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using DocumentTest::fileBytes;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Bytes that differ from one position to the next, so a cut-short or misplaced copy shows.
QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int k = 0; k < size; ++k)
        bytes[k] = static_cast<char>('A' + (seed + k * 7) % 26);
    return bytes;
}

// The document contents whose text is about the given size (the non-default contents with line-load
// points added), so the write goes through Qt's 16 KiB buffer or past it.
BvDocumentContents contentsOfAbout(std::size_t bytes)
{
    BvDocumentContents contents = DocumentTest::nonDefaultContents();
    while (DocumentTest::writeText(contents).size() < bytes)
        for (int k = 0; k < 50; ++k)
            contents.lineLoad.points.push_back({0.125 * k, -1234.5 - k, 0.4});
    return contents;
}

// In the child: the file-size limit of `ulimit -f`, with SIGXFSZ ignored as a shell does with
// `trap '' XFSZ`, so a write beyond it fails with EFBIG instead of killing the process.
void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(errno));
}

// Child exit codes of the failing-save cases.
enum SaveOutcome
{
    reportedFailure = 0,
    reportedSuccess = 1,
    otherFailure = 2,
};

// Runs save in the child and sorts its outcome; the report is the failure's text.
int classifySave(const std::function<void()>& save, const std::string& expectedReason, std::string& report)
{
    try
    {
        save();
        report = "the save reported success";
        return reportedSuccess;
    }
    catch (const std::runtime_error& e)
    {
        report = e.what();
        return report.find(expectedReason) != std::string::npos ? reportedFailure : otherFailure;
    }
}
} // namespace

TEST(BvSaveFile, createsAndReplacesFilesWhole)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("out.bin");
    BvSaveFile::writeWhole(path, "first", 5);
    EXPECT_EQ(fileBytes(path), QByteArray("first"));

    const QByteArray big = pattern(100000, 3);
    BvSaveFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(big.left(10)));
    ASSERT_TRUE(file.write(big.mid(10)));
    EXPECT_EQ(fileBytes(path), QByteArray("first")); // nothing replaced before the commit
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(fileBytes(path), big);
    EXPECT_EQ(file.errorString(), QString());
    EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});
}

// A replaced file keeps its permission bits (a private file stays private); a new one gets what a
// plain create gives.
TEST(BvSaveFile, replacedFileKeepsItsPermissions)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("out.bin");
    const mode_t mask = umask(022);
    umask(mask);
    BvSaveFile::writeWhole(path, "first", 5);
    struct stat info;
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    for (const mode_t mode : {0600, 0640, 0604})
    {
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        BvSaveFile::writeWhole(path, "again", 5);
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, mode) << std::oct << mode;
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});
}

TEST(BvSaveFile, uncommittedOrCancelledSavesLeaveTheOldFile)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("out.bin");
    writeBytes(path, "old contents");
    {
        BvSaveFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(pattern(40000, 1)));
    } // destroyed without a commit
    EXPECT_EQ(fileBytes(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});

    BvSaveFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new", 3));
    file.cancel();
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(fileBytes(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});
}

TEST(BvSaveFile, failuresNameTheFileAndTheReason)
{
    VantrelTest::TempDir dir;
    const QString missing = dir.filePath("no/such/folder/out.bin");
    BvSaveFile file(missing);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.errorString().toStdString(),
              "cannot write \"" + missing.toStdString() + "\": No such file or directory");
    EXPECT_FALSE(file.write("x", 1)); // every later step fails too, keeping the first reason
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.errorString().toStdString(),
              "cannot write \"" + missing.toStdString() + "\": No such file or directory");
    try
    {
        BvSaveFile::writeWhole(missing, "x", 1);
        ADD_FAILURE() << "written";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()), file.errorString().toStdString());
    }

    // A folder that is a plain file cannot take the temporary file either.
    const QString blocker = dir.filePath("plain");
    writeBytes(blocker, "x");
    BvSaveFile inFile(blocker + "/out.bin");
    EXPECT_FALSE(inFile.open());
    EXPECT_EQ(inFile.errorString().toStdString().rfind(
                  "cannot write \"" + blocker.toStdString() + "/out.bin\": ", 0),
              0u)
        << inFile.errorString().toStdString();
}

// The reported fault: with the file-size limit below the new file, every size of save (inside
// Qt's 16 KiB write buffer and beyond it) must fail with the system's reason, never succeed.
TEST(BvSaveFile, fileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    for (const int size : {5000, 16 * 1024, 100000})
    {
        SCOPED_TRACE(size);
        VantrelTest::TempDir dir;
        const QString path = dir.filePath("out.bin");
        const QByteArray old = pattern(3000, 5);
        writeBytes(path, old);
        const QByteArray bytes = pattern(size, 9);
        const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
            [&](std::string& report) -> int
            {
                limitFileSize(2048);
                return classifySave([&] { BvSaveFile::writeWhole(path, bytes.constData(), bytes.size()); },
                                    "File too large", report);
            });
        ASSERT_TRUE(outcome.exited) << outcome.describe();
        EXPECT_EQ(outcome.exitCode, reportedFailure) << outcome.describe();
        EXPECT_EQ(outcome.message, "cannot write \"" + path.toStdString() + "\": File too large");
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});
    }
}

TEST(BvSaveFile, fileSizeLimitAboveTheFileLetsTheSaveThrough)
{
    VantrelTest::TempDir dir;
    const QString path = dir.filePath("out.bin");
    writeBytes(path, "old");
    const QByteArray bytes = pattern(1500, 2);
    const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
        [&](std::string& report)
        {
            limitFileSize(2048);
            return classifySave([&] { BvSaveFile::writeWhole(path, bytes.constData(), bytes.size()); },
                                "File too large", report);
        });
    EXPECT_EQ(outcome.exitCode, reportedSuccess) << outcome.describe();
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"out.bin"});
}

// The same through the document writer, for a document below and above 16 KiB.
TEST(BvDocumentSerializer_writeFile, fileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    for (const std::size_t size : {std::size_t(12000), std::size_t(60000)})
    {
        SCOPED_TRACE(size);
        const BvDocumentContents contents = contentsOfAbout(size);
        ASSERT_EQ(DocumentTest::writeText(contents).size() < 16 * 1024, size < 16 * 1024);
        VantrelTest::TempDir dir;
        const QString path = dir.filePath("culvert.bcx");
        BvDocumentSerializer::writeFile(path.toStdString(), BvDocumentContents());
        const QByteArray old = fileBytes(path);
        const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
            [&](std::string& report) -> int
            {
                limitFileSize(2048);
                return classifySave([&] { BvDocumentSerializer::writeFile(path.toStdString(), contents); },
                                    "File too large", report);
            });
        ASSERT_TRUE(outcome.exited) << outcome.describe();
        EXPECT_EQ(outcome.exitCode, reportedFailure) << outcome.describe();
        EXPECT_EQ(outcome.message, "cannot write \"" + path.toStdString() + "\": File too large");
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(filesIn(dir.path()), QStringList{"culvert.bcx"});
    }
}

// A full disk: a 64 KiB tmpfs of the child's own, filled to the last block after the old document
// was saved on it. Skipped where the system gives no private mount namespace.
TEST(BvDocumentSerializer_writeFile, fullDiskFailsTheSaveAndKeepsTheOldFile)
{
    VantrelTest::TempDir dir;
    const QString mountPoint = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const std::string folder = mountPoint.toStdString();
    const std::string path = folder + "/culvert.bcx";
    for (const std::size_t size : {std::size_t(5000), std::size_t(12000), std::size_t(40000)})
    {
        SCOPED_TRACE(size);
        const BvDocumentContents contents = contentsOfAbout(size);
        const DocumentTest::ChildOutcome outcome = DocumentTest::runInChild(
            [&](std::string& report) -> int
            {
                if (!DocumentTest::enterPrivateMountNamespace(report))
                    return 77;
                if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                {
                    report = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
                    return 77;
                }
                BvDocumentSerializer::writeFile(path, BvDocumentContents());
                const QByteArray old = fileBytes(QString::fromStdString(path));
                // Fill what is left, block by block, until the file system refuses.
                {
                    QFile filler(QString::fromStdString(folder + "/filler"));
                    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                        throw std::runtime_error("cannot create the filler");
                    const QByteArray block(4096, 'f');
                    while (filler.write(block) == block.size())
                    {
                    }
                }
                const int code = classifySave([&] { BvDocumentSerializer::writeFile(path, contents); },
                                              "No space left on device", report);
                if (fileBytes(QString::fromStdString(path)) != old)
                {
                    report += " / the old file changed";
                    return otherFailure;
                }
                const QStringList files = filesIn(QString::fromStdString(folder));
                if (files != QStringList{"culvert.bcx", "filler"})
                {
                    report += " / files left: " + files.join(", ").toStdString();
                    return otherFailure;
                }
                return code;
            });
        if (outcome.exitCode == 77)
            GTEST_SKIP() << outcome.message;
        ASSERT_TRUE(outcome.exited) << outcome.describe();
        EXPECT_EQ(outcome.exitCode, reportedFailure) << outcome.describe();
        EXPECT_EQ(outcome.message, "cannot write \"" + path + "\": No space left on device");
    }
}
