#pragma once

#include <QString>

class Tmarkers;

namespace project {

// What opening a sequence or a background, and the marker list, ask of the mix window: its sliders and
// buttons follow the sequence shown. app/ serves it; without the mix window a routine does nothing,
// Present() is false and OnionIndex() is -1.
class MixView {
public:
    virtual ~MixView() = default;

    virtual bool Present() const = 0;

    // The RAM player stops; or lets its cached frames go.
    virtual void StopPlaying() = 0;
    virtual void ReleaseCachedFrames() = 0;
    // The onion panel, the play slider and the mix slider are enabled or not.
    virtual void EnableOnion(bool on) = 0;
    virtual void EnablePlaying(bool on) = 0;
    virtual void EnableMixing() = 0;
    // The difference box and the onion levels are enabled.
    virtual void EnableDifferenceAndOnion() = 0;
    // The play slider goes back to its start.
    virtual void RewindPlaying() = 0;
    // Both mix controls take the value.
    virtual void SetMix(int value) = 0;
    // The frame number and count shown, the caption, the toggle buttons.
    virtual void ShowFrame(int current, int count) = 0;
    virtual void ShowCaption() = 0;
    virtual void ShowToggleButtons() = 0;
    // The live or the folder source is chosen as by its button; the live source as the sequence starts.
    virtual void SelectSource(bool live) = 0;
    virtual void SelectLiveSource() = 0;
    // An automatic grab that can run is started again, as by a click on its button.
    virtual void RestartAutoGrab() = 0;
    // The mix shows the named background: one onion level, none shown, and the mix off its full value.
    virtual void ShowBackground(const QString& name) = 0;
    // The rotoscope's reference frame, mixed in its mode, is cleared.
    virtual void ClearRotoscope() = 0;
    // The markers are drawn into the shown picture.
    virtual void DrawMarkers(const Tmarkers& markers) = 0;
    virtual int OnionIndex() const = 0;
    // The picture is laid out again, or painted again.
    virtual void Relayout() = 0;
    virtual void Repaint() = 0;

    // What the settings window's choices change in the mix window.
    // The live source may be mixed in (its box enabled), or not (cleared and disabled).
    virtual void AllowLiveMix(bool allowed) = 0;
    // The live source is mixed in.
    virtual void MixLive() = 0;
    // The live or the folder source is switched to by its handler, whether or not its button is enabled.
    virtual void SwitchSource(bool live) = 0;
    virtual void SelectFolderSource() = 0;
    // The source buttons go back to their first state, or follow the sources in use.
    virtual void ResetSourceButtons() = 0;
    virtual void UpdateSourceButtons() = 0;
    // The mode's icons are shown.
    virtual void ShowMode(int mode) = 0;
    // No difference key, the mix at its full value.
    virtual void ShowFullMix() = 0;
    // The RAM player pauses, as by its menu item.
    virtual void PausePlaying() = 0;

    // What a project's reset and a layout ask of the mix window.
    // The picture goes black and the live side is shown.
    virtual void BlankToLive() = 0;
    // No sequence: the onion, play and mix controls back at their start and disabled.
    virtual void ShowNoSequence() = 0;
    // The caption of no sequence.
    virtual void ShowIdleCaption() = 0;
    // The window and its picture panel keep at least this width.
    virtual void KeepMinimumWidth(int width) = 0;
};

// The program's mix window.
MixView& mixView();

}  // namespace project
