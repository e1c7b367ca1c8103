#include "capture/nikon_window.h"

#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "core/program_state.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kvo_nikon {

std::optional<QRect> AfFrame(const stillcam::EvfFrame& frame)
{
    // The coordinate size comes from the body and may be 0.
    if (frame.coordWidth <= 0 || frame.coordHeight <= 0 || frame.afWidth < 0 || frame.afHeight < 0)
        return std::nullopt;
    const auto scale = [](qint64 value, qint64 to, qint64 from) { return qint32(qint64(quint16(value)) * to / from); };
    const qint32 aw = scale(frame.afWidth, 720, frame.coordWidth), ah = scale(frame.afHeight, 480, frame.coordHeight);
    const qint32 cx = scale(frame.afCenterX, 720, frame.coordWidth), cy = scale(frame.afCenterY, 480, frame.coordHeight);
    return QRect(QPoint(cx - aw / 2, cy - ah / 2), QPoint(cx + aw / 2, cy + ah / 2));
}

bool UsableJpeg(const QByteArray& jpeg) { return !jpeg.isEmpty() && jpeg.size() <= (64 << 20); }

}  // namespace kvo_nikon

Tf_nikon::Tf_nikon(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_nikon");
    setAttribute(Qt::WA_QuitOnClose, false);
    l_nkcam = new QLabel(this);
    l_nkcam->setObjectName("l_nkcam");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(l_nkcam);
    t_srcEvent = new QTimer(this);
    t_srcEvent->setObjectName("t_srcEvent");
    t_srcEvent->setInterval(300);
    connect(t_srcEvent, &QTimer::timeout, this, &Tf_nikon::t_srcEventTimer);
    t_getlv = new QTimer(this);
    t_getlv->setObjectName("t_getlv");
    t_getlv->setInterval(100);
    connect(t_getlv, &QTimer::timeout, this, &Tf_nikon::FetchLiveView);
}

void Tf_nikon::Connect()
{
    if (Body)
        return;
    l_nkcam->clear();
    for (const auto& body : stillcam::ListCameras())
        if (body->Info().description.contains("nikon", Qt::CaseInsensitive) && body->OpenSession() == stillcam::Ok) {
            Body = body;
            l_nkcam->setText("Nikon " + body->Info().description);
            t_srcEvent->start();
            return;
        }
}

QString Tf_nikon::GetCameraName() const { return l_nkcam->text(); }

void Tf_nikon::LiveViewOn()
{
    Connect();
    if (!Body)
        return;
    Body->SetProperty(stillcam::kEvfOutputDevice, stillcam::kEvfOutputComputer);
    LiveViewState = 1;
    if (!LiveViewPaused)
        t_getlv->start();
}

void Tf_nikon::LiveViewOff()
{
    if (Body)
        Body->SetProperty(stillcam::kEvfOutputDevice, stillcam::kEvfOutputOff);
    LiveViewState = 0;
    t_getlv->stop();
}

void Tf_nikon::PauseLiveView()
{
    LiveViewPaused = true;
    t_getlv->stop();
}

void Tf_nikon::ResumeLiveView()
{
    LiveViewPaused = false;
    if (LiveViewState == 1 && Body)
        t_getlv->start();
}

void Tf_nikon::SetLiveViewZoom(bool On)
{
    if (Body)
        Body->SetProperty(stillcam::kEvfZoom, On ? 10 : 1);
}

void Tf_nikon::SetAFFrame(int X, int Y)
{
    if (Body)
        Body->SetPointProperty(stillcam::kEvfZoomPosition, X, Y);
}

void Tf_nikon::FetchLiveView()
{
    if (CameraSDK != 2 || LiveViewState != 1 || !Body || !f_camRemote)
        return;
    stillcam::EvfFrame frame;
    if (Body->DownloadEvfImage(frame) != stillcam::Ok || !kvo_nikon::UsableJpeg(frame.jpeg))
        return;
    const std::optional<QRect> af = kvo_nikon::AfFrame(frame);
    if (!af)
        return;
    f_camRemote->RenderEVFFrame(frame.jpeg, {af->left(), af->top(), af->right(), af->bottom()},
                                {frame.coordWidth, frame.coordHeight}, 0);
}

void Tf_nikon::t_srcEventTimer()
{
    qint64 value = 0;
    const bool alive = Body && Body->GetProperty(stillcam::kAv, value) != stillcam::ErrDisconnected;
    if (!alive)
        t_srcEvent->stop();
    // A paused live view stays paused: only the resume starts fetching again.
    if (alive && LiveViewState == 1 && !LiveViewPaused)
        t_getlv->start();
    else
        t_getlv->stop();
    if (alive)
        return;
    l_nkcam->clear();
    if (CameraSDK == 2) {
        if (f_camRemote)
            f_camRemote->Disconnected();
        EVFLiveActive = false;
        DSLRShotPending = false;
    }
    if (Body)
        Body->CloseSession();
    Body.reset();
    LiveViewState = 0;
}
