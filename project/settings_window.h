#pragma once

#include "capture/device_settings_window.h"
#include "model/options.h"
#include "project/command_table.h"
#include "project/program_settings.h"
#include "project/project_file.h"
#include "project/project_windows.h"
#include "project/settings_plan.h"
#include "project/settings_steps.h"
#include "project/settings_view.h"
#include "project/side_files.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSerialPort;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TListView;
namespace platform {
class SerialPieces;
}

// The settings window: its controls are the program's options; the program's one publishes those the
// other windows read to model::options().
class Tf_properties : public QDialog, public SettingsSteps, public SettingsView {
    Q_OBJECT
public:
    explicit Tf_properties(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }
    ~Tf_properties() override;

    // This is the program's settings window: the values other windows read go to model::options() now
    // and at every change, until it is destroyed.
    void PublishOptions();
    model::OptionValues ShownOptions() const;
    // The controls are the options store's: what they show goes into the store, after every change the
    // user makes and after the window's own routines set its labels.
    void WriteBack();

    QLabel* l_header;
    QTabWidget* PageControl1;
    QPushButton* b_setDevice;  // "&OK"
    QPushButton* b_close;      // "&Cancel" / "&Close"

    // --- Source panel: video (capture devices), TWAIN or monitored folders; a video reference beside a
    // still source; the setup modes and their panel buttons.
    QWidget* p_sources;
    QGroupBox* rg_source;
    QRadioButton* rb_video;
    QRadioButton* rb_twain;
    QRadioButton* rb_folder;
    QWidget* p_vref;
    QCheckBox* cb_vRef;
    QWidget* p_wizard;
    std::array<QRadioButton*, 7> setupModes;  // rb_WZvideo .. rb_WZtwain, modes 1..7
    QRadioButton* rb_WZvideo;
    QRadioButton* rb_WZcanon;
    QRadioButton* rb_WZcanonLV;
    QRadioButton* rb_WZCanonVideo;
    QRadioButton* rb_WZfolder;
    QRadioButton* rb_WZfolderVideo;
    QRadioButton* rb_WZtwain;
    QPushButton* b_capDev;
    QPushButton* b_FMdev;

    // --- Capture Settings page: video panel
    QWidget* p_svideo;
    QComboBox* cb_capDevices;
    QRadioButton* rb_cap1;
    QRadioButton* rb_cap2;
    QRadioButton* rb_cap3;
    QRadioButton* rb_cap4;
    QSpinBox* rsb_vsrc;
    QLabel* l_source;
    QPushButton* b_setCurr;
    QPushButton* b_refresh;
    QWidget* p_capSets;
    QPushButton* b_vInput;
    QComboBox* cb_input;  // the open device's inputs (its crossbar routes)
    QPushButton* b_capturepin;
    QPushButton* b_devSettings;
    QCheckBox* cb_preventBlack;
    QWidget* p_vfw;
    QPushButton* b_vfwDisplay;
    QPushButton* b_vfwSource;
    QPushButton* b_vfwFormat;
    QGroupBox* rg_dvres;
    QButtonGroup* rg_dvresButtons;  // "Full", "Half", "Quarter", "DC" as ids 0..3
    QCheckBox* cb_Preview;
    // TWAIN panel
    QWidget* p_sTwain;
    QLabel* l_twainW;
    QLabel* l_twainH;
    QLabel* l_twainD;
    QLabel* l_TWAINDpi;
    QLabel* l_TwainDev;
    QPushButton* b_twainTest;
    QPushButton* Button3;  // "Select TWAIN"
    // Folder panel: the four monitored folders with their picture sizes and cameras
    QWidget* p_sFolder;
    QRadioButton* rb_fold1;
    QRadioButton* rb_fold2;
    QRadioButton* rb_fold3;
    QRadioButton* rb_fold4;
    QPlainTextEdit* m_folder1;
    QPlainTextEdit* m_folder2;
    QPlainTextEdit* m_folder3;
    QPlainTextEdit* m_folder4;
    QLabel* l_flWidth1;
    QLabel* l_flWidth2;
    QLabel* l_flWidth3;
    QLabel* l_flWidth4;
    QLabel* l_flHeight1;
    QLabel* l_flHeight2;
    QLabel* l_flHeight3;
    QLabel* l_flHeight4;
    QLabel* l_filewarn1;
    QLabel* l_filewarn2;
    QLabel* l_filewarn3;
    QLabel* l_filewarn4;
    QComboBox* cb_camF1;
    QComboBox* cb_camF2;
    QComboBox* cb_camF3;
    QComboBox* cb_camF4;
    QSpinBox* rsb_fsrc;
    QLabel* l_fmons;
    QPushButton* b_sfolder;
    QPushButton* b_oFolder;
    QCheckBox* cb_justfile;
    QCheckBox* cb_ignorethb;
    QCheckBox* cb_backup;
    QRadioButton* rb_folderCopy;
    QRadioButton* rb_folderMove;
    // FPS panel
    QDoubleSpinBox* rse_FPSBase;
    QComboBox* cb_playbackFPS;  // the playback rate, one of project_file::PlaybackRates()
    // DSLR panel
    QWidget* p_canon;
    QLabel* li_imgQMain;
    QLabel* li_imgQSec;
    QComboBox* IQComboBox;
    QComboBox* AvComboBox;
    QComboBox* TvComboBox;
    QComboBox* ISOComboBox;
    QLabel* lb_wb;
    QPushButton* b_wbL;
    QPushButton* b_wbR;
    QLabel* l_propCurrCam;
    QPushButton* b_release;
    QPushButton* b_connect;
    QPushButton* b_reset;

