#pragma once

#include <utility>

// The program's windows, made at start-up: the main window and the windows only app/ reaches (the other
// folders reach them through their ports and the model). The pointers of windows another folder still
// reaches are declared beside their class.
class Tf_appErr;
class Tf_auxMonitor;
class Tf_AVIWrite;
class Tf_bigTC;
class Tf_container;
class Tf_delWS;
class Tf_exportFX;
class Tf_filter;
class Tf_foldSet;
class Tf_gate;
class Tf_io;
class Tf_MarkerPrefs;
class Tf_New;
class Tf_nikon;
class Tf_openPrj;
class Tf_prjHistory;
class Tf_project;
class Tf_ramPlayer;
class Tf_resizer;
class Tf_rotoWindow;
class Tf_SeqEdit;
class Tf_Sequence;
class Tf_simplePanel;
class Tf_Storage;
class Tf_timeLapse;
class Tf_titler;
class TForm1;
class TForm_CamSelect;

extern Tf_appErr* f_appErr;
extern Tf_auxMonitor* f_auxMonitor;
extern Tf_AVIWrite* f_AVIWrite;
extern Tf_bigTC* f_bigTC;
extern Tf_container* f_container;
extern Tf_delWS* f_delWS;
extern Tf_exportFX* f_exportFX;
extern Tf_filter* f_filter;
extern Tf_foldSet* f_foldSet;
extern Tf_gate* f_gate;
extern Tf_io* f_io;
extern Tf_MarkerPrefs* f_MarkerPrefs;
extern Tf_New* f_New;
extern Tf_nikon* f_nikon;
extern Tf_openPrj* f_openPrj;
extern Tf_prjHistory* f_prjHistory;
extern Tf_project* f_project;
extern Tf_ramPlayer* f_ramPlayer;
extern Tf_resizer* f_resizer;
extern Tf_rotoWindow* f_rotoWindow;
extern Tf_SeqEdit* f_SeqEdit;
extern Tf_Sequence* f_Sequence;
extern Tf_simplePanel* f_simplePanel;
extern Tf_Storage* f_Storage;
extern Tf_timeLapse* f_timeLapse;
extern Tf_titler* f_titler;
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
