/*
 * Drives one still camera through stillcam from a dialog of setting lists, focus buttons and a
 * live view. Connect opens the session in Body, which the other methods test before use, and
 * ReadSettings refills the lists from it. Two timers do the repeated work: t_srcEvent watches the
 * body and pending shots, t_getlv fetches live-view frames for the remote window. LiveViewState
 * and LiveViewPaused together decide whether frames are fetched. A lost connection ends in Lost,
 * which empties the dialog and drops Body, so callers must test Body again after anything that may
 * report a loss.
 */
#include "capture/nikon_window.h"

#include "capture/cam_remote_window.h"
#include "core/my_dialogs.h"
#include "model/capture_setup.h"
#include "model/live.h"
#include "model/program_state.h"
#include "platform/delay.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace kvo_nikon {

// Scales the body's AF frame to the 720 x 480 picture. In 6000 x 4000 coordinates a 600 x 400
// frame centred at 3000, 2000 becomes 72 x 48 around 360, 240, so the corners are 324, 216 and
// 396, 264.
std::optional<QRect> AfFrame(const stillcam::EvfFrame& frame)
{
    // The coordinate size comes from the body and may be 0.
    if (frame.coordWidth <= 0 || frame.coordHeight <= 0 || frame.afWidth < 0 || frame.afHeight < 0)
        return std::nullopt;
    // Only the low 16 bits count, read as unsigned. The product is 64-bit, so it cannot overflow
    // before the division.
    const auto scale = [](qint64 value, qint64 to, qint64 from) { return qint32(qint64(quint16(value)) * to / from); };
    const qint32 aw = scale(frame.afWidth, 720, frame.coordWidth), ah = scale(frame.afHeight, 480, frame.coordHeight);
    const qint32 cx = scale(frame.afCenterX, 720, frame.coordWidth), cy = scale(frame.afCenterY, 480, frame.coordHeight);
    // Built from two corner points, so right() and bottom() return exactly the second corner,
    // which FetchLiveView passes on.
    return QRect(QPoint(cx - aw / 2, cy - ah / 2), QPoint(cx + aw / 2, cy + ah / 2));
}

// The upper limit is 64 MiB, 67108864 bytes.
bool UsableJpeg(const QByteArray& jpeg) { return !jpeg.isEmpty() && jpeg.size() <= (64 << 20); }

// Reads the current value, then the values the body allows, and keeps the table rows that match.
// error holds the first real failure across several calls, so a caller can read many settings and
// test it once.
Setting ReadSetting(stillcam::Camera& body, quint32 id, const camcodes::Table& table, stillcam::Error& error)
{
    Setting setting;
    qint64 value = 0;
    const stillcam::Error read = body.GetProperty(id, value);
    if (read != stillcam::Ok) {
        // A property the body does not have is no failure; its list just stays empty.
        if (read != stillcam::ErrUnsupported && error == stillcam::Ok)
            error = read;
        return setting;
    }
    stillcam::PropertyDesc desc;
    const stillcam::Error described = body.GetPropertyDesc(id, desc);
    if (described != stillcam::Ok && described != stillcam::ErrUnsupported && error == stillcam::Ok)
        error = described;
    // When the body cannot describe the property, the whole table is offered.
    const camcodes::Table rows = described == stillcam::Ok
                                     ? camcodes::AllowedRows(table, desc.values, id == stillcam::kIsoSpeed)
                                     : table;
    for (const camcodes::Row& row : rows) {
        setting.items << row.text;
        setting.codes << row.code;
    }
    // A current value outside the offered rows gives -1, which shows the list with nothing
    // selected.
    setting.index = int(setting.codes.indexOf(quint32(value)));
    setting.enabled = !setting.items.isEmpty();
    return setting;
}

