#pragma once

#include <QDialog>

// The instant playback settings: length, rate and resolution of the mix window's playback.
class Tf_dpSets : public QDialog {
    Q_OBJECT
public:
    explicit Tf_dpSets(QWidget* parent = nullptr);
};
