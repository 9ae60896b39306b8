/*
 * Start-up tests that run the whole application in a forked child, once per case, each with its
 * own temporary home, config, cache and data folders. Settings, logs and the application object of
 * one case therefore never reach another case or the test program. The child records the document
 * commands, points the update check at a loopback port where nothing listens, and installs a
 * launcher that runs no script. It quits on the first idle signal and writes what it saw into
 * files. The parent then compares those files and the start-up log with the case.
 */
#include "BvApplication.h"
#include "BvApplicationManager.h"
#include "BvProductBuilderVRepContainer.h"
#include "BvPythonLauncher.h"
#include "BvUpdateEndpoint.h"
#include "HxShape.h"
#include "ModalDialogHelpers.h"
#include "OvCommand.h"

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QPixmap>
#include <QSequentialIterable>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Stands in for the document commands: records its name and argument, one line each.
class RecordingCommand : public OvCommand
{
public:
    // The command keeps a reference to the list, so the list must outlive it and every copy made
    // by create.
    RecordingCommand(const QString& name, QStringList& record) : OvCommand(name), m_record(record) {}
    void execute(const std::string& argument) override
    {
        // Each run appends one "name|argument" line; an empty argument leaves the line ending in
        // "|", as in "NewDocument|".
        m_record << getCommandName() + "|" + QString::fromStdString(argument);
    }
    boost::shared_ptr<OvCommand> create() const override
    {
        // Copies share the same list, so commands created from the registered one still record
        // into it.
        return boost::make_shared<RecordingCommand>(getCommandName(), m_record);
    }
    bool isImmediate() const override { return true; }

private:
    QStringList& m_record;
};

class NoPythonLauncher : public BvPythonLauncher
{
public:
    bool run(const std::string&) override { return false; }
};

// One start-up scenario: the command line, whether the idle handler throws, whether the log folder
// is blocked, and the expected commands and result.
struct StartupCase
{
    const char* name;
    QStringList arguments;
    bool throwInLoop;
    bool loggingOff;
    QStringList commands; // what the document commands received
    // The value BvApplication::run is expected to return; the failure cases expect -1.
    int result;
};

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // A file that cannot be opened is left unwritten, and readText then reports it as "<missing>".
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

