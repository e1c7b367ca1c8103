#pragma once

#include <QWidget>

class QCheckBox;

// The histogram window: luminance and colour histograms of the current picture.
class Tf_histogram : public QWidget {
    Q_OBJECT
public:
    explicit Tf_histogram(QWidget* parent = nullptr);

    // The colour curves drawn over the luminance histogram; the project file keeps them.
    QCheckBox* cb_r;
    QCheckBox* cb_g;
    QCheckBox* cb_b;
};
