/*
 * Creates the splash, the blank window and the error window in the test process and checks how
 * they look, what showing them changes and which input closes them. Clicks and key releases are
 * sent straight to a widget, so their effect can be checked on the next line without running an
 * event loop. The windows depend on the program state and on the application's override cursor,
 * which both outlive a window, so the fixture resets them after each test.
 */
#include "app/blank_window.h"
#include "app/splash_window.h"
#include "core/app_error_window.h"
#include "model/capture_setup.h"
#include "model/program_state.h"
#include "tests/support/open_project.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Qt keeps override cursors on a stack and each restore removes just one, so this repeats until
// none is left.
void ClearOverrideCursors()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// sendEvent delivers at once, so the handlers have run when this returns. The release names the
// left button as its cause but has no button in its state, since that state describes the moment
// after the event.
void Click(QWidget* widget)
{
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Sends no press before it: the blank window's key rule is tested on the release alone.
void ReleaseKey(QWidget* widget, int key, bool autoRepeat = false)
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(widget, &release);
}

// Allows one pixel in total over both axes, because QRect::center() rounds to whole pixels and an
// odd and an even size cannot share an exact centre.
bool CentredOnScreen(const QWidget& window)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return (window.frameGeometry().center() - screen.center()).manhattanLength() <= 1;
}

class StartupWindows : public testing::Test {
protected:
    // Runs even when a fatal assertion ends a test early, so a cursor left hidden does not reach
    // the next test.
    void TearDown() override
    {
        ResetProgramState();
        ClearOverrideCursors();
    }
};

// --- Splash

TEST_F(StartupWindows, SplashLooksAsDesignedAndShowsVersionAndBuild)
{
    Tf_splash splash;
    EXPECT_EQ(splash.objectName(), "f_splash");
    EXPECT_EQ(splash.windowTitle(), "Zoetrix");
    EXPECT_EQ(splash.size(), QSize(720, 407));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(128, 128, 128));
    EXPECT_EQ(splash.l_info->text(), "Program starting ...");
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->geometry(), splash.rect());
    // QRect::contains needs the whole label inside and is false for a null rectangle, so a label
    // without geometry fails as well.
    for (QLabel* label : {splash.l_info, splash.l_ver, splash.l_build})
        EXPECT_TRUE(splash.rect().contains(label->geometry())) << label->objectName().toStdString();

    splash.show();
    EXPECT_EQ(splash.l_ver->text(), "2025.07");
    EXPECT_EQ(splash.l_build->text(), "Build: 250706");
    EXPECT_TRUE(CentredOnScreen(splash));
    EXPECT_EQ(splash.l_info->text(), "Program starting ...") << "showing keeps the status line";
}

TEST_F(StartupWindows, SplashStatusLineTakesEachStartupText)
{
    Tf_splash splash;
    splash.show();
    // The text must arrive unchanged, and the empty one has to clear the line rather than be
    // ignored.
    for (const QString text : {"Setting bitmaps.", "Setting windows.", "Reading keyboard.",
                               "Preparing capture device (USB Video) ...", ""}) {
        splash.ShowStatus(text);
        EXPECT_EQ(splash.l_info->text(), text);
    }
    splash.ShowStatus("Setting windows.");
    splash.hide();
    splash.show();
    EXPECT_EQ(splash.l_info->text(), "Setting windows.") << "a second show keeps the last status";
}

TEST_F(StartupWindows, SplashPictureClickClosesOnlyWithAProjectOpen)
{
    struct Case {
        bool projectOpen;
        bool closes;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.projectOpen ? "project open" : "no project");
        // Set before the splash is created, and each case uses a new splash, so a window closed in
        // one case does not affect the other.
        testkit::SetProjectOpen(c.projectOpen);
        Tf_splash splash;
        splash.show();
        Click(splash.Image1);
        EXPECT_EQ(splash.isVisible(), !c.closes);
        Click(splash.l_info);
        EXPECT_EQ(splash.isVisible(), !c.closes) << "only the picture closes the splash";
    }
}

