#include "project/settings_window.h"

#include "core/lpt_remote.h"
#include "project/program_settings.h"
#include "project/project_file.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QTimer>

namespace {
template <typename T, typename... Args>
T* Named(QWidget* parent, const QString& name, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}
}  // namespace

Tf_properties::Tf_properties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_properties");
    setWindowTitle("Settings");
    setAttribute(Qt::WA_QuitOnClose, false);

    rb_video = Named<QRadioButton>(this, "rb_video", "Video");
    rb_twain = Named<QRadioButton>(this, "rb_twain", "TWAIN");
    rb_folder = Named<QRadioButton>(this, "rb_folder", "Folder");
    rb_video->setChecked(true);
    cb_vRef = Named<QCheckBox>(this, "cb_vRef", "Video reference");
    cb_UseMulti = Named<QCheckBox>(this, "cb_UseMulti", "Multi-exposure");
    cb_RS = Named<QCheckBox>(this, "cb_RS", "Use RS remote");
    cb_checkUpdate = Named<QCheckBox>(this, "cb_checkUpdate", "Check for updates on startup");
    cb_checkUpdate->setChecked(true);
    l_currUser = Named<QLabel>(this, "l_currUser");

    // The device and folder buttons form groups of their own, apart from the source buttons.
    auto* devices = new QWidget(this);
    rb_cap1 = Named<QRadioButton>(devices, "rb_cap1", "No Device");
    rb_cap2 = Named<QRadioButton>(devices, "rb_cap2", "No Device");
    rb_cap3 = Named<QRadioButton>(devices, "rb_cap3", "No Device");
    rb_cap4 = Named<QRadioButton>(devices, "rb_cap4", "No Device");
    auto* folders = new QWidget(this);
    rb_fold1 = Named<QRadioButton>(folders, "rb_fold1", "F1");
    rb_fold2 = Named<QRadioButton>(folders, "rb_fold2", "F2");
    rb_fold3 = Named<QRadioButton>(folders, "rb_fold3", "F3");
    rb_fold4 = Named<QRadioButton>(folders, "rb_fold4", "F4");
    m_folder1 = Named<QPlainTextEdit>(this, "m_folder1");
    m_folder2 = Named<QPlainTextEdit>(this, "m_folder2");
    m_folder3 = Named<QPlainTextEdit>(this, "m_folder3");
    m_folder4 = Named<QPlainTextEdit>(this, "m_folder4");
    for (QPlainTextEdit* folder : {m_folder1, m_folder2, m_folder3, m_folder4})
        folder->setPlainText("-");
    l_flWidth1 = Named<QLabel>(this, "l_flWidth1", "-");
    l_flWidth2 = Named<QLabel>(this, "l_flWidth2", "-");
    l_flWidth3 = Named<QLabel>(this, "l_flWidth3", "-");
    l_flWidth4 = Named<QLabel>(this, "l_flWidth4", "-");
    l_flHeight1 = Named<QLabel>(this, "l_flHeight1", "-");
    l_flHeight2 = Named<QLabel>(this, "l_flHeight2", "-");
    l_flHeight3 = Named<QLabel>(this, "l_flHeight3", "-");
    l_flHeight4 = Named<QLabel>(this, "l_flHeight4", "-");
    l_filewarn1 = Named<QLabel>(this, "l_filewarn1", "NO FOLDER SET");
    l_filewarn2 = Named<QLabel>(this, "l_filewarn2", "NO FOLDER SET");
    l_filewarn3 = Named<QLabel>(this, "l_filewarn3", "NO FOLDER SET");
    l_filewarn4 = Named<QLabel>(this, "l_filewarn4", "NO FOLDER SET");

    cb_playbackFPS = Named<QComboBox>(this, "cb_playbackFPS");
    cb_playbackFPS->addItems(project_file::PlaybackRates());
    cb_playbackFPS->setCurrentText("24");
    cb_VCRCam = Named<QCheckBox>(this, "cb_VCRCam", "Show DV VCR Transport Panel in Camera Window");
    cb_forceexit = Named<QCheckBox>(this, "cb_forceexit", "Exit application without prompt");
    cb_pc = Named<QCheckBox>(this, "cb_pc", "PC Speaker Beep");
    cb_tl = Named<QCheckBox>(this, "cb_tl", "Sound at Time Lapse");
    cb_rcSound = Named<QCheckBox>(this, "cb_rcSound", "Sound at RS Remote");
    cb_centercross = Named<QCheckBox>(this, "cb_centercross", "Show Center Cross");
    cb_centerlines = Named<QCheckBox>(this, "cb_centerlines", "Show Center Lines");
    cb_titlesafe = Named<QCheckBox>(this, "cb_titlesafe", "Show Title Safe");
    cb_bContour = Named<QCheckBox>(this, "cb_bContour", "Show Black Contour");
    for (QCheckBox* overlay : {cb_centercross, cb_centerlines, cb_titlesafe, cb_bContour})
        overlay->setChecked(true);
    rx_OverlayMaskOpacity = Named<QSlider>(this, "rx_OverlayMaskOpacity");
    rx_OverlayMaskOpacity->setOrientation(Qt::Horizontal);
    rx_OverlayMaskOpacity->setRange(0, 100);
    rx_OverlayMaskOpacity->setValue(70);
    cb_progBut = Named<QCheckBox>(this, "cb_progBut", "Show Program Mode on Transport Button");

    ZTXSerialPort1 = new QSerialPort(program_settings::SerialPortSettings().Port, this);
    ZTXSerialPort1->setObjectName("ZTXSerialPort1");
    t_serial = new QTimer(this);
    t_serial->setObjectName("t_serial");
    t_serial->setInterval(500);

    cb_rc = Named<QCheckBox>(this, "cb_rc", "Use LPT remote controller");
    // Switch n runs command n - 1 until the settings file says otherwise.
    auto switchList = [this](int n) {
        auto* list = Named<QComboBox>(this, "cb_rc" + QString::number(n));
        list->addItems(lpt_remote::CommandNames());
        list->setCurrentIndex(n - 1);
        return list;
    };
    cb_rc1 = switchList(1);
    cb_rc2 = switchList(2);
    cb_rc3 = switchList(3);
    cb_rc4 = switchList(4);
    l_LCT1 = Named<QLabel>(this, "l_LCT1");
    l_LCT2 = Named<QLabel>(this, "l_LCT2");
    l_LCT3 = Named<QLabel>(this, "l_LCT3");
    l_LCT4 = Named<QLabel>(this, "l_LCT4");
    l_neutral = Named<QLabel>(this, "l_neutral", "Neutral State:");

    // A plain column until the window gets its pages.
    auto* options = new QVBoxLayout(this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             cb_playbackFPS, cb_VCRCam, cb_forceexit, cb_pc, cb_tl, cb_rcSound, cb_rc, cb_rc1, l_LCT1, cb_rc2,
             l_LCT2, cb_rc3, l_LCT3, cb_rc4, l_LCT4, l_neutral})
        options->addWidget(control);
}

void Tf_properties::SelectSetupMode(int) {}

void Tf_properties::rb_twainClick() {}

void Tf_properties::rb_folderClick() {}

void Tf_properties::rb_WZvideoClick() {}

void Tf_properties::Button1Click() {}

void Tf_properties::AssignSound(int, const QString&) {}

void Tf_properties::FillShortcutLists(int) {}

bool Tf_properties::CheckFolderMonitors(bool) { return true; }

void Tf_properties::ShowSerialSettings(const QString&) {}
