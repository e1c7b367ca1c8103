/*
 * Shows a WAV track as a waveform, plays it and ties its frames to those of the sequence through a
 * sync offset. FileOpenClick loads the samples, the side files and the two sound outputs;
 * FileCloseClick drops them again. The place in the track is a byte offset into data_, held in
 * pausedAt_ while stopped and derived from AudioStream while it plays. During play the timer calls
 * updatePosition, which publishes the current audio frame and moves the cursor, the view and the
 * X-sheet, while RedrawWaveform repaints both bitmaps. Edits go out through the fields' change
 * signals, so setting a field from code has the same effects unless its signals are blocked.
 */
#include "timeline/audio_track_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/numbers.h"
#include "core/project_history.h"
#include "core/talmo_str.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/file_ops.h"
#include "project/history_window.h"
#include "timeline/audio_side_files.h"
#include "timeline/lipsync_window.h"
#include "timeline/timeline_host.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace audiotrack {

// A bitmap that reports presses at its own pixels.
class WaveSurface : public QWidget {
public:
    WaveSurface(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}
    std::function<void(int x, Qt::MouseButton, Qt::KeyboardModifiers)> pressed;
    std::function<void()> doubleClicked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Drawn unscaled at the corner, so the x of a press is a column of the bitmap.
        p.drawImage(0, 0, image_);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (pressed)
            pressed(int(e->position().x()), e->button(), e->modifiers());
    }
    // Qt delivers the first click of a double click as an ordinary press, so pressed has already
    // run when this is called.
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (doubleClicked)
            doubleClicked();
    }

private:
    // A reference to the window's own bitmap: assigning a new image to wave_ or overview_ shows at
    // the next paint without telling this widget.
    const QImage& image_;
};

}  // namespace audiotrack

using namespace audiotrack;

namespace {

const QColor kGrey(128, 128, 128), kSilver(192, 192, 192), kLightGrey(191, 191, 191), kSelected(187, 144, 144),
    kSync(144, 144, 144), kGrab(255, 160, 160);

QDoubleSpinBox* RealEdit(QWidget* parent, const char* name, double low, double high, double step, double value)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    // Set before range and value, because the spin box rounds both to its current number of
    // decimals.
    edit->setDecimals(2);
    edit->setRange(low, high);
    edit->setSingleStep(step);
    edit->setValue(value);
    return edit;
}

QSpinBox* WholeEdit(QWidget* parent, const char* name, int low = -1000000000, int high = 1000000000)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(low, high);
    return edit;
}

