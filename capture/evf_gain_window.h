#pragma once

#include <QWidget>

// The live-view gain window: brightness, contrast, saturation, gammas and the anaglyph preview. A
// caption bar of its own replaces the window's title bar.
class Tf_evfgain : public QWidget {
    Q_OBJECT
public:
    explicit Tf_evfgain(QWidget* parent = nullptr);

    // The anaglyph mode list changed: the mode takes effect.
    void cb_AnaglOpChange();
};
