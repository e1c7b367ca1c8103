/*
 * Holds the rules behind the sequence table apart from its widgets: which row counts as active,
 * where a sequence's folders lie, how its info lines read and whether a new one is accepted. The
 * functions work on values passed in. Folder planning gets its listings through a callback and
 * only notes a folder to create, without making it. File prefixes and sequence folders both go
 * through SafeName, so the two clean a name alike.
 */
#include "project/sequence_table.h"

#include "core/numbers.h"
#include "core/talmo_str.h"

#include <QDir>
#include <limits>

namespace sequence_table {

int LastRowInState(const QList<int>& states, int state)
{
    for (qsizetype row = states.size() - 1; row >= 0; --row)
        if (states[row] == state)
            return int(row);
    return -1;
}

int ActiveRow(const QList<int>& states)
{
    // An armed row wins even over a reviewed one further down: states 0, 2 give row 0.
    const int armed = LastRowInState(states, Armed);
    return armed >= 0 ? armed : LastRowInState(states, Reviewed);
}

int RowToSelect(const QList<int>& states)
{
    if (states.isEmpty())
        return -1;
    const int active = ActiveRow(states);
    return active >= 0 ? active : 0;
}

namespace {
// The entry named like name without case; empty when none.
QString Entry(const QStringList& entries, const QString& name)
{
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}
}  // namespace

// The spelling found on disk is returned, so an existing "@video_01" is used on a case-sensitive
// file system instead of a second folder beside it.
QString FindNoCase(const QStringList& entries, const QString& name)
{
    const QString found = Entry(entries, name);
    return found.isEmpty() ? name : found;
}

SequencePaths PlanSequencePaths(const QString& folder, const QString& variantId, bool liveSourceOn, int videoStream,
                                int folderStream, const std::function<QStringList(const QString&)>& entriesOf)
{
    SequencePaths p;
    const QStringList top = entriesOf(folder);
    const QString existingXFiles = Entry(top, QStringLiteral("X-Files"));
    const QString xfiles = existingXFiles.isEmpty() ? QStringLiteral("X-Files") : existingXFiles;
    // Without X-Files there is nothing to list, and the empty list makes each lookup below fall
    // back to its standard name.
    const QStringList inXFiles = existingXFiles.isEmpty() ? QStringList() : entriesOf(folder + xfiles + "/");
    const QString xfilesFolder = folder + xfiles + "/";
    for (int n = 1; n <= 4; ++n) {
        const QString digits = "_0" + QString::number(n);
        const size_t i = size_t(n - 1);
        p.video[i] = folder + FindNoCase(top, "@Video" + digits) + "/";
        p.still[i] = folder + FindNoCase(top, "@Still" + digits) + "/";
        p.preview[i] = xfilesFolder + FindNoCase(inXFiles, "prev" + digits) + "/";
        p.videoThumb[i] = xfilesFolder + FindNoCase(inXFiles, "thumbv" + digits) + "/";
        p.stillThumb[i] = xfilesFolder + FindNoCase(inXFiles, "thumbs" + digits) + "/";
    }
    p.videoSplit = xfilesFolder + FindNoCase(inXFiles, QStringLiteral("SplitV")) + "/";
    p.folderSplit = xfilesFolder + FindNoCase(inXFiles, QStringLiteral("SplitF")) + "/";
    // The older layout is read where it exists, but a new folder always gets the current one.
    if (existingXFiles.isEmpty())
        p.create << xfilesFolder;
    // This path is relative to the sequence folder, unlike the others; a variant id adds one more
    // level under X-Seq.
    p.xseqSub = xfiles + "/" + FindNoCase(inXFiles, QStringLiteral("X-Seq")) + "/" +
                (variantId.isEmpty() ? QString() : variantId + "/");

    const QString olderXSeq = Entry(top, QStringLiteral("X-seq"));
    const QString thumbnails = Entry(top, QStringLiteral("thumbnails"));
    // The older folder replaces the path just built, variant id included.
    if (!olderXSeq.isEmpty())
        p.xseqSub = olderXSeq + "/";
    // Either older folder is enough to mark the layout. The frames then lie directly in the
    // sequence folder, so just the one selected stream is redirected there; the other streams keep
    // the paths set in the loop.
    if (!olderXSeq.isEmpty() || !thumbnails.isEmpty()) {
        p.olderLayout = true;
        const QString thumbFolder = folder + (thumbnails.isEmpty() ? QStringLiteral("thumbnails") : thumbnails) + "/";
        if (liveSourceOn) {
            // The stream is 0-based and clamped to the four slots, so 5 becomes 3.
            const size_t i = size_t(qBound(0, videoStream, 3));
            p.video[i] = folder;
            p.videoThumb[i] = thumbFolder;
        } else {
            const size_t i = size_t(qBound(0, folderStream, 3));
            p.still[i] = folder;
            p.stillThumb[i] = thumbFolder;
        }
    }
    return p;
}

QStringList FolderEntries(const QString& folder)
{
    // Hidden and system folders are asked for explicitly, as QDir leaves them out otherwise and
    // the lookups would take them for absent.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString ShortFolder(const QString& folder, const QString& projectsRoot)
{
    if (projectsRoot.isEmpty())
        return folder;
    const qsizetype at = folder.indexOf(projectsRoot);
    if (at < 0)
        return folder;
    // The root's last character is kept, so a root should end in a slash: "D:/Work/Film/" under
    // "D:/Work/" becomes ".../Film/".
    return folder.left(at) + "..." + folder.mid(at + projectsRoot.size() - 1);
}

QStringList SequenceInfo(const TSequence& s, int fpsBase, const QString& projectsRoot)
{
    const auto N = [](qint64 v) { return QString::number(v); };
    QString first = " " + s.name + " - " + N(s.length) + " (" + N(s.count) + ", " + s.file.Extension + ") ";
    if (s.file.Extension == u".jpg")
        first += (s.file.Quality > 100 ? QStringLiteral("original") : N(s.file.Quality)) + "%";
    // A sequence of length 0 shows the time of its frame count instead.
    const qint64 frames = s.length == 0 ? s.count : s.length;
    return {first,
            " " + N(s.file.Width) + "x" + N(s.file.Height) + ", " + talmo_str::FramesToTimecodeF(frames, fpsBase) +
                " [" + N(fpsBase) + "]",
            " " + ShortFolder(s.file.Folder, projectsRoot)};
}

// Gives -1 both for text without digits and for a number too large; 2147483647 is the highest
// value accepted.
qint64 DigitsValue(const QString& text)
{
    const QString digits = talmo_str::DigitsAnd(text, QString());
    if (digits.isEmpty())
        return -1;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // A frame number beyond the 32-bit range is refused rather than wrapped.
    return ok && value <= std::numeric_limits<qint32>::max() ? value : -1;
}

QSize PreviewSize(int proxyWidth, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0 || proxyWidth <= 0)
        return {};
    // A picture is never enlarged: with a proxy width of 160, one of 120x80 stays 120x80. The
    // height has a value here because both sides were checked above.
    const int width = qMin(proxyWidth, picture.width());
    return {width, *PreviewHeightAt(width, picture)};
}

std::optional<int> PreviewHeightAt(int previewWidth, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    // The fraction is cut, not rounded: width 100 for a 300x200 picture gives 100 / 1.5 = 66.67,
    // so 66.
    return int(Trunc(previewWidth / (double(picture.width()) / picture.height())));
}

QString SafeName(const QString& name)
{
    QString safe = talmo_str::SafeFileName(name, QStringLiteral("_"));
    for (QChar& c : safe)
        if (c.unicode() < 0x20)  // control characters, NUL among them, no file system takes
            c = u'_';
    return safe;
}

QString PrefixOf(const QString& name)
{
    // A name ending in a digit gets "_" so that a frame number after it stays separate: "shot2"
    // becomes "shot2_".
    QString prefix = SafeName(name);
    if (!prefix.isEmpty() && prefix.back().isDigit())
        prefix += u'_';
    return prefix;
}

QString SequenceLocation(const QString& location, const QString& name, const QString& suffix)
{
    // No slash is put after location, so it must already end in one.
    return location + SafeName(name) + suffix + "/";
}

QStringList FormatList(bool videoSource)
{
    // The first four entries must keep the order of the extensions in FormatExtension, which is
    // indexed by position.
    QStringList list{"Bitmap (*.bmp)", "Targa (*.tga)", "TIFF (*.tif)", "JPG (*.jpg)"};
    if (!videoSource)
        list << "JPG Original (*.jpg)" << "CRW (*.crw)" << "CR2 (*.cr2)" << "NEF (*.nef)" << "TIF+JPG (*.tif + *.jpg)"
             << "NEF+JPG (*.nef+*.jpg)";
    return list;
}

QString FormatExtension(int formatIndex, bool originalImages, const QString& originalExtension)
{
    if (originalImages)
        return originalExtension;
    static const QStringList extensions{".bmp", ".tga", ".tif", ".jpg"};
    // An index outside 0 to 3 gives ".jpg".
    return extensions.value(formatIndex, QStringLiteral(".jpg"));
}

QString NewSequenceRefusal(const QString& prefix, const QString& framesFolder, const QStringList& tableFolders,
                           bool sequenceFolderExists)
{
    if (prefix.isEmpty())
        return QStringLiteral("Please specify a sequence name.");
    // The folder comparison is exact, case and closing slash included, so framesFolder must be
    // spelled as in the table. An empty result means the name is accepted.
    if (tableFolders.contains(framesFolder) || sequenceFolderExists)
        return QStringLiteral("Sequence name exists.");
    return {};
}

}  // namespace sequence_table
