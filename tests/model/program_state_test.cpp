/*
 * Lists the values held by the shared model parts, together with the value each must start with,
 * and runs two tests over that list. A row is a Variable: one closure compares the present value
 * with the initial one and the other changes it, so the tests need not know the types. Small
 * templates build the rows from accessor and setter pairs, and rows that fit none of them are
 * written out by hand. The first test reads the rows untouched; the second changes them all, calls
 * ResetProgramState() once and compares again. A value without a row is seen by neither test.
 */
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"

#include <gtest/gtest.h>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

using model::Busy;
using model::CaptureSetup;
using model::CaptureStreams;
using model::Live;
using model::Display;
using model::Folders;
using model::FrameList;
using model::Holds;
using model::Playback;
using model::Sequences;
using model::Session;
using model::Startup;
using model::TimeLapse;

// Sets a variable to some value other than the one it has.
void Change(bool& v) { v = !v; }
// The sum is computed as an int and cut back to eight bits, so it wraps instead of failing:
// MappedCameraCount goes from 255 to 6. Adding 7 modulo 256 can never give the old value back.
void Change(quint8& v) { v = quint8(v + 7); }
// Signed overflow would be undefined, but the numbers in the catalogue are far from the limit:
// 1920 becomes 1927, and -1 becomes 6.
void Change(qint32& v) { v += 7; }
void Change(quint32& v) { v ^= 0x123456; }
// A half is exact in binary, so 0.0 becomes 0.5 and 1.0 becomes 1.5 with no rounding that could
// blur the comparison with the initial value.
void Change(double& v) { v += 0.5; }
// Appending makes the text longer, so the result differs from the old one whether that was empty
// or, like the initial XSeqSubFolder, already had content.
void Change(QString& v) { v += "x"; }
void Change(QPoint& v) { v += QPoint(3, 4); }
// Touches fields of different kinds, one of them inside the nested file record, so a reset that
// restored just the outer fields would still be caught by the whole-sequence comparison.
void Change(TSequence& v)
{
    v.name += "x";
    v.file.Prefix += "x";
    v.count += 7;
}
// Gives the pointer a fixed address that is not null, which is a change because the catalogue's
// pointers start at null. No object lives there: the tests compare the pointer and must not follow
// it. The cast through quintptr keeps the integer as wide as a pointer.
template <class T>
void Change(T*& v) { v = reinterpret_cast<T*>(quintptr(0x10)); }
// Changes all elements, and calls itself for arrays of arrays: the preview sizes are two arrays of
// four, so eight numbers go from 0 to 7. An overload for another built-in element type has to
// stand above this template, because such types bring no argument-dependent lookup and a later one
// would not be found.
template <class T, std::size_t N>
void Change(std::array<T, N>& v)
{
    for (T& e : v)
        Change(e);
}

// One row of the catalogue. The two std::function members hide the type of the value, so booleans,
// folders, pointers and whole sequences can sit in the same vector and go through the same loops.
struct Variable {
    // Printed when a check fails. Both tests loop over the whole catalogue, so this is what tells
    // which row went wrong.
    const char* name;
    // Reads the value anew at each call and does not remember an earlier result. The same row can
    // therefore be asked after the change and once more after the reset.
    std::function<bool()> hasInitialValue;
    // Must leave hasInitialValue() false when it starts from the initial value; the reset test
    // stops if it does not.
    std::function<void()> change;
};

template <class T>
Variable V(const char* name, T& var, T initial)
{
    return {name, [&var, initial] { return var == initial; }, [&var] { Change(var); }};
}
template <class T, std::size_t N>
Variable V(const char* name, std::array<T, N>& var, T initial)
{
    std::array<T, N> all;
    all.fill(initial);
    return V(name, var, all);
}

