/*
 * Drives the progress window through its bar, its event handlers and its close path, and checks
 * the time label, the stop flag and whether the window stays visible. The fixture puts its own
 * clock member behind window.Now, so a test advances clock first and then moves the bar; the step
 * passes through window.Estimate into l_time. The running flag and the remote shoot state live in
 * the shared model, and f_camRemote is a global, so TearDown resets them before the next test.
 */
#include "project/progress_window.h"

#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "core/flat_progress_bar.h"
#include "model/capture_setup.h"
#include "model/program_state.h"
#include "model/progress.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The clock counts in days, so one second is 1/86400 of its unit.
constexpr double Second = 1.0 / 86400;

class ProgressWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The window's handlers run against this global; one test sets it to null to cover the
        // case where no remote window was created.
        f_camRemote = &camRemote;
        window.Now = [this] { return clock; };
    }
    void TearDown() override
    {
        window.hide();
        // camRemote dies with the fixture, so the global must not go on pointing at it.
        f_camRemote = nullptr;
        model::captureSetup().SetRemoteShootState(0);
        model::progress().SetActionRunning(false);
        // Override cursors form a stack and each restore pops one, hence the loop until none is
        // left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // sendEvent delivers the key before it returns, so a test can check the flag on the next line.
    void PressKey(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    }

    void ClickPanel1()
    {
        // The events go straight to Panel1, so a child widget lying at this point cannot take
        // them.
        const QPointF at(200, 60);
        QMouseEvent press(QEvent::MouseButtonPress, at, window.Panel1->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, window.Panel1->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.Panel1, &press);
        QApplication::sendEvent(window.Panel1, &release);
    }

    // Declared before window so that it is destroyed after it.
    Tf_camRemote camRemote;
    Tf_openPrj window;
    double clock = 45000.25;
};

}  // namespace

TEST_F(ProgressWindow, LayoutAndLook)
{
    EXPECT_EQ(window.objectName(), "f_openPrj");
    EXPECT_EQ(window.windowTitle(), "Opening project:");
    EXPECT_EQ(window.size(), QSize(396, 143));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.Panel1->geometry(), window.rect());
    EXPECT_EQ(window.Panel3->height(), 32);
    EXPECT_EQ(window.Panel2->height(), 32);
    // Both strips are measured against contentsRect, which leaves room for a frame around Panel1.
    EXPECT_EQ(window.Panel3->y(), window.Panel1->contentsRect().top());
    EXPECT_EQ(window.Panel2->geometry().bottom(), window.Panel1->contentsRect().bottom());
    EXPECT_EQ(window.l_info->width(), 361);
    EXPECT_EQ(window.l_barinfo->text(), "l_barinfo");
    EXPECT_EQ(window.l_info->text(), "Project opening ...");
    for (QLabel* label : {window.l_barinfo, window.l_info, window.l_time})
        EXPECT_EQ(label->font().pixelSize(), 11) << label->objectName().toStdString();
    EXPECT_TRUE(window.l_barinfo->font().bold());
    EXPECT_TRUE(window.l_info->font().bold());
    EXPECT_TRUE(window.pb_open->Smooth());
    EXPECT_EQ(window.pb_open->Min(), 0);
    EXPECT_EQ(window.pb_open->Max(), 100);
    EXPECT_EQ(window.pb_open->Color(), QColor(Qt::white));
    EXPECT_EQ(window.pb_open->ColorElement(), QColor(Qt::black));
    EXPECT_EQ(window.pb_open->ColorBorder(), QColor(Qt::black));
    for (const char* name : {"Panel1", "Panel3", "l_barinfo", "l_info", "pb_open", "Panel2", "l_time"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(ProgressWindow, ShowEmptiesTheTimeAndMeasuresFromThen)
{
    window.l_time->setText("Est.: 01:00:00");
    clock = 45000.5;
    window.show();
    EXPECT_TRUE(window.l_time->text().isEmpty());
    EXPECT_DOUBLE_EQ(window.Estimate.LastStepTime, 45000.5);
}

TEST_F(ProgressWindow, BarStepsDriveTheEstimateEveryThirdStep)
{
    window.pb_open->SetMax(10);
    window.show();
    // one second per step: 9, 8, 7 s to go, then 6, 5, 4; the label keeps its text in between
    const char* expected[] = {"", "", "Est.: 00:00:08", "Est.: 00:00:08", "Est.: 00:00:08",
                              "Est.: 00:00:05", "Est.: 00:00:05"};
    // The label is the mean of three steps: at p = 3 it is (9 + 8 + 7) / 3 = 8 s, at p = 6 it is
    // (6 + 5 + 4) / 3 = 5 s, and p = 7 keeps the 5.
    for (int p = 1; p <= 7; ++p) {
        clock += Second;
        window.pb_open->SetPosition(p);
        EXPECT_EQ(window.l_time->text().toStdString(), expected[p - 1]) << p;
    }
    clock += Second;
    window.pb_open->SetPosition(7);  // the same position is no step
    // The clock has moved on by a second but the step time has not, so the next real step is
    // measured from position 7's first arrival.
    EXPECT_DOUBLE_EQ(window.Estimate.LastStepTime, clock - Second);

    window.pb_open->SetPosition(10);  // maximum: 0 for that step
    EXPECT_EQ(window.Estimate.Estimate, 0);
}

TEST_F(ProgressWindow, EscapeClearsTheStopFlagOtherKeysDoNot)
{
    model::progress().SetActionRunning(true);
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(model::progress().ActionRunning());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(model::progress().ActionRunning());

    model::progress().SetActionRunning(true);
    model::captureSetup().SetRemoteShootState(1);  // a DSLR series is told to end as well
    // 27 is the character code of Escape, passed here directly to the handler instead of through a
    // key event.
    window.FormKeyDown(27);
    EXPECT_FALSE(model::progress().ActionRunning());
}

TEST_F(ProgressWindow, HandlersCopeWithWindowsNotCreated)
{
    f_camRemote = nullptr;
    model::captureSetup().SetRemoteShootState(1);
    window.FormKeyDown(27);
    window.FormMouseDown();
    // State 1 would make the window refuse to close, so it goes back to 0 before the click that
    // has to hide it.
    model::captureSetup().SetRemoteShootState(0);
    window.show();
    window.Panel1Click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindow, MouseDownAndPanelClickInterrupt)
{
    model::progress().SetActionRunning(true);
    window.FormMouseDown();
    EXPECT_FALSE(model::progress().ActionRunning());

    window.show();
    // The direct handler call above has cleared the flag, so it is set again to show that the
    // click clears it by itself.
    model::progress().SetActionRunning(true);
    ClickPanel1();
    EXPECT_FALSE(model::progress().ActionRunning());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindow, CloseIsRefusedDuringADslrSeries)
{
    window.show();
    model::captureSetup().SetRemoteShootState(1);
    // QWidget::close returns false when the close event is ignored. State 1 blocks the click on
    // the panel in the same way, while state 2 lets the window close.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ClickPanel1();
    EXPECT_TRUE(window.isVisible());

    model::captureSetup().SetRemoteShootState(2);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindow, CloseRestoresTheDefaultCursor)
{
    window.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    EXPECT_TRUE(window.close());
    // Two cursors were stacked, so a null result means that closing popped both and not just the
    // upper one.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
