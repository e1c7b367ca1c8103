#pragma once

#include <QObject>
#include <QtGlobal>

namespace model {

// The time lapse's schedule and progress as the main window's grab tick reads and counts them, and the
// times the live view's auto-off and the on-time count are measured from. Date-times are days as
// double.
class TimeLapse : public QObject {
    Q_OBJECT
public:
    // 0 off line, 1 Ready, 2 Standby, 3 Working (red), 4 Working (grey).
    quint8 TimeLapseState() const { return v_.TimeLapseState; }
    qint32 TimeLapseGrabCount() const { return v_.TimeLapseGrabCount; }
    qint32 TimeLapseOnTimeCount() const { return v_.TimeLapseOnTimeCount; }
    qint32 TimeLapseFrameLimit() const { return v_.TimeLapseFrameLimit; }  // 0: none
    double TimeLapseInterval() const { return v_.TimeLapseInterval; }      // days
    double TimeLapseNextTime() const { return v_.TimeLapseNextTime; }      // date-time of the next shot
    double LastLiveFrameTime() const { return v_.LastLiveFrameTime; }      // date-time of the last live picture
    qint32 EvfIdleTicks() const { return v_.EvfIdleTicks; }  // ticks since the last grab or live-view toggle

    void SetTimeLapseState(quint8 state);
    void SetTimeLapseGrabCount(qint32 count);
    void SetTimeLapseOnTimeCount(qint32 count);
    void SetTimeLapseFrameLimit(qint32 limit);
    void SetTimeLapseInterval(double interval);
    void SetTimeLapseNextTime(double time);
    void SetLastLiveFrameTime(double time);
    void SetEvfIdleTicks(qint32 ticks);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    void stateChanged();
    // TimeLapseGrabCount or TimeLapseOnTimeCount.
    void countsChanged();
    // TimeLapseFrameLimit, TimeLapseInterval or TimeLapseNextTime.
    void scheduleChanged();
    // LastLiveFrameTime or EvfIdleTicks.
    void activityChanged();

private:
    struct Values {
        quint8 TimeLapseState = 0;
        qint32 TimeLapseGrabCount = 0;
        qint32 TimeLapseOnTimeCount = 0;
        qint32 TimeLapseFrameLimit = 0;
        double TimeLapseInterval = 0;
        double TimeLapseNextTime = 0;
        double LastLiveFrameTime = 0;
        qint32 EvfIdleTicks = 0;
    };
    Values v_;
};

// The program's time lapse.
TimeLapse& timeLapse();

}  // namespace model