// A value a model part holds: read through its accessor, changed through its setter.
template <class Part, class R, class A, class T>
Variable P(const char* name, Part& part, R (Part::*get)() const, void (Part::*set)(A), T initial)
{
    // The part is captured by reference, so the row works on the shared object, while the two
    // member pointers and the initial value are copied into the closures. Getter result and setter
    // argument are separate template parameters, so one may be a const reference and the other a
    // plain value.
    return {name, [&part, get, initial] { return (part.*get)() == initial; },
            [&part, get, set] {
                // Dropping reference and const gives a copy that Change can write to, even where
                // the accessor returns a const reference. The part itself changes only through its
                // setter: MixValue is read as 127, becomes 134 in the copy and is then handed
                // back.
                std::decay_t<R> v = (part.*get)();
                Change(v);
                (part.*set)(v);
            }};
}

// An array a model part holds: each of its `count` elements read and changed through its indexed accessors.
template <class Part, class R, class A, class T>
Variable PA(const char* name, Part& part, R (Part::*get)(int) const, void (Part::*set)(int, A), int count, T initial)
{
    // The count comes from the row, as the accessors take an index but do not say how many there
    // are. Elements from that count onwards are neither changed nor compared, so a part that gains
    // elements needs a larger count in its row.
    return {name,
            [&part, get, count, initial] {
                // All elements share one initial value, and the first that differs settles the
                // answer. After the reset, a single stale element out of four is therefore enough
                // to fail the row.
                for (int i = 0; i < count; ++i)
                    if ((part.*get)(i) != initial)
                        return false;
                return true;
            },
            [&part, get, set, count] {
                // Changes each element, not just the first, so that the reset has something to
                // restore at every index. The four device states, for example, all go from 0 to 7.
                for (int i = 0; i < count; ++i) {
                    // A copy of one element, changed on its own, so each new value is derived from
                    // what that index held before.
                    std::decay_t<R> v = (part.*get)(i);
                    Change(v);
                    (part.*set)(i, v);
                }
            }};
}

// Values a model part sets together: read as one, changed through `set`.
template <class T>
Variable G(const char* name, std::function<T()> get, std::function<void(const T&)> set, T initial)
{
    // Takes functions instead of member pointers, because several accessors are read but one
    // setter writes all the values. The caller has to name T, as in G<Pair>, since the compiler
    // cannot deduce it from a lambda passed for a std::function.
    return {name, [get, initial] { return get() == initial; },
            [get, set] {
                // Reads the whole group first, so the setter gets a complete new set: the proxy
                // size 1280 by 853 is handed back as 1287 by 860.
                T v = get();
                Change(v);
                set(v);
            }};
}
using Pair = std::array<qint32, 2>;
using Quad = std::array<qint32, 4>;

