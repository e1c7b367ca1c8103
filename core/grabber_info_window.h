#pragma once

#include <QWidget>

// The Grabber Info window: counts, free space and memory, and the receiver of remote menu commands.
// A caption bar of its own replaces the window's title bar; the border is fixed.
class Tf_info : public QWidget {
    Q_OBJECT
public:
    explicit Tf_info(QWidget* parent = nullptr);
};
