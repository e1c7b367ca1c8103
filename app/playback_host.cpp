/*
 * Gives playback code one interface to the main window and to the capture, project, camera and
 * other windows, so that it need not reach them itself. Window pointers are looked up on every
 * call and not kept, so windows may come and go between calls. When a window is absent, commands
 * do nothing and queries return a neutral value such as false, an empty size or a spare object.
 * Results wrapped in std::optional let a caller tell a missing window from a real value.
 * playbackHost() hands out the single instance, which is built on first use.
 */
#include "model/options.h"
#include "playback/playback_host.h"
#include "app/blank_window.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/time_lapse_window.h"
#include "core/list_view.h"
#include "core/records.h"
#include "core/window_shown.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_steps.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

namespace {

// Forwards to the main window while there is one; without it each member is a stand-in of its own.
class MainWindowPlaybackHost final : public PlaybackHost {
public:
    // This is how a caller can tell the main window's own objects from the spares, since the
    // reference getters below work in both cases.
    bool Present() const override { return Form1 != nullptr; }

    // The choice is made at the time of the call. A reference taken before the main window exists
    // goes on naming the spare afterwards, so fetch it again instead of keeping it.
    QImage& fi_shot() override { return Form1 ? Form1->fi_shot : spareShot_; }
    QImage& WorkDIB() override { return Form1 ? Form1->WorkDIB : spareWork_; }
    QImage& i_drawBoard() override { return Form1 ? Form1->i_drawBoard : spareBoard_; }
    bool& LastGrabStored() override { return Form1 ? Form1->LastGrabStored : spareFlag_; }
    QStringList& m_captureDevs() override { return Form1 ? Form1->m_captureDevs : spareList_; }

    void WriteLog(const QString& Text) override { ForwardToForm1(&TForm1::WriteLog, Text); }
    void ApplyMenuShortcuts() override { ForwardToForm1(&TForm1::ApplyMenuShortcuts); }
    void DetachMenuShortcuts() override { ForwardToForm1(&TForm1::DetachMenuShortcuts); }
    void KeepFormOnScreen(QWidget* Form, bool Force) override
    {
        ForwardToForm1(&TForm1::KeepFormOnScreen, Form, Force);
    }
    bool BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position) override
    {
        // False without a main window, and Picture is then left untouched.
        return Form1 && Form1->BuildOnionPicture(Picture, Files, Levels, Position);
    }
    void t_Grabber2Timer() override { ForwardToForm1(&TForm1::t_Grabber2Timer); }
    void rg_onionClick() override { ForwardToForm1(&TForm1::rg_onionClick); }
    void ComposeVideoSplitView(std::function<void()> then) override
    {
        // Without a main window the callback still runs, at once, since a caller may have put its
        // remaining steps there. An empty callback is skipped.
        if (Form1)
            Form1->ComposeVideoSplitView(std::move(then));
        else if (then)
            then();
    }
    void ComposeFolderSplitView() override { ForwardToForm1(&TForm1::ComposeFolderSplitView); }
    void CreateBitmaps() override { ForwardToForm1(&TForm1::CreateBitmaps); }
    void FindRamPlayer() override { ForwardToForm1(&TForm1::FindRamPlayer); }
    void SetMixWindowZoom(double Factor) override { ForwardToForm1(&TForm1::SetMixWindowZoom, Factor); }
    void ClearDrawBoard() override { ForwardToForm1(&TForm1::ClearDrawBoard); }
    void SendSerialCommand(const QString& Name) override
    {
        if (Form1)
            Form1->SendSerialCommand(Name);
    }
    void PlayWave(int Index) override
    {
        if (Form1)
            Form1->PlayWave(Index);
    }
    void Button2Click() override { ForwardToForm1(&TForm1::Button2Click); }
    void Button3Click() override { ForwardToForm1(&TForm1::Button3Click); }
    // The mix window resets the devices inside its grab, which goes on with them open.
    void ResetCaptureDevice1Click() override { ForwardToForm1(&TForm1::ResetCaptureDevices, true); }
    void CameraRefresh1Click() override { ForwardToForm1(&TForm1::CameraRefresh1Click); }

    void UpdateInfo(int number) override { ForwardTo(f_info, &Tf_info::UpdateInfo, number); }
    // Without the info window the text is "0", so callers get a number to show.
    QString GrabbedText() const override { return f_info ? f_info->l_grabbed->text() : QStringLiteral("0"); }
    bool ShowBlank(const QRect& geometry) override
    {
        // The result tells the caller whether a blank window was put up. The geometry is set
        // before show so that it appears in place.
        if (!f_blank)
            return false;
        f_blank->setGeometry(geometry);
        f_blank->show();
        return true;
    }

