#pragma once

#include "playback/scopes.h"

#include <QImage>
#include <QWidget>

class QRadioButton;

// The waveform control: luminance waveform or RGB parade of its source, drawn on a 450 x 276 picture.
class TWaveForm : public QWidget {
public:
    explicit TWaveForm(QWidget* parent = nullptr);
    scopes::TVtype WFType = scopes::TVtype::vtLum;
    const QImage* Source = nullptr;  // the picture it draws from; the owner keeps it
    QImage Bitmap;
    void Redraw();

protected:
    void paintEvent(QPaintEvent*) override;
};

// The vectorscope control over the same source.
class TVectorsope : public QWidget {
public:
    explicit TVectorsope(QWidget* parent = nullptr);
    scopes::TVStype VSType = scopes::TVStype::vst75;  // kept for the caller; the drawing is the same
    double Gain = 0.9;
    const QImage* Source = nullptr;
    QImage Bitmap;
    void Redraw();

protected:
    void paintEvent(QPaintEvent*) override;
};

// The scopes window: waveform, RGB parade or vectorscope of the current picture.
class Tf_waveForm : public QWidget {
    Q_OBJECT
public:
    explicit Tf_waveForm(QWidget* parent = nullptr);

    TWaveForm* WaveForm1;
    TVectorsope* Vectorscope1;
    // Which scope is shown; the project file keeps the choice.
    QRadioButton* rb_yw;
    QRadioButton* rb_rgb;
    QRadioButton* rb_vs;

    // The rows of the picture the scopes sample become the source; the visible control redraws.
    void SetSource(const QImage& picture);
    const QImage& Source() const { return source_; }
    // The radio buttons' handler: shows the chosen scope and draws it.
    void rb_ywClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RedrawVisible();
    QImage source_;
};
