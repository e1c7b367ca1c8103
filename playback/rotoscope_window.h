#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The rotoscope reference window: shows and plays the reference clip and ties it to the animation.
class Tf_rotoWindow : public QWidget {
    Q_OBJECT
public:
    explicit Tf_rotoWindow(QWidget* parent = nullptr);

    QString VideoFile;        // the clip LoadVideo opens
    int VideoFrameCount = 0;  // frames of the opened clip
    QImage I_rotoImage;       // the frame shown
    // Opens and measures VideoFile; false when it cannot be played.
    bool LoadVideo();
    void ShowFrameAt(int n);
    // Empties the window.
    void ClearReference();
};
