#pragma once

#include <utility>

// The program's windows, made at start-up. Only app/ reaches them; the other folders reach one another
// through their ports and the model.
class Tf_appErr;
class Tf_audioscope;
class Tf_auxMonitor;
class Tf_averager;
class Tf_AVIWrite;
class Tf_bigTC;
class Tf_blank;
class Tf_camera;
class Tf_camRemote;
class Tf_container;
class Tf_delWS;
class Tf_dpSets;
class Tf_evfgain;
class Tf_expFrames;
class Tf_exportFX;
class Tf_filter;
class Tf_foldSet;
class Tf_gate;
class Tf_grid;
class Tf_histogram;
class Tf_info;
class Tf_io;
class Tf_keyer;
class Tf_MarkerPrefs;
class Tf_MultiGrab;
class Tf_New;
class Tf_nikon;
class Tf_onionSets;
class Tf_openPrj;
class Tf_prjHistory;
class Tf_project;
class Tf_ramPlayer;
class Tf_resizer;
class Tf_rotoWindow;
class Tf_SeqEdit;
class Tf_Sequence;
class Tf_simplePanel;
class Tf_splash;
class Tf_Storage;
class Tf_timeLapse;
class Tf_titler;
class Tf_waveForm;
class Tf_windowMIX;
class Tf_xseq;
class Tf_xsheet;
class Tf_zoom;
class TForm1;
class TForm_CamSelect;

extern Tf_appErr* f_appErr;
extern Tf_audioscope* f_audioscope;
extern Tf_auxMonitor* f_auxMonitor;
extern Tf_averager* f_averager;
extern Tf_AVIWrite* f_AVIWrite;
extern Tf_bigTC* f_bigTC;
extern Tf_blank* f_blank;
extern Tf_camera* f_camera;
extern Tf_camRemote* f_camRemote;
extern Tf_container* f_container;
extern Tf_delWS* f_delWS;
extern Tf_dpSets* f_dpSets;
extern Tf_evfgain* f_evfgain;
extern Tf_expFrames* f_expFrames;
extern Tf_exportFX* f_exportFX;
extern Tf_filter* f_filter;
extern Tf_foldSet* f_foldSet;
extern Tf_gate* f_gate;
extern Tf_grid* f_grid;
extern Tf_histogram* f_histogram;
extern Tf_info* f_info;
extern Tf_io* f_io;
extern Tf_keyer* f_keyer;
extern Tf_MarkerPrefs* f_MarkerPrefs;
extern Tf_MultiGrab* f_MultiGrab;
extern Tf_New* f_New;
extern Tf_nikon* f_nikon;
extern Tf_onionSets* f_onionSets;
extern Tf_openPrj* f_openPrj;
extern Tf_prjHistory* f_prjHistory;
extern Tf_project* f_project;
extern Tf_ramPlayer* f_ramPlayer;
extern Tf_resizer* f_resizer;
extern Tf_rotoWindow* f_rotoWindow;
extern Tf_SeqEdit* f_SeqEdit;
extern Tf_Sequence* f_Sequence;
extern Tf_simplePanel* f_simplePanel;
extern Tf_splash* f_splash;
extern Tf_Storage* f_Storage;
extern Tf_timeLapse* f_timeLapse;
extern Tf_titler* f_titler;
extern Tf_waveForm* f_waveForm;
extern Tf_windowMIX* f_windowMIX;
extern Tf_xseq* f_xseq;
extern Tf_xsheet* f_xsheet;
extern Tf_zoom* f_zoom;
extern TForm1* Form1;
extern TForm_CamSelect* Form_CamSelect;

// Each window made so far is given the windows of its own folder that it works with.
void WireWindows();

// A host's call of a window's routine: nothing while that window is not there.
template <typename Target, typename Window, typename Result, typename... Params, typename... Args>
void ForwardTo(Target* window, Result (Window::*routine)(Params...), Args&&... args)
{
    if (window)
        (window->*routine)(std::forward<Args>(args)...);
}

// The same for the main window.
template <typename Window, typename... Params, typename... Args>
void ForwardToForm1(void (Window::*routine)(Params...), Args&&... args)
{
    ForwardTo(Form1, routine, std::forward<Args>(args)...);
}
