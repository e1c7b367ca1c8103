/*
 * Checks that dates come out in one fixed 24-hour form under a default locale with other digits,
 * with underscores for the colons in file names.
 */
#include "core/file_stamp.h"

#include <QLocale>
#include <gtest/gtest.h>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(FileStamp, FixedFormatsMadeFileSafe)
{
    // Copies the default locale, which is global to the program, so that the last line can put it
    // back for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // a locale with its own digits
    const QDateTime when(QDate(2025, 7, 6), QTime(9, 30, 15));
    EXPECT_EQ(file_stamp::DateTimeText(when), "2025-07-06 09:30:15");
    EXPECT_EQ(file_stamp::Stamp(when), "2025-07-06 09_30_15");
    EXPECT_EQ(file_stamp::StampedName(when, "a0001.jpg"), "2025-07-06 09_30_15_a0001.jpg");
    // Afternoon in 24 hours, and midnight keeps its time.
    EXPECT_EQ(file_stamp::Stamp(QDateTime(QDate(2025, 12, 31), QTime(23, 5, 0))), "2025-12-31 23_05_00");
    EXPECT_EQ(file_stamp::Stamp(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0))), "2026-01-01 00_00_00");
    QLocale::setDefault(saved);
}
