#pragma once

#include "core/records.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <array>

class TRAMPlayer;
class Tmarkers;

// The program-wide variables, read and written by the windows on the GUI thread. Those of the open
// project, the frame list, the live source and the capture streams are members of their model parts;
// the rest are members of one record of initial values (program_state.cpp). Integer is qint32, Byte
// quint8; date-times are days as double; colours are colour numbers (0x00BBGGRR). Folders end in "/".

// Restores every variable to its initial value, those the model's parts hold included. Objects the
// pointers own are not freed: their owners do that before.
void ResetProgramState();
// `reset` runs in every ResetProgramState: a part of the state kept above core resets itself with it.
void OnResetProgramState(void (*reset)());

// The start-up values are held by model::Startup (model/startup.h), the session's by model::Session
// (model/session.h), the open project, the mode and the current sequence by model::OpenProject
// (model/open_project.h), the capture setup by model::CaptureSetup (model/capture_setup.h) and the
// time lapse by model::TimeLapse (model/time_lapse.h).

// --- Global state
extern bool& LongOperationRunning;      // a project opens or an export runs: resize and activation wait
extern bool& GrabberReady;  // grab and edit commands may run (cleared while a grab runs); model::OpenProject's
extern bool& MenuCommandLock;           // a remote menu command is running

// --- Picture geometry and display
extern qint32& CaptureWidth;   // size of the current source picture and of all frame buffers
extern qint32& CaptureHeight;
extern qint32& Height16x9;     // Trunc(CaptureWidth / 1.777777777)
extern qint32& Height4x3;      // Trunc(CaptureWidth / 1.333333333)
extern qint32& SafeMarginX;    // CaptureWidth div 20
extern qint32& SafeMarginY;    // CaptureHeight div 20
extern qint32& MaskChoice;     // preview mask, 0 off
extern double& MaskAspect;
extern qint32& MaskWidth;      // mask rectangle in picture pixels
extern qint32& MaskHeight;
extern qint32& MaskLeft;
extern qint32& MaskTop;
extern qint32& SqueezeMode;    // 0 off, 1 4:3, 2 16:9, 3 anamorphic
extern bool& SqueezeMode169;
extern bool& SqueezeMode43;
extern bool& SqueezeModeAnamorphic;
extern qint32& ProxyWidth;     // proxy (preview) picture size
extern qint32& ProxyHeight;
extern std::array<qint32, 4>& PreviewWidths;  // preview picture size per folder stream
extern std::array<qint32, 4>& PreviewHeights;
extern qint32& WidthLimit;     // width limit of folder-source pictures
extern qint32& CaptureFps;     // frame rate stored with the project (-1 before a project is read)
extern quint8& FpsBase;        // frames per second for timing and timecode
extern qint32& FirstFrameNumber;  // number shown for the first frame
extern qint32& OnionLevel;        // item index of rg_onion + 1 (6 custom)
extern qint32& OnionCustomLevel;  // 6..99
extern quint8& SavedOnionMode;    // onion mode kept while the difference key is on
extern qint32& MixValue;          // the mix window's mix value
extern qint32& GridStepX;         // grid steps in pixels
extern qint32& GridStepY;
extern quint32& GridColor;        // colour number
extern quint8& AnaglyphOption;    // anaglyph method 0..4
extern qint32& BrushSize;         // pen width of draw-board lines
extern QPoint& DrawLineStart;     // rubber line being drawn
extern QPoint& DrawLineEnd;
extern bool& DrawLinePending;     // the next render draws the rubber line
extern QString& LipsyncInfoText;  // lip-sync text shown on the picture
extern bool& SplitViewComposing;  // a split-view picture is being composed
extern bool& SizeCheckDone;       // the capture/sequence size comparison was made
extern bool& ZoomUsesStillPicture;  // the magnifier works on a fetched still
extern qint32& ZoomLastFrame;       // frame last fetched into the magnifier (-1 none)
extern qint32& ZoomPointX;          // the magnifier's locked point, in mix-display pixels
extern qint32& ZoomPointY;
extern qint32& BigTCVisOption;      // big timecode display option
extern TRAMPlayer*& ActiveRamPlayer;  // the RAM player in use
extern bool& InstantPlaybackAfterGrab;
extern bool& InstantPlaybackLoop;
extern bool& InstantPlaybackAddLive;
extern qint32& InstantPlaybackFps;
extern qint32& InstantPlaybackLiveTicks;
extern qint32& InstantPlaybackLastFrames;  // "last n frames"
extern qint32& InstantPlaybackFrom;        // instant-playback range
extern qint32& InstantPlaybackTo;

// --- Sequence, frames and folders
extern TSequence& SelectedSequence;  // the sequence row last clicked in the project window
extern TBackground& CurrentBackground;   // the active background
extern TBackground& SelectedBackground;  // the last clicked background
extern TRotoscope& CurrentRotoscope;
extern TRotoscope& SelectedRotoscope;
extern bool& ResizerAccepted;  // the import size dialog was confirmed
extern bool& ResizeFromMenu;   // a Resize command has the import size dialog open
// The frame list's counts, held by model::FrameList (model/frame_list.h).
extern qint32& SequenceFrameCount;   // frames grabbed in the current sequence
extern qint32& FrameListCount;       // entries of the frame list lb_files
extern qint32& CurrentFrame;         // 1-based frame-list position shown
extern qint32& LastFrameNumber;      // number of the last frame file; the next is one higher
extern qint32& LastSequenceNumber;    // last numbers issued
extern qint32& LastBackgroundNumber;
extern qint32& LastRotoscopeNumber;
extern qint32& SequencesCreated;      // counter for new sequence names
extern qint32& SequenceCount;         // entries added to the project window
extern qint32& BackgroundCount;
extern qint32& RotoscopeCount;
extern qint32& MarkerCount;
extern Tmarkers*& Markers;            // the marker list
extern qint32& HoldFrames;            // hold value of a grab
extern qint32& HoldCustomFrames;      // hold of the custom hold button
extern QString& OriginalExtension;    // extension of the camera's original files
extern QString& CaptureFolder;        // folder grabbed frames are registered under
extern QString& CurrentSequenceFolder;
extern QString& FrameFolder;          // folder of the frames lb_files names
// Per-stream folders of the current sequence (stream n = 1..4 at index n - 1).
extern std::array<QString, 4>& VideoFolders;
extern std::array<QString, 4>& PreviewFolders;
extern std::array<QString, 4>& StillFolders;
extern std::array<QString, 4>& VideoThumbFolders;
extern std::array<QString, 4>& StillThumbFolders;
extern QString& VideoSplitViewFolder;
extern QString& FolderSplitViewFolder;
extern QString& XSeqSubFolder;        // X-Sequencer folder under the sequence folder

// --- Audio track
extern QString& AudioFile;          // the WAV's file name without folder
extern QString& AudioFolder;        // its folder, with "/"
extern qint64& AudioFrameCount;     // length of the track in frames
extern qint32& AudioSyncOffset;     // audio frame = sequence frame index + AudioSyncOffset
extern bool& AudioOpened;           // the last open of the track succeeded
extern qint64& CurrentAudioFrame;   // audio frame at the play position