// The caption before a field or slider, which a click on it or its accelerator focuses.
QLabel* Caption(QWidget* parent, const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

template <class T>
T* Named(QWidget* parent, const char* name, const QString& text = {})
{
    auto* w = new T(text, parent);
    w->setObjectName(name);
    return w;
}

QSlider* Slider(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

// Lines that invert alpha, red and green: drawn twice they leave the bitmap as it was.
void XorColumn(QImage& image, int x, int top, int bottom)
{
    if (x < 0 || x >= image.width())
        return;
    // The row bottom itself is not touched, and rows outside the bitmap are cut off.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        // White, 0xFFFFFFFF, becomes 0x000000FF, which shows as blue, and the second pass turns it
        // back into white.
        line[x] ^= 0xFFFFFF00u;
    }
}

void Error(const QString& text)
{
    myDialogs::MessageDlg(text, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

// The copy is made beside the target and then renamed over it, so a failed one leaves the target as it was.
platform::FileResult CopyReplacing(const QString& from, const QString& to)
{
    const QString part = to + ".part";
    // Removes what an interrupted copy may have left, so that the new one starts with no file of
    // that name.
    QFile::remove(part);
    platform::FileResult result = platform::FileOps::current().copyNoReplace(from, part);
    // The part file lies in the target's own folder, so the rename stays within one file system.
    // errno is read at once, before another call can change it.
    if (result && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0)
        result = platform::FileResult::failure(QString::fromLocal8Bit(std::strerror(errno)));
    if (!result)
        QFile::remove(part);
    return result;
}

}  // namespace

Tf_audioscope::Tf_audioscope(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_audioscope");
    setWindowTitle("Audioscope");
    // Closing this window does not count towards ending the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->Filter = "Wave (*.wav)|*.wav|All files (*.*)|*.*";
    rse_afps = RealEdit(this, "rse_afps", 1, 60, 1, 25);
    rse_async = WholeEdit(this, "rse_async", -kMaxSyncOffset, kMaxSyncOffset);
    rse_scrub = WholeEdit(this, "rse_scrub");
    rse_grab = WholeEdit(this, "rse_grab");
    re_zoom = RealEdit(this, "re_zoom", 0.5, 1000, 0.1, 1);
    // The range stays 0 .. 0 until a track is opened, when FileOpenClick raises the maximum.
    re_off = WholeEdit(this, "re_off", 0, 0);
    rse_yzoom = RealEdit(this, "rse_yzoom", 0.5, 100, 0.1, 1);
    rse_bpm = RealEdit(this, "rse_bpm", -1000, 1000, 1, 120);
    rb_bpm34 = Named<QRadioButton>(this, "rb_bpm34", "3/4");
    rb_bpm44 = Named<QRadioButton>(this, "rb_bpm44", "4/4");
    // The two radio buttons share a parent and so exclude each other; setting one clears the
    // other.
    rb_bpm44->setChecked(true);
    cb_scrub = Named<QCheckBox>(this, "cb_scrub", "Frame");
    cb_scrub->setToolTip("Loop Frame");
    LoopCheckBox = Named<QCheckBox>(this, "LoopCheckBox", "All");
    LoopCheckBox->setToolTip("Loop All");
    cb_follow = Named<QCheckBox>(this, "cb_follow", "Follow");
    cb_follow->setToolTip("Follow Cursor Position");
    cb_stops = Named<QCheckBox>(this, "cb_stops", "Click Pauses");
    cb_stops->setToolTip("Click Pauses Play");
    // The zoom sliders work in tenths: 10 stands for a zoom of 1.0.
    rs_zoomH = Slider(this, "rs_zoomH", 10, 1000, 10);
    rs_yzoom = Slider(this, "rs_yzoom", 5, 100, 10);
    rs_freq = Slider(this, "rs_freq", 220, 48000, 44100);
    rs_volume = Slider(this, "rs_volume", -40, 0, 0);
    sb_wav = new QScrollBar(Qt::Horizontal, this);
    sb_wav->setObjectName("sb_wav");
    wave_ = QImage(600, 200, QImage::Format_RGB32);
    overview_ = QImage(600, 16, QImage::Format_RGB32);
    i_wav = new WaveSurface(wave_, this);
    i_wav->setObjectName("i_wav");
    i_wav->setMinimumSize(200, 100);
    i_overall = new WaveSurface(overview_, this);
    i_overall->setObjectName("i_overall");
    i_overall->setFixedHeight(16);
    e_comm = new QLineEdit(this);
    e_comm->setObjectName("e_comm");
    e_comm->setToolTip("Frame hint edit");
    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(30);
    Timer->setTimerType(Qt::PreciseTimer);
    for (QLabel** label : {&l_frLen, &l_channels, &l_hz, &VolumeLabel, &FrequencyLabel, &l_tc, &l_fcomm, &l_fpss,
                           &l_frView, &l_bpmoff, &l_macc, &l_pos})
        *label = new QLabel(this);
    // The names run in step with the list of labels below; a new label needs an entry at the same
    // place in both, and the count of 12 in the loop has to follow.
    const char* labelNames[] = {"l_frLen", "l_channels", "l_hz", "VolumeLabel", "FrequencyLabel", "l_tc",
                                "l_fcomm", "l_fpss",     "l_frView", "l_bpmoff", "l_macc",   "l_pos"};
    QLabel* labels[] = {l_frLen, l_channels, l_hz, VolumeLabel, FrequencyLabel, l_tc,
                        l_fcomm, l_fpss,     l_frView, l_bpmoff, l_macc,   l_pos};
    for (int i = 0; i < 12; ++i)
        labels[i]->setObjectName(labelNames[i]);
    PlayButton = Named<QPushButton>(this, "PlayButton", "Play");
    PauseButton = Named<QPushButton>(this, "PauseButton", "Pause");
    StopButton = Named<QPushButton>(this, "StopButton", "Stop");
    sb_playSel = Named<QPushButton>(this, "sb_playSel", "Play Selection");
    sb_setSync = Named<QPushButton>(this, "sb_setSync", "Sync First");
    sb_setSync->setToolTip("Sync current with first in the active sequence");
    sb_setgrab = Named<QPushButton>(this, "sb_setgrab", "Sync Grab");
    sb_setgrab->setToolTip("sync current with 'Grab Frame' (Live Frame)");
    SpeedButton3 = Named<QPushButton>(this, "SpeedButton3", "Sync Current");
    SpeedButton3->setToolTip("Sync current audioscope frame with current in the active sequence");
    sp_open = Named<QPushButton>(this, "sp_open", "Open File");
    sb_goScrub = Named<QPushButton>(this, "sb_goScrub", "Go to Scrub Frame");
    sb_goSync = Named<QPushButton>(this, "sb_goSync", "Go to Sync Frame");
    sb_goGrab = Named<QPushButton>(this, "sb_goGrab", "Go to Grab Frame");
    sb_goCursor = Named<QPushButton>(this, "sb_goCursor", "Go to Cursor Frame");
    b_defFreq = Named<QPushButton>(this, "b_defFreq", "Default");

    // Each line of controls is laid out by itself, and the long "Go to" buttons have a line of their own,
    // so that the window fits a 1280-pixel screen.
    auto* grid = new QGridLayout(this);
    int line = 0;
    // Takes line by reference, so each call uses up the next grid row and the order of the calls
    // is the order on screen.
    auto addLine = [&](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch();
        grid->addLayout(row, line++, 0, 1, 12);
    };
    addLine({sp_open, PlayButton, PauseButton, StopButton, sb_playSel, cb_scrub, LoopCheckBox, cb_follow, cb_stops});
    addLine({sb_goScrub, sb_goSync, sb_goGrab, sb_goCursor});
    grid->addWidget(i_wav, line++, 0, 1, 12);
    grid->addWidget(i_overall, line++, 0, 1, 12);
    grid->addWidget(sb_wav, line++, 0, 1, 12);
    addLine({Caption(this, "FPS:", rse_afps), rse_afps, Caption(this, "Sync:", rse_async), rse_async, sb_setSync,
             sb_setgrab, SpeedButton3, Caption(this, "Scrub:", rse_scrub), rse_scrub, Caption(this, "Grab:", rse_grab),
             rse_grab});
    addLine({Caption(this, "Zoom:", re_zoom), re_zoom, Caption(this, "First frame:", re_off), re_off,
             Caption(this, "Y zoom:", rse_yzoom), rse_yzoom, Caption(this, "Beats Per Minute:", rse_bpm), rse_bpm,
             rb_bpm34, rb_bpm44});
    addLine({Caption(this, "Zoom", rs_zoomH), rs_zoomH, Caption(this, "Y zoom", rs_yzoom), rs_yzoom,
             Caption(this, "Volume", rs_volume), rs_volume, Caption(this, "Frequency", rs_freq), rs_freq, b_defFreq,
             l_fcomm, e_comm});
    auto* labelRow = new QHBoxLayout;
    for (QLabel* label : labels)
        labelRow->addWidget(label);
    labelRow->addStretch();
    grid->addLayout(labelRow, line++, 0, 1, 12);

    connect(PlayButton, &QPushButton::clicked, this, &Tf_audioscope::PlayButtonClick);
    connect(PauseButton, &QPushButton::clicked, this, &Tf_audioscope::PauseButtonClick);
    connect(StopButton, &QPushButton::clicked, this, &Tf_audioscope::StopButtonClick);
    connect(sb_playSel, &QPushButton::clicked, this, &Tf_audioscope::sb_playSelClick);
    connect(sb_setSync, &QPushButton::clicked, this, &Tf_audioscope::sb_setSyncClick);
    connect(sb_setgrab, &QPushButton::clicked, this, &Tf_audioscope::sb_setgrabClick);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tf_audioscope::SpeedButton3Click);
    connect(sp_open, &QPushButton::clicked, this, &Tf_audioscope::sp_openClick);
    connect(b_defFreq, &QPushButton::clicked, this, &Tf_audioscope::b_defFreqClick);
    // The four "Go to" buttons scroll the view and leave the play position and the scrub frame
    // alone.
    connect(sb_goScrub, &QPushButton::clicked, this,
            [this] { centreOn(ScrubAudioFrame(rse_scrub->value(), model::audio().AudioSyncOffset())); });
    connect(sb_goSync, &QPushButton::clicked, this, [this] { centreOn(model::audio().AudioSyncOffset()); });
    connect(sb_goGrab, &QPushButton::clicked, this, [this] { centreOn(rse_grab->value() + model::audio().AudioSyncOffset()); });
    connect(sb_goCursor, &QPushButton::clicked, this, [this] { centreOn(model::audio().CurrentAudioFrame()); });
    connect(Timer, &QTimer::timeout, this, &Tf_audioscope::TimerTimer);
    // Runs for changes made by code as well as by the user, and syncChanged writes the .kvi file;
    // code that merely shows an offset blocks the field's signals first.
    connect(rse_async, &QSpinBox::valueChanged, this, &Tf_audioscope::syncChanged);
    connect(rse_scrub, &QSpinBox::valueChanged, this, &Tf_audioscope::scrubChanged);
    // textEdited, not textChanged: updatePosition fills this field as the track moves, and that
    // must not be stored as a hint.
    connect(e_comm, &QLineEdit::textEdited, this, &Tf_audioscope::hintEdited);
    // Leaving the field gives the arrow keys and Space back to the window, and lets updatePosition
    // refresh the text again.
    connect(e_comm, &QLineEdit::returnPressed, this, [this] { setFocus(); });
    const auto redraw = [this] { RedrawWaveform(); };
    connect(re_zoom, &QDoubleSpinBox::valueChanged, this, redraw);
    connect(rse_yzoom, &QDoubleSpinBox::valueChanged, this, redraw);
    connect(re_off, &QSpinBox::valueChanged, this, redraw);
    connect(rse_afps, &QDoubleSpinBox::valueChanged, this, redraw);
    connect(rse_bpm, &QDoubleSpinBox::valueChanged, this, [this](double bpm) {
        // Setting 1 comes back into this handler with a valid value. A tempo of 0 or less from the
        // .kvt file is corrected in the same way, as this field's signals are not blocked on
        // opening.
        if (bpm <= 0)
            rse_bpm->setValue(1);
        RedrawWaveform();
    });
    connect(rb_bpm34, &QRadioButton::toggled, this, redraw);
    connect(rs_zoomH, &QSlider::valueChanged, this, [this](int value) {
        re_zoom->setValue(value / 10.0);
        // At a zoom of 1.0 the whole track is in view, so there is nothing to scroll.
        if (value == 10) {
            re_off->setValue(0);
            sb_wav->setEnabled(false);
        }
    });
    connect(rs_yzoom, &QSlider::valueChanged, this, [this](int value) { rse_yzoom->setValue(value / 10.0); });
    connect(sb_wav, &QScrollBar::valueChanged, this, [this](int value) {
        // Held to the last offset that still fills the view with frames.
        re_off->setValue(int(std::min<qint64>(value, model::audio().AudioFrameCount() - geometry().framesInView)));
    });
    connect(rs_volume, &QSlider::valueChanged, this, [this](int db) {
        // Decibels to linear amplitude: 0 dB is 1, -20 dB is 0.1 and -40 dB is 0.01.
        if (AudioStream)
            AudioStream->setVolume(std::pow(10.0, db / 20.0));
        VolumeLabel->setText(QString::asprintf("Volume: %ddB", db));
    });
    connect(rs_freq, &QSlider::valueChanged, this, [this](int hz) {
        if (!open() || hz == frequency_)
            return;
        // The samples are not converted, merely declared at another rate, so a 22050 Hz track set
        // to 44100 plays twice as fast and an octave higher. Frame arithmetic goes on using the
        // rate stored in wav_.
        frequency_ = hz;
        format_.setSampleRate(hz);
        if (AudioStream->playing())
            startStream();
        FrequencyLabel->setText(QString::asprintf("Frequency: %dHz", hz));
    });
    connect(LoopCheckBox, &QCheckBox::toggled, this, [this] {
        if (open() && AudioStream->playing())
            startStream();
    });
    i_wav->pressed = [this](int x, Qt::MouseButton b, Qt::KeyboardModifiers k) { WavePressed(x, b, k); };
    i_wav->doubleClicked = [this] { WaveDoubleClicked(); };
    i_overall->pressed = [this](int x, Qt::MouseButton, Qt::KeyboardModifiers) { OverviewPressed(x); };
    setEnabledControls(false);
    clearPictures();
}

Tf_audioscope::~Tf_audioscope() = default;

double Tf_audioscope::rate() const
{
    return HeldRate(rse_afps->value());
}

ViewGeometry Tf_audioscope::geometry() const
{
    return Geometry(wav_, rate(), wave_.width(), wave_.height(), re_zoom->value(), model::audio().AudioFrameCount());
}

// Fills first and last only when it returns true; otherwise they keep what the caller gave them.
bool Tf_audioscope::lipsyncSelection(qint64& first, qint64& last) const
{
    if (!windows_.xsheet || !windows_.xsheet->RangeActive)
        return false;
    first = windows_.xsheet->RangeFirst;
    last = windows_.xsheet->RangeLast;
    return true;
}

bool Tf_audioscope::lipsyncRows() const
{
    return windows_.xsheet && windows_.xsheet->RowCount() > 0;
}

QString Tf_audioscope::sidePath(const QString& ext) const
{
    // Uses the folder noted when the track was opened, so the side files keep going to that
    // project's folder whatever project is current later.
    return SideFile(sideFolder_, model::audio().AudioFile(), ext);
}

void Tf_audioscope::setEnabledControls(bool on)
{
    // The sync, scrub and hint fields are not in this list; their handlers test for an open track
    // themselves.
    for (QWidget* w : std::initializer_list<QWidget*>{PlayButton, PauseButton, StopButton, sb_playSel, rs_zoomH,
                                                      rs_yzoom, rs_freq, rs_volume, cb_scrub, LoopCheckBox, cb_follow,
                                                      cb_stops})
        w->setEnabled(on);
}

void Tf_audioscope::clearPictures()
{
    wave_.fill(Qt::black);
    overview_.fill(kGrey);
    i_wav->update();
    i_overall->update();
}

// --- Open and close

void Tf_audioscope::FileOpenClick()
{
    // Works from the path already in OpenDialog and does not show the dialog, so the caller has to
    // set FileName first.
    const QString file = OpenDialog->FileName;
    if (!QFileInfo(file).isFile()) {
        Error("Lost Audio File: " + file);
        return;
    }
    hints_.clear();
    kviLines_.clear();
    FileCloseClick();
    // Set back to true at the very end, so after a failed load the model still says that no track
    // is open.
    model::audio().SetAudioOpened(false);
    rb_bpm44->setChecked(true);
    model::audio().SetAudioFile(QFileInfo(file).fileName());
    model::audio().SetAudioFolder(QFileInfo(file).absolutePath() + "/");
    // Has to follow FileCloseClick, which clears sideFolder_, and SetAudioFile, whose name
    // sidePath uses.
    sideFolder_ = model::project().ProjectFolder();
    for (const char* ext : {".kvs", ".kvi", ".kvt"})
        text_file::RemoveStraySaves(sidePath(ext));

    if (QFileInfo::exists(sidePath(".kvs"))) {
        const text_file::ReadResult read = text_file::Read(sidePath(".kvs"));
        if (read.ok)
            hints_ = read.lines;
        else
            Error("Read frames comment file error.");
    }
    if (QFileInfo::exists(sidePath(".kvi"))) {
        const text_file::ReadResult read = text_file::Read(sidePath(".kvi"));
        if (read.ok)
            kviLines_ = read.lines;
        else
            Error("Read audio initialization file error.");
    }
    // A new object, so that no key of the previous track can survive and be saved with this one.
    kvt_ = ini_file::IniFile();
    kvt_.load(sidePath(".kvt"));
    // A track without its own offset starts at 0, not at the previous track's.
    model::audio().SetAudioSyncOffset(OffsetFromLines(kviLines_).value_or(0));
    {
        // Showing the offset is not an edit, so syncChanged must not run here.
        QSignalBlocker block(rse_async);
        rse_async->setValue(model::audio().AudioSyncOffset());
    }

    UpdateCaption();
    wave_.fill(Qt::black);
    {
        QPainter p(&wave_);
        QFont font("Arial");
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(10, 10 + 14, "Loading...");
    }
    i_wav->update();

    // Until this is cleared, updatePosition, RedrawWaveform and TimerTimer return early and so do
    // not work on a half-filled track.
    loading_ = true;
    const text_file::BytesResult bytes = text_file::ReadBytes(file);
    WavInfo info;
    if (!bytes.ok || ReadWavInfo(bytes.bytes, info) != WavError::None) {
        // Every state set so far for the new track is dropped again, which leaves the window as if
        // nothing were open.
        loading_ = false;
        clearPictures();
        FileCloseClick();
        Error("Audio file reading error.\n\r" + file + "\n\rPlease try load again.");
        return;
    }
    wav_ = info;
    // data_ keeps the file's own samples for drawing and for positions, pcm_ the form that is
    // played. For 24-bit stereo a sample frame takes 6 bytes in the first and 8 in the second.
    data_ = bytes.bytes.mid(info.dataOffset, info.dataBytes);
    pcm_ = PlayableSamples(info, data_);
    format_ = QAudioFormat();
    format_.setChannelCount(info.channels);
    frequency_ = info.samplesPerSecond;
    format_.setSampleRate(frequency_);
    // 24-bit samples come under Int32 here because PlayableSamples has widened them.
    format_.setSampleFormat(info.bitsPerSample == 8    ? QAudioFormat::UInt8
                            : info.bitsPerSample == 16 ? QAudioFormat::Int16
                                                       : QAudioFormat::Int32);
    // Two outputs, so that the sound of a single frame leaves the state and position of the
    // track's own output alone.
    AudioStream = SoundOut::create();
    ScrubPlayer = SoundOut::create();
    pausedAt_ = 0;

    model::audio().SetAudioFrameCount(FrameCount(info, rate()));
    PadHints(hints_, model::audio().AudioFrameCount());
    const double playbackRate = rate();
    l_frLen->setText("Dur: " + talmo_str::FramesToTimecodeF(model::audio().AudioFrameCount(), playbackRate) + " (" +
                     talmo_str::ZeroPad(model::audio().AudioFrameCount(), 5) + ")");
    l_channels->setText(info.channels == 2 ? "Stereo" : "Mono");
    l_hz->setText(QString::number(info.samplesPerSecond));
    sb_wav->setMaximum(int(model::audio().AudioFrameCount()));
    sb_wav->setPageStep(int(model::audio().AudioFrameCount()));

    // The offset from the .kvi file is passed as the fallback, so an Async entry in the .kvt file
    // wins over it.
    const AudioSettings s = ReadAudioSettings(kvt_, model::audio().AudioSyncOffset());
    {
        // Blocked because the sliders and fields set each other: the slider would round a stored
        // zoom of 12.34 to its own tenths. Fields left unblocked may ask for a redraw, which
        // loading_ suppresses.
        QSignalBlocker b1(rse_async), b2(re_zoom), b3(rse_yzoom), b4(rs_zoomH), b5(rs_yzoom);
        model::audio().SetAudioSyncOffset(s.async);
        rse_async->setValue(s.async);
        re_zoom->setValue(s.zoomx);
        rse_yzoom->setValue(s.zoomy);
        rse_grab->setValue(int(Trunc(s.grab)));
        cb_scrub->setChecked(s.cbScrub);
        LoopCheckBox->setChecked(s.cbLoop);
        cb_follow->setChecked(s.cbFollow);
        cb_stops->setChecked(s.cbStops);
        rb_bpm34->setChecked(s.cbbmp34);
        // 4/4 is used when neither key is set, and also when both are, since it is set last.
        rb_bpm44->setChecked(s.cbbmp44 || !s.cbbmp34);
        rse_bpm->setValue(s.bmp);
        // Five slider steps per frame: 1000 frames allow 5000, a zoom of 500. The cap keeps the
        // product inside an int for long tracks.
        rs_zoomH->setMaximum(int(std::min<qint64>(model::audio().AudioFrameCount() * 5, 1 << 30)));
        rs_zoomH->setValue(int(Trunc(re_zoom->value() * 100 / double(model::audio().AudioFrameCount())) * 10));
        rs_yzoom->setValue(10);
        re_off->setMaximum(int(std::min<qint64>(wav_.dataBytes, 1 << 30)));
        re_off->setValue(0);
    }
    // Cleared before the redraw below, which would otherwise return at once.
    loading_ = false;
    setEnabledControls(true);
    model::audio().SetAudioOpened(true);
    {
        // The handlers are silenced, so the two labels are set by hand afterwards.
        QSignalBlocker b1(rs_volume), b2(rs_freq);
        rs_volume->setValue(0);
        rs_freq->setValue(frequency_);
    }
    VolumeLabel->setText("Volume: 0dB");
    FrequencyLabel->setText(QString::asprintf("Frequency: %dHz", frequency_));
    RedrawWaveform();
    sb_wav->setEnabled(false);
    // Frame sound follows the user's own Caps Lock: the program does not switch it.
}

void Tf_audioscope::FileCloseClick()
{
    // Stopped first, as its handler uses the outputs that are released next.
    Timer->stop();
    AudioStream.reset();
    ScrubPlayer.reset();
    data_.clear();
    pcm_.clear();
    wav_ = WavInfo();
    // The hints belong to the closed track; nothing writes them anywhere after this.
    hints_.clear();
    sideFolder_.clear();
    selectionPlay_ = framePlayArmed_ = false;
    setWindowTitle("Audioscope");
    setEnabledControls(false);
    clearPictures();
    // -1 means that no cursor line is on the bitmap, so the next drawCursor has nothing to erase.
    cursorX_ = overviewCursorX_ = -1;
}

void Tf_audioscope::UpdateCaption()
{
    const QString rateText = model::options().Known() ? model::options().Values().cb_playbackFPS : QString();
    setWindowTitle("Audioscope - " + model::audio().AudioFile() + " (rate: " + rateText + ")");
}

// --- Position

qint64 Tf_audioscope::Position() const
{
    // Turns a byte of pcm_ into a byte of data_ by way of the sample frame: for 24-bit stereo,
    // 8000 / 8 * 6 = 6000. The division comes first, so the result lies on a sample frame.
    if (AudioStream && AudioStream->playing())
        return AudioStream->position() / PlayableAlign(wav_) * wav_.blockAlign;
    return pausedAt_;
}

// Moves the place in the track, held inside the data and on a sample frame. A running play
// restarts from there; a stopped one picks it up at its next start. The display is not refreshed,
// so callers follow with updatePosition.
void Tf_audioscope::setPosition(qint64 bytes)
{
    pausedAt_ = SampleAligned(wav_, bytes);
    if (AudioStream && AudioStream->playing())
        startStream();
}

void Tf_audioscope::startStream()
{
    // The reverse of the conversion in Position(): byte 6000 of 24-bit stereo is byte 8000 of
    // pcm_. A zero blockAlign is treated as 1.
    const qint64 from = pausedAt_ / std::max(1, wav_.blockAlign) * PlayableAlign(wav_);
    // The slider's handler acts on changes alone, so a new output has to be given the volume here.
    AudioStream->setVolume(std::pow(10.0, rs_volume->value() / 20.0));
    AudioStream->start(pcm_, format_, from, LoopCheckBox->isChecked());
}

void Tf_audioscope::SeekToFrame(qint64 n)
{
    if (!open())
        return;
    setPosition(FramePosition(wav_, rate(), n));
    updatePosition();
}

// Brings the model, the labels, the cursor, the hint field and the X-sheet in line with the play
// position. It runs on timer ticks during play and after seeks, and it may itself pause, seek or
// scroll.
void Tf_audioscope::updatePosition()
{
    if (!open() || loading_)
        return;
    const qint64 position = Position();
    // Set first, because the steps below read the frame from the model and not from position.
    model::audio().SetCurrentAudioFrame(FrameAt(wav_, rate(), position));
    qint64 first = 0, last = 0;
    if (selectionPlay_ && lipsyncSelection(first, last) && SelectionPlayDone(model::audio().CurrentAudioFrame(), last)) {
        // Cleared before pausing: PauseButtonClick calls updatePosition again, which would
        // otherwise find the selection still finished and recurse without end.
        selectionPlay_ = false;
        PauseButtonClick();
        return;
    }
    if (isVisible()) {
        VolumeLabel->setText(QString::asprintf("Volume: %ddB", rs_volume->value()));
        FrequencyLabel->setText(QString::asprintf("Frequency: %dHz", frequency_));
        l_tc->setText("Pos: " + talmo_str::FramesToTimecodeF(model::audio().CurrentAudioFrame(), rate()) + " (" +
                      talmo_str::ZeroPad(model::audio().CurrentAudioFrame() + 1, 5) + ")");
        l_fcomm->setText("Frame hint (" + talmo_str::ZeroPad(model::audio().CurrentAudioFrame() + model::playback().FirstFrameNumber(), 5) + "):");
    }
    if (loopFrame_ && isActiveWindow()) {
        // With scrub frame 5 and offset 10 the loop frame is 14, and reaching 15 sends the play
        // back to the start of 14.
        const qint64 start = ScrubAudioFrame(rse_scrub->value(), model::audio().AudioSyncOffset());
        if (model::audio().CurrentAudioFrame() > start) {
            setPosition(FramePosition(wav_, rate(), start));
            // The play now stays on one frame, so the view no longer scrolls after it.
            following_ = false;
        }
    }
    const ViewGeometry g = geometry();
    if (following_) {
        if (g.framesInView >= model::audio().AudioFrameCount()) {
            sb_wav->setEnabled(false);
        } else {
            const qint64 offset = FollowOffset(model::audio().CurrentAudioFrame(), g.framesInView, model::audio().AudioFrameCount());
            if (offset != re_off->value()) {
                re_off->setValue(int(offset));  // redraws
                // The scroll bar is just following here; its handler would set re_off a second
                // time.
                QSignalBlocker block(sb_wav);
                sb_wav->setValue(int(offset));
            }
        }
    }
    const double s = double(overview_.width()) / double(std::max<qint64>(1, model::audio().AudioFrameCount()));
    // Asks for the position again, because the frame loop above may have moved it since the start
    // of this call.
    drawCursor(CursorX(wav_, Position(), g.samplesPerPixel, re_off->value(), g.pixelsPerFrame, wave_.width()),
               int(Trunc(double(model::audio().CurrentAudioFrame()) * s)));
    // A hint being typed is not overwritten.
    if (!e_comm->hasFocus())
        e_comm->setText(HintAt(hints_, model::audio().CurrentAudioFrame()));
    if (lipsyncRows() && !timelineHost().MixRamPlaying()) {
        // The X-sheet is shown the sequence frame, the audio frame less the offset, but its rows
        // are numbered by audio frame. The row is left alone while the X-sheet is the active
        // window.
        windows_.xsheet->ShowFrame(model::audio().CurrentAudioFrame() - model::audio().AudioSyncOffset());
        if (!windows_.xsheet->isActiveWindow())
            windows_.xsheet->SetCurrentRow(model::audio().CurrentAudioFrame());
    }
}

// Moves both cursor lines by inverting the old column back and then inverting the new one. This
// works as long as the bitmaps have not been repainted in between; code that repaints or replaces
// them sets the stored columns to -1. An x equal to the width, which CursorX can return, draws
// nothing.
void Tf_audioscope::drawCursor(int x, int overviewX)
{
    const int m1 = wave_.height() / 12;
    if (cursorX_ >= 0)
        XorColumn(wave_, cursorX_, m1, wave_.height() - m1);
    XorColumn(wave_, x, m1, wave_.height() - m1);
    cursorX_ = x;
    if (overviewCursorX_ >= 0)
        XorColumn(overview_, overviewCursorX_, 0, overview_.height());
    XorColumn(overview_, overviewX, 0, overview_.height());
    overviewCursorX_ = overviewX;
    i_wav->update();
    i_overall->update();
}

// --- Drawing

void Tf_audioscope::RedrawWaveform()
{
    // Nothing is drawn while the window is hidden; showEvent catches up.
    if (!open() || loading_ || !isVisible())
        return;
    const int width = wave_.width(), height = wave_.height();
    const ViewGeometry g = geometry();
    const double p = g.pixelsPerFrame;
    const double markRate = MarkRate(rse_afps->value());
    // Frames between second marks: 30 for a rate of 29.97, and at least 1 because it is a divisor
    // below.
    const qint64 secondFrames = std::max<qint64>(1, Trunc(markRate));
    l_fpss->setText(QString::number(p, 'f', 2));
    {
        // Lowering the maximum can change the bar's value, and its handler would then set re_off
        // and start another redraw inside this one.
        QSignalBlocker block(sb_wav);
        sb_wav->setPageStep(int(g.framesInView));
        sb_wav->setMaximum(int(std::max<qint64>(0, model::audio().AudioFrameCount() - g.framesInView)));
        sb_wav->setEnabled(g.framesInView < model::audio().AudioFrameCount());
    }
    l_frView->setText(QString::number(g.framesInView) + " " + QString::number(model::audio().AudioFrameCount()));
    const qint64 off = re_off->value();
    // The scrub field counts from 1, the sequence frames d below from 0.
    const qint64 scrubFrame = rse_scrub->value() - 1;

    wave_.fill(Qt::white);
    QPainter painter(&wave_);
    // Frame columns of 4 pixels or less are too narrow for backgrounds, grid lines and numbers, so
    // just the trace and the beats are drawn.
    if (p > 4) {
        // Runs one column past the frames in view to cover the partial one at the right edge.
        for (qint64 i = 0; i <= g.framesInView; ++i) {
            const qint64 x = Trunc(double(i) * p), right = Trunc(double(x) + p), k = off + i;
            if (k - model::audio().AudioSyncOffset() == scrubFrame)
                painter.fillRect(int(x), 0, int(right - x), height, kLightGrey);
            if (windows_.xsheet && windows_.xsheet->IsSelected(k))
                painter.fillRect(int(x), 0, int(right - x), height, kSelected);
            if (k == model::audio().AudioSyncOffset())
                painter.fillRect(int(x + 2), g.m1, int(right - 2 - x - 2), height - 2 * g.m1, kSync);
            // With a negative offset the sync frame lies before the track, so the first column is
            // marked in its place.
            if (model::audio().AudioSyncOffset() < 0 && off == 0 && i == 0)
                painter.fillRect(2, g.m1, int(Trunc(p) - 4), height - 2 * g.m1, kSync);
        }
    }
    // The trace: one line per pixel column, per channel.
    const double zoomY = rse_yzoom->value();
    const qint64 firstFrame = off * SamplesPerFrame(wav_, rate());
    // A track with more than two channels shows its first two.
    const int channels = std::min(wav_.channels, 2);
    for (int c = 0; c < channels; ++c) {
        const QVector<Span> spans = TraceColumns(wav_, data_, firstFrame, g.samplesPerPixel, width, c);
        painter.setPen(channels == 1 ? QColor(0, 0, 127) : c == 0 ? QColor(0, 127, 0) : QColor(255, 0, 0));
        for (int x = 0; x < width; ++x) {
            int y1 = TraceY(spans[x].lo, zoomY, height), y2 = TraceY(spans[x].hi, zoomY, height);
            if (channels == 1) {
                // Mono uses the full height and is kept 10 pixels clear of the edges. Stereo is
                // squeezed to half height instead: at height 200 the second channel runs from 100
                // down.
                y1 = std::clamp(y1, 10, height - 10);
                y2 = std::clamp(y2, 10, height - 10);
            } else {
                y1 = c * height / 2 + y1 / 2;
                y2 = c * height / 2 + y2 / 2;
            }
            painter.drawLine(x, y1, x, y2);
        }
    }
    if (p > 4) {
        bool grabLimited = false;
        const qint64 grabTop = model::audio().AudioFrameCount() - model::audio().AudioSyncOffset() - 2;
        // With 1000 frames and offset 10 the limit is 988: a grab frame of 988 or more is set to
        // 988 and its column is filled, not just framed.
        if (rse_grab->value() >= grabTop) {
            QSignalBlocker block(rse_grab);
            rse_grab->setValue(int(grabTop));
            grabLimited = true;
        }
        QFont font("Arial");
        font.setPixelSize(12);
        painter.setFont(font);
        for (qint64 i = 0; i <= g.framesInView; ++i) {
            const int x = int(Trunc(double(i) * p)), right = int(Trunc(double(x) + p));
            const qint64 k = off + i, d = k - model::audio().AudioSyncOffset();
            const int tx = x + int(Trunc(p / 6));
            // Numbers and hints need a column wider than 12 pixels.
            if (Trunc(p) > 12) {
                // Audio frames before the sync frame have no sequence frame, hence no number.
                if (d >= 0) {
                    painter.setPen(d > 0 && d == scrubFrame ? kGrey : kSilver);
                    painter.drawText(tx, g.m1 + 12, QString::number(model::playback().FirstFrameNumber() + d));
                }
                painter.setPen(kGrey);
                painter.drawText(tx, g.m1 + 8 + 12, HintAt(hints_, k));
                painter.drawText(tx, height - 18 + 12, HintAt(hints_, k));
            }
            painter.setPen(QColor(240, 240, 240));
            painter.drawLine(x, 0, x, height);
            painter.setPen(QColor(127, 127, 127));
            painter.drawLine(x, 0, x, g.m1);
            painter.drawLine(x, height - g.m1, x, height);
            // Seconds are counted from the sync frame, not from the start of the track: at 25 fps
            // with offset 10, "0s" stands at audio frame 10 and "1s" at 35.
            if (d % secondFrames == 0) {
                painter.setPen(Qt::black);
                painter.drawLine(x, 0, x, g.m2);
                painter.drawText(tx, g.m1 / 4 + 12, QString::number(d / secondFrames) + "s");
            }
            if (rse_async->value() < 0 && i == 0 && off == 0) {
                painter.setPen(kSync);
                painter.drawRect(0, g.m1, int(Trunc(p)) - 1, height - 2 * g.m1 - 1);
                painter.setPen(Qt::black);
                painter.drawText(int(Trunc(p / 6)), g.m1 / 4 + 12, "<Sync: " + QString::number(model::audio().AudioSyncOffset()));
            }
            if (k == rse_async->value()) {
                painter.setPen(kSync);
                painter.drawRect(x, g.m1, right - x - 1, height - 2 * g.m1 - 1);
            }
            if (d == rse_grab->value()) {
                painter.setPen(kGrab);
                painter.drawRect(x + 1, 1, right - x - 2, height - 3);
                if (grabLimited)
                    painter.fillRect(x + 3, 1, right - 2 - x - 3, height - 2, kGrab);
            }
        }
    }
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width - 1, height - 1);
    const int beatsPerBar = rb_bpm34->isChecked() ? 3 : 4;
    const double bpm = rse_bpm->value();
    l_bpmoff->setText(QString::number(Trunc(double(off) * p)));
    painter.setPen(Qt::red);
    const QVector<BeatMark> beats =
        BeatMarks(wav_.samplesPerSecond, bpm, g.samplesPerPixel, double(off), p, width, beatsPerBar);
    for (const BeatMark& mark : beats) {
        // The first beat of a bar gets a mark twice as high as the others.
        const int top = mark.barStart ? height - 2 * g.m3 : height - g.m3;
        painter.drawRect(mark.x, top, 1, height - top - 1);
    }
    // The painter has to let go of the bitmap before drawCursor writes to its pixels directly.
    painter.end();
    // The repaint has wiped the old cursor; inverting its column now would add a stray line.
    cursorX_ = -1;
    const int c = CursorX(wav_, Position(), g.samplesPerPixel, double(off), p, width);
    l_pos->setText(QString::number(c) + "/" + QString::number(width));

    const double s = double(overview_.width()) / double(std::max<qint64>(1, model::audio().AudioFrameCount()));
    overview_.fill(kLightGrey);
    QPainter strip(&overview_);
    // The white part of the strip is the stretch of the track that the waveform shows.
    strip.fillRect(int(Trunc(double(off) * s)), 0, int(Trunc(double(g.framesInView) * s)), overview_.height(),
                   Qt::white);
    strip.setPen(Qt::black);
    strip.drawRect(0, 0, overview_.width() - 1, overview_.height() - 1);
    strip.end();
    overviewCursorX_ = -1;
    drawCursor(c, int(Trunc(double(model::audio().CurrentAudioFrame()) * s)));
}

