/*
 * Builds file name stamps in steps: DateTimeText formats the time, Stamp makes that text
 * file-safe, and StampedName puts it before the name.
 */
#include "core/file_stamp.h"

#include "core/talmo_str.h"

#include <QLocale>

namespace file_stamp {

QString DateTimeText(const QDateTime& when)
{
    return QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Stamp(const QDateTime& when) { return talmo_str::SafeFileName(DateTimeText(when), QStringLiteral("_")); }

QString StampedName(const QDateTime& when, const QString& fileName) { return Stamp(when) + u'_' + fileName; }

}  // namespace file_stamp
