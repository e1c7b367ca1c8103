/*
 * Builds the windows listed in Shells one at a time and compares name, caption, size, frame and
 * dialog kind with the window's row. The suite at the end runs the one parameterised test once per
 * row, and LookOf translates Qt's window flags into the Look bits the rows are written in. The
 * CaptionBars tests stand apart: they show a few frameless windows first and then check where
 * things lie and that the close button works.
 */
#include "app/grabber_info_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/nikon_window.h"
#include "capture/time_lapse_window.h"
#include "core/caption_bar.h"
#include "export/avi_writer_window.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/field_filter_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/frame_files_window.h"
#include "project/import_size_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"

#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// How a window's frame looks; a window has exactly the traits of its row.
enum Look : unsigned {
    // No bit set: what LookOf gives for a window that has none of the traits below.
    Plain = 0,
    OnTop = 1u << 0,          // stays on top
    Borderless = 1u << 1,     // no frame at all
    Tool = 1u << 2,           // tool window
    OwnCaptionBar = 1u << 3,  // a frame without the system title bar (the window draws its own caption bar)
    NoBorderIcons = 1u << 4,  // a title bar without minimise, maximise or close buttons
};

// What is expected of one window. Empty braces for a QSize make the invalid default size, which
// switches the matching size check off.
struct Shell {
    // A function and not a window, because the table is filled before main runs and a QWidget
    // cannot be built before the QApplication exists.
    std::unique_ptr<QWidget> (*make)();
    const char* objectName;
    const char* caption;
    QSize clientSize;  // invalid: the window keeps the size the toolkit gives it
    QSize minimum;     // invalid: no minimum of its own; equal to clientSize: a fixed size
    unsigned look;
    bool dialog;  // shown modally or as a dialog, so a QDialog
    // Stands last with a default, so that a row names a state only when its window does not start
    // in the normal one.
    Qt::WindowStates state = Qt::WindowNoState;
};

// Found by GoogleTest through the argument's type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const Shell& shell, std::ostream* out)
{
    *out << shell.objectName;
}

// Gives the window classes one common function type, so their addresses can stand in the same
// table. The result is owned through QWidget, whose virtual destructor destroys the real class.
template <typename T>
std::unique_ptr<QWidget> Make()
{
    return std::make_unique<T>();
}

