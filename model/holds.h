#pragma once

#include <QObject>
#include <QtGlobal>

namespace model {

// How many frames a grab holds: the hold chosen in the mix window, and the custom hold button's value.
class Holds : public QObject {
    Q_OBJECT
public:
    qint32 HoldFrames() const { return v_.HoldFrames; }              // hold value of a grab
    qint32 HoldCustomFrames() const { return v_.HoldCustomFrames; }  // hold of the custom hold button
    void SetHoldFrames(qint32 frames);
    void SetHoldCustomFrames(qint32 frames);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    // HoldFrames or HoldCustomFrames.
    void changed();

private:
    struct Values {
        qint32 HoldFrames = 1;
        qint32 HoldCustomFrames = 10;
    };
    Values v_;
};

// The program's holds.
Holds& holds();

}  // namespace model