Setting ReadImageSize(stillcam::Camera& body, stillcam::Error& error)
{
    stillcam::PropertyDesc desc;
    const stillcam::Error described = body.GetPropertyDesc(stillcam::kImageSize, desc);
    if (described != stillcam::Ok) {
        if (described != stillcam::ErrUnsupported && error == stillcam::Ok)
            error = described;
        return {};
    }
    // The sizes have no fixed table: the rows are made from the body's own descriptions and then
    // read like any other setting.
    const camcodes::Table sizes = camcodes::ImageSizeRows(desc.values);
    return sizes.isEmpty() ? Setting{} : ReadSetting(body, stillcam::kImageSize, sizes, error);
}

Setting WithLastSelected(Setting setting)
{
    // Selects the last row whatever the body reports. This changes the shown list only; nothing is
    // sent.
    if (!setting.items.isEmpty())
        setting.index = int(setting.items.size()) - 1;
    return setting;
}

// Raised by Acquired at the end of its count, taken back by TakeAcquired and cleared when the
// camera is lost.
bool NikonAcquired = false;

// Drops rows that name two formats with "+", TIFF or RGB. The selection moves with its row: if the
// second of three rows is dropped and the third was selected, index 2 becomes 1. A selected row
// that is dropped leaves the default index.
Setting WithoutCombinedQualities(Setting setting)
{
    Setting kept;
    for (int i = 0; i < setting.items.size(); ++i) {
        const QString& text = setting.items[i];
        if (text.contains('+') || text.contains("tif", Qt::CaseInsensitive) || text.contains("rgb", Qt::CaseInsensitive))
            continue;
        if (i == setting.index)
            kept.index = int(kept.items.size());
        kept.items << text;
        kept.codes << setting.codes[i];
    }
    kept.enabled = setting.enabled && !kept.items.isEmpty();
    return kept;
}

const camcodes::Table& FocusModes()
{
    static const camcodes::Table rows = [] {
        camcodes::Table made;
        for (quint32 code = 0; code <= 3; ++code)
            made.push_back({*camcodes::FocusModeText(code), code});
        return made;
    }();
    return rows;
}

const camcodes::Table& ZoomSteps()
{
    static const camcodes::Table rows{{"1x", 1}, {"10x", 10}};
    return rows;
}

quint32 FocusDrive(int direction, int steps)
{
    // Steps are held to 1 to 3 and direction 1 adds the high bit: direction 1 with 2 steps gives
    // 0x8002, direction 0 with 3 steps gives 0x0003.
    const quint32 amount = quint32(std::clamp(steps, 1, 3));
    return direction == 1 ? 0x8000u | amount : amount;
}

}  // namespace kvo_nikon

namespace {

void Show(QComboBox* list, const kvo_nikon::Setting& setting)
{
    const QSignalBlocker quiet(list);
    list->clear();
    // Each item carries its code as quint32 data, the type SendChoice reads back, so what is sent
    // does not depend on the row's position.
    for (int i = 0; i < setting.items.size(); ++i)
        list->addItem(setting.items[i], QVariant::fromValue<quint32>(setting.codes[i]));
    list->setCurrentIndex(setting.index);
    list->setEnabled(setting.enabled);
}

void Empty(QComboBox* list) { Show(list, {}); }

}  // namespace

