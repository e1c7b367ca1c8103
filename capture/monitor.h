#pragma once

class QImage;

namespace capture {

// What the capture windows ask of the views that show what they take: the mix window (the live and stored
// pictures, the source and grab buttons), the magnifier, the RAM player in use and the X-Sequencer. app/
// serves it; without the window asked a routine does nothing and an answer is false.
class Monitor {
public:
    virtual ~Monitor() = default;

    // The mix window's "Live" box: live frames are taken into the mix, or left out of it.
    virtual bool LiveTaken() const = 0;
    virtual bool LiveLeftOut() const = 0;
    virtual void SetLiveTaken(bool on) = 0;
    // The source buttons follow the source devices' states; the lost-device mark shows or goes.
    virtual void ShowSourceStates() = 0;
    virtual void ShowDeviceLost(bool lost) = 0;
    // The averager's and the other toggle buttons follow their windows.
    virtual void ShowToggleButtons() = 0;
    // What the mix shows: the folder source, the source alone, the stored frame, a mix value, an onion level.
    virtual void SwitchToFolderSource() = 0;
    virtual void ShowSourceAlone() = 0;
    virtual void ShowStoredFrame() = 0;
    virtual void SetMixValue(int value) = 0;
    virtual void SetOnionIndex(int index) = 0;
    // The grab button is pressed, enabled, or its automatic grab set; the mix slider is enabled.
    virtual void Grab() = 0;
    // A grab past the button's checks: logged, taken, and the live source restarted.
    virtual void GrabAndLog() = 0;
    virtual void EnableGrab() = 0;
    virtual void SetAutoGrab(bool on) = 0;
    // As a click on the auto-grab button that leaves it set or cleared.
    virtual void ClickAutoGrab(bool on) = 0;
    virtual void EnableMixSlider() = 0;
    // The magnifier takes a new still, or a live-view frame, while the mix shows the source alone.
    virtual void MagnifyNewStill() = 0;
    virtual void MagnifyLiveViewFrame(const QImage& frame) = 0;
    // With the mix window's automatic return to the source, after a grab the mix goes back to the live or
    // folder source, half mixed over the stored frames (the source alone while there are none).
    virtual void ShowSourceAfterGrab() = 0;
    // The RAM player in use stops and lets its frames go.
    virtual void ReleaseRamPlayer() = 0;
    // The RAM player's "Live" box: a grab's instant playback ends on the live frame.
    virtual bool LiveInInstantPlayback() const = 0;
    // The X-Sequencer takes in the frames grabbed since row base, shows the last row and is saved.
    virtual void ShowGrabbedRows(int base) = 0;
};

// The program's monitor.
Monitor& monitor();

}  // namespace capture
