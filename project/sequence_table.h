#pragma once

#include "core/records.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// What the project window decides about its sequence table, a sequence's folders and a new sequence,
// as values in and values out.
namespace sequence_table {

// Row states (image indexes) of the sequence table.
enum RowState { Armed = 0, Inactive = 1, Reviewed = 2, Locked = 3 };

// The last row in the state; -1 when none.
int LastRowInState(const QList<int>& states, int state);
// The armed row, else the reviewed row, else -1.
int ActiveRow(const QList<int>& states);
// The row selected when none is: the armed row, else the reviewed row, else the first; -1 without rows.
int RowToSelect(const QList<int>& states);

// The entry of a folder named like name without regard to case, in the case it has on disk; name itself when
// none exists. entries: the folder's entry names.
QString FindNoCase(const QStringList& entries, const QString& name);

// The folders of one sequence folder. Sub-folders that exist keep the case they have on disk.
struct SequencePaths {
    std::array<QString, 4> video, still, preview, videoThumb, stillThumb;
    QString videoSplit, folderSplit;
    QString xseqSub;          // relative to the sequence folder, with "/"
    bool olderLayout = false;  // frames in the folder itself, an "x-seq" or "thumbnails" folder beside them
    QStringList create;        // folders to make; never one of the older layout
};
// folder ends in "/"; entriesOf lists a folder's entries (empty for a missing folder). The stream whose
// entries the older layout redirects is the video stream while the live source is on, else the folder stream.
SequencePaths PlanSequencePaths(const QString& folder, const QString& variantId, bool liveSourceOn, int videoStream,
                                int folderStream, const std::function<QStringList(const QString&)>& entriesOf);
// The entries of a folder on disk, dot entries left out.
QStringList FolderEntries(const QString& folder);

// A folder under ProjectsRoot shortened: what stands before the root, "...", then the rest from the separator
// that ends the root. Other folders stay as they are.
QString ShortFolder(const QString& folder, const QString& projectsRoot);
// The three lines of the info memo for a sequence.
QStringList SequenceInfo(const TSequence& sequence, int fpsBase, const QString& projectsRoot);

// The number the digits of a text make ("12a" and "-12" give 12); -1 when the text holds no digit.
qint64 DigitsValue(const QString& text);

// The preview size of a picture: the smaller of the proxy width and its width, the height from its aspect.
QSize PreviewSize(int proxyWidth, QSize picture);
// The height of a preview this wide at the picture's aspect; none when the picture has no size.
std::optional<int> PreviewHeightAt(int previewWidth, QSize picture);

// --- New sequence
// The name made file-safe; names of only dots or with separators never leave the location.
QString SafeName(const QString& name);
// The file-name prefix: the safe name, with "_" after a final digit.
QString PrefixOf(const QString& name);
// location (with "/") + safe name + suffix + "/".
QString SequenceLocation(const QString& location, const QString& name, const QString& suffix);
// The format list of the dialog; the camera formats only for sources other than video.
QStringList FormatList(bool videoSource);
// The extension of a format item: ".bmp", ".tga", ".tif", ".jpg" for items 0 to 3; the original extension
// when original images are used.
QString FormatExtension(int formatIndex, bool originalImages, const QString& originalExtension);
// Why OK refuses, or empty: an empty prefix, a table row with the frames folder, or a sequence folder that
// exists already (whether the table has rows or not: grabs would overwrite its frames).
QString NewSequenceRefusal(const QString& prefix, const QString& framesFolder, const QStringList& tableFolders,
                           bool sequenceFolderExists);

}  // namespace sequence_table
