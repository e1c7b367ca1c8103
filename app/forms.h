#pragma once

#include <utility>

// The main window, made at start-up. Every other window's pointer is declared beside its class.
class TForm1;

extern TForm1* Form1;

// A host's call of a main-window routine: nothing while there is no main window.
template <typename Window, typename... Params, typename... Args>
void ForwardToForm1(void (Window::*routine)(Params...), Args&&... args)
{
    if (Form1)
        (Form1->*routine)(std::forward<Args>(args)...);
}
