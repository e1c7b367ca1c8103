/*
 * Turns raw disk, memory, frame and remote-menu values into the texts the panel shows. The disk
 * and memory builders pass a failed query on as nullopt and share one limit test for their warning
 * flag. Nothing is kept between calls.
 */
#include "core/grabber_info.h"

#include "core/talmo_str.h"

namespace grabber_info {

bool BelowMegabytes(qint64 bytes, qint32 megabytes)
{
    // Widening before the multiplication matters: 2048 MB is 2147483648 bytes, one more than a
    // qint32 holds. A value exactly at the limit is not below it.
    return bytes < qint64(megabytes) * 1048576;
}

std::optional<DiskLabels> DiskLabelsFor(const platform::DiskSpaceInfo& disk, qint32 lowDiskWarningMB)
{
    if (!disk.ok)
        return std::nullopt;
    DiskLabels labels;
    labels.caption = "Free Space [" + disk.mountPoint + "]:";
    labels.text = talmo_str::SizeToText(disk.freeBytes) + " / " + talmo_str::SizeToText(disk.totalBytes);
    labels.low = BelowMegabytes(disk.freeBytes, lowDiskWarningMB);
    return labels;
}

std::optional<MemoryLabel> MemoryLabelFor(const platform::MemoryStatus& memory, qint32 lowRamWarningMB)
{
    if (!memory.ok)
        return std::nullopt;
    MemoryLabel label;
    label.text = talmo_str::SizeToText(memory.availableBytes) + " / " + talmo_str::SizeToText(memory.totalBytes);
    // The limit is a number of MB, as the setting shows it.
    label.low = BelowMegabytes(memory.availableBytes, lowRamWarningMB);
    return label;
}

QString GrabbedText(qint32 frameListCount, qint32 number)
{
    return QString::number(frameListCount) + " (" + QString::number(number) + ")";
}

QString DurationCaption(qint32 fps)
{
    return "Duration (" + QString::number(fps) + " fps):";
}

QString RemoteMenuAnswerText(RemoteMenuAnswer answer)
{
    switch (answer) {
    case RemoteMenuAnswer::Done: return QStringLiteral("DONE");
    case RemoteMenuAnswer::Dropped: return QStringLiteral("DROPPED");
    case RemoteMenuAnswer::NoItem: return QStringLiteral("NOITEM");
    }
    // Reached only by a value outside the enumerators; gives a null QString.
    return {};
}

}  // namespace grabber_info
