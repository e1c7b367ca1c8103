#pragma once

#include "core/records.h"

#include <QString>
#include <QtGlobal>
#include <array>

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
// (model/open_project.h), the capture setup by model::CaptureSetup (model/capture_setup.h), the
// time lapse by model::TimeLapse (model/time_lapse.h), the picture geometry and the display values by
// model::Display (model/display.h), the playback values by model::Playback (model/playback.h), the frame
// list by model::FrameList (model/frame_list.h), the sequences, backgrounds, rotoscopes and markers by
// model::Sequences (model/sequences.h), the holds by model::Holds (model/holds.h), the sequence folders by
// model::Folders (model/folders.h) and the audio track by model::Audio (model/audio.h).

// --- Global state
extern bool& LongOperationRunning;      // a project opens or an export runs: resize and activation wait
extern bool& GrabberReady;  // grab and edit commands may run (cleared while a grab runs); model::OpenProject's
extern bool& MenuCommandLock;           // a remote menu command is running

// --- Frame rates
extern qint32& CaptureFps;     // frame rate stored with the project (-1 before a project is read)
extern quint8& FpsBase;        // frames per second for timing and timecode
