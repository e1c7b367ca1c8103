#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TCaptionBar;
class TRAMPlayer;

// The RAM Player dialog: loads a frame range into memory and plays it in a loop. It also runs the
// mix window's instant playback (PlaySequence).
class Tf_ramPlayer : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ramPlayer(QWidget* parent = nullptr);

    TCaptionBar* p_caption;  // moves and closes the window, which has no title bar of its own
    QComboBox* cb_quality;
    QSpinBox* rse_qcus;
    QSpinBox* rse_from;
    QSpinBox* rse_to;
    QPushButton* b_setAll;
    QSpinBox* rse_last;
    QPushButton* n_setLast;
    QSpinBox* rse_rate;
    QSpinBox* rse_step;
    QCheckBox* cb_loop;
    QCheckBox* cb_live;
    QCheckBox* cb_smooth;
    QCheckBox* cb_RAMAudioplay;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QPushButton* b_freeRam;
    QLabel* l_free;
    QLabel* l_toload;
    QLabel* l_loaded;
    QWidget* p_sets;
    QTimer t_loader;
    qint64 FreeFrames = 0;  // the last free-memory estimate, in frames

    void EstimateFreeFrames();
    void cb_qualityChange();
    void rse_fromChange();
    void b_setAllClick();
    void n_setLastClick();
    void b_okClick();
    void t_loaderTimer();
    // Stop/Exit: ends the playback and leaves the dialog.
    void b_cancelClick();
    void b_freeRamClick();
    // Keys typed into the dialog must not fire the main menu's commands while a project is open.
    void FormActivate();
    void FormDeactivate();

    // One instant playback of the last frames; it ends by itself (event-driven), PlaybackRunning
    // guards it meanwhile.
    void PlaySequence(bool fromXseq);
    // An instant playback is on the way (loading or playing).
    bool SequenceRunning() const { return sequenceRunning_; }
    // The player's tick and stop during an instant playback.
    void FollowSequence();
    void EndSequence();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The picture settings every load takes: filter, masks, extension, rotation.
    void PrepareLoad(TRAMPlayer* player, bool smooth);
    void StartSequence(int first, int returnFrame);
    void LoadDone();
    void FollowDialog();
    bool sequenceRunning_ = false;
    bool sequenceFromXseq_ = false;  // the running sequence plays the X-Sequencer's copied rows
    int sequenceFirst_ = 1;
    QString savedMixCaption_;
    bool savedMixLive_ = false;
};

// The RAM player in use: ActiveRamPlayer, else the mix window's.
TRAMPlayer* CurrentRamPlayer();

extern int RamQualityDivisor;    // the cache divisor last chosen in either dialog
extern int PlaybackReturnFrame;  // the frame an instant playback returns to

extern Tf_ramPlayer* f_ramPlayer;  // the program's one Tf_ramPlayer, made by app/
