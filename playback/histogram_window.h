#pragma once

#include <QWidget>

// The histogram window: luminance and colour histograms of the current picture.
class Tf_histogram : public QWidget {
    Q_OBJECT
public:
    explicit Tf_histogram(QWidget* parent = nullptr);
};
