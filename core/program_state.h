#pragma once

#include <QtGlobal>

class TMessageForm;

// Program-wide variables of the main window's module, read and written by every window.
extern TMessageForm* MessageForm;  // the open message box, nullptr while none is open
extern quint8 RemoteShootState;    // 0 idle, 1 shooting a multi-exposure series, 2 stop requested
