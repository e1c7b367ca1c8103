#pragma once

#include <QWidget>

// The time-lapse window: schedules automatic grabs and shows the state of a running lapse.
class Tf_timeLapse : public QWidget {
    Q_OBJECT
public:
    explicit Tf_timeLapse(QWidget* parent = nullptr);
};
