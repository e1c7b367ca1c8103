/*
 * Checks when the still-camera dialog fills its list, using two simulated bodies named in an
 * environment variable. The fixture sets that variable before a dialog exists and clears it
 * afterwards, so the order is reset, configure, construct, show. Creating the dialog lists
 * nothing, the first show does the listing, and a listing asked for earlier takes its place.
 */
#include "capture/camera_select_window.h"
#include "capture/simulated_camera.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Simulated Canon bodies for the dialog to list; real ones stand aside while any is configured.
class CameraSelect : public testing::Test {
protected:
    void SetUp() override
    {
        simcam::Reset();
        qputenv("ZOETRIX_STILL_CAMERAS", "Left=canon:testsrc=size=64x48;Right=canon:testsrc=size=64x48");
    }
    void TearDown() override
    {
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        simcam::Reset();
    }
};

TEST_F(CameraSelect, TheCamerasAreListedWhenTheDialogIsFirstShown)
{
    TForm_CamSelect dialog;
    EXPECT_EQ(dialog.ComboBox_CamList->count(), 0) << "creating the dialog loads no camera driver";
    dialog.show();
    ASSERT_EQ(dialog.ComboBox_CamList->count(), 2);
    EXPECT_EQ(dialog.ComboBox_CamList->itemText(0).toStdString(), "Left");
    EXPECT_EQ(dialog.ComboBox_CamList->itemText(1).toStdString(), "Right");
    EXPECT_EQ(dialog.ComboBox_CamList->currentIndex(), 0);
    EXPECT_EQ(dialog.SelectedSource.description.toStdString(), "Left");
    EXPECT_EQ(dialog.DeviceNames, QStringList({"Left", "Right"}));

    // Shown again, the dialog keeps its list; only a listing asked for lists again.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.DeviceNames, QStringList({"Left", "Right"}));
    dialog.EnumerateDevices();
    EXPECT_EQ(dialog.ComboBox_CamList->count(), 2);
    // An explicit listing refills the combo box, which stays at two entries, but appends to
    // DeviceNames, so that list grows from two names to four.
    EXPECT_EQ(dialog.DeviceNames, QStringList({"Left", "Right", "Left", "Right"}));
}

TEST_F(CameraSelect, AListingAskedForBeforeTheFirstShowIsNotRepeatedByIt)
{
    TForm_CamSelect dialog;
    dialog.EnumerateDevices();
    dialog.show();
    EXPECT_EQ(dialog.ComboBox_CamList->count(), 2);
    EXPECT_EQ(dialog.DeviceNames, QStringList({"Left", "Right"}));
}

}  // namespace
