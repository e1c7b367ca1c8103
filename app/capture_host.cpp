/*
 * Answers the capture code's calls by passing them to whichever application windows exist, so that
 * code needs no window headers. A call goes through one of the global window pointers, the
 * settings view or the options model; while its window is missing, an action does nothing and a
 * query gives a neutral value such as -1, false or an empty text. State that is handed out by
 * reference lives in the main window, or in spare_ before there is one. One host object serves the
 * whole program.
 */
#include "model/options.h"
#include "capture/capture_host.h"

#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "core/window_shown.h"
#include "core/flat_progress_bar.h"
#include "core/list_view.h"
#include "export/avi_writer_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_view.h"

#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace {

class MainWindowCaptureHost final : public CaptureHost {
public:
    bool Present() const override { return Form1 != nullptr; }

    // A reference needs a target even without a main window, hence spare_. The choice is made at
    // the call: a reference fetched before Form1 exists keeps pointing into spare_, and nothing
    // here copies spare_ into the main window later, so fetch it anew rather than store it.
    QImage& fi_shot() override { return Form1 ? Form1->fi_shot : spare_.fi_shot; }
    QStringList& m_captureDevs() override { return Form1 ? Form1->m_captureDevs : spare_.m_captureDevs; }
    bool& LastGrabStored() override { return Form1 ? Form1->LastGrabStored : spare_.LastGrabStored; }
    qint64& TimeLapseDiskCapacity() override { return Form1 ? Form1->TimeLapseDiskCapacity : spare_.TimeLapseDiskCapacity; }
    // The timers have no spare. Null comes back without a main window, so callers must test the
    // pointer.
    QTimer* Timer1() override { return Form1 ? Form1->Timer1 : nullptr; }
    QTimer* t_Grabber() override { return Form1 ? Form1->t_Grabber : nullptr; }

    void SendSerialCommand(const QString& Name, const QString& Argument) override
    {
        // ForwardToForm1 accepts only routines that return void, and drops the call while Form1 is
        // null; the caller gets no sign of that.
        ForwardToForm1(&TForm1::SendSerialCommand, Name, Argument);
    }
    void WriteLog(const QString& Text) override { ForwardToForm1(&TForm1::WriteLog, Text); }
    void RefreshScopes() override { ForwardToForm1(&TForm1::RefreshScopes); }
    void t_Grabber2Timer() override { ForwardToForm1(&TForm1::t_Grabber2Timer); }
    void grabberBuffer(const QImage& sample) override { ForwardToForm1(&TForm1::grabberBuffer, sample); }
    void CreateBitmaps() override { ForwardToForm1(&TForm1::CreateBitmaps); }
    void FreeFrameBuffers() override { ForwardToForm1(&TForm1::FreeFrameBuffers); }
    void PlayWave(int Index, bool Loop) override { ForwardToForm1(&TForm1::PlayWave, Index, Loop); }
    void StopWave(int Index) override { ForwardToForm1(&TForm1::StopWave, Index); }
    void InsertFrameDo(int Count) override { ForwardToForm1(&TForm1::InsertFrameDo, Count); }
    void DeleteFrameDo(int Count) override { ForwardToForm1(&TForm1::DeleteFrameDo, Count); }
    void DuplicateFrameDo(int Count) override { ForwardToForm1(&TForm1::DuplicateFrameDo, Count); }
    void ResetCaptureDevice1Click() override { ForwardToForm1(&TForm1::ResetCaptureDevice1Click); }

    bool InfoPresent() const override { return f_info != nullptr; }
    QString InfoGrabbedText() const override { return f_info ? f_info->l_grabbed->text() : QString(); }
    void SetInfoDurationCaption(const QString& text) override
    {
        if (f_info)
            f_info->l_dur->setText(text);
    }
    void ShowSplashStatus(const QString& text) override
    {
        // Asks Shown, not just for a non-null pointer as the neighbours do, because a status text
        // is of use only on a splash window that is up.
        if (Shown(f_splash))
            f_splash->ShowStatus(text);
    }

    // -1 stands for no project window here; 0 could not, being a possible index.
    int ActiveSequenceIndex() const override { return f_project ? f_project->ActiveSequenceIndex() : -1; }
    int ArmedSequenceIndex() const override { return f_project ? f_project->ArmedSequenceIndex() : -1; }
    int ReviewSequenceIndex() const override { return f_project ? f_project->ReviewSequenceIndex() : -1; }
    void UpdateCaption() override { ForwardTo(f_project, &Tf_project::UpdateCaption); }
    void ShowSequencesPage() override
    {
        if (f_project)
            f_project->pc_project->setCurrentIndex(0);
    }
    void EnableSequenceList() override
    {
        if (f_project)
            f_project->lv_sequences->setEnabled(true);
    }