Tf_nikon::Tf_nikon(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_nikon");
    setAttribute(Qt::WA_QuitOnClose, false);
    l_nkcam = new QLabel(this);
    l_nkcam->setObjectName("l_nkcam");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(l_nkcam);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto list = [&](const char* name, const char* caption) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEnabled(false);
        form->addRow(caption, box);
        return box;
    };
    cb_av = list("cb_av", "Av:");
    cb_tv = list("cb_tv", "Tv:");
    cb_iso = list("cb_iso", "ISO:");
    cb_wb = list("cb_wb", "WB:");
    cb_mode = list("cb_mode", "Mode:");
    cb_imq = list("cb_imq", "Im Quality");
    cb_ims = list("cb_ims", "Im Size");
    cb_AF = list("cb_AF", "AF:");
    cb_zoom = list("cb_zoom", "Zoom:");
    cb_lvaf = list("cb_lvaf", "LV-AF");
    const std::array<std::pair<QComboBox*, void (Tf_nikon::*)()>, 10> handlers{{{cb_av, &Tf_nikon::cb_avChange},
                                                                               {cb_tv, &Tf_nikon::cb_tvChange},
                                                                               {cb_iso, &Tf_nikon::cb_isoChange},
                                                                               {cb_wb, &Tf_nikon::cb_wbChange},
                                                                               {cb_mode, &Tf_nikon::cb_modeChange},
                                                                               {cb_imq, &Tf_nikon::cb_imqChange},
                                                                               {cb_AF, &Tf_nikon::cb_AFChange},
                                                                               {cb_ims, &Tf_nikon::cb_imsChange},
                                                                               {cb_zoom, &Tf_nikon::cb_zoomChange},
                                                                               {cb_lvaf, &Tf_nikon::cb_lvafChange}}};
    // activated comes from a user's choice only, so refilling a list or setting its index does not
    // send anything to the camera.
    for (const auto& [box, handler] : handlers)
        connect(box, &QComboBox::activated, this, handler);

    auto* focus = new QGridLayout;
    layout->addLayout(focus);
    struct Move {
        // A reference to the member pointer, so the loop below fills Button3 to Button8
        // themselves.
        QPushButton*& button;
        const char* name;
        const char* text;
        int direction, steps;
    };
    const Move moves[] = {{Button4, "Button4", "<<<", 0, 3}, {Button5, "Button5", "<<", 0, 2},
                          {Button6, "Button6", "<", 0, 1},   {Button8, "Button8", ">", 1, 1},
                          {Button7, "Button7", ">>", 1, 2},  {Button3, "Button3", ">>>", 1, 3}};
    int column = 0;
    for (const Move& move : moves) {
        move.button = new QPushButton(move.text, this);
        move.button->setObjectName(move.name);
        focus->addWidget(move.button, 0, column++);
        // Direction and steps are copied into the handler, because the table is gone by the time a
        // button is clicked.
        connect(move.button, &QPushButton::clicked, this,
                [this, direction = move.direction, steps = move.steps] { MoveFocusRing(direction, steps); });
    }
    Button1 = new QPushButton("Connect", this);
    Button1->setObjectName("Button1");
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &Tf_nikon::Button1Click);
    t_srcEvent = new QTimer(this);
    t_srcEvent->setObjectName("t_srcEvent");
    t_srcEvent->setInterval(300);
    connect(t_srcEvent, &QTimer::timeout, this, &Tf_nikon::t_srcEventTimer);
    t_getlv = new QTimer(this);
    t_getlv->setObjectName("t_getlv");
    t_getlv->setInterval(100);
    connect(t_getlv, &QTimer::timeout, this, &Tf_nikon::FetchLiveView);
}

Tf_nikon::~Tf_nikon()
{
    t_getlv->stop();
    LiveViewState = 0;
    Close();
}

// Does nothing while a body is held. Otherwise the first camera whose description fits and whose
// session opens is taken; if none does, the name stays empty.
void Tf_nikon::Connect()
{
    if (Body)
        return;
    l_nkcam->clear();
    for (const auto& body : stillcam::ListCameras())
        if (body->Info().description.contains("nikon", Qt::CaseInsensitive) && body->OpenSession() == stillcam::Ok) {
            Body = body;
            l_nkcam->setText("Nikon " + body->Info().description);
            // Started before the settings are read: if that read finds the camera gone, Lost stops
            // the timer again, while a later start would leave it running without a body.
            t_srcEvent->start();
            ReadSettings();
            return;
        }
}

