#pragma once

#include "platform/file_ops.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// Status values of the LPT switch box, as Remote.ini gives them: the status byte with switch 1..4
// down, and with every switch up. Program-wide; the settings window fills them from the file.
extern qint32 RemoteSwitch1;
extern qint32 RemoteSwitch2;
extern qint32 RemoteSwitch3;
extern qint32 RemoteSwitch4;
extern qint32 RemoteSwitchNone;

namespace lpt_remote {

// All switches up: bits 0..6 set.
constexpr quint8 AllSwitchesUp = 127;
// The status byte with switch n (1..4) down: bit n + 2 of the all-up byte cleared (119, 111, 95, 63).
constexpr quint8 SwitchDownStatus(int n) { return quint8(AllSwitchesUp & ~(1 << (n + 2))); }

struct SwitchValues {
    std::array<qint32, 4> down{SwitchDownStatus(1), SwitchDownStatus(2), SwitchDownStatus(3),
                               SwitchDownStatus(4)};
    qint32 none = AllSwitchesUp;
    bool operator==(const SwitchValues&) const = default;
};

// Remote.ini: section [RCHARDWARE], integer keys SW1..SW4 and SWN, each a status byte. A missing file,
// key or number, or a number outside 0..255, gives that value's default.
SwitchValues ReadRemoteIni(const QString& path);
// Writes the five keys, keeping whatever else the file holds.
platform::FileResult WriteRemoteIni(const QString& path, const SwitchValues& values);

// The program-wide values, and setting them.
SwitchValues CurrentSwitchValues();
void SetCurrentSwitchValues(const SwitchValues& values);

// The commands a switch can run, by the index of its command list.
constexpr int CommandCount = 19;
const QStringList& CommandNames();

// Which cue sounds accompany a remote command, from the sound settings.
struct CueSettings {
    bool soundAtRemote = false;     // "Sound at RS Remote"
    bool pcBeep = false;            // "PC Speaker Beep"
    bool timeLapseVisible = false;  // the time-lapse window is shown
    bool soundAtTimeLapse = false;  // "Sound at Time Lapse"
};
struct Cue {
    bool beep = false;  // the 1047 Hz tone of 100 ms
    bool wave = false;  // the remote cue sound
    bool operator==(const Cue&) const = default;
};
constexpr int CueBeepHz = 1047;
constexpr int CueBeepMs = 100;
Cue RemoteCue(const CueSettings& settings);

// What one poll does with a status byte read from the box.
struct StatusStep {
    bool changed = false;              // the byte differs from the last one handled: it is handled now
    bool allUp = false;                // every switch is up: the test labels read "UP"
    Cue cue;                           // sounded for a byte that is not all-up
    std::array<bool, 4> down{};        // test mode: switches whose value the byte equals read "DOWN"
    int command = -1;                  // outside test mode: the command index to run, -1 for none
};
// lists: the command index chosen for switches 1..4 (-1 when a list has no choice). When several
// switches have the byte as their value, the last one decides.
StatusStep DecideStatus(quint8 status, quint8 lastStatus, const SwitchValues& values,
                        const std::array<int, 4>& lists, bool testMode, const CueSettings& cue);

// Where a command lands.
enum class Target {
    None,
    GrabFrame,          // TForm1::GrabFrame1Click
    DifferenceKey,      // TForm1::DifferenceKey1Click
    ToggleStoredLive,   // Tf_windowMIX::ToggleStoredLive
    FirstFrame,         // Tf_windowMIX::b_firstClick
    LastFrame,          // Tf_windowMIX::b_lastClick
    RotoscopeMode,      // TForm1::RotoscopeMode1Click
    GrabberMode,        // TForm1::GrabberMode1Click
    OnionButton,        // press onion button `button` (1..5, 6 custom), then Tf_windowMIX::rg_onionClick
    PreviousFrame,      // Tf_windowMIX::b_prevClick
    NextFrame,          // Tf_windowMIX::b_nextClick
    RamPlayer,          // TForm1::RAMPlayer1Click
    PlayLoop,           // Tf_windowMIX::mi_playLoopClick
    Play,               // Tf_windowMIX::mi_playEndClick
    PlayReverse,        // Tf_windowMIX::mi_playRevClick
    PlayPingPong,       // Tf_windowMIX::mi_playPPClick
    SourceButton,       // source button `button`: 0..3 V1..V4, 4..7 F1..F4
    HoldButton,         // hold button `button`: 0..4 hold 1..5, 5 custom
    AddXFrame,          // Tf_xseq::b_addXClick
    RemoveXFrame,       // Tf_xseq::b_remXClick
    DscPreview,         // TForm1::GrabDSCPreview1Click
    EvfToggle,          // TForm1::EVFStartStopToggle1Click
};
struct Action {
    Target target = Target::None;
    int button = 0;
    bool operator==(const Action&) const = default;
};

// The program state the toggling commands read.
struct CommandState {
    qint32 currentFrame = 0;
    quint8 appMode = 0;
    qint32 onionIndex = 0;  // item index of the onion choice, 0..5
    qint32 holdFrames = 1;
    bool liveSourceOn = false;
    qint32 currentVideoStream = 0;  // 0..3
    qint32 videoStreamCount = 1;
    qint32 currentFolderStream = 0;  // 0..3
    qint32 folderStreamCount = 1;
};
// Command `index` (0..18) in that state; any other index does nothing. The toggles move to the next
// button of their cycle: onion 1..5, Custom; hold 1..5, Custom (holds above 5 are Custom's); sources
// V1..V<video streams>, then F1..F<folder streams>, then V1 again.
Action ActionForCommand(int index, const CommandState& state);

}  // namespace lpt_remote
