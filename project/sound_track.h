#pragma once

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
};

// The program's sound track.
SoundTrack& soundTrack();

}  // namespace project
