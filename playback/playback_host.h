#pragma once

#include <QList>
#include <QSize>
#include <QtContainerFwd>
#include <functional>
#include <optional>

class QImage;
class QRect;
class QString;
class QWidget;
struct TBackground;
struct TMarker;
struct TRotoscope;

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
    // then runs once the picture is composed, which may be after a wait in the event loop.
    virtual void ComposeVideoSplitView(std::function<void()> then) = 0;
    virtual void ComposeFolderSplitView() = 0;
    virtual void CreateBitmaps() = 0;
    virtual void FindRamPlayer() = 0;
    virtual void SetMixWindowZoom(double Factor) = 0;
    virtual void ClearDrawBoard() = 0;
    virtual void SendSerialCommand(const QString& Name) = 0;
    virtual void PlayWave(int Index) = 0;
    virtual void Button2Click() = 0;
    virtual void Button3Click() = 0;
    virtual void ResetCaptureDevice1Click() = 0;
    virtual void CameraRefresh1Click() = 0;

    // Grabber Info: its counts brought up to the sequence's frames, and its grabbed-frames text ("0"
    // without that window).
    virtual void UpdateInfo(int number) = 0;
    virtual QString GrabbedText() const = 0;
    // The blank window over the given area; false without that window.
    virtual bool ShowBlank(const QRect& geometry) = 0;

    // Reached in other windows (display side)
    // Without the window a routine reaches, commands do nothing and values are empty (none, for an optional).
    // Settings window: its overlay boxes.
    enum class Overlay { TitleSafe, CenterCross, CenterLines, BlackContour };
    virtual void SetOverlayChecked(Overlay box, bool checked) = 0;
    // Capture window; its caption names the TWAIN device (also needs the settings window), else the source
    // given (the watched folder or the video device).
    virtual void SetAutoGrabChecked(bool checked) = 0;
    virtual QSize TwainPictureSize() const = 0;
    virtual void ShowSourceCaption(bool twain, const QString& source) = 0;
    virtual void ShowCaptureStillSource() = 0;  // laid out again, showing the still source
    // Frame averager
    virtual void SetAveragerChecked(bool checked) = 0;
    // Camera remote and EVF gain; the windows themselves only to raise them.
    virtual std::optional<QSize> EVFCoordSize() const = 0;
    virtual void SetAFFrame(int X, int Y) = 0;
    virtual void SetShowZoomChecked(bool checked) = 0;
    virtual QWidget* CamRemoteWindow() const = 0;
    virtual QWidget* EvfGainWindow() const = 0;
    // Project window: its sequence, marker, background and rotoscope tables. The active sequence's row is
    // -1 without one, and nothing without the window, which also compares below 0.
    virtual std::optional<int> ActiveSequenceIndex() const = 0;
    // Shows the marker's row on the markers page, selected alone or added to the selection; gives the
    // number of selected rows.
    virtual int SelectMarkerRow(int index, bool extend) = 0;
    virtual std::optional<QList<int>> SelectedMarkerIndexes() const = 0;
    virtual void ShowMarkerPosition(int index, int X, int Y) = 0;
    virtual void ShowBackgroundPosition(const TBackground& background) = 0;
    virtual void SetActiveRotoscopeSubItem(int column, const QString& text) = 0;
    virtual void lv_rotoscopeClick() = 0;
    virtual void UpdatePopupMenus() = 0;
    virtual void SetMarkerProperties1Click() = 0;
    // Persistence window; AddMarker is false without it.
    virtual QSize FolderStreamSize(int stream) const = 0;
    virtual bool AddMarker(const TMarker& marker) = 0;
    virtual void StoreMarkers() = 0;
    virtual void SaveDrawBoard() = 0;
    virtual void UpdateBackgroundLine(const TBackground& background) = 0;
    virtual void UpdateRotoscopeLine(const TRotoscope& rotoscope) = 0;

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
    // Project window: false without it.
    virtual bool SequenceArmedOrReviewed() const = 0;
    // Settings window: its monitored folder opened, its serial port's buffers emptied while it is open.
    virtual void b_oFolderClick() = 0;
    virtual void ClearSerialPort() = 0;
};

PlaybackHost& playbackHost();
