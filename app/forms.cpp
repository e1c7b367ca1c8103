/*
 * Holds the global pointers to the program's windows and hands the windows of a folder to one
 * another. The pointers start null and are filled elsewhere at start-up; code in app/ tests them
 * before use, directly or through ForwardTo. Once windows exist, WireWindows builds one set for
 * each of five folders and passes it to the members that take it. The window headers are needed
 * because SetWindows is called on the complete types.
 */
#include "app/blank_window.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/splash_window.h"
#include "capture/cam_remote_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/nikon_window.h"
#include "capture/time_lapse_window.h"
#include "core/app_error_window.h"
#include "export/avi_writer_window.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/field_filter_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/frame_files_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/xseq_window.h"
#include "app/blank_window.h"
#include "app/grabber_info_window.h"
#include "capture/cam_remote_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/nikon_window.h"
#include "capture/time_lapse_window.h"
#include "core/app_error_window.h"
#include "app/splash_window.h"
#include "export/avi_writer_window.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/field_filter_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/frame_files_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/xseq_window.h"

// Null is a constant initialiser, so these pointers are null before any dynamic initialisation
// runs, and a null test is valid at any time. They are plain pointers that do not notice a deleted
// window: whoever destroys one has to reset its pointer, or the null tests let calls through to
// freed memory.
TForm1* Form1 = nullptr;
Tf_appErr* f_appErr = nullptr;
// While this is null, the capture host reports a default last scan and drops new ones.
Tf_io* f_io = nullptr;
Tf_averager* f_averager = nullptr;
Tf_grid* f_grid = nullptr;
Tf_keyer* f_keyer = nullptr;
Tf_onionSets* f_onionSets = nullptr;
Tf_zoom* f_zoom = nullptr;
Tf_audioscope* f_audioscope = nullptr;
Tf_filter* f_filter = nullptr;
Tf_prjHistory* f_prjHistory = nullptr;
Tf_delWS* f_delWS = nullptr;
Tf_splash* f_splash = nullptr;
Tf_openPrj* f_openPrj = nullptr;
Tf_resizer* f_resizer = nullptr;
Tf_container* f_container = nullptr;
Tf_dpSets* f_dpSets = nullptr;
Tf_MultiGrab* f_MultiGrab = nullptr;
Tf_SeqEdit* f_SeqEdit = nullptr;
// Grabber Info leaves its counts alone while this window is shown.
Tf_ramPlayer* f_ramPlayer = nullptr;
Tf_MarkerPrefs* f_MarkerPrefs = nullptr;
Tf_Storage* f_Storage = nullptr;
Tf_gate* f_gate = nullptr;
Tf_New* f_New = nullptr;
Tf_AVIWrite* f_AVIWrite = nullptr;
Tf_properties* f_properties = nullptr;
Tf_info* f_info = nullptr;
Tf_project* f_project = nullptr;
Tf_timeLapse* f_timeLapse = nullptr;
Tf_Sequence* f_Sequence = nullptr;
Tf_camera* f_camera = nullptr;
Tf_xsheet* f_xsheet = nullptr;
Tf_blank* f_blank = nullptr;
Tf_xseq* f_xseq = nullptr;
Tf_exportFX* f_exportFX = nullptr;
Tf_expFrames* f_expFrames = nullptr;
Tf_bigTC* f_bigTC = nullptr;
Tf_histogram* f_histogram = nullptr;
Tf_waveForm* f_waveForm = nullptr;
Tf_rotoWindow* f_rotoWindow = nullptr;
Tf_foldSet* f_foldSet = nullptr;
// The blank window takes null here as no series to end, and closes without asking.
Tf_camRemote* f_camRemote = nullptr;
TForm_CamSelect* Form_CamSelect = nullptr;
// Most calls of the capture monitor end at this window, and remote switch commands for playback,
// onion, source and hold need it too.
Tf_windowMIX* f_windowMIX = nullptr;
Tf_auxMonitor* f_auxMonitor = nullptr;
Tf_titler* f_titler = nullptr;
Tf_evfgain* f_evfgain = nullptr;
Tf_simplePanel* f_simplePanel = nullptr;
Tf_nikon* f_nikon = nullptr;

namespace {

// Gives each window of the list that is made the folder's windows.
template <typename Windows, typename... Window>
void Give(const Windows& windows, Window*... window)
{
    ((window ? window->SetWindows(windows) : void()), ...);
}

}  // namespace

// Give walks its window list from left to right and skips null entries, so a window made after
// this call gets its set only when WireWindows runs again. The set is a temporary that dies with
// its statement; SetWindows must copy what it wants to keep, not store the address.
void WireWindows()
{
    // The braces fill the set by position, so their order must match the field order of
    // ProjectWindows. Members and receivers differ: f_foldSet, f_openPrj and f_resizer are in the
    // set but are not given it, while f_properties is given it without being a member.
    Give(ProjectWindows{f_container, f_delWS, f_foldSet, f_gate, f_io, f_New, f_openPrj, f_project, f_resizer,
                        f_SeqEdit, f_Sequence, f_Storage},
         f_container, f_delWS, f_SeqEdit, f_New, f_Sequence, f_io, f_gate, f_project, f_properties, f_Storage);
    // Only f_expFrames receives this set; the other three are there for it to reach.
    Give(ExportWindows{f_AVIWrite, f_expFrames, f_exportFX, f_titler}, f_expFrames);
    // Form_CamSelect, f_evfgain and f_MultiGrab can be reached through the set but get none
    // themselves. To make a window a receiver, give it a SetWindows that accepts CaptureWindows
    // and add it to the list after the braces.
    Give(CaptureWindows{f_averager, f_camRemote, Form_CamSelect, f_camera, f_evfgain, f_MultiGrab, f_nikon,
                        f_timeLapse},
         f_camRemote, f_camera, f_averager, f_nikon, f_timeLapse);
    // f_filter, f_grid and f_waveForm are members without being receivers; the other eleven are
    // both.
    Give(PlaybackWindows{f_auxMonitor, f_bigTC, f_dpSets, f_filter, f_grid, f_histogram, f_keyer, f_onionSets,
                         f_ramPlayer, f_rotoWindow, f_simplePanel, f_waveForm, f_windowMIX, f_zoom},
         f_auxMonitor, f_bigTC, f_keyer, f_histogram, f_dpSets, f_zoom, f_windowMIX, f_onionSets, f_ramPlayer,
         f_rotoWindow, f_simplePanel);
    // f_MarkerPrefs is a member only; the other three also receive the set.
    Give(TimelineWindows{f_audioscope, f_MarkerPrefs, f_xseq, f_xsheet}, f_audioscope, f_xseq, f_xsheet);
}
