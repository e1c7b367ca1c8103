#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace project {

// What opening a project or a sequence asks of the sound track and the exposure sheet that follows it.
// app/ serves it; without their windows a routine does nothing.
class SoundTrack {
public:
    virtual ~SoundTrack() = default;

    // The open audio file is closed.
    virtual void Close() = 0;
    // The sequence's own sync offset is read.
    virtual void LoadSequenceSync() = 0;
    // The exposure sheet, when it has rows, goes to the frame at the track's offset.
    virtual void ShowSheetAtOffset() = 0;
    // The exposure sheet's rows, when it has some, are filled again (for a new first frame number).
    virtual void FillSheet() = 0;
    virtual bool SheetHasRows() const = 0;
    // The track's caption names the rate in use.
    virtual void ShowCaption() = 0;
    // The audio file is opened in the track, at the rate when one is given; true when the track opened it.
    virtual bool Open(const QString& file, std::optional<double> rate) = 0;
    // The exposure sheet is emptied; or emptied and read from the file for the track's frames.
    virtual void ClearSheet() = 0;
    virtual void OpenSheet(const QString& file, qint64 frames, int fpsBase) = 0;
};

// The program's sound track.
SoundTrack& soundTrack();

}  // namespace project