QString readText(const QString& path)
{
    QFile file(path);
    // "<missing>" tells an absent file apart from an empty one, such as the empty box text of a
    // case without an error.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

// The names registered at start-up that must resolve, and whether the shape list can be iterated.
QString metaTypeReport()
{
    QStringList lines;
    for (const char* name : {"boost::shared_ptr<HxShape>", "std::vector<boost::shared_ptr<HxShape>>",
                             "BvModelData", "BvModelDataUpdateHint", "BvProductBuilderVRepContainer"})
        lines << QString("%1 %2").arg(name).arg(QMetaType::type(name) != QMetaType::UnknownType ? "known"
                                                                                                : "unknown");
    // A vector of two null pointers: "iterable 2" shows that the registered sequence type can be
    // walked through QVariant, and -1 that it cannot be converted.
    const QVariant shapes = QVariant::fromValue(std::vector<boost::shared_ptr<HxShape>>(2));
    lines << QString("iterable %1")
                 .arg(shapes.canConvert<QVariantList>() ? shapes.value<QSequentialIterable>().size() : -1);
    return lines.join('\n');
}

// The child's whole life: builds the application with the case's arguments in `folder` (working
// directory, settings and log folder), runs it, and writes what it saw into files there.
int runChild(const StartupCase& c, const QString& folder)
{
    // The case folder becomes the working directory, so relative names on the command line such as
    // "b.bcx" resolve inside it.
    QDir::setCurrent(folder);
    // German formats 1234.5 as "1.234,5", so the expected "1234.5" shows that building or running
    // the application sets another default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt reads this attribute only if it is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // argv points into the byte arrays of storage, which must stay alive as long as the
    // application. The name "vantrel" is argv[0], and argc excludes the trailing null.
    std::vector<QByteArray> storage{QByteArray("vantrel")};
    for (const QString& argument : c.arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    BvApplication application(argc, argv.data());

    // No request leaves the machine: the check asks a loopback port where nothing listens.
    QTcpServer probe;
    // Listening without a port lets the system pick a free one; closing it again leaves a loopback
    // port where nothing listens.
    probe.listen(QHostAddress::LocalHost);
    BvUpdateEndpoint endpoint = BvUpdateEndpoint::buildDefault();
    endpoint.host = "127.0.0.1";
    endpoint.port = probe.serverPort();
    probe.close();
    BvUpdateEndpoint::setCurrent(endpoint);
    BvPythonLauncher::setInstance(boost::make_shared<NoPythonLauncher>());

    QStringList commands;
    BvApplicationManager& manager = BvApplicationManager::instance();
    // The recorders are registered before run, so the document commands issued at start-up reach
    // them.
    for (const char* name : {"NewDocument", "OpenDocument"})
        manager.registerCommand(boost::make_shared<RecordingCommand>(name, commands));

    QObject context;
    VantrelTest::SeenMessageBox box;
    QString number;
    // The handler captures the locals by reference; tying it to context ends the connection when
    // context goes out of scope.
    QObject::connect(&application, &BvApplication::idle, &context,
                     [&]
                     {
                         // Throwing inside the event loop stands for a failure during start-up;
                         // the cases expect run to return -1 and an error box.
                         if (c.throwInLoop)
                             throw std::runtime_error("boom");
                         number = QLocale().toString(1234.5);
                         // This is a second registration after the one done at start-up; the log
                         // check below expects the registration to be written once only.
                         BvApplication::registerMetaTypes();
                         QCoreApplication::quit();
                     });
    // The box is answered and its text recorded only in the failure cases; otherwise box.text
    // stays empty.
    if (c.throwInLoop)
        VantrelTest::answerMessageBox(&context, box);
    const int result = BvApplication::run();

    writeText(folder + "/result", QString::number(result));
    writeText(folder + "/commands", commands.join('\n'));
    writeText(folder + "/box", box.text);
    writeText(folder + "/number", number);
    writeText(folder + "/metatypes", metaTypeReport());
    QStringList pictures;
    // The pictures are loaded from the resources after run; the expected sizes show that they are
    // linked in.
    for (const char* name : {":/main/splash_screen", ":/main/app_icon", ":/main/logo_48"})
    {
        const QPixmap picture(name);
        pictures << QString("%1x%2").arg(picture.width()).arg(picture.height());
    }
    writeText(folder + "/pictures", pictures.join(' '));
    // The child always returns 0 after writing its files; the parent judges the case from their
    // contents.
    return 0;
}

// Runs one case in a forked child with its own folders; true when the child ended normally.
bool runInChild(const StartupCase& c, const QTemporaryDir& folder)
{
    // These variables are set in the test process before the fork, so the child inherits them;
    // they stay set in the parent after the case.
    qputenv("HOME", folder.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (folder.path() + "/cache").toLocal8Bit());
    if (c.loggingOff)
    {
        // The log's folder cannot be made under a regular file.
        writeText(folder.path() + "/data", "not a folder");
    }
    // With logging off this points at the regular file written above, so no log folder can be made
    // inside it.
    qputenv("XDG_DATA_HOME", (folder.path() + "/data").toLocal8Bit());
    const pid_t child = fork();
    // _exit ends the child without running static destructors or exit handlers, so the parent's
    // test state is not torn down a second time.
    if (child == 0)
        _exit(runChild(c, folder.path()));
    int status = 0;
    // True only if the fork worked, the wait returned this child, and it exited on its own with
    // status 0; a crash or a signal gives false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The log's lines without their time stamps.
QStringList logMessages(const QString& path)
{
    QStringList messages;
    for (const QString& line : readText(path).split('\n', Qt::SkipEmptyParts))
        messages << line.mid(line.indexOf(' ') + 1);
    return messages;
}
} // namespace

TEST(BvApplication, startUpOpensTheDocumentsNamedOnTheCommandLine)
{
    // "a.txt" is dropped while "b.bcx" is opened, and the suffix test ignores case for both .bcx
    // and .bvd. No document argument at all gives one NewDocument with an empty argument.
    const StartupCase cases[] = {
        {"no arguments", {}, false, false, {"NewDocument|"}, 0},
        {"only document files", {"a.txt", "b.bcx"}, false, false, {"OpenDocument|b.bcx"}, 0},
        {"suffix in any case",
         {"one.BCX", "two.Bvd"},
         false,
         false,
         {"OpenDocument|one.BCX", "OpenDocument|two.Bvd"},
         0},
        {"failure in the event loop", {}, true, false, {"NewDocument|"}, -1},
        {"failure with logging off", {}, true, true, {"NewDocument|"}, -1},
    };
    for (const StartupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(runInChild(c, folder));
        const QString dir = folder.path();
        EXPECT_EQ(readText(dir + "/commands"), c.commands.join('\n'));
        EXPECT_EQ(readText(dir + "/result"), QString::number(c.result));
        // The log sits under XDG_DATA_HOME, here the case folder's "data".
        const QString logPath = dir + "/data/Bv/Vantrel/startup.log";
        const QStringList log = logMessages(logPath);
        if (c.throwInLoop)
        {
            QString expected = "Vantrel could not start.\n\nboom";
            // With logging off the message carries no log path and no FAILED line is checked,
            // since no log could be written.
            if (!c.loggingOff)
            {
                expected += "\n\nDetails have been written to:\n" + QDir::toNativeSeparators(logPath);
                EXPECT_TRUE(log.contains("FAILED   during start-up: boom")) << log.join('\n').toStdString();
            }
            EXPECT_EQ(readText(dir + "/box"), expected);
            // The handler threw before setting the number, so the checks below are skipped for
            // failure cases.
            continue;
        }
        EXPECT_EQ(readText(dir + "/number"), "1234.5");
        // The program's own pictures are linked in and readable.
        EXPECT_EQ(readText(dir + "/pictures"), "480x270 64x64 48x48");
        EXPECT_EQ(readText(dir + "/metatypes"), "boost::shared_ptr<HxShape> known\n"
                                                "std::vector<boost::shared_ptr<HxShape>> known\n"
                                                "BvModelData known\n"
                                                "BvModelDataUpdateHint known\n"
                                                "BvProductBuilderVRepContainer known\n"
                                                "iterable 2");
        // The milestones in order; the type registration is written once although asked twice.
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[0], "Vantrel 1.0.0 starting");
        EXPECT_TRUE(log[1].startsWith("executable: ")) << log[1].toStdString();
        // Each milestone must come strictly after the previous one found; the first must come
        // after log[0]. A missing one gives -1 and fails.
        int at = 0;
        const QStringList milestones = {"debug  creating main window", "debug  showing main window",
                                        "debug  closing splashscreen", "debug  running application"};
        for (const QString& milestone : milestones)
        {
            const int found = log.indexOf(milestone, at);
            EXPECT_GT(found, at) << milestone.toStdString();
            at = std::max(at, found);
        }
        // The raw text is counted, so the message must appear once although registerMetaTypes ran
        // twice.
        EXPECT_EQ(readText(logPath).count("BvModelData - metatype id = "), 1);
        // No line of the log may mention a translation being found.
        EXPECT_TRUE(log.filter("found translation").isEmpty());
    }
}
