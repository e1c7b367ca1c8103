#pragma once

#include <QtContainerFwd>
#include <optional>

class QImage;
class QRect;
class QSize;
class QString;
class QWidget;

// What the playback windows ask of the main window and of its Grabber Info and blank windows. Without a
// main window (in tests without one) value routines give an empty answer and commands do nothing.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;

    virtual bool Present() const = 0;  // the main window exists

    virtual QImage& fi_shot() = 0;
    virtual QImage& WorkDIB() = 0;
    virtual QImage& i_drawBoard() = 0;
    virtual bool& LastGrabStored() = 0;
    virtual QStringList& m_captureDevs() = 0;

    virtual void WriteLog(const QString& Text) = 0;
    virtual void ApplyMenuShortcuts() = 0;
    virtual void DetachMenuShortcuts() = 0;
    virtual void KeepFormOnScreen(QWidget* Form, bool Force) = 0;
    virtual bool BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position) = 0;
    virtual void t_Grabber2Timer() = 0;
    virtual void rg_onionClick() = 0;
    virtual void ComposeVideoSplitView() = 0;
    virtual void ComposeFolderSplitView() = 0;
    virtual void CreateBitmaps() = 0;
    virtual void FindRamPlayer() = 0;
    virtual void SetMixWindowZoom(double Factor) = 0;
    virtual void ClearDrawBoard() = 0;
    virtual void SendSerialCommand(const QString& Name) = 0;
    virtual void PlayWave(int Index) = 0;
    virtual void Button2Click() = 0;
    virtual void Button3Click() = 0;
    virtual void GrabFrame1Click() = 0;
    virtual void GrabDSCPreview1Click() = 0;
    virtual void New1Click() = 0;
    virtual void ResetCaptureDevice1Click() = 0;
    virtual void ResetFolderMonitors1Click() = 0;
    virtual void CameraRefresh1Click() = 0;
    virtual void DiskPlaybackSettings1Click() = 0;
    virtual void ToggleVF1Click() = 0;
    virtual void ShowGrid1Click() = 0;

    // Grabber Info: its counts brought up to the sequence's frames, and its grabbed-frames text ("0"
    // without that window).
    virtual void UpdateInfo(int number) = 0;
    virtual QString GrabbedText() const = 0;
    // The blank window over the given area; false without that window.
    virtual bool ShowBlank(const QRect& geometry) = 0;

    // Reached in other windows (grab and play side)
    // Capture window: its check boxes read false, its counts 0 and its pictures null without it.
    virtual bool AutoGrabPreview() const = 0;
    virtual bool TimeLapseArmed() const = 0;
    virtual int VideoDeviceCount() const = 0;
    virtual QImage CurrentPicture() const = 0;
    // The still source's preview picture; nothing without the window.
    virtual std::optional<QImage> StillPreview() const = 0;
    // The current source's frame size; nothing without the window.
    virtual std::optional<QSize> CurrentSourceSize() const = 0;
    // Camera remote; its camera's name is empty without it.
    virtual void StartEVF() = 0;
    virtual void SpeedButton2Click() = 0;
    virtual QString CameraText() const = 0;
    // Multiple frames window: its count, and its OK that grabs them.
    virtual void SetMultiGrabCount(int Count) = 0;
    virtual void MultiGrabOkClick() = 0;
    // Frame averager: shown when averaging is on and it is hidden.
    virtual void ShowFrameAverager() = 0;
    // Time lapse window.
    virtual bool TimeLapseShown() const = 0;
    // Progress window.
    virtual void CloseProgress() = 0;
    // Project window: -1 and false without it.
    virtual int ActiveSequenceIndex() const = 0;
    virtual bool SequenceArmedOrReviewed() const = 0;
    // Settings window: its monitored folder opened, its serial port's buffers emptied while it is open.
    virtual void b_oFolderClick() = 0;
    virtual void ClearSerialPort() = 0;
};

PlaybackHost& playbackHost();