// Gives the bitmaps the widget's new size, at least 200 x 100, and draws them again. At an
// unchanged size the old ones are kept and repainted.
void Tf_audioscope::FormResize()
{
    const QSize size = i_wav->size().expandedTo(QSize(200, 100));
    if (size != wave_.size()) {
        wave_ = QImage(size, QImage::Format_RGB32);
        overview_ = QImage(size.width(), 16, QImage::Format_RGB32);
        clearPictures();
        cursorX_ = overviewCursorX_ = -1;
    }
    RedrawWaveform();
}

// --- Transport

void Tf_audioscope::PlayButtonClick()
{
    if (!open())
        return;
    // Play runs to the end of the track even when rows are selected.
    selectionPlay_ = false;
    // Play after a frame's sound goes on from the scrub position, without that sound.
    ScrubPlayer->stop();
    framePlayArmed_ = false;
    RedrawWaveform();
    startStream();
    // Follow and frame loop are taken over when a play starts; ticking either box during play does
    // not act at once.
    following_ = cb_follow->isChecked();
    loopFrame_ = cb_scrub->isChecked();
    Timer->start();
}

void Tf_audioscope::PauseButtonClick()
{
    Timer->stop();
    if (!open())
        return;
    // Read before the output stops, because from then on Position() returns pausedAt_ itself.
    pausedAt_ = Position();
    AudioStream->stop();
    updatePosition();
}

