#pragma once

#include <QObject>
#include <QtGlobal>

class TRAMPlayer;

namespace model {

// The playback values, each with its initial value: resetting them is assigning a fresh record.
struct PlaybackState {
    qint32 FirstFrameNumber = 1;          // number shown for the first frame
    TRAMPlayer* ActiveRamPlayer = nullptr;  // the RAM player in use
    bool InstantPlaybackAfterGrab = true;   // keep playing after a grab
    bool InstantPlaybackLoop = true;
    bool InstantPlaybackAddLive = false;  // the live picture is the last frame played
    qint32 InstantPlaybackFps = 25;       // 0: the FPS base
    qint32 InstantPlaybackLiveTicks = 25;  // ticks the live picture is shown after the last frame
    qint32 InstantPlaybackLastFrames = 200;  // "last n frames"
    qint32 InstantPlaybackFrom = 0;          // instant-playback range
    qint32 InstantPlaybackTo = 0;
};

// What playback shows and how instant playback plays: the number of the first frame, the RAM player in
// use and the instant-playback settings and range.
class Playback : public QObject {
    Q_OBJECT
public:
    qint32 FirstFrameNumber() const { return s_.FirstFrameNumber; }
    TRAMPlayer* ActiveRamPlayer() const { return s_.ActiveRamPlayer; }
    bool InstantPlaybackAfterGrab() const { return s_.InstantPlaybackAfterGrab; }
    bool InstantPlaybackLoop() const { return s_.InstantPlaybackLoop; }
    bool InstantPlaybackAddLive() const { return s_.InstantPlaybackAddLive; }
    qint32 InstantPlaybackFps() const { return s_.InstantPlaybackFps; }
    qint32 InstantPlaybackLiveTicks() const { return s_.InstantPlaybackLiveTicks; }
    qint32 InstantPlaybackLastFrames() const { return s_.InstantPlaybackLastFrames; }
    qint32 InstantPlaybackFrom() const { return s_.InstantPlaybackFrom; }
    qint32 InstantPlaybackTo() const { return s_.InstantPlaybackTo; }

    void SetFirstFrameNumber(qint32 number) { s_.FirstFrameNumber = number; }
    void SetActiveRamPlayer(TRAMPlayer* player) { s_.ActiveRamPlayer = player; }
    void SetInstantPlaybackAfterGrab(bool keepPlaying) { s_.InstantPlaybackAfterGrab = keepPlaying; }
    void SetInstantPlaybackLoop(bool loop) { s_.InstantPlaybackLoop = loop; }
    void SetInstantPlaybackAddLive(bool addLive) { s_.InstantPlaybackAddLive = addLive; }
    void SetInstantPlaybackFps(qint32 fps) { s_.InstantPlaybackFps = fps; }
    void SetInstantPlaybackLiveTicks(qint32 ticks) { s_.InstantPlaybackLiveTicks = ticks; }
    void SetInstantPlaybackLastFrames(qint32 frames) { s_.InstantPlaybackLastFrames = frames; }
    void SetInstantPlaybackFrom(qint32 frame) { s_.InstantPlaybackFrom = frame; }
    void SetInstantPlaybackTo(qint32 frame) { s_.InstantPlaybackTo = frame; }

    // Every value its initial one.
    void Reset() { s_ = PlaybackState(); }

private:
    PlaybackState s_;
};

// The program's playback values.
Playback& playback();

}  // namespace model
