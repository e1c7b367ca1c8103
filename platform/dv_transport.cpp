/*
 * Controls a tape transport and reads its timecode, either on a simulated tape or on a camcorder
 * reached over IEEE 1394. OpenTransport looks for a VCR on the bus and hands the open bus handle
 * to an AvcTransport, which then owns it. SimulatedTape has no clock: its tape moves only when
 * ReadTimecode is called, at the speed of the mode last set. Both deliver the timecode as one word
 * of four BCD bytes, hours in the highest and frames in the lowest.
 */
#include "platform/dv_transport.h"

#include <algorithm>

extern "C" {
#include <libavc1394/avc1394.h>
#include <libavc1394/avc1394_vcr.h>
#include <libraw1394/raw1394.h>
}

namespace dvtransport {

namespace {

// For two-digit values: 37 becomes 0x37.
quint32 Bcd(qint64 value) { return quint32((value / 10) << 4 | (value % 10)); }

}  // namespace

SimulatedTape::SimulatedTape(qint64 lengthFrames, int fps, Signal signal)
    : length_(std::max<qint64>(1, lengthFrames)), fps_(std::max(1, fps)), signal_(signal)
{
}

bool SimulatedTape::TapePresent(bool& isPresent)
{
    isPresent = present;
    return true;
}

// Tenths of a frame per timecode read: Play moves one frame a read, FastForward 30. Modes without
// an entry stand still.
int SimulatedTape::Speed(qint32 mode)
{
    switch (mode) {
    case Play: return 10;
    case ReversePlay: return -10;
    case FastForward: return 300;
    case Rewind: return -300;
    case PlayFastestForward: return 100;
    case PlayFastestReverse: return -100;
    case PlaySlowestForward: return 2;
    case PlaySlowestReverse: return -2;
    default: return 0;
    }
}

bool SimulatedTape::SetMode(qint32 mode)
{
    if (!present)
        return false;
    mode_ = mode;
    // A step moves one frame at once, held within the tape, and leaves the tape in Freeze, so
    // later reads do not move it further.
    if (mode == StepForward || mode == StepReverse) {
        position = std::clamp<qint64>(position + (mode == StepForward ? 1 : -1), 0, length_ - 1);
        mode_ = Freeze;
    }
    return true;
}

bool SimulatedTape::ReadTimecode(quint32& bcd)
{
    ++reads;
    if (!present)
        return false;
    // Speeds below one frame add up in tenths_: at 2 tenths, five reads move the tape one frame.
    // Division and remainder both round towards zero, so reverse speeds carry over in the same
    // way.
    tenths_ += Speed(mode_);
    position += tenths_ / 10;
    tenths_ %= 10;
    if (position <= 0 || position >= length_ - 1) {
        // The tape's ends stop it.
        position = std::clamp<qint64>(position, 0, length_ - 1);
        if (Speed(mode_) != 0)
            mode_ = Stop;
        tenths_ = 0;
    }
    // Blank tape still counts as a successful read, with all bits set in place of a timecode; the
    // position has moved on already.
    if (blank) {
        bcd = 0xFFFFFFFF;
        return true;
    }
    // At 25 frames a second, position 93784 is second 3751 and frame 9, giving 01:02:31:09 and the
    // word 0x01023109. Hours wrap at 24.
    const qint64 f = position % fps_, s = position / fps_ % 60, m = position / fps_ / 60 % 60,
                 h = position / fps_ / 3600 % 24;
    bcd = Bcd(h) << 24 | Bcd(m) << 16 | Bcd(s) << 8 | Bcd(f);
    return true;
}

namespace {

// A camcorder's VCR subunit on the IEEE 1394 bus, driven by AV/C commands.
class AvcTransport final : public Transport {
public:
    AvcTransport(raw1394handle_t handle, nodeid_t node) : handle_(handle), node_(node) {}
    ~AvcTransport() override { raw1394_destroy_handle(handle_); }

