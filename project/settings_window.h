#pragma once

#include "project/side_files.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSerialPort;
class QTimer;

// The settings window: its controls are the program's options.
class Tf_properties : public QDialog {
    Q_OBJECT
public:
    explicit Tf_properties(QWidget* parent = nullptr);

    // Sources: video (capture devices), TWAIN or monitored folders; a video reference beside a still source.
    QRadioButton* rb_video;
    QRadioButton* rb_twain;
    QRadioButton* rb_folder;
    QCheckBox* cb_vRef;
    QCheckBox* cb_UseMulti;  // multi-exposure
    QCheckBox* cb_RS;        // "Use RS remote"
    // The four capture-device buttons and the four monitored folders with their picture sizes.
    QRadioButton* rb_cap1;
    QRadioButton* rb_cap2;
    QRadioButton* rb_cap3;
    QRadioButton* rb_cap4;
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
    QComboBox* cb_playbackFPS;  // the playback rate, one of project_file::PlaybackRates()
    QCheckBox* cb_checkUpdate;  // "Check for updates on startup"
    QCheckBox* cb_VCRCam;       // DV transport panel in the capture window
    QCheckBox* cb_forceexit;    // exit without the question
    QLabel* l_currUser;          // the current user's name
    // Overlays of the mix picture and the program mode on the transport button.
    QCheckBox* cb_centercross;
    QCheckBox* cb_centerlines;
    QCheckBox* cb_titlesafe;
    QCheckBox* cb_bContour;
    QSlider* rx_OverlayMaskOpacity;  // per cent, 0..100
    QCheckBox* cb_progBut;
    // Cue sound switches.
    QCheckBox* cb_pc;       // "PC Speaker Beep"
    QCheckBox* cb_tl;       // "Sound at Time Lapse"
    QCheckBox* cb_rcSound;  // "Sound at RS Remote"
    // The serial remote's port and its poll.
    QSerialPort* ZTXSerialPort1;
    QTimer* t_serial;
    // The LPT switch box: in use, each switch's command list, its test state and the last status value.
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
    // The multi-exposure page: automatic or manual, the delay and the exposure rows.
    side_files::ExposureSettings Exposures;

    // Checks the setup mode's radio button and applies the mode.
    void SelectSetupMode(int mode);
    // Make the TWAIN or the folder source's panel current.
    void rb_twainClick();
    void rb_folderClick();
    // The video setup mode of the source page.
    void rb_WZvideoClick();
    // OK: applies the source settings.
    void Button1Click();
    // Gives a cue slot (0 grab, 1 grabbed, 2 averager, 3 remote) its wave file.
    void AssignSound(int slot, const QString& file);
    // Rebuilds the command table's lists and applies them to the main menu.
    void FillShortcutLists(int mode);
    // False when a monitored folder of the folder source is missing (reported unless silent).
    bool CheckFolderMonitors(bool silent);
    // Shows the serial port's settings.
    void ShowSerialSettings(const QString& port);
};
