#pragma once

#include <QWidget>

// The field filter: never shown; splits a picture into its two fields and blends them back.
class Tf_filter : public QWidget {
    Q_OBJECT
public:
    explicit Tf_filter(QWidget* parent = nullptr);
};
