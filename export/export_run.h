#pragma once

#include "export/export_plan.h"
#include "export/picture_transforms.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One export run: the frame loop over every pass, writing image files or AVI files. The export window
// gathers the values and answers the questions; nothing here touches a window.
namespace exportrun {

struct ExportJob {
    // Source
    QStringList frameList;     // the frame list, one entry per played frame
    QString sourceFolder;      // frames folder of the current source, with "/"
    QString sourceExt;         // with dot
    int firstFrameNumber = 1;
    bool liveSourceOn = false;
    bool hq = true;            // "HQ" chosen (else "Previews")
    int sourceWidth = 0, sourceHeight = 0;

    // Range and names
    int rseFrom = 1, rseTo = 1, step = 1;
    int digits = 4;
    int startNo = 0;
    QString chosenName;        // from the save dialog

    // Options
    exportplan::PassOptions pass;
    bool printFrames = false;
    QString format = "BMP";    // BMP, TGA, TIF, PNG, JPG, AVI
    int jpgQ = 90;
    int width = 0, height = 0;
    double aspect = 0;         // frame aspect width / height
    exporttransforms::Correction correction;
    bool rotate180 = false, flipHorizontal = false;
    bool anaglyph = false;
    int anaglyphMode = 4, convergence = 0;
    bool swapLR = false;
    QString rightEyeFolder;    // first exposure's caption; the right picture is F + it + "/" + entry

    // Layers: empty when the layer list is off; else the entry of each pass, "Correct (Left)" first.
    QStringList layers;
    QString projectName, sequenceName;

    // AVI
    int codec = 0;
    int aviQuality = 100;      // 5..100
    QString fpsText = "24";    // this window's "Playback FPS:"
    QString waveFile;          // empty: no sound
    QString projectFpsText = "24";
    int audioSyncOffset = 0;

    QString programFolder;     // temporary title and black pictures, with "/"
    QImage titlePicture;       // the title editor's rendered slate
};

enum class Outcome { Done, Stopped, DiskRefused, OverwriteRefused, FpsRefused, RawRefused, Failed };

struct ExportResult {
    Outcome outcome = Outcome::Done;
    QString lastTarget;        // the last AVI written
    int framesWritten = 0;
    qint64 neededBytes = 0, freeBytes = 0;
    QString error;             // what failed, for the log
    bool slateLeftOut = false; // a slate was asked for but there is no title picture: none was exported
};

struct ExportHost {
    std::function<bool(const QString& question)> confirm;  // Yes/No; true for Yes
    std::function<bool()> running;                          // the shared stop flag
    std::function<void(int done, int total)> progress;      // after every frame
    std::function<void(int frame)> preview;                 // transformed mode: i - L
    std::function<qint64(const QString& path)> freeBytes;   // -1 when unknown; 0 is a full disk
    std::function<void(int total)> started;                 // the disk check passed; frames of all passes
};

// Writes the frames of every pass. In the chosen folder it first removes the temporary files that exports
// killed in earlier runs of the program left (see RemoveLeftParts).
ExportResult RunExport(const ExportJob& job, const ExportHost& host);

// The same export one frame at a time, so that a window can let the event loop run between frames.
class ExportRun {
public:
    ExportRun(const ExportJob& job, const ExportHost& host);
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Writes up to the next frame; false once the export has ended and Result() holds how.
    bool Next();
    const ExportResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Removes from the folder the temporary files of exports of earlier runs: a regular file named after a
// picture or AVI file + ".part", last written before this run of the program began.
void RemoveLeftParts(const QString& folder);

// What the window says when an export ended written or stopped: how many frames and where they are (the
// AVI file, else the chosen folder). Empty for the outcomes that have a message box of their own.
QString EndText(const ExportResult& result, const QString& chosenName);

}  // namespace exportrun
