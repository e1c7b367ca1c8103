#pragma once

#include <QList>
#include <QSize>
#include <QtContainerFwd>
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

    // Reached in other windows (display side)
    // Without the window a routine reaches, commands do nothing and values are empty (none, for an optional).
    // Settings window: its overlay boxes.
    enum class Overlay { TitleSafe, CenterCross, CenterLines, BlackContour };
    virtual void SetOverlayChecked(Overlay box, bool checked) = 0;
    // Capture window; its caption names the TWAIN device (also needs the settings window) or the folder.
    virtual void SetAutoGrabChecked(bool checked) = 0;
    virtual QSize TwainPictureSize() const = 0;
    virtual void ShowSourceCaption(bool twain, const QString& folder) = 0;
    virtual void ShowCaptureStillSource() = 0;  // laid out again, showing the still source
    // Frame averager
    virtual void SetAveragerChecked(bool checked) = 0;
    // Camera remote and EVF gain; the windows themselves only to raise them.
    virtual std::optional<QSize> EVFCoordSize() const = 0;
    virtual void SetAFFrame(int X, int Y) = 0;
    virtual void SetShowZoomChecked(bool checked) = 0;
    virtual QWidget* CamRemoteWindow() const = 0;
    virtual QWidget* EvfGainWindow() const = 0;
    // Project window: its sequence, marker, background and rotoscope tables.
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
};

PlaybackHost& playbackHost();