    // Presence is derived from the timecode: a tape counts as present when one can be read. The
    // query itself always returns true.
    bool TapePresent(bool& present) override
    {
        quint32 word = 0;
        present = ReadTimecode(word);
        return true;
    }
    Signal InputSignal() override { return Signal::Unknown; }
    bool SetMode(qint32 mode) override
    {
        switch (mode) {
        case Play: avc1394_vcr_play(handle_, node_); break;
        case Stop: avc1394_vcr_stop(handle_, node_); break;
        case Freeze: avc1394_vcr_pause(handle_, node_); break;
        case FastForward: avc1394_vcr_forward(handle_, node_); break;
        case Rewind: avc1394_vcr_rewind(handle_, node_); break;
        case StepForward: avc1394_vcr_next(handle_, node_); break;
        case StepReverse: avc1394_vcr_previous(handle_, node_); break;
        case ReversePlay: avc1394_vcr_reverse(handle_, node_); break;
        case PlayFastestForward: avc1394_vcr_trick_play(handle_, node_, 14); break;
        case PlaySlowestForward: avc1394_vcr_trick_play(handle_, node_, 1); break;
        case PlayFastestReverse: avc1394_vcr_trick_play(handle_, node_, -14); break;
        case PlaySlowestReverse: avc1394_vcr_trick_play(handle_, node_, -1); break;
        // An unknown mode sends nothing and leaves the remembered mode as it was.
        default: return false;
        }
        mode_ = mode;
        return true;
    }
    // The transport does not report modes set on the camcorder itself: the last commanded one.
    qint32 CurrentMode() override { return mode_; }
    bool ReadTimecode(quint32& bcd) override
    {
        char text[16] = {};
        if (avc1394_vcr_get_timecode2(handle_, node_, text) != 0)
            return false;
        // "HH:MM:SS:FF": each pair of digits becomes one BCD byte, as the tape holds them.
        quint32 word = 0;
        // Fields start three characters apart, two digits and a separator, so field 2 reads
        // characters 6 and 7. Anything but digits fails the read and leaves bcd untouched.
        for (int field = 0; field < 4; ++field) {
            const char hi = text[field * 3], lo = text[field * 3 + 1];
            if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
                return false;
            word = word << 8 | quint32(hi - '0') << 4 | quint32(lo - '0');
        }
        bcd = word;
        return true;
    }

private:
    raw1394handle_t handle_;
    nodeid_t node_;
    qint32 mode_ = Stop;
};

}  // namespace

std::unique_ptr<Transport> OpenTransport(const QString&, QString* error)
{
    // error may be null when the caller does not want the reason.
    const auto fail = [error] {
        if (error)
            *error = "no device";
        return nullptr;
    };
    raw1394handle_t handle = raw1394_new_handle();
    if (!handle)
        return fail();
    raw1394_portinfo ports[4];
    const int count = raw1394_get_port_info(handle, ports, 4);
    // Bus requests need a port chosen first; the first one is used. Until a transport owns the
    // handle, each way out has to destroy it.
    if (count <= 0 || raw1394_set_port(handle, 0) != 0) {
        raw1394_destroy_handle(handle);
        return fail();
    }
    const int nodes = raw1394_get_nodecount(handle);
    for (int n = 0; n < nodes; ++n) {
        // 0xFFC0 addresses the local bus, and the low six bits carry the node number: node 2 is
        // 0xFFC2.
        const nodeid_t node = nodeid_t(0xFFC0 | n);
        // The first node with a VCR subunit is taken, and from here the transport's destructor
        // releases the handle.
        if (avc1394_check_subunit_type(handle, node, AVC1394_SUBUNIT_TYPE_VCR))
            return std::make_unique<AvcTransport>(handle, node);
    }
    raw1394_destroy_handle(handle);
    return fail();
}

}  // namespace dvtransport
