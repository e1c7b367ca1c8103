#pragma once

#include <QWidget>

// The scopes window: waveform, RGB parade or vectorscope of the current picture.
class Tf_waveForm : public QWidget {
    Q_OBJECT
public:
    explicit Tf_waveForm(QWidget* parent = nullptr);
};