void Tf_nikon::ReadSettings()
{
    if (!Body)
        return;
    using namespace stillcam;
    // Collected over the whole read, so a failing body is reported lost once, after the last list,
    // and not in the middle of the refill.
    Error error = Ok;
    Show(cb_av, kvo_nikon::ReadSetting(*Body, kAv, camcodes::Apertures(), error));
    Show(cb_tv, kvo_nikon::ReadSetting(*Body, kTv, camcodes::ShutterSpeeds(), error));
    Show(cb_iso, kvo_nikon::ReadSetting(*Body, kIsoSpeed, camcodes::IsoSpeeds(), error));
    Show(cb_wb, kvo_nikon::ReadSetting(*Body, kWhiteBalance, camcodes::WhiteBalances(), error));
    Show(cb_imq, kvo_nikon::WithoutCombinedQualities(
                     kvo_nikon::ReadSetting(*Body, kImageQuality, camcodes::ImageQualities(), error)));
    Show(cb_ims, kvo_nikon::ReadImageSize(*Body, error));
    Show(cb_AF, kvo_nikon::ReadSetting(*Body, kAFMode, kvo_nikon::FocusModes(), error));
    Show(cb_mode, kvo_nikon::ReadSetting(*Body, kAEModeSelect, camcodes::AeModes(), error));
    // The body reports its zoom with each frame only: the list keeps the last step chosen.
    kvo_nikon::Setting zoom;
    for (const camcodes::Row& row : kvo_nikon::ZoomSteps()) {
        zoom.items << row.text;
        zoom.codes << row.code;
    }
    zoom.index = zoomShown_;
    zoom.enabled = true;
    Show(cb_zoom, zoom);
    Show(cb_lvaf, kvo_nikon::WithLastSelected(kvo_nikon::ReadSetting(*Body, kEvfAFMode, camcodes::EvfAFModes(), error)));
    if (error != Ok) {
        Lost();
        return;
    }
    // The remote window shows what this body holds while it is the connected camera.
    if (model::captureSetup().CameraSDK() == 2 && windows_.camRemote)
        windows_.camRemote->ShowNikonSettings();
}

QString Tf_nikon::GetCameraName() const { return l_nkcam->text(); }

void Tf_nikon::SourceEvent() { ReadSettings(); }

void Tf_nikon::TransferDone(const QString& name)
{
    TransferredName = name;
    // The shot is no longer pending, which keeps the event timer from starting another wait for
    // it.
    model::captureSetup().SetDSLRShotPending(false);
    if (model::live().DslrSource() && Body) {
        LiveViewState = 1;
        if (!LiveViewPaused)
            t_getlv->start();
    }
    ReadSettings();
}

void Tf_nikon::Acquired(std::function<void()> then)
{
    // Twenty steps of 5 ms, so the flag rises after at least about 100 ms, just before then runs.
    PumpCount(20, [then = std::move(then)] {
        kvo_nikon::NikonAcquired = true;
        if (then)
            then();
    });
}

// A nonzero flag goes on at once. With zero it waits 200 steps, at least about a second, and
// discards an arrival announced meanwhile.
void Tf_nikon::NoItem(int flag, std::function<void()> then)
{
    if (flag != 0) {
        if (then)
            then();
        return;
    }
    PumpCount(200, [this, then = std::move(then)] {
        TakeAcquired();
        if (then)
            then();
    });
}

void Tf_nikon::PumpCount(int count, std::function<void()> then)
{
    // A counter and not a flag, since counts may overlap; while it is above 0 the event timer does
    // nothing.
    ++counting_;
    CountFrom(1, count, model::Busy::Step(), std::move(then));
}

// Each step books the next one through a 5 ms timer and returns, so the event loop keeps running
// during the wait. The busy step is copied from call to call and so lasts as long as the count.
void Tf_nikon::CountFrom(int i, int count, const model::Busy::Step& step, std::function<void()> then)
{
    if (i > count) {
        // Lowered before then runs, so the callback already sees this count as finished.
        --counting_;
        if (then)
            then();
        return;
    }
    setWindowTitle(QString::number(i));
    platform::After(5, this, [this, i, count, step, then = std::move(then)]() mutable {
        CountFrom(i + 1, count, step, std::move(then));
    });
}

// Reads and clears in one go, so one announcement is answered once.
bool Tf_nikon::TakeAcquired()
{
    if (!kvo_nikon::NikonAcquired)
        return false;
    kvo_nikon::NikonAcquired = false;
    return true;
}

