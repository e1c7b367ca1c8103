#include "app/program_windows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string S(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Handles events until the window's frame is at the place given, up to 5 s; its top may lie off by the
// frame's own height, which the platform makes known only after the window is shown.
bool FrameReaches(const QWidget& window, const QRect& frame, int slack = 0)
{
    const auto there = [&] {
        const QRect at = window.frameGeometry();
        return at.x() == frame.x() && at.size() == frame.size() && std::abs(at.y() - frame.y()) <= slack;
    };
    for (QDeadlineTimer deadline(5000); !there() && !deadline.hasExpired();)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return there();
}

// A window shown or made larger past its screen's edge comes back onto the screen, made no larger than
// the screen; a window that fits stays where it is.
TEST(ProgramWindows, AWindowShownOrGrownPastTheScreensEdgeIsFittedOntoIt)
{
    ProgramWindows filter;
    qApp->installEventFilter(&filter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame the platform puts around a window's own area.
    QSize frameExtra;
    {
        QWidget probe;
        probe.setGeometry(screen.x() + 40, screen.y() + 40, 100, 100);
        probe.show();
        ASSERT_TRUE(FrameReaches(probe, QRect(probe.frameGeometry().topLeft(), probe.frameGeometry().size())));
        frameExtra = probe.frameGeometry().size() - probe.size();
    }
    const QPoint origin = screen.topLeft();
    const struct {
        const char* what;
        QPoint at;    // the frame's place when shown
        QSize size;   // the window's own size when shown
        QSize grown;  // the size it is given once shown; invalid for none
        QPoint fittedAt;
        QSize fittedSize;
    } cases[] = {
        {"fits", origin + QPoint(20, 30), {200, 100}, {}, origin + QPoint(20, 30), {200, 100}},
        {"shown past the left and top", origin - QPoint(50, 40), {200, 100}, {}, origin, {200, 100}},
        {"shown past the right", {screen.right() - 99, screen.y() + 10}, {200, 100}, {},
         {screen.right() + 1 - 200 - frameExtra.width(), screen.y() + 10}, {200, 100}},
        {"grown past the right", {screen.right() - 299, screen.y() + 10}, {200, 100}, {400, 100},
         {screen.right() + 1 - 400 - frameExtra.width(), screen.y() + 10}, {400, 100}},
        {"grown wider than the screen", origin + QPoint(10, 10), {200, 100}, {screen.width() + 300, 100},
         {screen.x(), screen.y() + 10}, {screen.width() - frameExtra.width(), 100}},
        {"grown within the screen", origin + QPoint(10, 10), {200, 100}, {300, 150}, origin + QPoint(10, 10),
         {300, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(c.size);
        window.move(c.at);
        window.show();
        if (c.grown.isValid()) {
            ASSERT_TRUE(FrameReaches(window, window.frameGeometry()));
            window.resize(c.grown);
        }
        const QRect fitted(c.fittedAt, c.fittedSize + frameExtra);
        EXPECT_TRUE(FrameReaches(window, fitted, frameExtra.height()))
            << S(window.frameGeometry()) << " instead of " << S(fitted) << " on " << S(screen);
    }
    qApp->removeEventFilter(&filter);
}

}  // namespace
