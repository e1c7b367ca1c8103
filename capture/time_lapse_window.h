#pragma once


#include "capture/capture_windows.h"
#include <QDateTime>
#include <functional>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

// The time-lapse window: schedules automatic grabs and shows the state of a running lapse. The shots are
// taken by the main window's Timer1 tick.
class Tf_timeLapse : public QWidget {
    Q_OBJECT
public:
    explicit Tf_timeLapse(QWidget* parent = nullptr);
    // The capture windows made so far, given by app/.
    void SetWindows(const CaptureWindows& windows) { windows_ = windows; }

    QWidget* p_dioda;  // the status lamp
    QLabel* l_dioda;
    QDateEdit* de_tlStart;
    QSpinBox* rse_startH;
    QSpinBox* rse_startM;
    QSpinBox* rse_startS;
    QCheckBox* cb_tlSetStart;
    QDateEdit* de_tlStop;
    QSpinBox* rse_stopH;
    QSpinBox* rse_stopM;
    QSpinBox* rse_stopS;
    QCheckBox* cb_tlSetStop;
    QSpinBox* rse_intD;
    QSpinBox* rse_intH;
    QSpinBox* rse_intM;
    QSpinBox* rse_intS;
    QLabel* l_tlStart;
    QLabel* l_tlStop;
    QLabel* l_tlTime;
    QLabel* l_tlDiskCapacity;
    QLabel* l_tlFramesToGrab;
    QLabel* l_tlNext;
    QLabel* l_tlLast;
    QLabel* l_tlDropped;
    QLabel* l_grabbed;
    QLabel* l_TLseq;
    QPushButton* b_tlStart;
    QPushButton* b_tlStop;
    QPushButton* b_tlCancel;
    QTimer* t_tl;

    // The clock of the schedule; tests set their own.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // Free bytes of the drive that holds a path; tests set their own.
    std::function<qint64(const QString&)> FreeBytes;

    // Sets the lamp and TimeLapseState.
    void SetStatusLamp(int State);
    // Frames that still fit on the drive of path, from the space the last grab used; -1 unknown.
    qint64 UpdateDiskCapacity(const QString& path);
    void t_tlTimer();
    void b_tlStartClick();
    // Stops a running time lapse.
    void b_tlStopClick();
    void cb_tlSetStartClick();
    void cb_tlSetStopClick();
    void rse_intSBottomClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QDateTime StartTime() const;
    QDateTime StopTime() const;
    bool LiveAvailable() const;
    int blinkPhase_ = 0;
    qint64 previousFree_ = 0;
    CaptureWindows windows_;
};
