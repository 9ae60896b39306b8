/*
 * Tests a watcher that stores each watched file's last write time, in whole seconds, and on
 * watch() lists the files whose time changed and the files that vanished. Times are shifted with
 * boost::filesystem::last_write_time or QFile::setFileTime instead of by waiting, so the tests do
 * not depend on the clock. setFileTimeNow marks a change as the program's own, so that it is not
 * reported.
 */
#include "OvFileWatcher.h"
#include "VantrelTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

namespace
{
// ASSERT_TRUE in a void helper returns only from the helper, so a failed open does not stop the
// calling test by itself.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class OvFileWatcherTest : public ::testing::Test
{
protected:
    VantrelTest::TempDir dir;
    // Each test gets its own temporary directory; this returns a file path inside it as a
    // std::string.
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
};
} // namespace

TEST_F(OvFileWatcherTest, onlyExistingRegularFilesAreAddedOnce)
{
    OvFileWatcher watcher;
    // Both a missing path and a directory are refused, so the count stays 0.
    watcher.addFile(path("missing.txt"));
    watcher.addFile(dir.path().toStdString());
    EXPECT_EQ(watcher.fileCount(), 0u);

    writeFile(dir.filePath("a.txt"), "one");
    watcher.addFile(path("a.txt"));
    const long long stored = watcher.allFiles().at(path("a.txt"));
    // The file's time is moved 100 s ahead and the file is added again. The stored time does not
    // change, so adding twice neither refreshes nor duplicates the entry.
    boost::filesystem::last_write_time(path("a.txt"), stored + 100);
    watcher.addFile(path("a.txt"));
    EXPECT_EQ(watcher.fileCount(), 1u);
    EXPECT_EQ(watcher.allFiles().at(path("a.txt")), stored);

    // Removing a file that is not watched is ignored.
    watcher.removeFile(path("unwatched.txt"));
    EXPECT_EQ(watcher.fileCount(), 1u);
}

TEST_F(OvFileWatcherTest, outsideChangeIsReportedOnce)
{
    writeFile(dir.filePath("a.txt"), "one");
    OvFileWatcher watcher;
    watcher.addFile(path("a.txt"));
    // The outside change moves the time 5 s ahead. The first watch reports it; the second reports
    // nothing, so the watcher keeps the new time as seen.
    boost::filesystem::last_write_time(path("a.txt"), watcher.allFiles().at(path("a.txt")) + 5);
    watcher.watch();
    EXPECT_EQ(watcher.modifiedFileList(), std::vector<std::string>{path("a.txt")});
    watcher.watch();
    EXPECT_TRUE(watcher.modifiedFileList().empty());
}

// Regression: with whole-second times an edit in the same second as the stored time was missed.
TEST_F(OvFileWatcherTest, editWithinTheSameSecondIsReported)
{
    writeFile(dir.filePath("a.txt"), "one");
    OvFileWatcher watcher;
    watcher.addFile(path("a.txt"));
    const long long seconds = watcher.allFiles().at(path("a.txt"));
    // Pin both writes into the same second with different sub-second parts.
    const QString qpath = dir.filePath("a.txt");
    QFile file(qpath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // base is the stored whole second. The file is written at +100 ms and recorded as the
    // program's own save, then edited at +600 ms within the same second.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(seconds);
    ASSERT_TRUE(file.setFileTime(base.addMSecs(100), QFileDevice::FileModificationTime));
    file.close();
    watcher.setFileTimeNow(path("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(base.addMSecs(600), QFileDevice::FileModificationTime));
    file.close();
    watcher.watch();
    EXPECT_EQ(watcher.modifiedFileList(), std::vector<std::string>{path("a.txt")});
    // The edit is reported, so sub-second parts are compared, while allFiles() still gives the
    // whole second.
    EXPECT_EQ(watcher.allFiles().at(path("a.txt")), seconds);
}

TEST_F(OvFileWatcherTest, ownSaveAcceptedWithSetFileTimeNow)
{
    writeFile(dir.filePath("a.txt"), "one");
    OvFileWatcher watcher;
    watcher.addFile(path("a.txt"));
    boost::filesystem::last_write_time(path("a.txt"), watcher.allFiles().at(path("a.txt")) + 5);
    // The outside change is accepted as the program's own. On an unwatched file the call adds
    // nothing, so the count stays 1.
    watcher.setFileTimeNow(path("a.txt"));
    watcher.setFileTimeNow(path("other.txt"));
    watcher.watch();
    EXPECT_TRUE(watcher.modifiedFileList().empty());
    EXPECT_EQ(watcher.fileCount(), 1u);
}

TEST_F(OvFileWatcherTest, deletedFileIsReportedAndForgotten)
{
    writeFile(dir.filePath("a.txt"), "one");
    writeFile(dir.filePath("b.txt"), "two");
    OvFileWatcher watcher;
    watcher.addFile(path("a.txt"));
    watcher.addFile(path("b.txt"));
    // A removed file is listed as deleted, not as modified, and is dropped from the watch, so the
    // next watch no longer lists it.
    ASSERT_TRUE(QFile::remove(dir.filePath("a.txt")));
    watcher.watch();
    EXPECT_EQ(watcher.deletedFileList(), std::vector<std::string>{path("a.txt")});
    EXPECT_TRUE(watcher.modifiedFileList().empty());
    EXPECT_FALSE(watcher.hasFile(path("a.txt")));
    EXPECT_TRUE(watcher.hasFile(path("b.txt")));
    watcher.watch();
    EXPECT_TRUE(watcher.deletedFileList().empty());
}