void Tf_audioscope::StopButtonClick()
{
    Timer->stop();
    if (!open())
        return;
    AudioStream->stop();
    // Unlike Pause, Stop rewinds to the start, and updatePosition then shows that.
    pausedAt_ = 0;
    updatePosition();
}

void Tf_audioscope::TimerTimer()
{
    if (model::session().Closing() || loading_ || !open())
        return;
    // While the track plays, each tick refreshes the display. When it has stopped by itself and no
    // frame's sound is pending, the last branch rewinds it and stops the timer.
    if (AudioStream->playing()) {
        updatePosition();
    } else if (framePlayArmed_) {
        // A frame's sound keeps the scrub position; the track rewinds only after its own play.
        framePlayArmed_ = ScrubPlayer->playing();
    } else {
        pausedAt_ = 0;
        StopButtonClick();
    }
}

void Tf_audioscope::sb_playSelClick()
{
    qint64 first = 0, last = 0;
    if (!open() || !lipsyncSelection(first, last))
        return;
    // Tells updatePosition to pause once the play has moved past the last selected frame.
    selectionPlay_ = true;
    SeekToFrame(first);
    RedrawWaveform();
    startStream();
    following_ = cb_follow->isChecked();
    loopFrame_ = cb_scrub->isChecked();
    Timer->start();
}

