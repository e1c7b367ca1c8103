#include "project/settings_window.h"

#include "core/lpt_remote.h"
#include "project/project_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

}  // namespace

TEST(SettingsWindow, OptionBoxesHaveTheirNamesCaptionsAndDefaults)
{
    Tf_properties window;
    struct Case {
        QCheckBox* box;
        const char* name;
        const char* caption;
        bool checked;
    };
    const Case cases[] = {
        {window.cb_VCRCam, "cb_VCRCam", "Show DV VCR Transport Panel in Camera Window", false},
        {window.cb_forceexit, "cb_forceexit", "Exit application without prompt", false},
        {window.cb_pc, "cb_pc", "PC Speaker Beep", false},
        {window.cb_tl, "cb_tl", "Sound at Time Lapse", false},
        {window.cb_rcSound, "cb_rcSound", "Sound at RS Remote", false},
        {window.cb_rc, "cb_rc", "Use LPT remote controller", false},
        {window.cb_checkUpdate, "cb_checkUpdate", "Check for updates on startup", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->objectName(), c.name);
        EXPECT_EQ(c.box->text(), c.caption) << c.name;
        EXPECT_EQ(c.box->isChecked(), c.checked) << c.name;
        EXPECT_EQ(c.box->window(), &window) << c.name;
    }
}

TEST(SettingsWindow, PlaybackRateStartsAt24)
{
    Tf_properties window;
    EXPECT_EQ(window.cb_playbackFPS->objectName(), "cb_playbackFPS");
    EXPECT_EQ(Items(window.cb_playbackFPS), project_file::PlaybackRates());
    EXPECT_EQ(window.cb_playbackFPS->currentText(), "24");
}

TEST(SettingsWindow, EachSwitchStartsWithItsOwnCommand)
{
    Tf_properties window;
    QComboBox* const lists[] = {window.cb_rc1, window.cb_rc2, window.cb_rc3, window.cb_rc4};
    QLabel* const states[] = {window.l_LCT1, window.l_LCT2, window.l_LCT3, window.l_LCT4};
    for (int n = 0; n < 4; ++n) {
        const QString number = QString::number(n + 1);
        EXPECT_EQ(lists[n]->objectName(), "cb_rc" + number);
        EXPECT_EQ(Items(lists[n]), lpt_remote::CommandNames());
        EXPECT_EQ(lists[n]->currentIndex(), n);
        EXPECT_EQ(states[n]->objectName(), "l_LCT" + number);
    }
    EXPECT_EQ(window.l_neutral->objectName(), "l_neutral");
    EXPECT_EQ(window.l_neutral->text(), "Neutral State:");
}

TEST(SettingsWindow, SerialRemoteIsClosedAndItsPollOff)
{
    Tf_properties window;
    EXPECT_EQ(window.ZTXSerialPort1->objectName(), "ZTXSerialPort1");
    EXPECT_EQ(window.ZTXSerialPort1->portName(), "ttyS1");
    EXPECT_FALSE(window.ZTXSerialPort1->isOpen());
    EXPECT_EQ(window.t_serial->objectName(), "t_serial");
    EXPECT_EQ(window.t_serial->interval(), 500);
    EXPECT_FALSE(window.t_serial->isActive());
}
