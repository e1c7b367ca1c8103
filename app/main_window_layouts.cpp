// The three built-in window layouts of the Workspace menu.
#include "app/main_window.h"

#include "app/grabber_info_window.h"
#include "app/splash_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/window_shown.h"
#include "model/display.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "platform/desktop_windows.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/project_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <optional>

namespace {

// Without a primary screen the layouts reckon with 1024 by 768, so their sums still give usable
// sizes. availableGeometry leaves out the space taken by task bars and the like.
QRect ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Runs the item's handler when it is unchecked, so that its window shows and the check follows.
void EnsureChecked(TForm1* form, mainmenu::MenuId name)
{
    // An item that is already checked is left alone, because running a toggling handler again
    // would close its window.
    TMenuItem* item = form->MenuItem(name);
    if (item && !item->isChecked() && item->onClick)
        item->onClick();
}

// A window the layout closes; its Window menu item no longer shows it as open.
void CloseWithItem(TForm1* form, QWidget* window, std::optional<mainmenu::MenuId> name)
{
    if (window)
        window->close();
    if (TMenuItem* item = name ? form->MenuItem(*name) : nullptr)
        item->setChecked(false);
}

// The height a window's frame adds, or will add once a window manager has framed a window not shown yet:
// then a caption for a window that has one.
int FrameHeight(const QWidget& window)
{
    // A framed window shows the difference directly: 530 outside and 500 inside give 30. A window
    // not yet shown gives 0, and then the style's title bar height stands in, provided the window
    // has a caption and a window manager is running.
    const int known = window.frameGeometry().height() - window.height();
    const Qt::WindowFlags flags = window.windowFlags();
    const bool captioned = (flags & Qt::WindowTitleHint) && !(flags & Qt::FramelessWindowHint);
    if (known > 0 || !captioned || !platform::WindowManagerRunning())
        return known;
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

}  // namespace

// Only a capture width of 720 keeps its own height: 720 by 480 gives 480, while 1920 by 1080 gives
// 576.
int TForm1::NotebookPictureHeight(int captureWidth, int captureHeight)
{
    return captureWidth == 720 ? captureHeight : 576;
}

void TForm1::Notebook1Click()
{
    DefaultLayout({});
}

// Places the mix window first, then the camera window beside it and the project window below that,
// each from the real frame of the one before. It returns before the layout is finished; code that
// depends on the finished layout has to be passed as `then`.
void TForm1::DefaultLayout(std::function<void()> then)
{
    if (!f_windowMIX || !f_camera || !f_project)
        return;
    // 1.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    f_windowMIX->setWindowState(Qt::WindowNoState);
    // 2.
    for (QWidget* window : std::initializer_list<QWidget*>{
             f_xsheet, f_onionSets, f_averager, f_keyer, f_evfgain, f_xseq, f_bigTC, f_histogram, f_waveForm,
             f_zoom, f_auxMonitor, f_camRemote, f_simplePanel, f_info})
        KeepFormOnScreen(window, true);
    // 3. and 4.
    EnsureChecked(this, mainmenu::id::MixWindowPanels1);
    f_windowMIX->p_show->setMinimumWidth(720);
    f_windowMIX->SetPictureSize(720, NotebookPictureHeight(model::display().CaptureWidth(), model::display().CaptureHeight()), true);
    // 5.
    const int top = style()->pixelMetric(QStyle::PM_TitleBarHeight) + (menuBar() ? menuBar()->height() : 0) + 4;
    f_windowMIX->move(2, top);
    EnsureChecked(this, mainmenu::id::CameraMix1);
    // The console's controls may ask for more than the picture's width; the windows beside it are placed
    // by the width it really takes.
    if (QLayout* layout = f_windowMIX->layout())
        layout->activate();
    const QRect mix = f_windowMIX->frameGeometry();
    // 6.
    f_camera->move(mix.x() + mix.width() + 5, mix.y());
    f_camera->resize(280, 210);
    EnsureChecked(this, mainmenu::id::CameraPreview1);
    // Read after the window is shown, so that the frame counts where it is already known; the
    // project window is placed from it.
    const QRect camera = f_camera->frameGeometry();
    // 7.
    f_project->move(camera.x(), camera.y() + camera.height() + 5);
    // Lets the project window end level with the mix window. With a mix frame of 640, a camera
    // frame of 240 and a frame height of 30, the inside becomes 365, and 240 + 5 + 365 + 30 is 640
    // again. It never gets smaller than 100.
    f_project->resize(280, qMax(100, mix.height() - camera.height() - 5 - FrameHeight(*f_project)));
    EnsureChecked(this, mainmenu::id::Project2);
    // 8.
    CloseWithItem(this, f_zoom, mainmenu::id::Zoom1);
    if (f_splash)
        f_splash->hide();
    // The remote camera window has no menu item to clear, hence its nullopt.
    const std::pair<QWidget*, std::optional<mainmenu::MenuId>> closed[] = {
        {f_audioscope, mainmenu::id::AudioScope1}, {f_onionSets, mainmenu::id::OnionSkinSettings1}, {f_averager, mainmenu::id::FrameAverage1},
        {f_keyer, mainmenu::id::ChromaKey1},       {f_evfgain, mainmenu::id::EVFGainControl1},      {f_xsheet, mainmenu::id::XSheet1},
        {f_xseq, mainmenu::id::SequencerXSheet1},  {f_bigTC, mainmenu::id::bigTCDisp},              {f_histogram, mainmenu::id::Histogram1},
        {f_waveForm, mainmenu::id::WaveForm1},     {f_rotoWindow, mainmenu::id::Rotoscope2},        {f_camRemote, std::nullopt},
        {f_auxMonitor, mainmenu::id::AuxMonitor1}, {f_simplePanel, mainmenu::id::SimplePanel1}};
    for (const auto& [window, item] : closed)
        CloseWithItem(this, window, item);
    if (f_info)
        f_info->hide();
    if (TMenuItem* info = MenuItem(mainmenu::id::Info1))
        info->setChecked(false);
    // 9. The windows settle; the layout's last steps, and what follows it, come after the wait.
    platform::After(500, this, [this, then = std::move(then)] {
        // bottom() of a QRect is its last row, so 1 is added: on a screen of 768 rows a frame 200
        // high starts at 568 and ends at row 767.
        if (f_audioscope)
            f_audioscope->move(0, ScreenArea().bottom() + 1 - f_audioscope->frameGeometry().height());
        // 10. Below the project window, so that none of them covers the windows placed above.
        const QPoint below(f_project->x(), f_project->y() + f_project->height() + FrameHeight(*f_project) + 5);
        // They share one corner. y() includes the project window's frame while height() does not,
        // which is why the frame height was added to it.
        for (QWidget* window : std::initializer_list<QWidget*>{
                 f_onionSets, f_averager, f_keyer, f_evfgain, f_xsheet, f_xseq, f_histogram, f_waveForm,
                 f_rotoWindow, f_zoom, f_camRemote, f_auxMonitor, f_simplePanel, f_info})
            if (window)
                window->move(below);
        update();
        if (then)
            then();
    });
}

void TForm1::Lipsync1Click()
{
    DefaultLayout([this] { LipsyncLayout(); });
}

// Runs as the last step of DefaultLayout. The mix window's frame is read first, since the sheet
// takes over its corner before that window is closed.
void TForm1::LipsyncLayout()
{
    if (!f_windowMIX || !f_xsheet || !f_audioscope)
        return;
    const QRect mix = f_windowMIX->frameGeometry();
    CloseWithItem(this, f_camera, mainmenu::id::CameraPreview1);
    CloseWithItem(this, f_project, mainmenu::id::Project2);
    CloseWithItem(this, f_info, mainmenu::id::Info1);
    CloseWithItem(this, f_windowMIX, mainmenu::id::CameraMix1);
    const QRect screen = ScreenArea();
    // 250 rows are left for the audio track: a screen height of 1080 and a top of 60 give a sheet
    // of 770. On a very low screen the sheet keeps 100.
    f_xsheet->setGeometry(mix.x(), mix.y(), screen.width(), qMax(100, screen.height() - mix.y() - 250));
    f_xsheet->show();
    if (TMenuItem* item = MenuItem(mainmenu::id::XSheet1))
        item->setChecked(true);
    const QRect sheet = f_xsheet->frameGeometry();
    f_audioscope->show();
    f_audioscope->setGeometry(sheet.x(), sheet.y() + sheet.height() + 1, sheet.width(), 250);
    if (TMenuItem* item = MenuItem(mainmenu::id::AudioScope1))
        item->setChecked(true);
}

void TForm1::Basic1Click()
{
    DefaultLayout([this] { BasicLayout(); });
}

// Also runs after DefaultLayout, which has made sure that the panels item is checked, so the
// panels handler starts from that state.
void TForm1::BasicLayout()
{
    if (!f_windowMIX || !f_simplePanel)
        return;
    CloseWithItem(this, f_camera, mainmenu::id::CameraPreview1);
    CloseWithItem(this, f_project, mainmenu::id::Project2);
    CloseWithItem(this, f_info, mainmenu::id::Info1);
    MixWindowPanels1Click();
    SetMixWindowZoom(1);
    // Read only after the panels and the zoom have been dealt with, because both can change the
    // size that the simple panel is placed under.
    const QRect mix = f_windowMIX->frameGeometry();
    f_simplePanel->move(mix.x(), mix.y() + mix.height() + 20);
    f_simplePanel->show();
    if (TMenuItem* item = MenuItem(mainmenu::id::SimplePanel1))
        item->setChecked(true);
}
