#pragma once

#include "playback/clip_reader.h"
#include "playback/playback_windows.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

// The clip frame shown (0-based) and the clip length as the window's controls know it.
extern qint32 ReferencePosition;
extern qint32 ReferenceFrameCount;

// The rotoscope reference window: shows and plays the reference clip and ties it to the animation.
class Tf_rotoWindow : public QWidget {
    Q_OBJECT
public:
    explicit Tf_rotoWindow(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }
    ~Tf_rotoWindow() override;

    QString VideoFile;        // the clip LoadVideo opens
    double VideoFps = 25.0;   // the clip's rate, four decimals
    int VideoFrameCount = 0;  // frames of the opened clip
    QImage I_rotoImage;       // the frame shown, with its marks
    // Why the last LoadVideo failed.
    clip::OpenError LoadError = clip::OpenError::None;
    // The message for a clip that cannot be opened; `codecText` is the caller's text for a missing codec.
    static QString LoadErrorText(clip::OpenError error, const QString& codecText);

    // Opens and measures VideoFile; false when it cannot be played.
    bool LoadVideo();
    // Shows clip frame n: at once when it is decoded already, else when the decoder hands it over.
    void ShowFrameAt(int n);
    // Takes over the active rotoscope after it was opened.
    void InitPlayerControls();
    // Empties the window.
    void ClearReference();
    // Clamps the position, shows its frame (unless noSeek), draws the marks and updates the labels.
    void DrawFrameMarks(bool noSeek);
    void LayoutImage();
    void UpdateStatus(int n, int total);
    void FollowPlayback();
    void SetSync();
    void GoToSync();
    // A decoded frame arrives (only while CallBack is checked).
    void SampleGrabberBuffer(qint32 n, const QImage& frame);

    // Controls
    QFrame* p_show;
    QWidget* I_rotoImageView;  // the frame
    QWidget* VideoWindow;      // the playing clip
    QFrame* p_step;
    QSpinBox* rse_step;
    QPushButton* b_stepOK;
    QPushButton* mi_gosync;
    QPushButton* mi_set_sync;
    QPushButton* b_setStep;
    QPushButton* mi_first;
    QPushButton* mi_prev;
    QPushButton* mi_next;
    QPushButton* mi_pause;
    QPushButton* mi_play;
    QPushButton* mi_last;
    QSlider* sl_play;
    QLabel* l_currSeqFrame;
    QLabel* l_currSeqTC;
    QCheckBox* CallBack;
    QTimer* t_tc;

    void mi_firstClick();
    void mi_lastClick();
    void mi_nextClick();
    void mi_prevClick();
    void mi_playClick();
    void mi_pauseClick();
    void b_setStepClick();
    void b_stepOKClick();
    void sl_playChange();
    void sl_playMouseUp();

    // Where the clip stands while it plays (the track bar of the player).
    int PlayPosition() const { return playPosition_; }
    // A frame asked of the decoder has not arrived yet.
    bool FramePending() const { return pending_ >= 0; }

Q_SIGNALS:
    // A frame the decoder handed over is shown; the main window's render can take it.
    void FrameShown(int n);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CloseClip();
    void PlayTick();
    void ShowPicture(bool shown);
    std::unique_ptr<clip::ClipDecoder> decoder_;
    QTimer* playTimer_;
    QImage playFrame_;
    int playPosition_ = 0;
    int pending_ = -1;  // the frame ShowFrameAt waits for
    bool pictureShown_ = false;
    bool showingFrame_ = false;
    PlaybackWindows windows_;
};
