#pragma once

#include <QWidget>

// The frame averager: averaging options and progress of video grabs.
class Tf_averager : public QWidget {
    Q_OBJECT
public:
    explicit Tf_averager(QWidget* parent = nullptr);
};