// Plays the sound of one sequence frame through ScrubPlayer. It does so only with Caps Lock on and
// the track itself not playing, and it leaves the track's position where it is.
void Tf_audioscope::PlayFrame(qint64 n)
{
    if (!open() || !talmo_str::IsCapsLockOn() || AudioStream->playing())
        return;
    framePlayArmed_ = true;
    const Clip clip = FrameClip(rate(), model::audio().AudioSyncOffset(), n);
    // Truncated to whole samples before multiplying, which keeps the result on a sample frame: 480
    // ms at 44100 Hz is 21168 samples, or 84672 bytes in 16-bit stereo.
    const qint64 from = SampleAligned(wav_, Trunc(double(clip.startMs) * wav_.samplesPerSecond / 1000.0) *
                                                wav_.blockAlign);
    const qint64 length = Trunc(double(clip.lengthMs) * wav_.samplesPerSecond / 1000.0) * wav_.blockAlign;
    WavInfo piece = wav_;
    // PlayableSamples cuts its input to dataBytes, so the copy of the layout carries the clip's
    // length. Near the end of the track the clip is shortened to what is left.
    piece.dataBytes = std::min(length, wav_.dataBytes - from);
    ScrubPlayer->stop();
    ScrubPlayer->setVolume(std::pow(10.0, rs_volume->value() / 20.0));
    ScrubPlayer->start(PlayableSamples(piece, data_.mid(from, piece.dataBytes)), format_, 0, false);
}

