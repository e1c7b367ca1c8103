#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QSpinBox;

extern bool AudioOpened;  // the last open of the track succeeded

// The audio track window: the project's sound track, its waveform, playback and sync offset.
class Tf_audioscope : public QWidget {
    Q_OBJECT
public:
    explicit Tf_audioscope(QWidget* parent = nullptr);

    // Closes the project's audio file.
    void FileCloseClick();

    // Lays the window out for its size.
    void FormResize();

    QSpinBox* rse_async;       // the sync offset: audio frame = sequence frame index + it
    QSpinBox* rse_scrub;       // the scrub frame, a 1-based sequence frame number
    QDoubleSpinBox* rse_grab;  // the grab frame, a sequence frame index

    // Moves the track to audio frame n.
    void SeekToFrame(int n);
    // Plays the sound of sequence frame n (1-based).
    void PlayFrame(int n);
    void PauseButtonClick();
};