// To add a window, add a row. f_zoom gives a minimum but no client size, so only its minimum is
// checked; f_info gives 270 x 135 for both and is therefore checked as a fixed size.
const Shell Shells[] = {
    {Make<Tf_io>, "f_io", "", {}, {}, Plain, false},
    {Make<Tf_averager>, "f_averager", "Frame Average", {}, {}, OnTop, false},
    {Make<Tf_grid>, "f_grid", "Grid Properties", {}, {}, OnTop | Borderless, true},
    {Make<Tf_keyer>, "f_keyer", "Zoetrix Chroma Key", {}, {}, OnTop | Borderless, false},
    {Make<Tf_onionSets>, "f_onionSets", "Onion Skin Blend Settings", {}, {}, OnTop | Borderless, false},
    {Make<Tf_zoom>, "f_zoom", "Zoom", {}, {251, 150}, OnTop | Tool, false},
    {Make<Tf_audioscope>, "f_audioscope", "Audioscope", {}, {}, Plain, false},
    {Make<Tf_filter>, "f_filter", "Filter", {}, {}, Plain, false},
    {Make<Tf_delWS>, "f_delWS", "Delete Workspace", {}, {}, Plain, true},
    {Make<Tf_resizer>, "f_resizer", "Different image size", {}, {}, NoBorderIcons, true},
    {Make<Tf_container>, "f_container", "Project Container", {678, 354}, {}, Borderless, true},
    {Make<Tf_dpSets>, "f_dpSets", "Instant Playback Settings", {}, {}, Borderless, true},
    {Make<Tf_MultiGrab>, "f_MultiGrab", "Multiple Frames", {}, {}, Plain, true},
    {Make<Tf_SeqEdit>, "f_SeqEdit", "", {}, {}, Plain, false},
    {Make<Tf_ramPlayer>, "f_ramPlayer", "RAM Player", {}, {}, OnTop | Borderless, true},
    {Make<Tf_MarkerPrefs>, "f_MarkerPrefs", "Marker Properties", {}, {}, Plain, true},
    {Make<Tf_Storage>, "f_Storage", "", {}, {}, Plain, false},
    {Make<Tf_gate>, "f_gate", "Welcome to Zoetrix!", {}, {}, NoBorderIcons, true},
    {Make<Tf_New>, "f_New", "", {}, {}, OnTop | NoBorderIcons, true},
    {Make<Tf_AVIWrite>, "f_AVIWrite", "Save sequence as AVI", {}, {}, OnTop, false},
    {Make<Tf_properties>, "f_properties", "Settings", {}, {}, OnTop | Borderless, true},
    {Make<Tf_info>, "f_info", "Grabber Info", {270, 135}, {270, 135}, OnTop | OwnCaptionBar, false},
    {Make<Tf_project>, "f_project", "", {}, {280, 150}, OnTop, false},
    {Make<Tf_timeLapse>, "f_timeLapse", "Time Lapse", {}, {}, OnTop, false},
    {Make<Tf_Sequence>, "f_Sequence", "Create new sequence", {432, 209}, {}, OnTop | Borderless, true},
    {Make<Tf_camera>, "f_camera", "Camera/VCR/Folder Monitor Preview", {}, {}, OnTop | OwnCaptionBar, false},
    {Make<Tf_xsheet>, "f_xsheet", "Zoetrix Lipsync Module", {}, {}, Plain, false},
    {Make<Tf_exportFX>, "f_exportFX", "X-Sequence to After Effects Exporter", {}, {}, OnTop, true},
    {Make<Tf_expFrames>, "f_expFrames", "X-Sequence Exporter", {}, {}, Plain, true},
    {Make<Tf_bigTC>, "f_bigTC", "Big TC Display", {}, {100, 50}, Tool, false},
    {Make<Tf_histogram>, "f_histogram", "Zoetrix - Histogram", {}, {}, OnTop, false},
    {Make<Tf_waveForm>, "f_waveForm", "Zoetrix - WaveForm Monitor", {}, {}, OnTop, false},
    {Make<Tf_rotoWindow>, "f_rotoWindow", "Rotoscope", {}, {300, 280}, OnTop | Tool, false},
    {Make<Tf_foldSet>, "f_foldSet", "Set Size Manually", {418, 213}, {}, OnTop | Borderless, true},
    {Make<TForm_CamSelect>, "Form_CamSelect", "Communication Settings", {}, {}, Plain, true},
    {Make<Tf_windowMIX>, "f_windowMIX", "Mix window", {}, {}, OwnCaptionBar, false},
    {Make<Tf_auxMonitor>, "f_auxMonitor", "Aux Monitor", {}, {}, OnTop | OwnCaptionBar, false},
    {Make<Tf_titler>, "f_titler", "Zoetrix - Leading Title Editor ", {}, {}, OnTop, true, Qt::WindowMaximized},
    {Make<Tf_evfgain>, "f_evfgain", "Zoetrix EVF Gain Control", {}, {}, OwnCaptionBar, false},
    {Make<Tf_simplePanel>, "f_simplePanel", "Zoetrix Transport Panel", {}, {}, Borderless, false},
    {Make<Tf_nikon>, "f_nikon", "", {}, {}, Plain, true},
};

// The result is compared as a whole, so a trait too many fails as surely as one missing.
unsigned LookOf(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    unsigned look = Plain;
    if (flags & Qt::WindowStaysOnTopHint)
        look |= OnTop;
    if (flags & Qt::FramelessWindowHint)
        look |= Borderless;
    // Compared as a whole type: Qt::Tool shares bits with the dialog and popup types, so testing
    // with & would also match those.
    if (window.windowType() == Qt::Tool)
        look |= Tool;
    // A frameless window counts as Borderless alone. Of the customised rest, one without a title
    // bar gets OwnCaptionBar, one with a title bar but no buttons gets NoBorderIcons, and one with
    // a title bar and some button gets neither.
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::FramelessWindowHint)) {
        if (!(flags & Qt::WindowTitleHint))
            look |= OwnCaptionBar;
        else if (!(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)))
            look |= NoBorderIcons;
    }
    return look;
}

