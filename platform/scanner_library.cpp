// The SANE routines the scanner calls, bound on first use. libsane is not linked: it and the libraries it
// pulls in (libusb, libxml2) cost every start the loader's time, while only a scan uses them. The first
// call loads it by its soname and resolves every routine below; each definition then calls through its
// pointer.

#include <sane/sane.h>

#include "platform/bound_routines.h"

// X(return type, name, parameters, arguments)
#define ZOETRIX_SANE_ROUTINES(X)                                                                           \
    X(void, sane_cancel, (SANE_Handle handle), (handle))                                                   \
    X(void, sane_close, (SANE_Handle handle), (handle))                                                    \
    X(SANE_Status, sane_control_option,                                                                    \
      (SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info),              \
      (handle, option, action, value, info))                                                               \
    X(void, sane_exit, (void), ())                                                                         \
    X(SANE_Status, sane_get_devices, (const SANE_Device*** devices, SANE_Bool localOnly), (devices, localOnly)) \
    X(const SANE_Option_Descriptor*, sane_get_option_descriptor, (SANE_Handle handle, SANE_Int option),    \
      (handle, option))                                                                                    \
    X(SANE_Status, sane_get_parameters, (SANE_Handle handle, SANE_Parameters * parameters),               \
      (handle, parameters))                                                                                \
    X(SANE_Status, sane_init, (SANE_Int * version, SANE_Auth_Callback authorize), (version, authorize))    \
    X(SANE_Status, sane_open, (SANE_String_Const name, SANE_Handle * handle), (name, handle))              \
    X(SANE_Status, sane_read, (SANE_Handle handle, SANE_Byte * data, SANE_Int most, SANE_Int * length),    \
      (handle, data, most, length))                                                                        \
    X(SANE_Status, sane_start, (SANE_Handle handle), (handle))                                             \
    X(SANE_String_Const, sane_strstatus, (SANE_Status status), (status))

ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_SANE_ROUTINES, "scanner", ZOETRIX_SANE_SONAME)
