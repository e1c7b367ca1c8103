#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// What an export writes: the range of the frame list, the frames of one pass, their names and the sound
// markers. Values in, values out; the export window applies them.
namespace exportplan {

struct Range {
    int fromIndex = 1;  // 1-based positions in the frame list
    int toIndex = 1;
    int step = 1;       // at least 1
    int count = 0;      // frames to export
};
// rseFrom and rseTo are frame numbers counted from firstFrameNumber.
Range MakeRange(int rseFrom, int rseTo, int step, int firstFrameNumber);

struct PassOptions {
    bool copyMode = true;      // "Export original frames (copy)"
    bool slateInCopy = false;  // "Add slate" checked and enabled
    bool leadingTitle = false; // "Slate Title"
    int titleDuration = 1;
    int blackBefore = 0;
    int blackAfter = 0;
    bool addMarks = false;
};

struct PassShape {
    int leading = 0;   // L
    int trailing = 0;  // T
    int title = 0;     // title frames at the start of the leading run
    int pictures = 0;
    int perPass = 0;   // N
};
PassShape MakePassShape(const PassOptions& options, int pictureCount);

enum class FrameKind { Title, LeadingBlack, Picture, TrailingBlack };
enum class Mark { None, Start, End };
struct FrameSlot {
    FrameKind kind = FrameKind::Picture;
    Mark mark = Mark::None;
    int listEntry = -1;     // 0-based entry of the frame list for a picture frame
    qint64 printedNumber = 0;  // the number a picture frame may carry
};
// Frame i (0 .. perPass - 1) of a pass.
FrameSlot SlotOf(const PassShape& shape, const PassOptions& options, const Range& range, int rseFrom, int i);

// base + number padded to digits: numbers count from firstFrameNumber when the pass has no leading frames,
// else from 0, plus startNo.
QString OutputBaseName(const QString& base, int n, int leading, int firstFrameNumber, int startNo, int digits);
// chosen name without extension + ("" for pass 1, else "_" + layer entry) + ".avi"
QString AviName(const QString& chosenName, int pass, const QString& layerEntry);
// <chosen folder>/<project>_<sequence>_[<layer entry>]
QString LayerFolder(const QString& chosenFolder, const QString& projectName, const QString& sequenceName,
                    const QString& layerEntry);

// The name the save dialog proposes.
QString ProposedName(const QString& projectName, const QString& sequenceName, const QString& sourceTag,
                     const QString& binName, const QString& variantName);

// The save dialog's filter: the files the export writes (the source's extension in copy mode, else the
// format's), then every file.
QString SaveFilter(bool copyMode, const QString& format, const QString& sourceExt);

// The extension (with dot) of the source files.
QString SourceExt(const QString& sequenceExt, bool previews, bool folderSourceType, bool liveSourceOn);

// Camera RAW extensions: ".crw", ".cr2", ".nef".
bool IsRawExt(const QString& ext);
struct SourceFile {
    QString source;  // file read
    QString target;  // file written
    bool raw = false;
};
// A RAW frame is taken from its ".tif" companion, else its ".nef" one, when one exists, and stays RAW; other
// formats are never RAW. The live source's frames are never RAW.
SourceFile ResolveSource(const QString& source, const QString& target, const QString& sourceExt, bool liveSourceOn,
                         const std::function<bool(const QString&)>& exists);

// Milliseconds of sound: silence before it, offset into the wave, end (-1: to the end).
struct AudioMarkers {
    int startDelay = 0;
    int skip = 0;
    int end = -1;
    bool usable = true;
};
AudioMarkers MakeAudioMarkers(double projectFps, int leading, int audioSyncOffset, int rseFrom, int firstFrameNumber);

// A frame-rate text as an exact fraction: "29.97" is 29970 / 1000. Three decimals at most; 0/0 when the
// text is no positive decimal number.
struct Rate {
    qint64 num = 0;
    qint64 den = 0;
};
Rate ParseRate(const QString& text);

// Bytes an export needs: perFrameBytes x frames per pass x passes.
qint64 NeededBytes(qint64 perFrameBytes, int perPass, int passes);
// Bytes of one output frame: the source file's size in copy mode; for transformed output the size at the
// output format (uncompressed formats exactly, compressed ones scaled from the source file by area).
qint64 FrameBytes(bool copyMode, const QString& format, bool uncompressedAvi, qint64 sourceFileBytes,
                  int sourceWidth, int sourceHeight, int width, int height);
// Refused when free - needed <= 100000 bytes; free 0 means unknown and passes.
bool DiskRefuses(qint64 freeBytes, qint64 neededBytes);

}  // namespace exportplan