    // Reached in other windows (display side)
    // Settings window
    void SetOverlayChecked(Overlay box, bool checked) override
    {
        // While the options are not known there is nothing to change, and the request is dropped.
        if (!model::options().Known())
            return;
        using Shown = project_file::ProjectSettings::Properties;
        // Indexed by the Overlay value, so the order here must follow that enumeration, and a new
        // overlay needs its entry at the same position.
        constexpr bool Shown::*boxes[] = {&Shown::cb_titlesafe, &Shown::cb_centercross, &Shown::cb_centerlines,
                                          &Shown::cb_bContour};
        // The whole record is copied, one flag changed and the record stored back, which leaves
        // the other properties as they were.
        Shown shown = model::options().properties();
        shown.*boxes[int(box)] = checked;
        model::options().SetProperties(shown);
    }
    // Capture window
    void SetAutoGrabChecked(bool checked) override
    {
        if (f_camera)
            f_camera->cb_autoPGrab->setChecked(checked);
    }
    QSize TwainPictureSize() const override
    {
        // The default QSize is invalid, with -1 for both sides, so isValid() tells a missing
        // window from a real size.
        return f_io ? QSize(f_io->Settings.TwainWidth, f_io->Settings.TwainHeight) : QSize();
    }
    void ShowSourceCaption(bool twain, const QString& source) override
    {
        // Both windows are needed for either caption, although only the TWAIN one asks the
        // settings for a name.
        if (f_camera && settingsSteps())
            f_camera->setWindowTitle(twain ? "Source: TWAIN - " + settingsSteps()->TwainDeviceName()
                                           : "Source: " + source);
    }
    void ShowCaptureStillSource() override
    {
        if (!f_camera)
            return;
        f_camera->FormResize();
        f_camera->ShowStillSource();
    }
    // Frame averager
    void SetAveragerChecked(bool checked) override
    {
        if (f_averager)
            f_averager->cb_averager->setChecked(checked);
    }
    // Camera remote and EVF gain
    std::optional<QSize> EVFCoordSize() const override
    {
        return f_camRemote ? std::optional(f_camRemote->EVFCoordSize) : std::nullopt;
    }
    void SetAFFrame(int X, int Y) override { ForwardTo(f_camRemote, &Tf_camRemote::SetAFFrame, X, Y); }
    void SetShowZoomChecked(bool checked) override
    {
        // The box is tested apart from its window because it can be null while the window exists.
        if (f_camRemote && f_camRemote->cb_showzoom)
            f_camRemote->cb_showzoom->setChecked(checked);
    }
    QWidget* CamRemoteWindow() const override { return f_camRemote; }
    QWidget* EvfGainWindow() const override { return f_evfgain; }
    // Project window
    std::optional<int> ActiveSequenceIndex() const override
    {
        return f_project ? std::optional(f_project->ActiveSequenceIndex()) : std::nullopt;
    }
    // Brings the project window to its markers, selects the row of the given marker and returns
    // how many rows are selected afterwards. The result is 0 without a project window.
    int SelectMarkerRow(int index, bool extend) override
    {
        if (!f_project)
            return 0;
        f_project->pc_project->setCurrentIndex(3);
        TListView* rows = f_project->lv_markers;
        // Rows are found by the marker number in their text, not by position, so sorting or
        // removing rows does no harm.
        const int row = rows->findBySubItem(3, QString::number(index));
        if (row >= 0) {
            // The old selection is cleared only once the row has been found, so an unknown number
            // leaves it as it was.
            if (!extend)
                rows->clearSelection();
            rows->topLevelItem(row)->setSelected(true);
            // NoUpdate moves the current item without touching the selection; a plain
            // setCurrentItem could undo an extended one.
            rows->setCurrentItem(rows->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
        }
        return int(rows->selectedItems().size());
    }
    std::optional<QList<int>> SelectedMarkerIndexes() const override
    {
        // No value means there is no project window, while an empty list means that no marker is
        // selected.
        if (!f_project)
            return std::nullopt;
        QList<int> indexes;
        for (QTreeWidgetItem* item : f_project->lv_markers->selectedItems()) {
            bool ok = false;
            const int index = item->text(4).toInt(&ok);
            // A row whose text is not a number is left out, so the list can be shorter than the
            // selection.
            if (ok)
                indexes << index;
        }
        return indexes;
    }
    void ShowMarkerPosition(int index, int X, int Y) override
    {
        if (!f_project)
            return;
        TListView* rows = f_project->lv_markers;
        const int row = rows->findBySubItem(3, QString::number(index));
        // A marker that is not in the list is passed over; no row is added for it.
        if (row >= 0) {
            rows->setSubItem(row, 0, QString::number(X));
            rows->setSubItem(row, 1, QString::number(Y));
        }
    }
    void ShowBackgroundPosition(const TBackground& background) override
    {
        if (!f_project)
            return;
        TListView* rows = f_project->lv_backgrounds;
        // The path is the key here, so the background must carry the same path text as its row.
        const int row = rows->findBySubItem(0, background.path);
        if (row >= 0) {
            rows->setSubItem(row, 5, QString::number(background.x));
            rows->setSubItem(row, 6, QString::number(background.y));
        }
    }
    void SetActiveRotoscopeSubItem(int column, const QString& text) override
    {
        // The index is negative when no rotoscope is active, and the text is then dropped.
        if (f_project)
            if (const int row = f_project->ActiveRotoscopeIndex(); row >= 0)
                f_project->lv_rotoscope->setSubItem(row, column, text);
    }
    void lv_rotoscopeClick() override { ForwardTo(f_project, &Tf_project::lv_rotoscopeClick); }
    void UpdatePopupMenus() override
    {
        if (f_project)
            f_project->UpdatePopupMenus();
    }
    void SetMarkerProperties1Click() override
    {
        ForwardTo(f_project, &Tf_project::SetMarkerProperties1Click);
    }
    // Persistence window
    QSize FolderStreamSize(int stream) const override
    {
        if (!f_io)
            return QSize();
        // The stream is used as an index without a check, so callers must pass one that the table
        // has.
        const auto& size = f_io->Settings.FolderStreamSizes[size_t(stream)];
        return QSize(size.width, size.height);
    }
    bool AddMarker(const TMarker& marker) override
    {
        // False tells the caller that the marker was not handed on.
        if (!f_io)
            return false;
        f_io->AddMarker(marker);
        return true;
    }
    void StoreMarkers() override { ForwardTo(f_io, &Tf_io::StoreMarkers); }
    void SaveDrawBoard() override
    {
        if (f_io)
            f_io->SaveDrawBoard();
    }
    void UpdateBackgroundLine(const TBackground& background) override
    {
        ForwardTo(f_io, &Tf_io::UpdateBackgroundLine, background);
    }
    void UpdateRotoscopeLine(const TRotoscope& rotoscope) override
    {
        if (f_io)
            f_io->UpdateRotoscopeLine(rotoscope);
    }

    // Reached in other windows (grab and play side)
    // Capture window
    bool AutoGrabPreview() const override { return f_camera && f_camera->cb_autoPGrab->isChecked(); }
    bool TimeLapseArmed() const override { return f_camera && f_camera->cb_lapse->isChecked(); }
    int VideoDeviceCount() const override { return f_camera ? f_camera->VideoDeviceCount : 0; }
    QImage CurrentPicture() const override { return f_camera ? f_camera->CurrentPicture() : QImage(); }
    std::optional<QImage> StillPreview() const override
    {
        // No value stands for a missing capture window. CurrentPicture returns a null image in
        // that case instead, so test the two in different ways.
        if (!f_camera)
            return std::nullopt;
        return f_camera->i_stillPrev->Picture;
    }
    std::optional<QSize> CurrentSourceSize() const override
    {
        if (!f_camera)
            return std::nullopt;
        // The capture window fills the record, and only its width and height are passed on.
        TCurrSeq source;
        f_camera->GetCurrentSource(false, source);
        return QSize(source.Width, source.Height);
    }
    // Camera remote
    void StartEVF() override { ForwardTo(f_camRemote, &Tf_camRemote::StartEVF); }
    void SpeedButton2Click() override
    {
        if (f_camRemote)
            f_camRemote->SpeedButton2Click();
    }
    QString CameraText() const override { return f_camRemote ? f_camRemote->CameraText() : QString(); }
    // Multiple frames window
    void SetMultiGrabCount(int Count) override
    {
        if (f_MultiGrab)
            f_MultiGrab->rse_count->setValue(Count);
    }
    void MultiGrabOkClick() override { ForwardTo(f_MultiGrab, &Tf_MultiGrab::b_okClick); }
    // Frame averager
    void ShowFrameAverager() override
    {
        // Shows the averager only when it is switched on and still hidden, so repeated calls do
        // not disturb a window already in view.
        if (f_averager && f_averager->cb_averager->isChecked() && !f_averager->isVisible())
            f_averager->show();
    }
    // Time lapse window
    bool TimeLapseShown() const override { return Shown(f_timeLapse); }
    // Progress window
    void CloseProgress() override { ForwardTo(f_openPrj, &Tf_openPrj::hide); }
    // Project window
    bool SequenceArmedOrReviewed() const override
    {
        // Row 0 is a valid sequence, so the tests are for 0 or more; either kind of row is enough.
        return f_project && (f_project->ArmedSequenceIndex() >= 0 || f_project->ReviewSequenceIndex() >= 0);
    }
    // Settings window
    void b_oFolderClick() override { ForwardTo(settingsSteps(), &SettingsSteps::b_oFolderClick); }
    void ClearSerialPort() override { ForwardTo(settingsSteps(), &SettingsSteps::ClearRemotePort); }

private:
    // The spares exist so that the reference getters have something to return without a main
    // window. What is written to them stays there and is not copied over when the window appears.
    QImage spareShot_;
    QImage spareWork_;
    QImage spareBoard_;
    QStringList spareList_;
    bool spareFlag_ = false;
};

}  // namespace

PlaybackHost& playbackHost()
{
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held, unlike those from the getters above.
    static MainWindowPlaybackHost host;
    return host;
}