    bool SettingsPresent() const override { return settingsView() != nullptr; }
    bool SettingsShown() const override { return settingsView() && settingsView()->Showing(); }
    bool PreviewChecked() const override { return model::options().capture().cb_Preview; }
    // Known() comes first so that the short circuit keeps Program() from being read before there
    // are options. The answer is then false, and DvResolution gives -1 in the same case.
    bool VCRCamChecked() const override { return model::options().Known() && model::options().Program().cb_VCRCam; }
    int DvResolution() const override { return model::options().Known() ? model::options().properties().rg_dvres : -1; }
    // settingsView() is evaluated once as the argument, and ForwardTo tests that same pointer
    // before the call.
    void SetVideoInputEnabled(bool enabled) override { ForwardTo(settingsView(), &SettingsView::EnableVideoInput, enabled); }
    void SetVideoInputs(const QStringList& names, int current) override
    {
        ForwardTo(settingsView(), &SettingsView::ListVideoInputs, names, current);
    }
    void SetCurrentCameraName(const QString& name) override
    {
        ForwardTo(settingsView(), &SettingsView::ShowCurrentCamera, name);
    }
    void SetCameraNames(const QStringList& names) override { ForwardTo(settingsView(), &SettingsView::ListCameras, names); }
    // The stream number indexes the array unchecked, so it must be a valid, non-negative one; the
    // cast would turn -1 into a huge index.
    qint32 CameraBinding(int stream) const override { return model::options().capture().CameraBinding[size_t(stream)]; }
    void SyncCameraControls() override { ForwardTo(settingsView(), &SettingsView::SyncCameraControls); }
    QList<side_files::ExposureRow> ExposureRows() const override { return model::options().capture().lv_exposures; }
    bool ExposureManual() const override { return model::options().capture().rb_exposureManual; }
    double ExposureDelay() const override { return model::options().capture().se_exposureDelay; }
    void SetExposuresFromTv(const QString& tv) override
    {
        ForwardTo(settingsView(), &SettingsView::TakeExposuresFromTv, tv);
    }

    std::array<project_file::ProjectSettings::Size, 4> FolderStreamSizes() const override
    {
        // Without f_io the caller still gets four entries, value-initialised, and can index them
        // as usual.
        return f_io ? f_io->Settings.FolderStreamSizes : std::array<project_file::ProjectSettings::Size, 4>{};
    }
    Scan LastScan() const override
    {
        if (!f_io)
            return {};
        const project_file::ProjectSettings& record = f_io->Settings;
        return {record.TwainWidth, record.TwainHeight, record.TwainDepth, record.TwainDpi};
    }
    // Counterpart of LastScan: the same four fields, written to the settings record in memory.
    // Nothing is saved to disk at this point, and without f_io the scan is forgotten.
    void KeepLastScan(const Scan& scan) override
    {
        if (!f_io)
            return;
        project_file::ProjectSettings& record = f_io->Settings;
        record.TwainWidth = scan.width;
        record.TwainHeight = scan.height;
        record.TwainDepth = scan.depth;
        record.TwainDpi = scan.dpi;
    }
    void LoadCameraFunctions() override { ForwardTo(f_io, &Tf_io::LoadCameraFunctions); }

    bool ProgressShown() const override { return f_openPrj && f_openPrj->isVisible(); }
    bool ExportShown() const override { return Shown(f_AVIWrite); }
    QString ProgressInfo() const override { return f_openPrj ? f_openPrj->l_info->text() : QString(); }
    void SetProgressInfo(const QString& text) override
    {
        if (f_openPrj)
            f_openPrj->l_info->setText(text);
    }
    void SetProgressBarInfo(const QString& text) override
    {
        if (f_openPrj)
            f_openPrj->l_barinfo->setText(text);
    }
    void SetProgressTime(const QString& text) override
    {
        if (f_openPrj)
            f_openPrj->l_time->setText(text);
    }
    void SetProgressTitle(const QString& title) override
    {
        // setWindowTitle is inherited, so its member pointer names a base class of Tf_openPrj.
        // ForwardTo deduces the window type and the routine's class separately, which is what lets
        // this compile.
        ForwardTo(f_openPrj, &Tf_openPrj::setWindowTitle, title);
    }
    void SetProgressMax(int value) override
    {
        if (f_openPrj)
            f_openPrj->pb_open->SetMax(value);
    }
    void SetProgressPosition(int value) override
    {
        if (f_openPrj)
            f_openPrj->pb_open->SetPosition(value);
    }
    void ShowProgress() override
    {
        if (!f_openPrj)
            return;
        // show() does nothing for a window that is already visible, so raise() is needed to bring
        // it in front of the others.
        f_openPrj->show();
        f_openPrj->raise();
    }
    // close() returns a bool; ForwardTo takes any result type and discards the value.
    void CloseProgress() override { ForwardTo(f_openPrj, &Tf_openPrj::close); }

private:
    // What the capture windows write while there is no main window, so that nothing dereferences it.
    struct {
        QImage fi_shot;
        QStringList m_captureDevs;
        bool LastGrabStored = false;
        qint64 TimeLapseDiskCapacity = -1;
    } spare_;
};

}  // namespace

CaptureHost& captureHost()
{
    // Built on the first call and kept until the program ends, so references into spare_ stay
    // valid for as long as windows can use them.
    static MainWindowCaptureHost host;
    return host;
}
