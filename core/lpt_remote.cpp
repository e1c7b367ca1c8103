/*
 * Turns the status byte of a four-switch remote into program commands, and keeps the byte values
 * that stand for its switches. DecideStatus compares a new byte with the last one and picks a
 * command index from the lists it is given; ActionForCommand turns such an index into an action,
 * using the program state for the toggles. The values in use live in five globals, copied out and
 * in as a set. Reading or writing the ini file does not touch those globals, so loaded values take
 * effect only once SetCurrentSwitchValues gets them.
 */
#include "core/lpt_remote.h"

#include "core/ini_file.h"

qint32 RemoteSwitch1 = lpt_remote::SwitchDownStatus(1);
qint32 RemoteSwitch2 = lpt_remote::SwitchDownStatus(2);
qint32 RemoteSwitch3 = lpt_remote::SwitchDownStatus(3);
qint32 RemoteSwitch4 = lpt_remote::SwitchDownStatus(4);
qint32 RemoteSwitchNone = lpt_remote::AllSwitchesUp;

namespace lpt_remote {

namespace {

const QString kSection = QStringLiteral("RCHARDWARE");
const QString kDownKeys[4] = {QStringLiteral("SW1"), QStringLiteral("SW2"), QStringLiteral("SW3"),
                              QStringLiteral("SW4")};
const QString kNoneKey = QStringLiteral("SWN");

// The next of `count` buttons after `current` (both 0-based), wrapping round.
int NextInCycle(int current, int count)
{
    return (current + 1) % count;
}

// With 2 video and 3 folder streams, V2 is position 1; the next, 2, is past the videos and becomes
// button 4 + 0, F1. From F3, position 4, the cycle wraps to 0, V1.
int SourceButtonAfter(const CommandState& s)
{
    // The cycle: V1..V<video streams>, F1..F<folder streams>; buttons 0..3 are V1..V4, 4..7 F1..F4.
    const int videos = qBound(1, s.videoStreamCount, 4);
    // At least one stream of each kind is assumed, which keeps the upper bounds below from going
    // negative.
    const int folders = qBound(1, s.folderStreamCount, 4);
    const int position = s.liveSourceOn ? qBound(0, s.currentVideoStream, videos - 1)
                                        : videos + qBound(0, s.currentFolderStream, folders - 1);
    const int next = NextInCycle(position, videos + folders);
    return next < videos ? next : 4 + (next - videos);
}

int HoldButtonAfter(qint32 holdFrames)
{
    // Holds 1..5 are buttons 0..4; any larger hold is the custom button's.
    const int current = holdFrames > 5 ? 5 : qMax(1, holdFrames) - 1;
    // A hold of 3 is button 2 and leads to button 3; a hold of 8 is button 5 and wraps to 0. Holds
    // below 1 count as 1.
    return NextInCycle(current, 6);
}

}  // namespace

SwitchValues ReadRemoteIni(const QString& path)
{
    ini_file::IniFile ini;
    ini.load(path);
    SwitchValues values;
    // A status byte: a number outside 0..255 is no value the box gives, and keeps the default.
    const auto status = [&ini](const QString& key, qint32 fallback) {
        // Kept in 64 bits until the range check, so a huge number cannot wrap into a valid byte.
        const qint64 value = ini.readInteger(kSection, key, fallback);
        return value >= 0 && value <= 255 ? qint32(value) : fallback;
    };
    // The initial values of SwitchValues serve as the fallbacks, each switch having its own.
    for (int n = 0; n < 4; ++n)
        values.down[n] = status(kDownKeys[n], values.down[n]);
    values.none = status(kNoneKey, values.none);
    return values;
}

platform::FileResult WriteRemoteIni(const QString& path, const SwitchValues& values)
{
    ini_file::IniFile ini;
    // The existing file is loaded first so that its other entries are carried into the save.
    ini.load(path);
    for (int n = 0; n < 4; ++n)
        ini.writeInteger(kSection, kDownKeys[n], values.down[n]);
    ini.writeInteger(kSection, kNoneKey, values.none);
    return ini.save(path);
}

SwitchValues CurrentSwitchValues()
{
    SwitchValues values;
    values.down = {RemoteSwitch1, RemoteSwitch2, RemoteSwitch3, RemoteSwitch4};
    values.none = RemoteSwitchNone;
    return values;
}

void SetCurrentSwitchValues(const SwitchValues& values)
{
    RemoteSwitch1 = values.down[0];
    RemoteSwitch2 = values.down[1];
    RemoteSwitch3 = values.down[2];
    RemoteSwitch4 = values.down[3];
    RemoteSwitchNone = values.none;
}

const QStringList& CommandNames()
{
    // A name's position is its command index, and the cases of ActionForCommand follow the same
    // order; inserting or moving a name means renumbering them.
    static const QStringList names = {
        "Grab Frame",
        "Toggle Difference Key",
        "Toggle Disk/Live Preview",
        "Toggle First/Last frame",
        "Toggle Sequence/Rotoscope mode",
        "Toggle Onion Skin (1, 2, 3, 4, 5, Custom)",
        "Previous Frame",
        "Next Frame",
        "RAM Player",
        "Play Loop",
        "Play",
        "Play Reverse",
        "Play Ping-Pong Loop",
        "Toggle Source (V1, V2, V3, V4, F1, F2, F3, F4)",
        "Toggle Hold (1, 2, 3, 4, 5, Custom)",
        "Add X-Frame",
        "Remove X-Frame",
        "Get DSC Preview",
        "Toggle EVF On/Off",
    };
    return names;
}

Cue RemoteCue(const CueSettings& s)
{
    Cue cue;
    // The wave is silenced while the time lapse is visible with its own sound off; the beep
    // ignores the time lapse.
    cue.wave = s.soundAtRemote && !(s.timeLapseVisible && !s.soundAtTimeLapse);
    cue.beep = s.pcBeep && s.soundAtRemote;
    return cue;
}

StatusStep DecideStatus(quint8 status, quint8 lastStatus, const SwitchValues& values,
                        const std::array<int, 4>& lists, bool testMode, const CueSettings& cue)
{
    StatusStep step;
    // A held switch repeats the same byte, so acting only on a change runs its command once per
    // press.
    if (status == lastStatus)
        return step;
    step.changed = true;
    // Tested before the switches, so a release gives neither a cue nor a command.
    if (status == values.none) {
        step.allUp = true;
        return step;
    }
    step.cue = RemoteCue(cue);
    // The loop runs through all four: if two switches share a value, test mode marks both,
    // otherwise the later one's command stands. A byte matching no switch still gets the cue.
    for (int n = 0; n < 4; ++n) {
        if (status != values.down[n])
            continue;
        if (testMode)
            step.down[n] = true;
        else
            step.command = lists[n];
    }
    return step;
}

Action ActionForCommand(int index, const CommandState& s)
{
    switch (index) {
    case 0: return {Target::GrabFrame};
    case 1: return {Target::DifferenceKey};
    case 2: return {Target::ToggleStoredLive};
    // From any frame after the first this goes to the first; from frame 1 it goes to the last.
    case 3: return {s.currentFrame > 1 ? Target::FirstFrame : Target::LastFrame};
    case 4: return {s.appMode == 0 ? Target::RotoscopeMode : Target::GrabberMode};
    // The index is 0-based but the button number starts at 1: index 0 gives button 2, index 5
    // wraps to button 1.
    case 5: return {Target::OnionButton, NextInCycle(qBound(0, s.onionIndex, 5), 6) + 1};
    case 6: return {Target::PreviousFrame};
    case 7: return {Target::NextFrame};
    case 8: return {Target::RamPlayer};
    case 9: return {Target::PlayLoop};
    case 10: return {Target::Play};
    case 11: return {Target::PlayReverse};
    case 12: return {Target::PlayPingPong};
    case 13: return {Target::SourceButton, SourceButtonAfter(s)};
    case 14: return {Target::HoldButton, HoldButtonAfter(s.holdFrames)};
    case 15: return {Target::AddXFrame};
    case 16: return {Target::RemoveXFrame};
    case 17: return {Target::DscPreview};
    case 18: return {Target::EvfToggle};
    // Any index outside 0..18, such as -1, gives a default-constructed action.
    default: return {};
    }
}

}  // namespace lpt_remote
