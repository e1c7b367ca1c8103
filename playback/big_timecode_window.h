#pragma once

#include <QWidget>

// The big timecode window: the frame number and timecode in large type.
class Tf_bigTC : public QWidget {
    Q_OBJECT
public:
    explicit Tf_bigTC(QWidget* parent = nullptr);

    // Lays the window out for its size.
    void FormResize();
};
