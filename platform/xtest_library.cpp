// The XTest routines the keyboard sends keys with, bound on first use: the extension's library is loaded
// by the first key sent.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/bound_routines.h"

// X(return type, name, parameters, arguments)
#define ZOETRIX_XTEST_ROUTINES(X)                                                                           \
    X(int, XTestFakeKeyEvent, (Display * display, unsigned int code, Bool press, unsigned long delay),     \
      (display, code, press, delay))                                                                        \
    X(Bool, XTestQueryExtension, (Display * display, int* event, int* error, int* major, int* minor),      \
      (display, event, error, major, minor))

ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_XTEST_ROUTINES, "X keyboard", ZOETRIX_XTST_SONAME)
