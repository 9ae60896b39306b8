/*
 * Starts a Python interpreter as a child QProcess, pipes a script into its standard input and
 * leaves it running under the Qt event loop. run tries each candidate in order and stops at the
 * first that starts. Two signal handlers then gather standard error into a shared, capped buffer,
 * echo it when the process finishes and schedule the process for deletion. The process is parented
 * to the application object, so the call has to come from that object's thread.
 */
#include "BvProcessPythonLauncher.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <boost/make_shared.hpp>
#include <iostream>
#include <utility>

// Delegates to the full constructor with three default names and a 2000 ms start limit.
BvProcessPythonLauncher::BvProcessPythonLauncher()
    : BvProcessPythonLauncher({"python", "py", "python3"}, 2000)
{
}

BvProcessPythonLauncher::BvProcessPythonLauncher(std::vector<std::string> candidates, int startTimeoutMs)
    : m_candidates(std::move(candidates)), m_startTimeoutMs(startTimeoutMs)
{
}

BvProcessPythonLauncher::~BvProcessPythonLauncher() = default;

std::string BvProcessPythonLauncher::triedList() const
{
    // Example: candidates python and py give 'python', 'py'.
    std::string list;
    for (const std::string& candidate : m_candidates)
        list += (list.empty() ? "'" : ", '") + candidate + "'";
    return list;
}

bool BvProcessPythonLauncher::run(const std::string& script)
{
    QCoreApplication* application = QCoreApplication::instance();
    // A QObject's parent must live in the same thread, and the application's event loop is what
    // drives the process afterwards.
    if (!application || QThread::currentThread() != application->thread())
    {
        std::cerr << "Python plots can only be started from the application's main thread; plot skipped."
                  << std::endl;
        return false;
    }
    for (const std::string& candidate : m_candidates)
    {
        // Owned by the application object: the process outlives this call and is deleted when
        // the interpreter ends, or at the latest with the application.
        auto* process = new QProcess(application);
        // Standard output goes to the null device, so nothing has to read it.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QString::fromStdString(candidate), QStringList{"-"}, QIODevice::ReadWrite);
        if (!process->waitForStarted(m_startTimeoutMs))
        {
            // A candidate that does not start in time is killed and deleted at once, and the next
            // one is tried.
            process->kill();
            delete process;
            continue;
        }
        std::cout << "Launching matplotlib plot via '" << candidate << "' ..." << std::endl;

        // Shared by both handlers, so the buffer outlives this loop iteration for as long as
        // either connection exists.
        auto errors = boost::make_shared<QByteArray>();
        QObject::connect(process, &QProcess::readyReadStandardError, process,
                         [process, errors]()
                         {
                             const QByteArray chunk = process->readAllStandardError();
                             // Once the room reaches zero, later chunks are still read but
                             // dropped.
                             const int room = maxEchoedErrorBytes - errors->size();
                             if (room > 0)
                                 errors->append(chunk.left(room));
                         });
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         [process, errors](int, QProcess::ExitStatus)
                         {
                             // Reads whatever came after the last readyRead signal, so the tail of
                             // the output is kept.
                             const QByteArray rest = process->readAllStandardError();
                             const int room = maxEchoedErrorBytes - errors->size();
                             if (room > 0)
                                 errors->append(rest.left(room));
                             if (!errors->isEmpty())
                                 std::cerr << "Python stderr:\n" << errors->toStdString() << std::endl;
                             // deleteLater rather than delete, because the process is still inside
                             // its own signal.
                             process->deleteLater();
                         });
        // Written by the event loop; the channel closes once everything has gone out.
        process->write(script.data(), static_cast<qint64>(script.size()));
        // Closing standard input gives the interpreter end of input, so it runs the program it
        // read from "-".
        process->closeWriteChannel();
        // Returns after the first started candidate; later candidates are never tried.
        return true;
    }
    std::cerr << "Could not find a python interpreter (tried " << triedList() << "); plot skipped."
              << std::endl;
    return false;
}
