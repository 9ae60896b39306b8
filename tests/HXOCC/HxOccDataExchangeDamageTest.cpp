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
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
// the previous file byte for byte and no temporary file behind. Run in a child so that the limit and
// the ignored signal never reach the rest of the suite.
TEST(HxOccDataExchange_failedWrite, keepsThePreviousFileAndLeavesNoTemporary)
{
    for (const Format& format : formats)
    {
        VantrelTest::TempDir dir;
        const std::string target = dir.filePath(QString("model") + format.extension).toStdString();
        const std::string previous = "the previous good file\n";
        writeFile(target, previous);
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
        ASSERT_TRUE(WIFEXITED(status)) << format.extension;
        EXPECT_EQ(WEXITSTATUS(status), 0) << format.extension << ": 1 = reported success, 2 = threw";
        EXPECT_EQ(contentsOf(target), previous) << format.extension;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << format.extension;

        // Without the limit the same export replaces the file.
        ASSERT_TRUE(HxOccDataExchange::Export(target.c_str(), shapes)) << format.extension;
        EXPECT_GT(contentsOf(target).size(), 4096u) << format.extension;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << format.extension;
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
        const std::string bytes = contentsOf(good);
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

// New and regular targets get the permissions a newly created file would get; a symbolic link stays a
// link and its file is written; a device is written directly.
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

    const std::string restricted = dir.filePath("restricted.step").toStdString();
    writeFile(restricted, "old");
    chmod(restricted.c_str(), 0600);
    ASSERT_TRUE(HxOccDataExchange::Export(restricted.c_str(), shapes));
    ASSERT_EQ(stat(restricted.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, created);

    const std::string link = dir.filePath("link.brep").toStdString();
    ASSERT_EQ(symlink(fresh.c_str(), link.c_str()), 0);
    writeFile(fresh, "old");
    ASSERT_TRUE(HxOccDataExchange::Export(link.c_str(), shapes));
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(contentsOf(fresh), "old");

    EXPECT_TRUE(HxOccDataExchange::Export("/dev/null", shapes));
    EXPECT_FALSE(
        HxOccDataExchange::Export(dir.filePath("no/such/folder/x.brep").toStdString().c_str(), shapes));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}
