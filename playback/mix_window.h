#pragma once

#include <QWidget>

// The mix window: the main monitor with the mix, onion, source and transport controls. A caption
// bar of its own replaces the window's title bar.
class Tf_windowMIX : public QWidget {
    Q_OBJECT
public:
    explicit Tf_windowMIX(QWidget* parent = nullptr);
};
