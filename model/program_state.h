#pragma once

#include "core/records.h"

#include <QString>
#include <QtGlobal>
#include <array>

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

// --- Frame rates (the picture geometry and the display values are held by model::Display,
// model/display.h; the playback values by model::Playback, model/playback.h)
extern qint32& CaptureFps;     // frame rate stored with the project (-1 before a project is read)
extern quint8& FpsBase;        // frames per second for timing and timecode

// --- Sequence, frames and folders
// The frame list, its counts and the current frame are model::FrameList's (model/frame_list.h).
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
