#pragma once

#include <QObject>
#include <memory>

namespace model {

// What the program is in the middle of. A step (an open, a grab, a device reset) runs from its start to
// its end, its waits and questions included; whatever arrives meanwhile from the menu, the keys, the
// remote socket or the serial remote waits for the step's end or is refused, never run inside it.
class Busy : public QObject {
    Q_OBJECT
public:
    bool GrabberReady() const { return grabberReady_; }                  // cleared while a grab runs
    bool LongOperationRunning() const { return longOperationRunning_; }  // a project opens or an export runs
    bool MenuCommandLock() const { return menuCommandLock_; }            // a remote menu command runs
    void SetGrabberReady(bool ready);
    void SetLongOperationRunning(bool running);
    void SetMenuCommandLock(bool locked);

    // A step has started and not ended, or one of the remaining pumping waits runs.
    bool StepRunning() const;

    // Marks a step from its making to its last copy's end: a step that goes on in a timer continuation
    // keeps a copy in it.
    class Step {
    public:
        Step();
        Step(const Step&) = default;
        Step& operator=(const Step&) = default;

    private:
        struct Mark;
        std::shared_ptr<Mark> mark_;
    };

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    // A value above changed, StepRunning included (not the pumping waits).
    void changed();

private:
    void addSteps(int delta);

    bool grabberReady_ = true;
    bool longOperationRunning_ = false;
    bool menuCommandLock_ = false;
    int steps_ = 0;
};

// The program's busy state.
Busy& busy();

}  // namespace model
