#include "HxOccDataExchange.h"
#include "VantrelTestSupport.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <QDir>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <boost/make_shared.hpp>
#include <csignal>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ShapePtr = boost::shared_ptr<HxOccShape>;
using ShapeList = HxOccDataExchange::ShapeList;

namespace
{
using VantrelTest::fileContents;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Twenty boxes and a sphere: every format's file is well above the 4 KiB write limit used below.
ShapeList largeShapes()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 20; ++i)
        builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape());
    builder.Add(compound, BRepPrimAPI_MakeSphere(1.0).Shape());
    return {boost::make_shared<HxOccShape>(compound)};
}

struct Format
{
    const char* extension;
    bool (*import)(const char*, ShapePtr&);
};

const Format formats[] = {{".brep", &HxOccDataExchange::ImportBREP},
                          {".step", &HxOccDataExchange::ImportSTEP},
                          {".igs", &HxOccDataExchange::ImportIGES}};

// The user and group "nobody" of Debian.
const uid_t unprivilegedId = 65534;

// Runs body in a child process, as "nobody" when this process is root, and answers its result (0 to
// 99), 100 when it threw and 101 when the rights could not be dropped.
int runAsUnprivileged(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(unprivilegedId) != 0 || setuid(unprivilegedId) != 0))
            _exit(101);
        int code = 100;
        try
        {
            code = body();
        }
        catch (...)
        {
        }
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Reads a damaged file: false, a shape or an OpenCASCADE failure are all acceptable answers; anything
// else escaping, a crash or a hang (caught by the test timeout) is not.
void expectCleanAnswer(const Format& format, const std::string& file, const std::string& what)
{
    ShapePtr shape;
    try
    {
        format.import(file.c_str(), shape);
    }
    catch (const Standard_Failure&)
    {
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << what << ": " << e.what();
    }
}
} // namespace

// A write that stops part-way (the file-size limit of the process, as a full disk would) must leave
// the previous file byte for byte and no temporary file behind, also when the file has a second name
// and is written in place. Run in a child so that the limit and the ignored signal never reach the
// rest of the suite.
TEST(HxOccDataExchange_failedWrite, keepsThePreviousFileAndLeavesNoTemporary)
{
    for (const Format& format : formats)
        for (const bool linked : {false, true})
        {
            SCOPED_TRACE(std::string(format.extension) + (linked ? ", two names" : ""));
            VantrelTest::TempDir dir;
            const std::string target = dir.filePath(QString("model") + format.extension).toStdString();
            const std::string previous = "the previous good file\n";
            writeFile(target, previous);
            if (linked)
            {
                ASSERT_EQ(link(target.c_str(), dir.filePath("other name").toStdString().c_str()), 0);
            }
            const int files = linked ? 2 : 1;
            const ShapeList shapes = largeShapes();

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit;
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &limit);
                int code = 3;
                try
                {
                    code = HxOccDataExchange::Export(target.c_str(), shapes) ? 1 : 0;
                }
                catch (...)
                {
                    code = 2;
                }
                _exit(code);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "1 = reported success, 2 = threw";
            EXPECT_EQ(fileContents(target), previous);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files);

            // Without the limit the same export replaces the file.
            ASSERT_TRUE(HxOccDataExchange::Export(target.c_str(), shapes));
            EXPECT_GT(fileContents(target).size(), 4096u);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files);
        }
}