    // --- Multi-Exposure page
    QCheckBox* cb_UseMulti;
    TListView* lv_exposures;
    QComboBox* cb_MultishotsNum;
    QComboBox* cb_stops;
    QPushButton* b_applyAB;
    QComboBox* cb_ExpTV;
    QPushButton* b_setTV;
    QPushButton* b_setNumExposure;
    QRadioButton* rb_exposureAuto;
    QRadioButton* rb_exposureManual;
    QDoubleSpinBox* se_exposureDelay;

    // --- Program page
    QCheckBox* cb_kvoTitle;
    QCheckBox* cb_fmanag;
    QCheckBox* cb_showAver;
    QCheckBox* cb_progBut;
    QCheckBox* cb_VCRCam;
    QCheckBox* cb_blank;
    QCheckBox* cb_pDir;
    QCheckBox* cb_centercross;
    QCheckBox* cb_centerlines;
    QCheckBox* cb_titlesafe;
    QCheckBox* cb_bContour;
    QSlider* rx_OverlayMaskOpacity;
    QLabel* l_OMTQ;
    QCheckBox* cb_forceexit;
    QCheckBox* cb_useEVFaoff;
    QSpinBox* rse_EVFaOff;
    QSlider* rs_prevJPEGQ;
    QLabel* l_prevJPEGQ;
    QLabel* l_lowRam;
    QToolButton* RxSpinButton1Up;
    QToolButton* RxSpinButton1Down;
    QLabel* l_lowDisk;
    QToolButton* RxSpinButton2Up;
    QToolButton* RxSpinButton2Down;
    QLineEdit* e_proxyW;
    QLineEdit* e_proxyH;
    QComboBox* cb_proxyPreset;
    QCheckBox* cb_limitsize;  // hidden: the project file's width-limit switch
    QCheckBox* cb_checkUpdate;

    // --- Sound page: cue sound switches and the four slots (0 grab, 1 remote, 2 averaging, 3 grabbed)
    QCheckBox* cb_pc;
    QCheckBox* cb_file;
    QCheckBox* cb_tl;
    QCheckBox* cb_aver;
    QCheckBox* cb_rcSound;
    std::array<QPushButton*, 4> soundPlay;    // b1, b3, b2, b4
    std::array<QPushButton*, 4> soundChoose;  // bb1, bb3, bb2, bb4
    std::array<QLabel*, 4> soundLabel;        // l_grab, l_remote, l_aver, l_grabbed
    std::array<QLineEdit*, 4> soundFile;      // e_grab, e_remote, e_aver, e_grabbed
    QLineEdit* e_grab;
    QLineEdit* e_remote;
    QLineEdit* e_aver;
    QLineEdit* e_grabbed;
    QMenu* pm_adef1;

    // --- Users page
    QLabel* l_currUser;  // the current user's name
    QListWidget* lb_Users;
    QLineEdit* e_newuser;
    QPushButton* b_addUser;
    QPushButton* b_switchUser;
    QPushButton* b_renameUser;

