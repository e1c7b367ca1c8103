#pragma once

#include "platform/file_ops.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The program log, ProgramFolder + "logfile.txt": one line per entry, appended, never rewritten.
namespace program_log {

// The date and time of a log line: the locale's short date and long time.
QString Stamp(const QDateTime& now, const QLocale& locale);
// The lines an entry adds: the "LOGFILE: " header first when the file is new, then stamp + "> " + text.
QStringList EntryLines(bool fileExists, const QDateTime& now, const QString& text, const QLocale& locale);
// Appends the entry's lines to the file, creating it when it does not exist.
platform::FileResult Append(const QString& path, const QString& text, const QDateTime& now, const QLocale& locale);

// The message of the exception being handled ("unknown failure" for one that is no std::exception, and
// outside a catch block, where no exception is handled).
QString CaughtFailure();
// Writes "Zoetrix: <what> failed: <message>" to standard error, for a failure a step survives. Meant for
// catch blocks; a failure reported by a result goes through LogFailure with its reason. Returns the line
// written, without its line end.
QString LogCaught(const QString& what);
// The same line for a failure reported by a result rather than thrown.
QString LogFailure(const QString& what, const QString& why);

}  // namespace program_log
