#pragma once

#include "platform/file_ops.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace userio {
class UserDialogs;
}

namespace model {

// The window, device and picture work of a grab, each step named after what it does. The main window
// gives them; the grab decides when each runs. Image1 is the live source's picture (model::live()).
class GrabSteps {
public:
    virtual ~GrabSteps() = default;

    // What the controls say at the moment of asking.
    virtual bool PreventBlackFrames() = 0;  // the grab's waits take their long values
    virtual bool AveragerOn() = 0;          // the averager's "Average" box
    virtual bool TimeLapseOn() = 0;         // the capture window's time-lapse box
    virtual bool SplitView() = 0;           // the Split View menu item
    // The file watch folder `stream` holds now (its find path and file name); none without a watch folder.
    virtual std::optional<QString> ArrivedFile(int stream) = 0;

    // A plain sleep.
    virtual void Wait(int ms) = 0;
    // The black window over the desktop with the mouse cursor hidden; closing it while it shows.
    virtual void ShowBlank() = 0;
    virtual void CloseBlank() = 0;
    // The current live picture into Image1: camera live view, or the newest video sample.
    virtual void TakeLivePicture() = 0;
    // The sequence's line in the project file.
    virtual void AddSequenceLine(const QString& path, const QString& name, int number, int length, int quality,
                                 int start) = 0;
    // The sequence's multi-exposure file.
    virtual platform::FileResult SaveSequenceExposures() = 0;
    // The mix window shows the live source of CurrentVideoStream, or the folder source; the capture window
    // the still source of CurrentFolderStream. Each leaves that picture in Image1.
    virtual void SelectLiveSource() = 0;
    virtual void SelectFolderSource() = 0;
    virtual void ShowStillSource() = 0;
    // The averager's frames into Image1; forced: three frames, the manual cycle off for them. Stopped: the
    // person stopped the last averaging.
    virtual void AverageFrames(bool forced) = 0;
    virtual bool AverageStopped() = 0;
    // The mix picture rendered.
    virtual void RenderMix() = 0;
    // Image1, or the picture watch folder `stream` delivered, written at that JPEG quality; false with the
    // reason in error.
    virtual bool SavePicture(const QString& path, int quality, QString& error) = 0;
    virtual bool SaveDelivered(int stream, const QString& path, int quality, QString& error) = 0;
    // The split view: a black picture of this size, Image1 stretched into each tile, then written and let go.
    virtual void StartTiles(const QSize& size) = 0;
    virtual void AddTile(const QRect& tile) = 0;
    virtual bool SaveTiles(const QString& path, int quality, QString& error) = 0;
    // The frame named in the sequence's .xsq before the slower steps; later entered as an exposure row, from
    // which the frame list is built.
    virtual void StoreCapturedFrame(const QString& name) = 0;
    virtual void AddCapturedFrame(const QString& name) = 0;
    // The project window's picture of the sequence from Image1.
    virtual void ShowSequencePicture() = 0;
};

enum class GrabEnd {
    Stored,     // the frame is on disk, listed and counted
    Abandoned,  // a device was not live or averaging was stopped: nothing after that point was done
    Failed,     // a folder, copy or save failed; the person was told
};

struct GrabResult {
    GrabEnd end = GrabEnd::Stored;
    QString name;  // the new frame's file name
    // The files the frame cache takes the new frame from, by source; empty when none was written.
    QString videoToCache, folderToCache;
    // Per folder stream: the original last stored, for a grab after it was taken away; the originals this
    // grab copied (the file and its companions), which Move may delete.
    std::array<QString, 4> LastStoredOriginals;
    std::array<QStringList, 4> CopiedOriginals;
    // Time lapse: its frame limit is reached, or its first frame was taken.
    bool stopTimeLapse = false;
    bool timeLapseStarted = false;
};

// The grab routine's transaction: one new frame of the current sequence from every active source, its
// files written, then the frame list, the counters and the time-lapse counts. Steps run in the grab's
// order; the windows apply the result. lastStoredOriginals are the last grab's; timeLapseDueTime is the due
// time of the time-lapse shot taken.
GrabResult Grab(GrabSteps& steps, userio::UserDialogs& dialogs, const std::array<QString, 4>& lastStoredOriginals,
                double timeLapseDueTime);

}  // namespace model
