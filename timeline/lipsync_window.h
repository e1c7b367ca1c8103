#pragma once

#include <QWidget>

// The lip-sync exposure sheet: mouth, eyes, brows, expression and comment per audio frame.
class Tf_xsheet : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xsheet(QWidget* parent = nullptr);
};