    // --- Shortcuts and LPT Remote pages
    QCheckBox* cb_RS;  // "Use RS remote"
    QSerialPort* ZTXSerialPort1;
    QTimer* t_serial;
    QCheckBox* cb_rc;
    QComboBox* cb_rc1;
    QComboBox* cb_rc2;
    QComboBox* cb_rc3;
    QComboBox* cb_rc4;
    QLabel* l_LCT1;
    QLabel* l_LCT2;
    QLabel* l_LCT3;
    QLabel* l_LCT4;
    QLabel* l_neutral;
    // The command table as shown (its rows are f_io->lv_hotkeys), the key editor and the RS texts.
    TListView* lv_hotkeys;
    command_table::Groups lve;  // the group lists lve0, lve1, lve2
    QStringList lb_midi;        // the RS notes
    QComboBox* ComboBox1;       // keys with a text form, each item's data its key code
    QCheckBox* CheckBox1;       // "Ctrl"
    QCheckBox* CheckBox2;       // "Shift"
    QCheckBox* CheckBox3;       // "Alt"
    QLabel* l_change;
    QPushButton* b_setHot;
    QPushButton* b_blearHot;
    QLabel* l_findMenu;
    QComboBox* cb_menus;
    QToolButton* sb_print_shortuts;
    QLineEdit* e_RSIn;
    QLineEdit* e_RSOut;
    QPushButton* b_setNote;
    QPushButton* b_clearNote;
    QPushButton* b_rsSettings;
    QWidget* p_rsSettings;
    QPushButton* b_rsSetClose;
    QComboBox* CBPort;
    QComboBox* CBBaud;
    QComboBox* CBData;
    QComboBox* CBStop;
    QComboBox* CBParity;
    QComboBox* CBFlow;
    platform::SerialPieces* serialPieces;  // what the port received, cut into command texts

    // The EVF auto-off tick, every 10 s.
    QTimer* tm_evfoff;

    // The multi-exposure page: automatic or manual, the delay and the exposure rows, as the .mex files
    // hold them.
    side_files::ExposureSettings Exposures;
    // The camera of each folder stream (a permutation of 0..3).
    std::array<qint32, 4> CameraBinding{0, 1, 2, 3};
    // What Show kept for Cancel.
    settings_plan::ShownChoices Kept;

    // --- Options as the settings files hold them
    void ShowProgramSettings(const program_settings::ProgramSettings& s);
    void TakeProgramSettings(program_settings::ProgramSettings& s) const;
    void ShowProjectSettings(const project_file::ProjectSettings::Properties& p);
    void TakeProjectSettings(project_file::ProjectSettings::Properties& p) const;

    // --- Show, OK, Cancel
    void FormShow();
    void Button1Click() override;  // OK; also run by the project reader with ApplyingProjectSettings set
    void b_closeClick();
    void PageControl1Change();

    // --- Capture setup
    void SelectSetupMode(int mode) override;
    void ApplySetupMode(int mode);
    void SetupModeClick(int mode);
    void rb_WZvideoClick();
    void rb_videoClick();
    void rb_twainClick() override;
    void rb_folderClick() override;
    void b_capDevClick();
    void b_FMdevClick();
    void FillDeviceList();
    void cb_capDevicesChange();
    void StreamClick(int stream);
    void SelectStreamDevice();
    void b_setCurrClick();
    // The chosen device's own settings at their page, then "Set" again.
    void b_devSettingsClick();
    void b_capturepinClick();
    void b_vInputClick();
    void ShowDeviceSettings(DeviceSettingsPage page);
    // The device of the device list's choice; one without a V4L2 node has no settings of its own.
    videodevices::Device ChosenDevice() const;
    void b_refreshClick();
    void ApplyCaptureSource() override;
    void UpdateStreamCounts();
    void FolderStreamClick(int stream);
    void RefreshFolderStream(int stream);
    void UpdateFolderWarning();
    void b_sfolderClick();
    void b_oFolderClick();
    void b_twainTestClick();
    bool CheckFolderMonitors(bool silent);
    void CameraBindingChange();
    // The camera-function lists' items as the project's .cam file holds them (-1 for none).
    void TakeCameraFunctions(const std::array<qint32, 4>& items) override;
    void SyncCameraControls() override;
    void b_releaseClick();
    void ConnectBoundCamera();

    // --- Multi-exposure
    void b_setNumExposureClick();
    void b_applyABClick();
    void b_setTVClick();
    void cb_MultishotsNumChange();
    void ShowExposures();
    void ShowExposures(const side_files::ExposureSettings& settings) override;
    // The page as the project's multi-exposure file holds it.
    side_files::ExposureSettings ShownExposures() const override;
    QString CaptureDeviceName() const override;
    void ClearSourceButtons() override;

    // --- Program page
    void RxSpinButton1Click(bool up);
    void RxSpinButton2Click(bool up);
    void cb_proxyPresetChange();
    void e_proxyWChange();
    void e_proxyWExit();
    void rse_FPSBaseChange();
    void tm_evfoffTimer();

    // --- Sound page: gives a slot its wave file; an empty or unloadable file is the built-in sound.
    void AssignSound(int slot, const QString& file) override;
    void ChooseSound(int slot);

    // --- Users page
    void e_newuserChange();
    void lb_UsersClick();
    void b_addUserClick();
    void b_switchUserClick();
    void b_renameUserClick();