// Truncations at evenly spaced lengths and single-byte changes of small files of each format.
// OpenCASCADE crashes transferring some STEP and IGES files with a changed byte (measured); those
// whose loading recorded failures are refused before the transfer.
// OpenCASCADE's own BREP file reading never returns on some truncations; these must all end.
TEST(HxOccDataExchange_damagedFiles, endWithoutCrashOrHang)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    builder.Add(compound, BRepPrimAPI_MakeSphere(gp_Pnt(3, 0, 0), 0.5).Shape());
    const ShapeList shapes{boost::make_shared<HxOccShape>(compound)};
    VantrelTest::TempDir dir;
    for (const Format& format : formats)
    {
        const std::string good = dir.filePath(QString("good") + format.extension).toStdString();
        ASSERT_TRUE(HxOccDataExchange::Export(good.c_str(), shapes)) << format.extension;
        const std::string bytes = fileContents(good);
        ShapePtr whole;
        ASSERT_TRUE(format.import(good.c_str(), whole)) << format.extension;

        const std::string damaged = dir.filePath(QString("damaged") + format.extension).toStdString();
        const size_t steps = 60;
        for (size_t i = 0; i < steps; ++i)
        {
            const size_t length = bytes.size() * i / steps;
            writeFile(damaged, bytes.substr(0, length));
            expectCleanAnswer(format, damaged,
                              std::string(format.extension) + " cut at " + std::to_string(length));
        }
        const char replacements[] = {'\0', '9', '-', 'e', '#', '\n'};
        for (size_t i = 0; i < 24; ++i)
        {
            std::string changed = bytes;
            const size_t at = (bytes.size() * (2 * i + 1)) / 48;
            changed[at] = replacements[i % sizeof replacements];
            writeFile(damaged, changed);
            expectCleanAnswer(format, damaged,
                              std::string(format.extension) + " changed at " + std::to_string(at));
        }
    }
}

