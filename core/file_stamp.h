#pragma once

#include <QDateTime>
#include <QString>

// Date-time stamps in file names.
namespace file_stamp {

// The date and time in the program's fixed formats, "yyyy-mm-dd hh:mm:ss" (the time also at midnight,
// so stamps stay unique), whatever the locale.
QString DateTimeText(const QDateTime& when);
// DateTimeText made file-safe with "_": "2025-07-06 09_30_15".
QString Stamp(const QDateTime& when);
// Stamp + "_" + name: the name of a kept copy of a file.
QString StampedName(const QDateTime& when, const QString& fileName);

}  // namespace file_stamp
