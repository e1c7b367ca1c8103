#pragma once

#include "core/records.h"

#include <QString>
#include <QtGlobal>
#include <array>

class TWatchFolder;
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
// (model/session.h), and the open project, the mode and the current sequence by model::OpenProject
// (model/open_project.h).

// --- Global state
extern bool& LongOperationRunning;      // a project opens or an export runs: resize and activation wait
extern bool& GrabberReady;  // grab and edit commands may run (cleared while a grab runs); model::OpenProject's
extern bool& MenuCommandLock;           // a remote menu command is running
extern qint32& EvfIdleTicks;            // ticks since the last grab or live-view toggle
extern quint8& TimeLapseState;          // 0 off line, 1 Ready, 2 Standby, 3 Working (red), 4 Working (grey)
extern qint32& TimeLapseGrabCount;
extern qint32& TimeLapseOnTimeCount;
extern qint32& TimeLapseFrameLimit;     // 0: none
extern double& TimeLapseInterval;       // days
extern double& TimeLapseNextTime;       // date-time of the next shot
extern double& LastLiveFrameTime;       // date-time of the last live picture

// --- Capture sources
extern quint8& SetupMode;          // 1 video, 2 DSLR, 3 DSLR + live view, 4 DSLR + video, 5 folder, 6 folder + video, 7 scanner
extern quint8& CameraSDK;          // 0 none, 1 Canon, 2 Nikon
extern quint8& MappedCameraCount;  // cameras mapped to the folder streams, 255 before they are looked up
extern bool& DSLRShotPending;      // a still shot is released and not yet handled
extern quint8& RemoteShootState;   // 0 idle, 1 shooting a multi-exposure series, 2 stop requested
extern bool& DscPreviewGrab;       // the next still picture is grabbed from the preview
extern qint32& DscPreviewAv;       // Av and Tv list positions kept for a preview grab
extern qint32& DscPreviewTv;
extern std::array<TWatchFolder*, 4>& WatchFolders;  // monitors of the folder streams F1-F4
extern qint32& CaptureDevice;       // list index of the open capture device, -1 for none
extern QString& CurrentDeviceName;
extern std::array<qint32, 11>& CrossbarSelection;   // crossbar input routed, per device
extern std::array<qint32, 11>& CrossbarSelection2;  // crossbar output routed, per device
extern bool& LiveMixOn;             // mirror of the mix window's Live check
extern bool& DvVcrMode;             // the video device is driven as a DV camcorder
extern bool& VideoInputPagesAvailable;  // the crossbar has property pages
// The capture streams, held by model::CaptureStreams (model/capture_streams.h).
extern qint32& VideoStreamCount;   // video streams V1-V4 in use (1..4)
extern qint32& FolderStreamCount;  // folder streams F1-F4 in use (1..4)
extern qint32& CurrentVideoStream;  // active stream 0..3
extern qint32& CurrentFolderStream;
extern qint32& ChosenVideoStream;   // stream the monitor last switched to
extern qint32& ChosenFolderStream;
extern qint32& LastVideoStream;     // stream whose device was last connected, -1 after a reset
extern qint32& CachedVideoStream;   // stream the frame cache was loaded from
extern qint32& CachedFolderStream;
extern std::array<qint32, 4>& VideoStreamDevices;  // device list index per video stream
extern std::array<QString, 4>& VideoDeviceNames;   // device name per video stream
extern std::array<qint32, 4>& VideoStreamWidths;  // capture size per video stream
extern std::array<qint32, 4>& VideoStreamHeights;
// The live source's state, held by model::Live (model/live.h).
extern std::array<quint8, 4>& SourceDeviceState;   // 1 none or failed, 2 live, 3 remembered device not found
extern bool& DslrSource;            // the selected video device is camera live view
extern bool& LiveSourceOn;          // the live source is the one shown
extern bool& LiveSourceOnSaved;     // LiveSourceOn kept across a grab
extern bool& LiveStreamRunning;     // live pictures are arriving
extern bool& EVFLiveActive;         // camera live-view frames are arriving
extern bool& CaptureDeviceTimedOut;     // no video frame in the last watchdog period
extern qint32& VideoFrameCount;         // video frames received

// --- Frame rates (the picture geometry and the display values are held by model::Display,
// model/display.h; the playback values by model::Playback, model/playback.h)
extern qint32& CaptureFps;     // frame rate stored with the project (-1 before a project is read)
extern quint8& FpsBase;        // frames per second for timing and timecode

// --- Sequence, frames and folders
extern TSequence& SelectedSequence;  // the sequence row last clicked in the project window
extern TBackground& CurrentBackground;   // the active background
extern TBackground& SelectedBackground;  // the last clicked background
extern TRotoscope& CurrentRotoscope;
extern TRotoscope& SelectedRotoscope;
extern bool& ResizerAccepted;  // the import size dialog was confirmed
extern bool& ResizeFromMenu;   // a Resize command has the import size dialog open
// The frame list, its counts and the current frame are model::FrameList's (model/frame_list.h).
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