// New targets get the permissions a newly created file would get, replaced ones keep theirs; a
// symbolic link stays a link and its file is written; a device is written directly.
// Regression: a replaced file of mode 0600 came out 0644.
TEST(HxOccDataExchange_targets, permissionsLinksAndDevices)
{
    VantrelTest::TempDir dir;
    const ShapeList shapes{boost::make_shared<HxOccShape>(BRepPrimAPI_MakeBox(1, 2, 3).Shape())};
    const mode_t mask = umask(022);
    umask(mask);
    const mode_t created = 0666 & ~mask;

    const std::string fresh = dir.filePath("fresh.brep").toStdString();
    ASSERT_TRUE(HxOccDataExchange::Export(fresh.c_str(), shapes));
    struct stat info;
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, created);

    for (const mode_t mode : {0600, 0640, 0604, 0751})
    {
        const std::string replaced = dir.filePath("replaced.step").toStdString();
        writeFile(replaced, "old");
        ASSERT_EQ(chmod(replaced.c_str(), mode), 0);
        ASSERT_TRUE(HxOccDataExchange::Export(replaced.c_str(), shapes)) << std::oct << mode;
        ASSERT_EQ(stat(replaced.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_NE(fileContents(replaced), "old") << std::oct << mode;
        ASSERT_EQ(unlink(replaced.c_str()), 0);
    }

    const std::string link = dir.filePath("link.brep").toStdString();
    ASSERT_EQ(symlink(fresh.c_str(), link.c_str()), 0);
    writeFile(fresh, "old");
    ASSERT_TRUE(HxOccDataExchange::Export(link.c_str(), shapes));
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(fileContents(fresh), "old");

    EXPECT_TRUE(HxOccDataExchange::Export("/dev/null", shapes));
    EXPECT_FALSE(
        HxOccDataExchange::Export(dir.filePath("no/such/folder/x.brep").toStdString().c_str(), shapes));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A file with a second name is written in place, so both names show the new content; renaming over
// it would leave the old content under the other name.
TEST(HxOccDataExchange_targets, hardLinkedTargetIsWrittenInPlace)
{
    VantrelTest::TempDir dir;
    const ShapeList shapes = largeShapes();
    for (const Format& format : formats)
    {
        const std::string target = dir.filePath(QString("model") + format.extension).toStdString();
        const std::string other = dir.filePath("other name").toStdString();
        writeFile(target, std::string(100000, 'x')); // longer than the export: the rest must go
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
        struct stat before, after;
        ASSERT_EQ(stat(target.c_str(), &before), 0);

        ASSERT_TRUE(HxOccDataExchange::Export(target.c_str(), shapes)) << format.extension;
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << format.extension;
        EXPECT_EQ(after.st_nlink, 2u) << format.extension;
        EXPECT_EQ(after.st_mode & 07777, 0640u) << format.extension;
        const std::string written = fileContents(target);
        EXPECT_TRUE(fileContents(other) == written)
            << format.extension << ": the other name shows other bytes";
        EXPECT_EQ(written.find(std::string(100, 'x')), std::string::npos) << format.extension;
        ShapePtr read;
        EXPECT_TRUE(format.import(other.c_str(), read)) << format.extension;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << format.extension;
        ASSERT_EQ(unlink(other.c_str()), 0);
        ASSERT_EQ(unlink(target.c_str()), 0);
    }
}

// A process without root's rights cannot give a new file the owner of a file it may write: the file
// is written in place and keeps owner, group and mode. Needs root to make such a file.
TEST(HxOccDataExchange_targets, fileOfAnotherOwnerKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of another owner needs root";
    VantrelTest::TempDir dir;
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0777), 0);
    const std::string target = dir.filePath("shared.brep").toStdString();
    writeFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    struct stat before, after;
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    const ShapeList shapes{boost::make_shared<HxOccShape>(BRepPrimAPI_MakeBox(1, 2, 3).Shape())};

    EXPECT_EQ(runAsUnprivileged([&] { return HxOccDataExchange::Export(target.c_str(), shapes); }), 1);
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_NE(fileContents(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Root can give the new file the owner, group and mode of the one it replaces.
    ASSERT_EQ(chown(target.c_str(), unprivilegedId, unprivilegedId), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(HxOccDataExchange::Export(target.c_str(), shapes));
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, unprivilegedId);
    EXPECT_EQ(after.st_gid, unprivilegedId);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// A writable file in a folder that takes no new file is written in place through a temporary file in
// the system's temporary folder; a file the process may not write is refused and stays as it was.
TEST(HxOccDataExchange_targets, lockedFolderAndReadOnlyFile)
{
    VantrelTest::TempDir dir;
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0755), 0);
    const std::string folder = dir.filePath("locked").toStdString();
    const std::string scratch = dir.filePath("scratch").toStdString();
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(scratch.c_str(), 0700), 0);
    ASSERT_EQ(chmod(scratch.c_str(), 0777), 0);
    const std::string writable = folder + "/writable.step";
    const std::string readOnly = folder + "/read-only.step";
    writeFile(writable, "old");
    writeFile(readOnly, "old");
    ASSERT_EQ(chmod(writable.c_str(), 0600), 0);
    ASSERT_EQ(chmod(readOnly.c_str(), 0400), 0);
    if (geteuid() == 0)
    {
        // The unprivileged writer owns both files but not the folder.
        ASSERT_EQ(chown(writable.c_str(), unprivilegedId, unprivilegedId), 0);
        ASSERT_EQ(chown(readOnly.c_str(), unprivilegedId, unprivilegedId), 0);
    }
    else
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    struct stat before, after;
    ASSERT_EQ(stat(writable.c_str(), &before), 0);
    const ShapeList shapes{boost::make_shared<HxOccShape>(BRepPrimAPI_MakeBox(1, 2, 3).Shape())};

    const int exported = runAsUnprivileged(
        [&]
        {
            setenv("TMPDIR", scratch.c_str(), 1);
            return HxOccDataExchange::Export(writable.c_str(), shapes) +
                   2 * HxOccDataExchange::Export(readOnly.c_str(), shapes);
        });
    EXPECT_EQ(exported, 1) << "1 = only the writable file exported";
    ASSERT_EQ(stat(writable.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    ShapePtr read;
    EXPECT_TRUE(HxOccDataExchange::ImportSTEP(writable.c_str(), read));
    EXPECT_EQ(fileContents(readOnly), "old");
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(QDir(QString::fromStdString(scratch)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    chmod(folder.c_str(), 0755);
}
