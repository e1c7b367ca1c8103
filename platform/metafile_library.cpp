// The libwmf routines the metafile reader calls, bound on first use: libwmf and its own libraries are
// loaded by the first metafile read.

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

#include "platform/bound_routines.h"

// X(return type, name, parameters, arguments)
#define ZOETRIX_WMF_ROUTINES(X)                                                                             \
    X(wmf_error_t, wmf_api_create, (wmfAPI * *api, unsigned long flags, wmfAPI_Options* options),           \
      (api, flags, options))                                                                                \
    X(wmf_error_t, wmf_api_destroy, (wmfAPI * api), (api))                                                  \
    X(wmf_error_t, wmf_display_size,                                                                        \
      (wmfAPI * api, unsigned int* width, unsigned int* height, double resX, double resY),                 \
      (api, width, height, resX, resY))                                                                     \
    X(void, wmf_gd_function, (wmfAPI * api), (api))                                                         \
    X(wmf_error_t, wmf_mem_close, (wmfAPI * api), (api))                                                    \
    X(wmf_error_t, wmf_mem_open, (wmfAPI * api, unsigned char* bytes, long size), (api, bytes, size))       \
    X(wmf_error_t, wmf_play, (wmfAPI * api, unsigned long flags, wmfD_Rect* frame), (api, flags, frame))    \
    X(wmf_error_t, wmf_scan, (wmfAPI * api, unsigned long flags, wmfD_Rect* frame), (api, flags, frame))

// All rows are looked up in the one library named here; what libwmf itself depends on comes in
// with it. The arguments in a row must repeat the parameters in order, since they are passed on as
// written. libwmf's options carry a callback of the same type as wmf_gd_function, so that routine
// can be handed to wmf_api_create by address as well as called.
ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_WMF_ROUTINES, "metafile", ZOETRIX_WMF_SONAME)
