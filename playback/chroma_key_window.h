#pragma once

#include <QWidget>

// The chroma keyer: key colour, tolerance and key options of the render.
class Tf_keyer : public QWidget {
    Q_OBJECT
public:
    explicit Tf_keyer(QWidget* parent = nullptr);
};
