#pragma once

#include <QWidget>

class QRadioButton;

// The scopes window: waveform, RGB parade or vectorscope of the current picture.
class Tf_waveForm : public QWidget {
    Q_OBJECT
public:
    explicit Tf_waveForm(QWidget* parent = nullptr);

    // Which scope is shown; the project file keeps the choice.
    QRadioButton* rb_yw;
    QRadioButton* rb_rgb;
    QRadioButton* rb_vs;
};