    // --- Shortcuts page
    // Builds the page's controls and connects them (at creation).
    void CreateShortcutsPage(QWidget* page, QFormLayout* form);
    // Rebuilds the command table's lists and applies them to the main menu: 0 read the menu, 1 apply the
    // marked rows, 2 detach, 3 apply every row, 4 a shortcut file was loaded, 5 rebuild only.
    void FillShortcutLists(int mode) override;
    void ApplyMenuShortcuts(int mode);
    void StoreShortcutNotes();
    void RestoreShortcutNotes();
    void SplitShortcutGroups();
    void ShowCommandTable();
    void UpdateKeyLabel();
    void lv_hotkeysClick();
    void SelectKey(int code);
    void b_setHotClick();
    void b_blearHotClick();
    void cb_menusChange();
    void l_findMenuClick();
    void b_setNoteClick();
    void b_clearNoteClick();
    void sb_print_shortutsClick();
    // --- The serial remote's port and poll
    // Shows the stored settings of the port (named as given) and whether it is open.
    void ShowSerialSettings(const QString& port);
    // Reopens the port with the panel's settings; false when they were refused.
    bool ApplySerialSettings();
    void b_rsSetCloseClick();
    void cb_RSClick();
    void PurgeRemotePort() override;
    // Opens the port with the stored settings; false (and a message) when it cannot be.
    bool OpenRemotePort(const program_settings::SerialPortSettings& settings);
    void t_serialTimer();
    // Runs the command whose RS In is the piece's text, if any.
    void RunSerialPiece(const QByteArray& piece);

    // --- What the capture side and the main window ask of it (settings_window_capture.cpp)
    bool Showing() const override;
    void ListVideoInputs(const QStringList& names, int current) override;
    void EnableVideoInput(bool enabled) override;
    void ShowCurrentCamera(const QString& name) override;
    void ListCameras(const QStringList& names) override;
    void SelectFirstCamera() override;
    void TakeExposuresFromTv(const QString& tv) override;
    void ShowSwitchTest(quint8 status, const lpt_remote::StatusStep& step) override;
    // The capture choices as the controls show them.
    model::CaptureChoices ShownCaptureChoices() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // a click on "Find Menu:"

private:
    std::array<QRadioButton*, 4> Streams() const { return {rb_cap1, rb_cap2, rb_cap3, rb_cap4}; }
    std::array<QRadioButton*, 4> FolderButtons() const { return {rb_fold1, rb_fold2, rb_fold3, rb_fold4}; }
    std::array<QPlainTextEdit*, 4> Folders() const { return {m_folder1, m_folder2, m_folder3, m_folder4}; }
    std::array<QLabel*, 4> Widths() const { return {l_flWidth1, l_flWidth2, l_flWidth3, l_flWidth4}; }
    std::array<QLabel*, 4> Heights() const { return {l_flHeight1, l_flHeight2, l_flHeight3, l_flHeight4}; }
    std::array<QLabel*, 4> Warnings() const { return {l_filewarn1, l_filewarn2, l_filewarn3, l_filewarn4}; }
    std::array<QComboBox*, 4> Cameras() const { return {cb_camF1, cb_camF2, cb_camF3, cb_camF4}; }
    project_file::SourceKind Source() const;
    void SetSource(project_file::SourceKind kind);
    void ShowPanels(bool video, bool folder, bool twain);
    void ShowLowWarnings();
    void ShowCameraBinding();
    bool ApplySource();  // OK's source branch; false when it refused
    bool ApplyVideoSource();
    bool ApplyTwainSource();
    bool ApplyFolderSource();
    void SaveCommandTable();
    bool bindingCameras_ = false;  // the combos are being set from the binding
    void MergeShortcutGroups(bool restoreNotes);
    bool serialTickRunning_ = false;  // a command started by the poll must not re-enter it
    // The last open failed only because the device is absent (unplugged): the user's choice of the
    // remote stays, so a later start opens it again.
    bool remotePortMissing_ = false;
    bool publishing_ = false;  // PublishOptions was called
    // The store's change is being shown, or the controls are being written back: neither answers the other.
    bool showingStore_ = false;
    bool writingBack_ = false;
    void ShowStore(model::OptionKeys keys);
    void ShowCaptureChoices(const model::CaptureChoices& choices);
    void WriteBackCaptureChoices();  // connects the capture controls to WriteBack
    // The row the RS editor is set for, or -1 when the selection is no command row.
    int SelectedCommandRow();
    ProjectWindows windows_;
};

extern Tf_properties* f_properties;  // the program's one Tf_properties, made by app/
