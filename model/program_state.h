#pragma once

// The program-wide state is held by the model's parts, each resetting itself with the program: the
// start-up values by model::Startup (model/startup.h), the session's by model::Session (model/session.h),
// the open project, the mode and the current sequence by model::OpenProject (model/open_project.h), the
// capture setup by model::CaptureSetup (model/capture_setup.h), the time lapse by model::TimeLapse
// (model/time_lapse.h), the picture geometry and the display values by model::Display (model/display.h),
// the playback values by model::Playback (model/playback.h), the frame list by model::FrameList
// (model/frame_list.h), the sequences, backgrounds, rotoscopes and markers by model::Sequences
// (model/sequences.h), the holds by model::Holds (model/holds.h), the sequence folders by model::Folders
// (model/folders.h), the audio track by model::Audio (model/audio.h), the busy state by model::Busy
// (model/busy.h) and the options and frame rates by model::Options (model/options.h). Integer is qint32,
// Byte quint8; date-times are days as double; colours are colour numbers (0x00BBGGRR). Folders end in "/".

// Restores every part to its initial value. Objects the parts point to are not freed: their owners do
// that before.
void ResetProgramState();
// `reset` runs in every ResetProgramState: a part of the state kept above core resets itself with it.
void OnResetProgramState(void (*reset)());