// Sends the code of the selected row. A lost connection ends in Lost without a message; a refusal
// is reported and the settings are read again, so the list returns to what the body holds.
void Tf_nikon::SendChoice(QComboBox* list, quint32 id, bool readAgain)
{
    if (!Body || list->currentIndex() < 0)
        return;
    const QString chosen = list->currentText();
    const stillcam::Error error = Body->SetProperty(id, list->currentData().value<quint32>());
    if (error == stillcam::ErrDisconnected) {
        Lost();
        return;
    }
    if (error != stillcam::Ok)
        myDialogs::MessageDlg("The camera did not take " + chosen + ".", myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
    if (readAgain || error != stillcam::Ok)
        ReadSettings();
}

void Tf_nikon::cb_avChange() { SendChoice(cb_av, stillcam::kAv); }
void Tf_nikon::cb_tvChange() { SendChoice(cb_tv, stillcam::kTv); }
void Tf_nikon::cb_isoChange() { SendChoice(cb_iso, stillcam::kIsoSpeed); }
void Tf_nikon::cb_wbChange() { SendChoice(cb_wb, stillcam::kWhiteBalance); }
void Tf_nikon::cb_modeChange() { SendChoice(cb_mode, stillcam::kAEModeSelect); }
void Tf_nikon::cb_AFChange() { SendChoice(cb_AF, stillcam::kAFMode); }
void Tf_nikon::cb_imqChange() { SendChoice(cb_imq, stillcam::kImageQuality); }
void Tf_nikon::cb_imsChange() { SendChoice(cb_ims, stillcam::kImageSize); }
// Not read again on success, because ReadSettings selects the last AF mode and would replace the
// choice just made.
void Tf_nikon::cb_lvafChange() { SendChoice(cb_lvaf, stillcam::kEvfAFMode, false); }

void Tf_nikon::cb_zoomChange()
{
    if (!Body || cb_zoom->currentIndex() < 0)
        return;
    const stillcam::Error error = Body->SetProperty(stillcam::kEvfZoom, cb_zoom->currentData().value<quint32>());
    if (error == stillcam::ErrDisconnected) {
        Lost();
        return;
    }
    if (error == stillcam::Ok) {
        // Only an accepted step is remembered; after a refusal the list goes back to it.
        zoomShown_ = cb_zoom->currentIndex();
        return;
    }
    myDialogs::MessageDlg("The camera did not take " + cb_zoom->currentText() + ".", myDialogs::mtWarning,
                          myDialogs::mbOKOnly, 0);
    const QSignalBlocker quiet(cb_zoom);
    cb_zoom->setCurrentIndex(zoomShown_);
}

void Tf_nikon::Button1Click() { Connect(); }

void Tf_nikon::MoveFocusRing(int direction, int steps)
{
    // Only a lost connection is acted on; another error leaves the lens where it is and the dialog
    // as it was.
    if (Body && Body->SendCommand(stillcam::kDriveLensEvf, kvo_nikon::FocusDrive(direction, steps)) ==
                    stillcam::ErrDisconnected)
        Lost();
}

void Tf_nikon::LiveViewOn()
{
    Connect();
    if (!Body)
        return;
    Body->SetProperty(stillcam::kEvfOutputDevice, stillcam::kEvfOutputComputer);
    // Set even while paused, so that ResumeLiveView knows there is a live view to take up again.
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

// On picks the last step, 10x, and off the first, 1x. Setting the index does not emit activated,
// so the handler is called directly.
void Tf_nikon::SetLiveViewZoom(bool On)
{
    if (!Body)
        return;
    // The list is empty until the settings have been read. That read may lose the body, which
    // cb_zoomChange tests again.
    if (cb_zoom->count() == 0)
        ReadSettings();
    {
        const QSignalBlocker quiet(cb_zoom);
        cb_zoom->setCurrentIndex(On ? cb_zoom->count() - 1 : 0);
    }
    cb_zoomChange();
}

void Tf_nikon::SetAFFrame(int X, int Y)
{
    if (!Body)
        return;
    const stillcam::Error error = Body->SetPointProperty(stillcam::kEvfZoomPosition, X, Y);
    if (error == stillcam::ErrDisconnected)
        Lost();
    else if (error == stillcam::ErrUnsupported)
        myDialogs::MessageDlg("The camera cannot move its AF frame.", myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
}

// Both arguments are row positions in the lists as shown, so quality counts without the combined
// formats. A position out of range skips that setting.
void Tf_nikon::SetImageQuality(int quality, int size)
{
    if (!Body)
        return;
    const auto choose = [](QComboBox* list, int at) {
        if (at < 0 || at >= list->count())
            return false;
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(at);
        return true;
    };
    if (choose(cb_ims, size))
        SendChoice(cb_ims, stillcam::kImageSize, false);
    // Body is tested again because sending the size may have found the camera gone. The lists are
    // read once, after both.
    if (Body && choose(cb_imq, quality))
        SendChoice(cb_imq, stillcam::kImageQuality, false);
    ReadSettings();
}

void Tf_nikon::FetchLiveView()
{
    if (model::captureSetup().CameraSDK() != 2 || LiveViewState != 1 || !Body || !windows_.camRemote)
        return;
    // A frame that fails to download, has an unusable JPEG or lacks a coordinate size is skipped
    // quietly; the next tick tries again.
    stillcam::EvfFrame frame;
    if (Body->DownloadEvfImage(frame) != stillcam::Ok || !kvo_nikon::UsableJpeg(frame.jpeg))
        return;
    const std::optional<QRect> af = kvo_nikon::AfFrame(frame);
    if (!af)
        return;
    windows_.camRemote->RenderEVFFrame(frame.jpeg, {af->left(), af->top(), af->right(), af->bottom()},
                                {frame.coordWidth, frame.coordHeight}, 0);
}

void Tf_nikon::t_srcEventTimer()
{
    // A count in progress already handles the pending shot; going on would start a second wait
    // every 300 ms.
    if (counting_ > 0)
        return;
    // An announced picture is the session's to download; a release still waiting for one is "no item".
    if (!TakeAcquired() && model::captureSetup().DSLRShotPending() && Body) {
        NoItem(0, [this] {
            if (Body)  // else lost while counting, and already reported
                CheckBody();
        });
        return;
    }
    CheckBody();
}

void Tf_nikon::CheckBody()
{
    qint64 value = 0;
    // The aperture is read only to learn whether the body still answers. Errors other than a
    // disconnect do not count as a loss.
    if (!Body || Body->GetProperty(stillcam::kAv, value) == stillcam::ErrDisconnected) {
        Lost();
        return;
    }
    // A paused live view stays paused: only the resume starts fetching again.
    if (LiveViewState == 1 && !LiveViewPaused)
        t_getlv->start();
    else
        t_getlv->stop();
}

// Timers stop first, so no tick meets a half-closed camera. LiveViewPaused is left as it is, so a
// pause outlasts a reconnect.
void Tf_nikon::Lost()
{
    t_srcEvent->stop();
    t_getlv->stop();
    l_nkcam->clear();
    for (QComboBox* list : {cb_av, cb_tv, cb_iso, cb_wb, cb_mode, cb_imq, cb_ims, cb_AF, cb_zoom, cb_lvaf})
        Empty(list);
    // The shared capture state is reset only while this is the selected camera type; otherwise it
    // belongs to another source.
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.camRemote)
            windows_.camRemote->Disconnected();
        model::live().SetEVFLiveActive(false);
        model::captureSetup().SetDSLRShotPending(false);
    }
    Close();
    LiveViewState = 0;
    zoomShown_ = 0;
    kvo_nikon::NikonAcquired = false;
}

// Also called without a body, by the destructor or a repeated loss; then there is no session to
// close.
void Tf_nikon::Close()
{
    if (Body)
        Body->CloseSession();
    Body.reset();
}
