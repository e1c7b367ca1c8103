#pragma once

#include <QWidget>

// The audio track window: the project's sound track, its waveform, playback and sync offset.
class Tf_audioscope : public QWidget {
    Q_OBJECT
public:
    explicit Tf_audioscope(QWidget* parent = nullptr);

    // Closes the project's audio file.
    void FileCloseClick();

    // Lays the window out for its size.
    void FormResize();
};