void Tf_audioscope::b_defFreqClick()
{
    if (open())
        rs_freq->setValue(wav_.samplesPerSecond);
}

// --- Scrub, sync and hints

void Tf_audioscope::scrubChanged(int value)
{
    if (!open())
        return;
    Timer->setInterval(30);
    const qint64 top = ScrubLimit(model::audio().AudioFrameCount(), model::audio().AudioSyncOffset());
    // Setting the field to the limit calls this handler again with a valid value, and that call
    // does the work.
    if (value > top) {
        rse_scrub->setValue(int(top));
        return;
    }
    model::audio().SetCurrentAudioFrame(std::max(0, value - 1));
    // Scrub frame 5 with offset 10 moves the track to audio frame 14.
    setPosition(FramePosition(wav_, rate(), ScrubAudioFrame(value, model::audio().AudioSyncOffset())));
    RedrawWaveform();
    updatePosition();
    // The frame is heard only when this window or the X-sheet is active, so a scrub position set
    // from elsewhere stays silent.
    if (isVisible() && (isActiveWindow() || (windows_.xsheet && windows_.xsheet->isActiveWindow())))
        PlayFrame(value);
    e_comm->setText(HintAt(hints_, model::audio().CurrentAudioFrame()));
}

// Takes over a new offset and saves it to the .kvi file at once, on every step of the field. The
// audio position stays where it is; what changes is the sequence frame that belongs to it.
void Tf_audioscope::syncChanged(int value)
{
    if (!open())
        return;
    model::audio().SetAudioSyncOffset(value);
    RedrawWaveform();
    if (!text_file::Save(sidePath(".kvi"), OffsetLines(value)))
        Error("Save audio initialization file error.");
}

