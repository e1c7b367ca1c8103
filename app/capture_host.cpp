#include "capture/capture_host.h"

#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"

#include <QLabel>
#include <QTimer>

namespace {

class MainWindowCaptureHost final : public CaptureHost {
public:
    bool Present() const override { return Form1 != nullptr; }

    QImage& fi_shot() override { return Form1 ? Form1->fi_shot : spare_.fi_shot; }
    QStringList& m_captureDevs() override { return Form1 ? Form1->m_captureDevs : spare_.m_captureDevs; }
    bool& LastGrabStored() override { return Form1 ? Form1->LastGrabStored : spare_.LastGrabStored; }
    qint64& TimeLapseDiskCapacity() override { return Form1 ? Form1->TimeLapseDiskCapacity : spare_.TimeLapseDiskCapacity; }
    QTimer* Timer1() override { return Form1 ? Form1->Timer1 : nullptr; }
    QTimer* t_Grabber() override { return Form1 ? Form1->t_Grabber : nullptr; }

    void SendSerialCommand(const QString& Name, const QString& Argument) override
    {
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
    void GrabDSCPreview1Click() override { ForwardToForm1(&TForm1::GrabDSCPreview1Click); }
    void CameraPreview1Click() override { ForwardToForm1(&TForm1::CameraPreview1Click); }
    void ResetCaptureDevice1Click() override { ForwardToForm1(&TForm1::ResetCaptureDevice1Click); }
    void ResetFolderMonitors1Click() override { ForwardToForm1(&TForm1::ResetFolderMonitors1Click); }

    bool InfoPresent() const override { return f_info != nullptr; }
    QString InfoGrabbedText() const override { return f_info ? f_info->l_grabbed->text() : QString(); }
    void SetInfoDurationCaption(const QString& text) override
    {
        if (f_info)
            f_info->l_dur->setText(text);
    }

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
    static MainWindowCaptureHost host;
    return host;
}
