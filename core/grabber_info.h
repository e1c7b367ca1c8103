#pragma once

#include "platform/disk_space.h"
#include "platform/memory_info.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// What the Grabber Info panel shows and the two low-resource warnings it decides.
namespace grabber_info {

// bytes below a limit given in MB (1048576 bytes each), in 64 bits.
bool BelowMegabytes(qint64 bytes, qint32 megabytes);

struct DiskLabels {
    QString caption;  // "Free Space [<mount point>]:"
    QString text;     // free " / " total
    bool low = false;  // free space below the warning limit
};
// nullopt when the query failed: the labels and the warning stay as they were.
std::optional<DiskLabels> DiskLabelsFor(const platform::DiskSpaceInfo& disk, qint32 lowDiskWarningMB);

struct MemoryLabel {
    QString text;  // available " / " total
    bool low = false;  // available memory below the warning limit
};
std::optional<MemoryLabel> MemoryLabelFor(const platform::MemoryStatus& memory, qint32 lowRamWarningMB);

// "Grabbed frames:" value: frame-list entries and, in brackets, the number the caller passes.
QString GrabbedText(qint32 frameListCount, qint32 number);
QString DurationCaption(qint32 fps);

// The answer to one remote menu request: the item was clicked, the request was dropped (a grab or
// another remote command running, closing, no project open), or there is no item at that position.
enum class RemoteMenuAnswer { Done, Dropped, NoItem };
QString RemoteMenuAnswerText(RemoteMenuAnswer answer);  // "DONE", "DROPPED", "NOITEM"

}  // namespace grabber_info
