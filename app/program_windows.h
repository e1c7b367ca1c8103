#pragma once

#include <QObject>

class QWidget;

// Keeps the program's windows together as the windows of one program. Each window shown goes to the front
// with the main window under it, as a window the main window owns: a window manager then keeps it above
// the main window. A window shown or grown past its screen's edges is moved in, and made no larger than the
// screen where its smallest size allows; without a window manager a maximised window takes its screen's
// area, as a manager would give it.
class ProgramWindows : public QObject {
public:
    using QObject::QObject;
    static void FitToScreen(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
