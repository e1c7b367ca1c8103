/*
 * Checks how the size dialog derives a height from a width, first as a bare calculation and then
 * through its controls, where OK and Escape leave their result in ImageWidth and ImageHeight.
 */
#include "project/set_size_window.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

TEST(SetSize, HeightFollowsTheWidthInTheRatioRoundedHalfToEven)
{
    struct Case {
        qint32 width;
        long double ratio;
        qint32 height;
    };
    // Two cases land on a half: 302 * 3 / 4 is 226.5 and goes down to 226, while 306 * 3 / 4 is
    // 229.5 and goes up to 230.
    const Case cases[] = {
        {1000, foldset::Ratio32, 667}, {1000, foldset::Ratio43, 750}, {302, foldset::Ratio43, 226},
        {306, foldset::Ratio43, 230},  {301, foldset::Ratio32, 201},  {10000, foldset::Ratio43, 7500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foldset::HeightForWidth(c.width, c.ratio), c.height) << c.width;
}

TEST(SetSize, WidthChangesDriveTheHeightUnlessUserIsChecked)
{
    Tf_foldSet dialog;
    EXPECT_EQ(dialog.rse_width->value(), 300);
    EXPECT_EQ(dialog.rse_height->value(), 200);
    EXPECT_FALSE(dialog.rse_height->isEnabled());
    EXPECT_TRUE(dialog.rb_r32->isChecked());
    EXPECT_EQ(dialog.cb_presets->count(), 5);

    dialog.cb_presets->setCurrentIndex(2);
    dialog.rse_width->setValue(1000);
    EXPECT_EQ(dialog.rse_height->value(), 667);
    EXPECT_EQ(dialog.cb_presets->currentText(), "User Defined");

    dialog.rb_r43->setChecked(true);
    EXPECT_EQ(dialog.rse_height->value(), 667) << "only a width change recomputes";
    // 1001 * 3 / 4 is 750.75, so the new ratio shows as 751.
    dialog.rse_width->setValue(1001);
    EXPECT_EQ(dialog.rse_height->value(), 751);

    dialog.rb_ruser->setChecked(true);
    dialog.rse_width->setValue(2000);
    EXPECT_EQ(dialog.rse_height->value(), 751);
    EXPECT_FALSE(dialog.rse_height->isEnabled());

    dialog.b_oktClick();
    EXPECT_EQ(dialog.ImageWidth, 2000);
    EXPECT_EQ(dialog.ImageHeight, 751);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Rejecting after an accept must wipe the accepted size, or a caller would read 2000 x 751
    // from a cancelled dialog.
    dialog.reject();  // Escape
    EXPECT_EQ(dialog.ImageWidth, -1);
    EXPECT_EQ(dialog.ImageHeight, -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