// Has to hold before sequenceKey is called, as that reads the bin and variant names from the
// sequence window.
bool Tf_audioscope::sequenceActive() const
{
    return windows_.xseq && timelineHost().ActiveSequenceIndex() >= 0;
}

QString Tf_audioscope::sequenceKey() const
{
    return SequenceKey(model::project().CurrentSequence().file.Folder, model::project().CurrentSequence().file.Prefix,
                       windows_.xseq->CurrentBinName, windows_.xseq->CurrentVariantName);
}

void Tf_audioscope::saveKvt()
{
    // No box is foreseen for this file: the failure is logged and the settings stay as they are shown.
    if (const platform::FileResult saved = kvt_.save(sidePath(".kvt")); !saved)
        program_log::LogFailure("Writing " + sidePath(".kvt"), saved.error);
}

// Stores the offset for the active sequence, bin and variant in the .kvt file. It reads the model,
// so the sync field has to be set beforehand.
void Tf_audioscope::writeSequenceOffset()
{
    if (!sequenceActive())
        return;
    WriteSequenceOffset(kvt_, sequenceKey(), model::audio().AudioSyncOffset());
    saveKvt();
}

void Tf_audioscope::sb_setSyncClick()
{
    if (!open())
        return;
    rse_grab->setValue(model::project().CurrentSequence().count);
    // The current audio frame becomes the place of the first sequence frame. Changing the field
    // runs syncChanged, which updates the model before writeSequenceOffset reads it.
    rse_async->setValue(int(model::audio().CurrentAudioFrame()));
    renumberLipsync();
    writeSequenceOffset();
}

void Tf_audioscope::sb_setgrabClick()
{
    if (!open())
        return;
    rse_grab->setValue(model::frames().FrameListCount());
    // Lines up the frame after the last one in the list: at audio frame 100 with 20 frames the
    // offset is 80, and sequence frame 21 falls on 21 - 1 + 80 = 100.
    rse_async->setValue(int(model::audio().CurrentAudioFrame() - model::frames().FrameListCount()));
    renumberLipsync();
    writeSequenceOffset();
}

void Tf_audioscope::SpeedButton3Click()
{
    if (!open() || !sequenceActive())
        return;
    rse_grab->setValue(model::project().CurrentSequence().count);
    // Solves the scrub rule for the offset: audio frame 100 and current frame 21 give 80, so that
    // scrubbing to 21 leads back to 100.
    rse_async->setValue(int(model::audio().CurrentAudioFrame() + 1 - model::frames().CurrentFrame()));
    renumberLipsync();
    writeSequenceOffset();
}

void Tf_audioscope::renumberLipsync()
{
    if (lipsyncRows())
        windows_.xsheet->FillRows(windows_.xsheet->RowCount() - 1);
}

void Tf_audioscope::LoadSequenceSync()
{
    if (!open() || !sequenceActive())
        return;
    // A sequence without an entry keeps the offset now in force. A different one goes through
    // syncChanged and so reaches the .kvi file too.
    rse_async->setValue(ReadSequenceOffset(kvt_, sequenceKey(), model::audio().AudioSyncOffset()));
}

void Tf_audioscope::hintEdited(const QString& text)
{
    // During play the current frame keeps moving, so there is no steady frame to attach the text
    // to.
    if (!open() || AudioStream->playing())
        return;
    qint64 first = 0, last = -1;
    if (lipsyncSelection(first, last)) {
        // The range may have gaps, so each row is tested before it gets the text.
        for (qint64 k = first; k <= last; ++k)
            if (windows_.xsheet->IsSelected(k))
                SetHint(hints_, k, text);
    } else {
        SetHint(hints_, model::audio().CurrentAudioFrame(), text);
    }
    saveHints();
}

void Tf_audioscope::saveHints()
{
    // Closing a track empties the hints and the folder, so a later call writes nothing. An empty
    // list is never saved over an existing .kvs file.
    if (model::audio().AudioFile().isEmpty() || hints_.isEmpty() || sideFolder_.isEmpty())
        return;
    if (!text_file::Save(sidePath(".kvs"), hints_))
        Error("Save frames comment file error.");
}

// Puts the window's settings into kvt_, which also holds the offsets per sequence, so both
// sections are written together.
void Tf_audioscope::saveAudioSettings()
{
    if (!open())
        return;
    AudioSettings s;
    s.async = model::audio().AudioSyncOffset();
    s.zoomx = re_zoom->value();
    s.zoomy = rse_yzoom->value();
    s.grab = rse_grab->value();
    // -1, no cursor drawn, is stored as 0, since reading accepts no negative value here.
    s.govp = overviewCursorX_ < 0 ? 0 : overviewCursorX_;
    s.cbScrub = cb_scrub->isChecked();
    s.cbLoop = LoopCheckBox->isChecked();
    s.cbFollow = cb_follow->isChecked();
    s.cbStops = cb_stops->isChecked();
    s.cbbmp34 = rb_bpm34->isChecked();
    s.cbbmp44 = rb_bpm44->isChecked();
    s.bmp = rse_bpm->value();
    WriteAudioSettings(kvt_, s);
    saveKvt();
}

