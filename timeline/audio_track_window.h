#pragma once

#include "core/ini_file.h"
#include "core/my_dialogs.h"
#include "timeline/audio_output.h"
#include "timeline/audio_track.h"
#include "timeline/timeline_windows.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTimer;

namespace audiotrack {
class WaveSurface;
}

// The audio track window: the project's sound track, its waveform, playback and sync offset.
class Tf_audioscope : public QWidget {
    Q_OBJECT
public:
    explicit Tf_audioscope(QWidget* parent = nullptr);
    ~Tf_audioscope() override;
    // The timeline windows made so far, given by app/.
    void SetWindows(const TimelineWindows& windows) { windows_ = windows; }

    TOpenDialog* OpenDialog;  // the file FileOpenClick opens

    // --- Controls that carry state
    QDoubleSpinBox* rse_afps;   // frames per second of the track
    QSpinBox* rse_async;        // sync offset
    QSpinBox* rse_scrub;        // scrub frame, 1-based sequence frame
    QSpinBox* rse_grab;         // grab frame, a sequence frame index
    QDoubleSpinBox* re_zoom;    // horizontal zoom
    QSpinBox* re_off;           // first audio frame shown
    QDoubleSpinBox* rse_yzoom;  // vertical zoom
    QDoubleSpinBox* rse_bpm;
    QRadioButton* rb_bpm34;
    QRadioButton* rb_bpm44;
    QCheckBox* cb_scrub;
    QCheckBox* LoopCheckBox;
    QCheckBox* cb_follow;
    QCheckBox* cb_stops;
    QSlider* rs_zoomH;
    QSlider* rs_yzoom;
    QSlider* rs_freq;
    QSlider* rs_volume;
    QScrollBar* sb_wav;
    audiotrack::WaveSurface* i_wav;
    audiotrack::WaveSurface* i_overall;
    QLineEdit* e_comm;
    QTimer* Timer;
    QLabel *l_frLen, *l_channels, *l_hz, *VolumeLabel, *FrequencyLabel, *l_tc, *l_fcomm, *l_fpss, *l_frView,
        *l_bpmoff, *l_macc, *l_pos;
    QPushButton *PlayButton, *PauseButton, *StopButton, *sb_playSel, *sb_setSync, *sb_setgrab, *SpeedButton3,
        *sp_open, *b_defFreq, *sb_goScrub, *sb_goSync, *sb_goGrab, *sb_goCursor;

    // The open stream; nullptr when no audio is open.
    std::unique_ptr<audiotrack::SoundOut> AudioStream;
    std::unique_ptr<audiotrack::SoundOut> ScrubPlayer;

    // Opens OpenDialog's file.
    void FileOpenClick();
    // Closes the project's audio file.
    void FileCloseClick();
    void PlayButtonClick();
    void PauseButtonClick();
    void StopButtonClick();
    // Moves the stream to audio frame n.
    void SeekToFrame(qint64 n);
    // Plays the sound of 1-based sequence frame n, when Caps Lock is on.
    void PlayFrame(qint64 n);
    void LoadSequenceSync();
    void UpdateCaption();
    void RedrawWaveform();
    // Lays the window out for its size.
    void FormResize();
    void b_defFreqClick();
    void sb_playSelClick();
    void sb_setSyncClick();
    void sb_setgrabClick();
    void SpeedButton3Click();
    // Copies a WAV into the project's Audio folder and opens it.
    void sp_openClick();
    // One tick of the play timer.
    void TimerTimer();

    // The play position in bytes of the data.
    qint64 Position() const;
    const audiotrack::WavInfo& Wav() const { return wav_; }
    const QStringList& Hints() const { return hints_; }
    // The waveform and overview bitmaps as last drawn.
    const QImage& WaveImage() const { return wave_; }
    const QImage& OverviewImage() const { return overview_; }
    bool SelectionPlaying() const { return selectionPlay_; }

    // Mouse on the waveform and the overview strip, at x of the bitmap.
    void WavePressed(int x, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    void WaveDoubleClicked();
    void OverviewPressed(int x);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool open() const { return AudioStream != nullptr; }
    double rate() const;
    audiotrack::ViewGeometry geometry() const;
    // The lip-sync sheet's selected rows; false without a selection.
    bool lipsyncSelection(qint64& first, qint64& last) const;
    bool lipsyncRows() const;
    // Renumbers the lip-sync rows after a new sync offset.
    void renumberLipsync();
    void updatePosition();
    void setPosition(qint64 bytes);
    void startStream();
    void setEnabledControls(bool on);
    void clearPictures();
    void drawCursor(int x, int overviewX);
    void syncChanged(int value);
    void scrubChanged(int value);
    void hintEdited(const QString& text);
    void saveHints();
    void saveAudioSettings();
    bool sequenceActive() const;
    QString sequenceKey() const;
    void writeSequenceOffset();
    // Writes the .kvt file; a failure is logged.
    void saveKvt();
    void centreOn(qint64 frame);
    QString sidePath(const QString& ext) const;

    audiotrack::WavInfo wav_;
    QByteArray data_;    // the samples, for drawing and frame clips
    QByteArray pcm_;     // the samples as the output plays them
    QAudioFormat format_;
    QStringList hints_;
    // The project folder the open track's side files belong to: a later project never gets them.
    QString sideFolder_;
    QStringList kviLines_;
    ini_file::IniFile kvt_;
    QImage wave_, overview_;
    qint64 pausedAt_ = 0;  // position while the stream does not play
    int frequency_ = 0;
    bool loading_ = false;
    bool selectionPlay_ = false;
    bool framePlayArmed_ = false;
    bool following_ = false;
    bool loopFrame_ = false;
    int cursorX_ = -1, overviewCursorX_ = -1;
    TimelineWindows windows_;
};
