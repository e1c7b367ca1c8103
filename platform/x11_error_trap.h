#pragma once

// After the Qt headers: Xlib defines names that Qt uses.
#include <X11/Xlib.h>

namespace platform {

// Windows may vanish while we look at them; their errors must not reach the default handler,
// which ends the process. The handler is the process's, so it is swapped in only around our calls.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display) : display_(display) { previous_ = XSetErrorHandler(&X11ErrorTrap::ignore); }
    ~X11ErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
};

}  // namespace platform
