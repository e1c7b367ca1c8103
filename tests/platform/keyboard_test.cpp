#include "core/cues.h"
#include "platform/keyboard.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

// Xlib's macros clash with other headers' names, so it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// A top-level window of its own client on the test's X server, to be found, focused and typed into.
class TargetWindow {
public:
    TargetWindow(const QString& display, const char* title)
    {
        display_ = XOpenDisplay(display.toLocal8Bit().constData());
        if (!display_)
            return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0);
        XStoreName(display_, window_, title);
        XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XFlush(display_);
    }
    ~TargetWindow()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    // Waits for the window to be shown.
    bool waitMapped() { return waitFor([](const XEvent& e) { return e.type == MapNotify; }); }

    // Collects key events as "Alt_L+" / "F12-" (the key's first-level symbol) until count have come.
    QStringList keys(int count)
    {
        QStringList seen;
        waitFor([&seen, count](const XEvent& e) {
            if (e.type == KeyPress || e.type == KeyRelease) {
                XKeyEvent key = e.xkey;
                key.state = 0;
                const KeySym sym = XLookupKeysym(&key, 0);
                seen << QString::fromLatin1(XKeysymToString(sym)) + (e.type == KeyPress ? "+" : "-");
            }
            return seen.size() >= count;
        });
        return seen;
    }

private:
    template <class Done>
    bool waitFor(Done done)
    {
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (done(e))
                    return true;
            }
            XSync(display_, False);
            if (!XPending(display_))
                QThread::msleep(5);
        }
        return false;
    }

    Display* display_ = nullptr;
    Window window_ = 0;
};

}  // namespace

TEST(Keyboard, OffX11TheSessionKeyboardReadsAndSendsNothing)
{
    // The tests run offscreen: the real keyboard must not reach any X display the machine has.
    platform::Keyboard& keyboard = platform::Keyboard::real();
    EXPECT_FALSE(keyboard.capsLock().has_value());
    EXPECT_FALSE(keyboard.keyForChar(u'a').has_value());
    EXPECT_FALSE(keyboard.raiseWindow("RemoteCaptureTask"));
    keyboard.sendKey(20, true);
    keyboard.sendKey(20, false);

    const auto unreachable = platform::Keyboard::forX11Display(":65000");
    EXPECT_FALSE(unreachable->capsLock().has_value());
    EXPECT_FALSE(unreachable->raiseWindow("x"));
}

class X11KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running());
        keyboard = platform::Keyboard::forX11Display(xvfb.display());
    }
    void TearDown() override { keyboard.reset(); }

    testkit::Xvfb xvfb;
    std::unique_ptr<platform::Keyboard> keyboard;
};

TEST_F(X11KeyboardTest, CapsLockKeyTogglesTheLockState)
{
    const auto start = keyboard->capsLock();
    ASSERT_TRUE(start.has_value());
    EXPECT_FALSE(start->on);
    EXPECT_FALSE(start->down);

    keyboard->sendKey(20, true);
    const auto held = keyboard->capsLock();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->down);

    keyboard->sendKey(20, false);
    const auto on = keyboard->capsLock();
    ASSERT_TRUE(on.has_value());
    EXPECT_TRUE(on->on);
    EXPECT_FALSE(on->down);

    keyboard->sendKey(20, true);
    keyboard->sendKey(20, false);
    EXPECT_FALSE(keyboard->capsLock()->on);
}

TEST_F(X11KeyboardTest, LooksCharactersUpInTheLayout)
{
    struct Case {
        char16_t c;
        bool typeable;
        quint8 virtualKey;
        bool needsShift;
    };
    // The server's default layout is US.
    const Case cases[] = {
        {u'a', true, 'A', false}, {u'A', true, 'A', true}, {u'7', true, '7', false},
        {u'~', true, 0, true},    {u'{', true, 0, true},   {u' ', true, 32, false},
        {u'\u03a9', false, 0, false},
    };
    for (const Case& c : cases) {
        const auto key = keyboard->keyForChar(QChar(c.c));
        ASSERT_EQ(key.has_value(), c.typeable) << int(c.c);
        if (!key)
            continue;
        EXPECT_EQ(key->virtualKey, c.virtualKey) << int(c.c);
        EXPECT_EQ(key->needsShift, c.needsShift) << int(c.c);
        EXPECT_GE(key->keyCode, 8u) << int(c.c);
    }
}

TEST_F(X11KeyboardTest, AbsentWindowIsNotRaised)
{
    TargetWindow other(xvfb.display(), "RemoteCaptureTask2");
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.waitMapped());
    EXPECT_FALSE(keyboard->raiseWindow("RemoteCaptureTask"));
    EXPECT_FALSE(keyboard->raiseWindow(""));
}

TEST_F(X11KeyboardTest, KeysReachTheWindowWithTheTitle)
{
    TargetWindow target(xvfb.display(), "RemoteCaptureTask");
    ASSERT_TRUE(target.ok());
    ASSERT_TRUE(target.waitMapped());
    platform::ScopedFake<platform::Keyboard> guard(*keyboard);

    SendKeysToWindow("RemoteCaptureTask", QByteArray("\xFE\xEF\xFF~", 4));
    EXPECT_EQ(target.keys(8).join(' ').toStdString(),
              "Alt_L+ F12+ F12- Alt_L- Shift_L+ grave+ grave- Shift_L-");
}
