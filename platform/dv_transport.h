#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// The tape transport of a DV camcorder: its modes, the tape, the signal and the timecode. Mode numbers are
// the ones the capture window's buttons stand for.
namespace dvtransport {

enum Mode : qint32 {
    Play = 4296,
    Stop = 4297,
    Freeze = 4298,
    FastForward = 4300,
    Rewind = 4301,
    StepForward = 4304,
    StepReverse = 4905,
    PlayFastestForward = 5029,
    PlaySlowestForward = 5030,
    PlayFastestReverse = 5031,
    PlaySlowestReverse = 5032,
    ReversePlay = 5035,
};

enum class Signal { Unknown, Lines525, Lines625 };

class Transport {
public:
    virtual ~Transport() = default;
    // False when the device does not answer.
    virtual bool TapePresent(bool& present) = 0;
    virtual Signal InputSignal() = 0;
    virtual bool SetMode(qint32 mode) = 0;
    virtual qint32 CurrentMode() = 0;
    // The timecode as four BCD bytes: hours in the top byte, frames in the low one. False without one.
    virtual bool ReadTimecode(quint32& bcd) = 0;
};

// A tape for tests and for working without a camcorder: a position in frames that moves by the mode's
// speed at every timecode read (one poll), a length, and a tape that may be missing or blank.
class SimulatedTape final : public Transport {
public:
    SimulatedTape(qint64 lengthFrames, int fps, Signal signal = Signal::Lines625);
    bool TapePresent(bool& present) override;
    Signal InputSignal() override { return signal_; }
    bool SetMode(qint32 mode) override;
    qint32 CurrentMode() override { return mode_; }
    bool ReadTimecode(quint32& bcd) override;

    // Tenths of a frame the mode moves per read; a step moves one frame once.
    static int Speed(qint32 mode);
    qint64 position = 0;  // frames
    bool present = true;
    bool blank = false;   // a tape without timecode: reads give an invalid word
    int reads = 0;

private:
    qint64 length_;
    int fps_;
    Signal signal_;
    qint32 mode_ = Stop;
    qint64 tenths_ = 0;
};

// The transport of the named device: on a machine with an IEEE 1394 bus the camcorder's AV/C transport;
// nothing, with the reason in error, where there is none.
std::unique_ptr<Transport> OpenTransport(const QString& device, QString* error);

}  // namespace dvtransport
