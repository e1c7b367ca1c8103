#pragma once

#include <QWidget>

// The rotoscope reference window: shows and plays the reference clip and ties it to the animation.
class Tf_rotoWindow : public QWidget {
    Q_OBJECT
public:
    explicit Tf_rotoWindow(QWidget* parent = nullptr);
};
