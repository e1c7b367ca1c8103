/*
 * Checks the rules behind the device settings window: which editor a control gets, how a value is
 * fitted to the control's range and step, and how a pixel format code is spelled. These are tested
 * as plain functions on hand-made controls, without a device. The last test builds the window
 * itself for sources that have no usable device node and looks for the notice on its pages.
 */
#include "capture/device_settings.h"
#include "capture/device_settings_window.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

v4l2::Control Make(v4l2::Control::Kind kind, qint32 minimum, qint32 maximum, qint32 step)
{
    v4l2::Control c;
    c.kind = kind;
    c.minimum = minimum;
    c.maximum = maximum;
    c.step = step;
    return c;
}

}  // namespace

TEST(DeviceSettings, EachControlKindGetsItsEditor)
{
    using Kind = v4l2::Control::Kind;
    using device_settings::Editor;
    v4l2::Control menu = Make(Kind::Menu, 0, 2, 1);
    // A range of 0 to 2 is not enough for a menu; it becomes a list only once it has items. The
    // items may leave gaps, as the missing 1 below does.
    EXPECT_EQ(device_settings::EditorFor(menu), Editor::None) << "a menu without items";
    menu.menu = {{0, "Manual"}, {2, "Auto"}};
    struct Case {
        v4l2::Control control;
        Editor editor;
    };
    // An integer whose minimum equals its maximum, such as 5 to 5, leaves nothing to choose and
    // gets no editor.
    const Case cases[] = {
        {Make(Kind::Integer, 0, 255, 1), Editor::Slider}, {Make(Kind::Integer, 5, 5, 1), Editor::None},
        {Make(Kind::Boolean, 0, 1, 1), Editor::Check},     {menu, Editor::List},
        {Make(Kind::Button, 0, 0, 1), Editor::Button},     {Make(Kind::Other, 0, 9, 1), Editor::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device_settings::EditorFor(c.control), c.editor) << int(c.control.kind);
}

TEST(DeviceSettings, ValuesAreKeptInRangeAndOnTheStep)
{
    const v4l2::Control c = Make(v4l2::Control::Kind::Integer, -10, 20, 4);
    struct Case {
        qint64 value;
        qint32 snapped;
    };
    // Steps count from the minimum and round down: -7 is 3 above -10, less than one step, so it
    // falls back to -10, while 19 gives 7 whole steps, -10 + 28 = 18. The maximum 20 is not on a
    // step and also becomes 18. The 2^40 case needs the range check before any narrowing to 32
    // bits, which would turn it into 0.
    const Case cases[] = {{-10, -10}, {-7, -10}, {-6, -6}, {19, 18}, {20, 18}, {500, 18}, {-500, -10},
                          {qint64(1) << 40, 18}};
    for (const Case& k : cases)
        EXPECT_EQ(device_settings::SnapValue(c, k.value), k.snapped) << k.value;
    EXPECT_EQ(device_settings::SnapValue(Make(v4l2::Control::Kind::Integer, 0, 10, 0), 7), 7) << "no step is 1";
}

TEST(DeviceSettings, FourccsReadAsTheirLetters)
{
    // The lowest byte is the first letter: 0x59, 0x55, 0x59, 0x56 read YUYV. Bytes that do not
    // print, such as 0x01 and 0x00 below, show as dots.
    EXPECT_EQ(device_settings::FourccText(0x56595559).toStdString(), "YUYV");
    EXPECT_EQ(device_settings::FourccText(0x47504A4D).toStdString(), "MJPG");
    EXPECT_EQ(device_settings::FourccText(0x00325A01).toStdString(), ".Z2.");
}

// A test device, or a node that is not there, has nothing to set: every page says so.
TEST(DeviceSettings, ASourceWithoutADeviceNodeShowsThatItHasNone)
{
    const videodevices::Device devices[] = {{"Card", "lavfi", "testsrc2"},
                                            {"Gone", "video4linux2", "/nonexistent/video9"}};
    for (const videodevices::Device& device : devices) {
        SCOPED_TRACE(device.name.toStdString());
        TDeviceSettings window(device);
        ASSERT_EQ(window.pages->count(), 3);
        for (int i = 0; i < 3; ++i) {
            const auto* none = window.pages->widget(i)->findChild<QLabel*>("l_none");
            ASSERT_NE(none, nullptr) << i;
            EXPECT_EQ(none->text(), NoDeviceSettingsText);
        }
        EXPECT_EQ(window.pages->tabText(int(DeviceSettingsPage::Formats)).toStdString(), "Video Format");
    }
    // The path is kept even when the node does not exist; only a source that is no video4linux2
    // device has an empty one.
    EXPECT_TRUE(TDeviceSettings(devices[0]).NodePath().isEmpty());
    EXPECT_EQ(TDeviceSettings(devices[1]).NodePath().toStdString(), "/nonexistent/video9");
}