// The whole catalogue with the initial values it gives.
std::vector<Variable> Catalogue()
{
    const QString none;
    // These have to be references. A copy would take the changes itself and leave the object that
    // ResetProgramState() restores untouched. The rows below capture them by reference and so stay
    // bound to the parts themselves, which is why they still work after this function has
    // returned.
    Display& display = model::display();
    Playback& playback = model::playback();
    Startup& startup = model::startup();
    Session& session = model::session();
    Busy& busy = model::busy();
    TimeLapse& lapse = model::timeLapse();
    CaptureSetup& setup = model::captureSetup();
    CaptureStreams& streams = model::streams();
    Live& live = model::live();
    FrameList& frames = model::frames();
    Sequences& sequences = model::sequences();
    Holds& holds = model::holds();
    Folders& folders = model::folders();
    // The rows are changed in this order during the reset test. To add a value, use P for an
    // accessor with its setter, PA for one with an index, G for same-typed values set by one call,
    // and a hand-written pair of closures for the rest. The initial value is written out here and
    // not read from the part, so a changed default shows up as a failure.
    return {
        P("ProgramFolder", startup, &Startup::ProgramFolder, &Startup::SetProgramFolder, none),
        P("WorkspacesFolder", startup, &Startup::WorkspacesFolder, &Startup::SetWorkspacesFolder, none),
        P("SettingsFolder", startup, &Startup::SettingsFolder, &Startup::SetSettingsFolder, none),
        P("EvfGainFolder", startup, &Startup::EvfGainFolder, &Startup::SetEvfGainFolder, none),
        P("ShortcutsFile", startup, &Startup::ShortcutsFile, &Startup::SetShortcutsFile, none),
        P("CurrentUser", startup, &Startup::CurrentUser, &Startup::SetCurrentUser, none),
        P("ShowTitleBar", startup, &Startup::ShowTitleBar, &Startup::SetShowTitleBar, false),
        P("StartupInProgress", startup, &Startup::StartupInProgress, &Startup::SetStartupInProgress, false),
        P("StartupStep", startup, &Startup::StartupStep, &Startup::SetStartupStep, 0),
        P("MaximizeMainOnOpen", startup, &Startup::MaximizeMainOnOpen, &Startup::SetMaximizeMainOnOpen, 0),
        P("WorkspaceListLoaded", startup, &Startup::WorkspaceListLoaded, &Startup::SetWorkspaceListLoaded, false),
        P("MessageForm", startup, &Startup::MessageForm, &Startup::SetMessageForm, static_cast<TMessageForm*>(nullptr)),

        {"ProjectOpen", [] { return !model::project().ProjectOpen(); }, [] { model::project().Open(); }},
        P("GateActive", session, &Session::GateActive, &Session::SetGateActive, true),
        // The place is committed whole.
        {"ProjectName, ProjectFolder, ProjectFile",
         [] {
             // The three texts share a row because Commit sets them in one go. They count as
             // initial only while all of them are empty, so a reset that forgot the file but
             // cleared the name and folder would fail.
             const model::OpenProject& p = model::project();
             return p.ProjectName().isEmpty() && p.ProjectFolder().isEmpty() && p.ProjectFile().isEmpty();
         },
         [] { model::project().Commit(project_place::Of("/p/ZTXProjects", "Walk")); }},
        P("ProjectsRoot", session, &Session::ProjectsRoot, &Session::SetProjectsRoot, none),
        P("OpenedFromContainer", session, &Session::OpenedFromContainer, &Session::SetOpenedFromContainer, false),
        P("XSheetRetimePending", session, &Session::XSheetRetimePending, &Session::SetXSheetRetimePending, true),
        P("ApplyingProjectSettings", session, &Session::ApplyingProjectSettings, &Session::SetApplyingProjectSettings,
          false),
        P("LongOperationRunning", busy, &Busy::LongOperationRunning, &Busy::SetLongOperationRunning, false),
        P("Closing", session, &Session::Closing, &Session::SetClosing, false),
        P("GrabberReady", busy, &Busy::GrabberReady, &Busy::SetGrabberReady, true),
        {"AppMode", [] { return model::project().AppMode() == 0; }, [] { model::project().SetMode(5); }},
        P("PlaybackRunning", session, &Session::PlaybackRunning, &Session::SetPlaybackRunning, false),
        P("ModeBeforeMarkers", session, &Session::ModeBeforeMarkers, &Session::SetModeBeforeMarkers, quint8(0)),
        P("XSequencerEditMode", session, &Session::XSequencerEditMode, &Session::SetXSequencerEditMode, true),
        P("ShortcutsDetached", session, &Session::ShortcutsDetached, &Session::SetShortcutsDetached, false),
        P("MenuCommandLock", busy, &Busy::MenuCommandLock, &Busy::SetMenuCommandLock, false),
        P("MultiGrabOpen", session, &Session::MultiGrabOpen, &Session::SetMultiGrabOpen, false),
        P("MultiFrameOperation", session, &Session::MultiFrameOperation, &Session::SetMultiFrameOperation, quint8(0)),
        P("ClipboardGrab", session, &Session::ClipboardGrab, &Session::SetClipboardGrab, false),
        P("PasteMode", session, &Session::PasteMode, &Session::SetPasteMode, quint8(0)),
        P("LastGrabDeletable", session, &Session::LastGrabDeletable, &Session::SetLastGrabDeletable, false),
        P("PlayFromXseq", session, &Session::PlayFromXseq, &Session::SetPlayFromXseq, false),
        P("SkipXFrames", session, &Session::SkipXFrames, &Session::SetSkipXFrames, false),
        P("EvfIdleTicks", lapse, &TimeLapse::EvfIdleTicks, &TimeLapse::SetEvfIdleTicks, 0),
        P("TimeLapseState", lapse, &TimeLapse::TimeLapseState, &TimeLapse::SetTimeLapseState, quint8(0)),
        P("TimeLapseGrabCount", lapse, &TimeLapse::TimeLapseGrabCount, &TimeLapse::SetTimeLapseGrabCount, 0),
        P("TimeLapseOnTimeCount", lapse, &TimeLapse::TimeLapseOnTimeCount, &TimeLapse::SetTimeLapseOnTimeCount, 0),
        P("TimeLapseFrameLimit", lapse, &TimeLapse::TimeLapseFrameLimit, &TimeLapse::SetTimeLapseFrameLimit, 0),
        P("TimeLapseInterval", lapse, &TimeLapse::TimeLapseInterval, &TimeLapse::SetTimeLapseInterval, 0.0),
        P("TimeLapseNextTime", lapse, &TimeLapse::TimeLapseNextTime, &TimeLapse::SetTimeLapseNextTime, 0.0),
        P("LastLiveFrameTime", lapse, &TimeLapse::LastLiveFrameTime, &TimeLapse::SetLastLiveFrameTime, 0.0),
        P("LowRamWarning", session, &Session::LowRamWarning, &Session::SetLowRamWarning, 40),
        P("LowDiskWarning", session, &Session::LowDiskWarning, &Session::SetLowDiskWarning, 40),
        P("LowMemory", session, &Session::LowMemory, &Session::SetLowMemory, false),
        P("LowDiskSpace", session, &Session::LowDiskSpace, &Session::SetLowDiskSpace, false),

        P("SetupMode", setup, &CaptureSetup::SetupMode, &CaptureSetup::SetSetupMode, quint8(1)),
        P("CameraSDK", setup, &CaptureSetup::CameraSDK, &CaptureSetup::SetCameraSDK, quint8(0)),
        P("MappedCameraCount", setup, &CaptureSetup::MappedCameraCount, &CaptureSetup::SetMappedCameraCount,
          quint8(255)),
        P("DSLRShotPending", setup, &CaptureSetup::DSLRShotPending, &CaptureSetup::SetDSLRShotPending, false),
        P("RemoteShootState", setup, &CaptureSetup::RemoteShootState, &CaptureSetup::SetRemoteShootState, quint8(0)),
        P("DscPreviewGrab", setup, &CaptureSetup::DscPreviewGrab, &CaptureSetup::SetDscPreviewGrab, false),
        P("DscPreviewAv", setup, &CaptureSetup::DscPreviewAv, &CaptureSetup::SetDscPreviewAv, 0),
        P("DscPreviewTv", setup, &CaptureSetup::DscPreviewTv, &CaptureSetup::SetDscPreviewTv, 0),
        P("VideoStreamCount", streams, &CaptureStreams::VideoStreamCount, &CaptureStreams::SetVideoStreamCount, 1),
        P("FolderStreamCount", streams, &CaptureStreams::FolderStreamCount, &CaptureStreams::SetFolderStreamCount, 1),
        P("CurrentVideoStream", streams, &CaptureStreams::CurrentVideoStream, &CaptureStreams::SetCurrentVideoStream,
          0),
        P("CurrentFolderStream", streams, &CaptureStreams::CurrentFolderStream, &CaptureStreams::SetCurrentFolderStream,
          0),
        P("ChosenVideoStream", streams, &CaptureStreams::ChosenVideoStream, &CaptureStreams::SetChosenVideoStream, 0),
        P("ChosenFolderStream", streams, &CaptureStreams::ChosenFolderStream, &CaptureStreams::SetChosenFolderStream,
          0),
        PA("WatchFolders", setup, &CaptureSetup::WatchFolders, &CaptureSetup::SetWatchFolder, 4,
           static_cast<TWatchFolder*>(nullptr)),
        P("LastVideoStream", streams, &CaptureStreams::LastVideoStream, &CaptureStreams::SetLastVideoStream, -1),
        P("CachedVideoStream", streams, &CaptureStreams::CachedVideoStream, &CaptureStreams::SetCachedVideoStream, 0),
        P("CachedFolderStream", streams, &CaptureStreams::CachedFolderStream, &CaptureStreams::SetCachedFolderStream,
          0),
        PA("VideoStreamDevices", streams, &CaptureStreams::VideoStreamDevices, &CaptureStreams::SetVideoStreamDevice, 4,
           0),
        PA("VideoDeviceNames", streams, &CaptureStreams::VideoDeviceNames, &CaptureStreams::SetVideoDeviceName, 4,
           none),
        PA("SourceDeviceState", live, &Live::SourceDeviceState, &Live::SetSourceDeviceState, 4, quint8(0)),
        P("CaptureDevice", setup, &CaptureSetup::CaptureDevice, &CaptureSetup::SetCaptureDevice, 0),
        P("CurrentDeviceName", setup, &CaptureSetup::CurrentDeviceName, &CaptureSetup::SetCurrentDeviceName, none),
        PA("CrossbarSelection", setup, &CaptureSetup::CrossbarSelection, &CaptureSetup::SetCrossbarSelection,
           CaptureSetup::CrossbarSlots, 0),
        PA("CrossbarSelection2", setup, &CaptureSetup::CrossbarSelection2, &CaptureSetup::SetCrossbarSelection2,
           CaptureSetup::CrossbarSlots, 0),
        P("DslrSource", live, &Live::DslrSource, &Live::SetDslrSource, false),
        P("LiveSourceOn", live, &Live::LiveSourceOn, &Live::SetLiveSourceOn, false),
        P("LiveSourceOnSaved", live, &Live::LiveSourceOnSaved, &Live::SetLiveSourceOnSaved, false),
        P("LiveStreamRunning", live, &Live::LiveStreamRunning, &Live::SetLiveStreamRunning, false),
        P("EVFLiveActive", live, &Live::EVFLiveActive, &Live::SetEVFLiveActive, false),
        P("LiveMixOn", setup, &CaptureSetup::LiveMixOn, &CaptureSetup::SetLiveMixOn, true),
        P("DvVcrMode", setup, &CaptureSetup::DvVcrMode, &CaptureSetup::SetDvVcrMode, false),
        P("VideoInputPagesAvailable", setup, &CaptureSetup::VideoInputPagesAvailable,
          &CaptureSetup::SetVideoInputPagesAvailable, false),
        P("CaptureDeviceTimedOut", live, &Live::CaptureDeviceTimedOut, &Live::SetCaptureDeviceTimedOut, true),
        P("VideoFrameCount", live, &Live::VideoFrameCount, &Live::SetVideoFrameCount, 0),
        // The capture size per video stream, set as one.
        {"VideoStreamWidths and VideoStreamHeights",
         [] {
             // Width and height are both compared for each of the four streams; one leftover
             // number in any of the eight is enough to report the row as changed.
             for (int i = 0; i < 4; ++i)
                 if (model::streams().VideoStreamWidths(i) != 0 || model::streams().VideoStreamHeights(i) != 0)
                     return false;
             return true;
         },
         [] {
             // Gives each stream a size of its own, from 720 by 576 for stream 0 to 723 by 579 for
             // stream 3. The sizes are fixed and not derived from the old ones, which works
             // because the row starts from zeros.
             for (int i = 0; i < 4; ++i)
                 model::streams().SetVideoStreamSize(i, 720 + i, 576 + i);
         }},

        G<Pair>("CaptureWidth, CaptureHeight", [&display] { return Pair{display.CaptureWidth(), display.CaptureHeight()}; },
                [&display](const Pair& v) { display.SetCaptureSize(v[0], v[1]); }, Pair{0, 0}),
        G<Pair>("Height16x9, Height4x3", [&display] { return Pair{display.Height16x9(), display.Height4x3()}; },
                [&display](const Pair& v) { display.SetAspectHeights(v[0], v[1]); }, Pair{0, 0}),
        G<Pair>("SafeMarginX, SafeMarginY", [&display] { return Pair{display.SafeMarginX(), display.SafeMarginY()}; },
                [&display](const Pair& v) { display.SetSafeMargins(v[0], v[1]); }, Pair{0, 0}),
        P("MaskChoice", display, &Display::MaskChoice, &Display::SetMaskChoice, 0),
        P("MaskAspect", display, &Display::MaskAspect, &Display::SetMaskAspect, 1.0),
        G<Quad>("MaskWidth, MaskHeight, MaskLeft, MaskTop",
                [&display] {
                    // The order here must match the order in which the setter below takes v[0] to
                    // v[3]: width, height, left, top. With a different order the values would be
                    // written to the wrong fields.
                    return Quad{display.MaskWidth(), display.MaskHeight(), display.MaskLeft(), display.MaskTop()};
                },
                [&display](const Quad& v) { display.SetMaskGeometry(v[0], v[1], v[2], v[3]); }, Quad{0, 0, 0, 0}),
        P("SqueezeMode", display, &Display::SqueezeMode, &Display::SetSqueezeMode, 0),
        P("SqueezeMode169", display, &Display::SqueezeMode169, &Display::SetSqueezeMode169, false),
        P("SqueezeMode43", display, &Display::SqueezeMode43, &Display::SetSqueezeMode43, false),
        P("SqueezeModeAnamorphic", display, &Display::SqueezeModeAnamorphic, &Display::SetSqueezeModeAnamorphic, false),
        G<Pair>("ProxyWidth, ProxyHeight", [&display] { return Pair{display.ProxyWidth(), display.ProxyHeight()}; },
                [&display](const Pair& v) { display.SetProxySize(v[0], v[1]); }, Pair{1280, 853}),
        G<std::array<Quad, 2>>(
            "PreviewWidths, PreviewHeights",
            [&display] { return std::array<Quad, 2>{display.PreviewWidths(), display.PreviewHeights()}; },
            [&display](const std::array<Quad, 2>& v) { display.SetPreviewSizes(v[0], v[1]); }, std::array<Quad, 2>{}),
        P("WidthLimit", display, &Display::WidthLimit, &Display::SetWidthLimit, 1920),
        P("CaptureFps", model::options(), &model::Options::CaptureFps, &model::Options::SetCaptureFps, 0),
        P("FpsBase", model::options(), &model::Options::FpsBase, &model::Options::SetFpsBase, quint8(24)),
        P("FirstFrameNumber", playback, &Playback::FirstFrameNumber, &Playback::SetFirstFrameNumber, 1),
        P("OnionLevel", display, &Display::OnionLevel, &Display::SetOnionLevel, 1),
        P("OnionCustomLevel", display, &Display::OnionCustomLevel, &Display::SetOnionCustomLevel, 10),
        P("SavedOnionMode", display, &Display::SavedOnionMode, &Display::SetSavedOnionMode, quint8(0)),
        P("MixValue", display, &Display::MixValue, &Display::SetMixValue, 127),
        {"GridStepX, GridStepY, GridColor",
         [&display] {
             // Written by hand because the colour is unsigned while the steps are signed, so the
             // three do not fit into one std::array for G. The change takes the steps from 36 to
             // 43 and flips bits of the colour, from 0x00C0C0C0 to 0x00D2F496.
             return display.GridStepX() == 36 && display.GridStepY() == 36 && display.GridColor() == quint32(0x00C0C0C0);
         },
         [&display] { display.SetGrid(display.GridStepX() + 7, display.GridStepY() + 7, display.GridColor() ^ 0x123456); }},
        P("AnaglyphOption", display, &Display::AnaglyphOption, &Display::SetAnaglyphOption, quint8(4)),
        P("BrushSize", display, &Display::BrushSize, &Display::SetBrushSize, 2),
        P("DrawLineStart", display, &Display::DrawLineStart, &Display::SetDrawLineStart, QPoint(0, 0)),
        P("DrawLineEnd", display, &Display::DrawLineEnd, &Display::SetDrawLineEnd, QPoint(0, 0)),
        P("DrawLinePending", display, &Display::DrawLinePending, &Display::SetDrawLinePending, false),
        P("LipsyncInfoText", display, &Display::LipsyncInfoText, &Display::SetLipsyncInfoText, none),
        P("SplitViewComposing", display, &Display::SplitViewComposing, &Display::SetSplitViewComposing, false),
        P("SizeCheckDone", display, &Display::SizeCheckDone, &Display::SetSizeCheckDone, false),
        P("ZoomUsesStillPicture", display, &Display::ZoomUsesStillPicture, &Display::SetZoomUsesStillPicture, false),
        P("ZoomLastFrame", display, &Display::ZoomLastFrame, &Display::SetZoomLastFrame, 0),
        G<Pair>("ZoomPointX, ZoomPointY", [&display] { return Pair{display.ZoomPointX(), display.ZoomPointY()}; },
                [&display](const Pair& v) { display.SetZoomPoint(v[0], v[1]); }, Pair{0, 0}),
        P("BigTCVisOption", display, &Display::BigTCVisOption, &Display::SetBigTCVisOption, 0),
        P("ActiveRamPlayer", playback, &Playback::ActiveRamPlayer, &Playback::SetActiveRamPlayer,
          static_cast<TRAMPlayer*>(nullptr)),
        P("InstantPlaybackAfterGrab", playback, &Playback::InstantPlaybackAfterGrab, &Playback::SetInstantPlaybackAfterGrab,
          true),
        P("InstantPlaybackLoop", playback, &Playback::InstantPlaybackLoop, &Playback::SetInstantPlaybackLoop, true),
        P("InstantPlaybackAddLive", playback, &Playback::InstantPlaybackAddLive, &Playback::SetInstantPlaybackAddLive,
          false),
        P("InstantPlaybackFps", playback, &Playback::InstantPlaybackFps, &Playback::SetInstantPlaybackFps, 25),
        P("InstantPlaybackLiveTicks", playback, &Playback::InstantPlaybackLiveTicks, &Playback::SetInstantPlaybackLiveTicks,
          25),
        P("InstantPlaybackLastFrames", playback, &Playback::InstantPlaybackLastFrames,
          &Playback::SetInstantPlaybackLastFrames, 200),
        P("InstantPlaybackFrom", playback, &Playback::InstantPlaybackFrom, &Playback::SetInstantPlaybackFrom, 0),
        P("InstantPlaybackTo", playback, &Playback::InstantPlaybackTo, &Playback::SetInstantPlaybackTo, 0),

        // Written through the open project only.
        {"CurrentSequence", [] { return model::project().CurrentSequence() == TSequence(); },
         [] {
             // Works on a copy, since the project takes a new current sequence as a whole through
             // SetCurrentSequence. The comparison above is also on whole sequences, so fields that
             // Change leaves alone are checked against the defaults as well.
             TSequence changed = model::project().CurrentSequence();
             Change(changed);
             model::project().SetCurrentSequence(changed);
         }},
        P("SelectedSequence", sequences, &Sequences::SelectedSequence, &Sequences::SetSelectedSequence, TSequence()),
        P("SequenceFrameCount", frames, &FrameList::SequenceFrameCount, &FrameList::SetSequenceFrameCount, 0),
        P("FrameListCount", frames, &FrameList::FrameListCount, &FrameList::SetFrameListCount, 0),
        P("CurrentFrame", frames, &FrameList::CurrentFrame, &FrameList::SetCurrentFrame, 0),
        P("LastFrameNumber", frames, &FrameList::LastFrameNumber, &FrameList::SetLastFrameNumber, 0),
        P("LastSequenceNumber", sequences, &Sequences::LastSequenceNumber, &Sequences::SetLastSequenceNumber, 0),
        P("LastBackgroundNumber", sequences, &Sequences::LastBackgroundNumber, &Sequences::SetLastBackgroundNumber, 0),
        P("LastRotoscopeNumber", sequences, &Sequences::LastRotoscopeNumber, &Sequences::SetLastRotoscopeNumber, 0),
        P("SequencesCreated", sequences, &Sequences::SequencesCreated, &Sequences::SetSequencesCreated, 0),
        P("SequenceCount", sequences, &Sequences::SequenceCount, &Sequences::SetSequenceCount, 0),
        P("BackgroundCount", sequences, &Sequences::BackgroundCount, &Sequences::SetBackgroundCount, 0),
        P("RotoscopeCount", sequences, &Sequences::RotoscopeCount, &Sequences::SetRotoscopeCount, 0),
        P("MarkerCount", sequences, &Sequences::MarkerCount, &Sequences::SetMarkerCount, 0),
        P("Markers", sequences, &Sequences::Markers, &Sequences::SetMarkers, static_cast<Tmarkers*>(nullptr)),
        P("HoldFrames", holds, &Holds::HoldFrames, &Holds::SetHoldFrames, 1),
        P("HoldCustomFrames", holds, &Holds::HoldCustomFrames, &Holds::SetHoldCustomFrames, 10),
        P("OriginalExtension", folders, &Folders::OriginalExtension, &Folders::SetOriginalExtension, none),
        P("CaptureFolder", folders, &Folders::CaptureFolder, &Folders::SetCaptureFolder, none),
        P("CurrentSequenceFolder", folders, &Folders::CurrentSequenceFolder, &Folders::SetCurrentSequenceFolder, none),
        P("FrameFolder", folders, &Folders::FrameFolder, &Folders::SetFrameFolder, none),
        P("VideoFolders", folders, &Folders::VideoFolders, &Folders::SetVideoFolders, Folders::StreamFolders{}),
        P("PreviewFolders", folders, &Folders::PreviewFolders, &Folders::SetPreviewFolders, Folders::StreamFolders{}),
        P("StillFolders", folders, &Folders::StillFolders, &Folders::SetStillFolders, Folders::StreamFolders{}),
        P("VideoThumbFolders", folders, &Folders::VideoThumbFolders, &Folders::SetVideoThumbFolders, Folders::StreamFolders{}),
        P("StillThumbFolders", folders, &Folders::StillThumbFolders, &Folders::SetStillThumbFolders, Folders::StreamFolders{}),
        P("VideoSplitViewFolder", folders, &Folders::VideoSplitViewFolder, &Folders::SetVideoSplitViewFolder, none),
        P("FolderSplitViewFolder", folders, &Folders::FolderSplitViewFolder, &Folders::SetFolderSplitViewFolder, none),
        P("XSeqSubFolder", folders, &Folders::XSeqSubFolder, &Folders::SetXSeqSubFolder, QString("X-Files/X-Seq/")),
    };
}

}  // namespace

