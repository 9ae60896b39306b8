#pragma once

#include <QString>
#include <QtGlobal>

// The start-up log: a small text file, emptied at every start, that records how far the start came,
// every message of Qt's logging during the run and, when the process dies of a fatal signal or an
// uncaught exception, one crash line. It lets a failed start be diagnosed on a user's machine.
//
// Folder: the writable AppLocalDataLocation (created when missing); file "startup.log".
// Lines: "hh:mm:ss.zzz" + blank + message; Qt messages as level word + two blanks + text; the crash
// line "CRASHED  unhandled exception 0x<signal, 8 hex digits> at address 0x<16 hex digits>\r\n".

// Empties the log and installs the hooks (Qt message handler, fatal-signal handlers on an alternate
// stack, terminate handler). Call on the GUI thread after the application identity is set. When the
// folder or the file cannot be made, logging stays off and no hook is installed. Calling it again
// starts a new, empty log; hooks are installed once and never chain to themselves.
void initStartupLog();

// Appends one time-stamped line; does nothing while logging is off. Any thread.
void startupLog(const QString& message);

// The log path, or an empty string while logging is off.
QString startupLogPath();

// Qt's message handler: writes the message as a log line, then calls the handler installed before.
void startupLogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
