#pragma once

#include <utility>

// The program's windows, made at start-up: the main window and the windows only app/ reaches (the other
// folders reach them through their ports and the model). The other windows' pointers are declared beside
// their class.
class TForm1;
class Tf_prjHistory;

extern TForm1* Form1;
extern Tf_prjHistory* f_prjHistory;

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