// Runs in a fresh process (each test does): the values before any code of the program runs.
TEST(ProgramState, StartsAtTheInitialValues)
{
    // The temporary vector lives until the loop ends. Nothing is changed or reset beforehand, so
    // what is compared here is what the parts were constructed with. EXPECT lets the loop run on,
    // so one run names all wrong defaults.
    for (const Variable& v : Catalogue())
        EXPECT_TRUE(v.hasInitialValue()) << v.name;
}

// Changes the whole catalogue first and resets once, so the reset has to cope with all values
// being off at the same time, not with one at a time.
TEST(ProgramState, ResetRestoresEveryInitialValue)
{
    // Kept in a named vector because it is walked twice. The rows read the parts when called, so
    // the same vector serves before and after the reset.
    const std::vector<Variable> catalogue = Catalogue();
    for (const Variable& v : catalogue) {
        v.change();
        // Without this check a setter that ignored its argument would leave the initial value in
        // place, and the comparison after the reset would pass without having shown anything. The
        // check comes right after the row's own change, so the name printed is that of the row at
        // fault.
        ASSERT_FALSE(v.hasInitialValue()) << v.name << " did not change";
    }
    // Must come after the whole loop of changes: from here on, a row that does not have its
    // initial value is one the reset did not restore.
    ResetProgramState();
    // Goes on after a failure, so a single run lists all the values that were not restored.
    for (const Variable& v : catalogue)
        EXPECT_TRUE(v.hasInitialValue()) << v.name;
}
