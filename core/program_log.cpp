/*
 * Builds stamped log entries and appends them to a file, and separately reports survived failures
 * on standard error. Append gets its lines from EntryLines, which stamps them through Stamp;
 * LogCaught fetches the message of the current exception and hands it to LogFailure, which does
 * not touch the log file.
 */
#include "core/program_log.h"

#include "core/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace program_log {

QString Stamp(const QDateTime& now, const QLocale& locale)
{
    // The time through the date-time, so that its zone name is the date-time's own.
    return locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(now, locale.timeFormat(QLocale::LongFormat));
}

QStringList EntryLines(bool fileExists, const QDateTime& now, const QString& text, const QLocale& locale)
{
    // Taken once, so the header and the first entry of a new file carry the same time.
    const QString stamp = Stamp(now, locale);
    QStringList lines;
    if (!fileExists)
        lines << "LOGFILE: " + stamp;
    lines << stamp + "> " + text;
    return lines;
}

platform::FileResult Append(const QString& path, const QString& text, const QDateTime& now, const QLocale& locale)
{
    // Must be asked before the open below, which creates the file and would make the header line
    // disappear from new logs.
    const bool exists = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return platform::FileResult::failure(file.errorString());
    const QByteArray bytes = text_file::Encode(EntryLines(exists, now, text, locale));
    // A short write counts as a failure too, though part of the entry may then already be in the
    // file.
    if (file.write(bytes) != bytes.size())
        return platform::FileResult::failure(file.errorString());
    return platform::FileResult::success();
}

QString CaughtFailure()
{
    // A bare rethrow outside a handler would end the program.
    if (!std::current_exception())
        return QStringLiteral("unknown failure");
    try {
        // Rethrowing the current exception lets the handlers below sort it by type, without the
        // caller passing it in.
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QString LogCaught(const QString& what) { return LogFailure(what, CaughtFailure()); }

QString LogFailure(const QString& what, const QString& why)
{
    const QString line = "Zoetrix: " + what + " failed: " + why;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return line;
}

}  // namespace program_log
