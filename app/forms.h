#pragma once

#include <utility>

// The main window, made at start-up. Every other window's pointer is declared beside its class.
class TForm1;

extern TForm1* Form1;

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