// --- Mouse and keys

void Tf_audioscope::WavePressed(int x, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    if (!open())
        return;
    // The view stays where the user clicked, even if the play goes on.
    following_ = false;
    if (cb_stops->isChecked() && AudioStream->playing())
        PauseButtonClick();
    const ViewGeometry g = geometry();
    // Switched off for the seek: updatePosition would otherwise pull a press to the right of the
    // scrub frame straight back to it. The check box sets it again afterwards.
    loopFrame_ = false;
    setPosition(PressPosition(wav_, rate(), re_off->value(), x, g.samplesPerPixel));
    updatePosition();
    loopFrame_ = cb_scrub->isChecked();
    const bool shift = keys & Qt::ShiftModifier;
    const bool rows = lipsyncRows();
    if (rows)
        windows_.xsheet->SetCurrentRow(model::audio().CurrentAudioFrame());
    // A plain left press drops the selection and sets the anchor, from which a later Shift press
    // selects up to the pressed frame. Shift with the left button starts from an empty selection,
    // with the right button the existing one is not cleared first.
    if (rows && button == Qt::LeftButton && !shift) {
        windows_.xsheet->ClearSelection();
        windows_.xsheet->SetAnchor(model::audio().CurrentAudioFrame());
    } else if (rows && shift && (button == Qt::LeftButton || button == Qt::RightButton)) {
        if (button == Qt::LeftButton)
            windows_.xsheet->ClearSelection();
        windows_.xsheet->SelectRows(windows_.xsheet->Anchor(), model::audio().CurrentAudioFrame(), button == Qt::LeftButton);
    } else if (button == Qt::RightButton && !shift) {
        qint64 first = 0, last = 0;
        // A plain right press zooms so that the selection about fills the view, then scrolls to
        // its first frame.
        if (lipsyncSelection(first, last)) {
            re_zoom->setValue(SelectionZoom(model::audio().AudioFrameCount(), first, last));
            re_off->setValue(int(first));
        }
    } else if (button == Qt::MiddleButton) {
        rs_zoomH->setValue(10);
    }
    RedrawWaveform();
    e_comm->setText(HintAt(hints_, model::audio().CurrentAudioFrame()));
}

void Tf_audioscope::WaveDoubleClicked()
{
    // The reverse of ScrubAudioFrame: audio frame 14 with offset 10 is scrub frame 5. The first
    // click of the pair has already made the pressed frame current.
    if (open())
        rse_scrub->setValue(int(model::audio().CurrentAudioFrame() - model::audio().AudioSyncOffset() + 1));
}

void Tf_audioscope::OverviewPressed(int x)
{
    if (!open())
        return;
    setPosition(OverviewPosition(wav_, x, overview_.width()));
    updatePosition();
}

// Scrolls so that the frame is in the middle, or as near to it as the ends of the track allow.
void Tf_audioscope::centreOn(qint64 frame)
{
    if (open())
        re_off->setValue(int(FollowOffset(frame, geometry().framesInView, model::audio().AudioFrameCount())));
}

void Tf_audioscope::keyPressEvent(QKeyEvent* event)
{
    if (!open()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift makes the arrow keys move ten frames at a time.
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    qint64 first = 0, last = 0;
    switch (event->key()) {
    case Qt::Key_Space:
        if (AudioStream->playing())
            PauseButtonClick();
        else if (lipsyncSelection(first, last))
            sb_playSelClick();
        else
            PlayButtonClick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Paused first, because scrubChanged would restart a running play at the new place and the
        // frame's own sound is not played during one.
        if (AudioStream->playing())
            PauseButtonClick();
        if (event->key() == Qt::Key_Left)
            rse_scrub->setValue(rse_scrub->value() - step);
        else if (event->key() == Qt::Key_Right)
            rse_scrub->setValue(rse_scrub->value() + step);
        else
            rse_scrub->setValue(event->key() == Qt::Key_Home ? 1 : int(model::audio().AudioFrameCount()));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- Window life

void Tf_audioscope::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Changes of activation are ignored while no project is open, during a long operation and when
    // there is no timeline.
    if (event->type() != QEvent::ActivationChange || !model::project().ProjectOpen() || model::busy().LongOperationRunning() ||
        !timelineHost().Present())
        return;
    // The two branches are a pair: what activation pauses and detaches, deactivation resumes and
    // applies again.
    if (isActiveWindow()) {
        model::live().Pause();
        timelineHost().DetachMenuShortcuts();
        UpdateCaption();
        if (lipsyncRows())
            windows_.xsheet->FlushXSheet();
    } else {
        model::live().Resume();
        timelineHost().ApplyMenuShortcuts();
        if (lipsyncRows()) {
            if (sequenceActive())
                windows_.xsheet->ShowFrame(Trunc(double(rse_grab->value()) + model::audio().AudioSyncOffset()));
            windows_.xsheet->FlushXSheet();
        }
        // The window's settings are written whenever it loses activation, not at each change of a
        // control.
        saveAudioSettings();
    }
}

// Clears the menu's check mark, saves the hints and stops the sound. The track stays loaded, since
// FileCloseClick is not called here.
void Tf_audioscope::closeEvent(QCloseEvent* event)
{
    mainmenu::menu().SetChecked(mainmenu::id::AudioScope1, false);
    saveHints();
    StopButtonClick();
    QWidget::closeEvent(event);
}

void Tf_audioscope::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Makes up for the redraws that were skipped while the window was hidden.
    RedrawWaveform();
}

void Tf_audioscope::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!model::busy().LongOperationRunning())
        FormResize();
}

// --- Copying a WAV into the project

void Tf_audioscope::sp_openClick()
{
    if (!model::project().ProjectOpen())
        return;
    TOpenDialog pick(this);
    pick.Filter = OpenDialog->Filter;
    pick.Title = "Open File";
    if (!pick.Execute())
        return;
    // Live stays paused during the question and the copy, so each way out below has to resume it.
    model::live().Pause();
    const QString target = ImportTarget(model::project().ProjectFolder(), pick.FileName);
    // The copy needs the project's Audio folder, which may not exist yet.
    QDir().mkpath(QFileInfo(target).absolutePath());
    bool go = true;
    // Answering no leaves both the file and the open track as they are; with yes, a picked file
    // other than the target replaces it.
    if (QFileInfo::exists(target))
        go = myDialogs::MessageDlg("Audio file already exists in the project. Reopen file?", myDialogs::mtConfirmation,
                                   myDialogs::mbYesNo, 0) == myDialogs::mrYes;
    if (go) {
        // A file picked from the project's own Audio folder is already there: copying it over itself
        // would delete it. A failed copy changes nothing, the open track included.
        if (!IsSameFile(pick.FileName, target)) {
            const platform::FileResult copied = CopyReplacing(pick.FileName, target);
            if (!copied) {
                Error("Audio file copy error.\n\r" + copied.error);
                model::live().Resume();
                return;
            }
        }
        // The old track is closed only after the copy has succeeded, and before the new one is
        // opened.
        FileCloseClick();
        timelineHost().OpenAudioscope(target);
        history::log().AddEntry("opening audioscope file - \"" + target + "\" (user:" +
                                model::startup().CurrentUser() + ")");
    }
    model::live().Resume();
    if (go) {
        timelineHost().ShowStoredFrame();
        timelineHost().mi_liveClick();
    }
}
