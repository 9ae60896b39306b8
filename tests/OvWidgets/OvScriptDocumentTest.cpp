/*
 * Tests OvScriptDocument on real files in a temporary directory: how the displayed name follows
 * the file name and the new and dirty flags, a byte-exact save and reopen, refusal to open paths
 * it cannot read, and a failed save. ScriptFiles helpers read and write raw bytes so the on-disk
 * content is checked apart from the document. StreamCapture collects what is printed to std::cerr
 * so the error messages can be compared. Failed opens and saves are checked to leave the data and
 * flags as they were.
 */
#include "OvScriptDocument.h"
#include "ScriptFileHelpers.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace
{
// The document API takes std::string paths; toStdString gives the UTF-8 bytes of the QString.
std::string local(const QString& path)
{
    return path.toStdString();
}
} // namespace

TEST(OvScriptDocument, namesFollowFileNameAndFlags)
{
    OvScriptDocument document;
    // Only the last extension is dropped from the name ("run.test"), and the folder becomes
    // filePath.
    document.setFileName("/tmp/scripts/run.test.py");
    EXPECT_EQ(document.documentName(), "run.test*"); // new documents carry the mark
    EXPECT_EQ(document.filePath(), "/tmp/scripts");

    document.setNew(false);
    EXPECT_EQ(document.documentName(), "run.test*") << "setNew does not recompute the name";
    // Setting the same file name again recomputes the name, now without the new mark.
    document.setFileName(document.fileName());
    EXPECT_EQ(document.documentName(), "run.test");
    document.setDirty();
    // Marking dirty twice still adds only one '*'.
    document.setDirty();
    EXPECT_EQ(document.documentName(), "run.test*");
    document.setClean();
    EXPECT_EQ(document.documentName(), "run.test");
}

TEST(OvScriptDocument, roundTripIsByteExact)
{
    VantrelTest::TempDir temp;
    const QString path = temp.filePath("a.py");
    // A zero byte, CR LF, 0xFF and a lone CR, seven bytes: saving must neither stop at the zero
    // byte nor change the line ends.
    const std::string bytes("a\0b\r\n\xff\r", 7);
    OvScriptDocument document;
    document.setFileName(local(path));
    document.setData(bytes);
    document.setDirty();
    // A successful save clears both the dirty and the new flag.
    ASSERT_TRUE(document.save());
    EXPECT_FALSE(document.isDirty());
    EXPECT_FALSE(document.isNew());
    // The expected QByteArray is built with an explicit length of 7 so the zero byte is part of
    // the comparison.
    EXPECT_EQ(ScriptFiles::read(local(path)), QByteArray(bytes.data(), 7));

    OvScriptDocument reread;
    reread.setFileName(local(path));
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(reread.getData(), bytes);
    // A document opened from disk has no '*' mark.
    EXPECT_EQ(reread.documentName(), "a");
}

// Files that must not be read: missing, a FIFO (reading would never end), a sparse file one byte
// over the limit (reading would allocate without bound), a directory.
TEST(OvScriptDocument, openRefusesWhatItCannotReadSafely)
{
    VantrelTest::TempDir temp;
    const QString fifo = temp.filePath("fifo.py");
    // Mode 0600 makes the FIFO readable and writable by its owner only.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = temp.filePath("huge.py");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing an empty file makes it sparse, so the test uses no real disk space.
        ASSERT_TRUE(file.resize(OvScriptDocument::maxFileSize + 1));
    }
    // The last path, temp.path(), is the directory itself.
    for (const QString& path : {temp.filePath("missing.py"), fifo, huge, temp.path()})
    {
        SCOPED_TRACE(path.toStdString());
        OvScriptDocument document;
        document.setFileName(local(path));
        // Data set before open shows that a failed open leaves the buffer untouched.
        document.setData("kept");
        VantrelTest::StreamCapture errors(std::cerr);
        EXPECT_FALSE(document.open());
        // Every kind of refused path gives the same single message line.
        EXPECT_EQ(errors.text(), "ScriptDocument error: Unable to open \"" + local(path) + "\" file.\n");
        EXPECT_EQ(document.getData(), "kept");
        EXPECT_TRUE(document.isNew());
    }
}

TEST(OvScriptDocument, failedSaveKeepsFileAndState)
{
    VantrelTest::TempDir temp;
    ASSERT_TRUE(QDir(temp.path()).mkdir("dir"));
    const QString path = temp.filePath("dir/a.py");
    // The file starts out holding "old", which must survive the failed save.
    ScriptFiles::write(path, "old");
    OvScriptDocument document;
    document.setFileName(local(path));
    ASSERT_TRUE(document.open());
    document.setData("new text");
    document.setDirty();
    // The folder replaced by a regular file: no temporary file can be made (chmod does not stop root).
    ASSERT_TRUE(QFile::rename(temp.filePath("dir"), temp.filePath("moved")));
    // A regular file now stands where the folder was, so dir/a.py has no folder to be written
    // into.
    ScriptFiles::write(temp.filePath("dir"), "not a folder");
    VantrelTest::StreamCapture errors(std::cerr);
    EXPECT_FALSE(document.save());
    EXPECT_NE(errors.text().find("Unable to open"), std::string::npos);
    EXPECT_TRUE(document.isDirty());
    // The name keeps its dirty mark after the failure.
    EXPECT_EQ(document.documentName(), "a*");
    EXPECT_EQ(ScriptFiles::read(local(temp.filePath("moved/a.py"))), "old");
}