// --- Blank window

TEST_F(StartupWindows, BlankWindowIsBlackAndHidesTheCursorWhenShown)
{
    Tf_blank blank;
    EXPECT_EQ(blank.objectName(), "f_blank");
    EXPECT_EQ(blank.windowTitle(), "Blank");
    EXPECT_TRUE(blank.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(blank.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(blank.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(blank.autoFillBackground());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    blank.show();
    // A fatal check, since the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(blank.cursor().shape(), Qt::BlankCursor);
}

TEST_F(StartupWindows, BlankWindowKeyRule)
{
    constexpr int Escape = Qt::Key_Escape;
    struct Case {
        const char* what;
        int key;
        bool autoRepeat;
        quint8 shootState;
        bool answer;  // the user's answer to ending the multi-exposure series
        bool asks;
        bool closes;
    };
    // Only state 1 makes Escape ask; with 0 and 2 it closes at once. Where no question is
    // expected, the answer is the opposite of the outcome: false where the window closes, true
    // where it stays. A question asked and obeyed by mistake would therefore also show in the
    // visibility check.
    const Case cases[] = {
        {"Escape closes", Escape, false, 0, false, false, true},
        {"Escape while a stop is requested closes", Escape, false, 2, false, false, true},
        {"Escape during a series asks, declined", Escape, false, 1, false, true, false},
        {"Escape during a series asks, accepted", Escape, false, 1, true, true, true},
        {"a held Escape's repeats do nothing", Escape, true, 0, true, false, false},
        {"another key does nothing", Qt::Key_Return, false, 0, true, false, false},
        {"another key during a series does not ask", Qt::Key_Space, false, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::captureSetup().SetRemoteShootState(c.shootState);
        Tf_blank blank;
        int asked = 0;
        // Stands in for the question to the user and counts the calls, so a case can tell no
        // question from a declined one.
        blank.ConfirmEndMultiExposure = [&] {
            ++asked;
            return c.answer;
        };
        blank.show();
        ReleaseKey(&blank, c.key, c.autoRepeat);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(blank.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor is back";
        } else {
            EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the cursor stays hidden";
        }
        // Cases that leave the window open end with the cursor still hidden, which would spoil the
        // cursor check of a later case.
        ClearOverrideCursors();
    }
}

TEST_F(StartupWindows, BlankWindowEscapeRestoresTheCursorAfterRepeatedShows)
{
    Tf_blank blank;
    blank.show();
    blank.hide();
    blank.show();
    // Calls the handler directly with 27, the Escape code. One Escape has to bring the default
    // cursor back although the window was shown twice; an override pushed per show and popped once
    // would leave one behind.
    blank.FormKeyUp(27);
    EXPECT_FALSE(blank.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- Application Error window

TEST_F(StartupWindows, ApplicationErrorWindowLooksAsDesignedAndOkCloses)
{
    Tf_appErr window;
    EXPECT_EQ(window.objectName(), "f_appErr");
    EXPECT_EQ(window.windowTitle(), "Application Error");
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed border";
    EXPECT_FALSE(window.isVisible()) << "created, never shown by itself";
    EXPECT_EQ(window.Panel1->text(), "Error");
    EXPECT_EQ(window.Panel1->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(window.Panel1->autoFillBackground());
    EXPECT_FALSE(window.Label1->text().isEmpty());
    EXPECT_TRUE(window.m_code->toPlainText().isEmpty());
    EXPECT_EQ(window.Button1->text(), "OK");
    // The list type is spelled out because the controls have different pointer types, from which
    // no common element type can be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{window.Panel1, window.Label1, window.m_code, window.Button1})
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->objectName().toStdString();
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("m_code"), window.m_code);

    window.show();
    EXPECT_TRUE(CentredOnScreen(window));
    // click() emits its signal synchronously, so the window must be hidden by the next line.
    window.Button1->click();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