class WindowShell : public testing::TestWithParam<Shell> {};

TEST_P(WindowShell, HasItsNameCaptionSizeAndFrame)
{
    const Shell& shell = GetParam();
    const std::unique_ptr<QWidget> window = shell.make();

    EXPECT_EQ(window->objectName(), shell.objectName);
    EXPECT_EQ(window->windowTitle(), shell.caption);
    EXPECT_TRUE(window->isWindow());
    // Qt sets this attribute on widgets by default, so each of these windows has to clear it.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << "only the main window ends the program";
    EXPECT_EQ(LookOf(*window), shell.look);
    // The cast gives null for a widget that is no QDialog, which turns the class question into a
    // bool to compare with the row.
    EXPECT_EQ(qobject_cast<QDialog*>(window.get()) != nullptr, shell.dialog);
    EXPECT_EQ(window->windowState(), shell.state);

    if (shell.clientSize.isValid()) {
        EXPECT_EQ(window->size(), shell.clientSize);
    }
    if (shell.minimum.isValid()) {
        EXPECT_EQ(window->minimumSize(), shell.minimum);
    }
    // A window is fixed only when its maximum equals its minimum, so the upper limit is looked at
    // as well.
    if (shell.minimum.isValid() && shell.minimum == shell.clientSize) {
        EXPECT_EQ(window->maximumSize(), shell.clientSize) << "a fixed border";
    }
    // Qt sets WA_Resized once a widget is given an explicit size, so a stray resize in a window
    // meant to keep the toolkit's size shows up here. Rows with just a minimum are left out.
    if (!shell.clientSize.isValid() && !shell.minimum.isValid()) {
        EXPECT_FALSE(window->testAttribute(Qt::WA_Resized)) << "no size of its own";
    }
}

// The frameless settings windows and dialogs carry a caption bar across their top that closes them.
TEST(CaptionBars, TheFramelessSettingsWindowsCloseByTheirCaptionBar)
{
    const struct {
        std::unique_ptr<QWidget> (*make)();
        const char* name;
    } windows[] = {{Make<Tf_onionSets>, "f_onionSets"},
                   {Make<Tf_keyer>, "f_keyer"},
                   {Make<Tf_ramPlayer>, "f_ramPlayer"},
                   {Make<Tf_dpSets>, "f_dpSets"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        const std::unique_ptr<QWidget> window = w.make();
        // Shown first: visibility and the laid-out positions compared below mean little for a
        // window that was not shown.
        window->show();
        const TCaptionBar* bar = window->findChild<TCaptionBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(bar->width(), window->width());
        // Direct children only, since a deeper widget's y is relative to its own parent and could
        // not be compared with the bar's height.
        for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != bar && child->isVisible())
                EXPECT_GE(child->y(), bar->height()) << child->metaObject()->className() << " "
                                                      << child->objectName().toStdString();
        bar->closeButton()->click();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(CaptionBars, TheInstantPlaybackSettingsNameTheirUnitsAfterTheSpins)
{
    Tf_dpSets window;
    window.show();
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    // Exactly two, one for each of the spin boxes checked below.
    EXPECT_EQ(texts.count("frame(s)."), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("last:"));
    EXPECT_TRUE(texts.contains("Live Camera show time:"));
    // Each unit stands right of its spin box.
    for (const QSpinBox* spin : {window.rse_last, window.rse_livetime}) {
        // One label is enough: it must read as the unit, start to the right of the spin box's left
        // edge, and have its centre less than one spin-box height above or below the box's centre.
        bool unit = false;
        for (const QLabel* label : window.findChildren<QLabel*>())
            unit |= label->text() == "frame(s)." && label->x() > spin->x() &&
                    std::abs(label->geometry().center().y() - spin->geometry().center().y()) < spin->height();
        EXPECT_TRUE(unit) << spin->objectName().toStdString();
    }
}

// The generator names each test after its window. GoogleTest takes only letters, digits and
// underscores there and wants the names unique, so a new row's object name must keep to that.
INSTANTIATE_TEST_SUITE_P(AllShells, WindowShell, testing::ValuesIn(Shells),
                         [](const testing::TestParamInfo<Shell>& info) { return std::string(info.param.objectName); });

}  // namespace
