// The libtiff routines the TIFF reader and writer call, bound on first use: libtiff and the codec libraries
// it pulls in (WebP, Zstandard, LZMA, LERC, JBIG, deflate) are loaded by the first TIFF read or written.

#include <tiffio.h>

#include "platform/bound_routines.h"

#include <cstdarg>

// X(return type, name, parameters, arguments)
#define ZOETRIX_TIFF_ROUTINES(X)                                                                            \
    X(TIFF*, TIFFClientOpenExt,                                                                             \
      (const char* name, const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write, \
       TIFFSeekProc seek, TIFFCloseProc close, TIFFSizeProc size, TIFFMapFileProc map,                     \
       TIFFUnmapFileProc unmap, TIFFOpenOptions* options),                                                  \
      (name, mode, handle, read, write, seek, close, size, map, unmap, options))                            \
    X(void, TIFFClose, (TIFF * tif), (tif))                                                                 \
    X(uint32_t, TIFFDefaultStripSize, (TIFF * tif, uint32_t request), (tif, request))                       \
    X(TIFFOpenOptions*, TIFFOpenOptionsAlloc, (void), ())                                                   \
    X(void, TIFFOpenOptionsFree, (TIFFOpenOptions * options), (options))                                    \
    X(void, TIFFOpenOptionsSetErrorHandlerExtR,                                                             \
      (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data), (options, handler, data))      \
    X(void, TIFFOpenOptionsSetWarningHandlerExtR,                                                           \
      (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data), (options, handler, data))      \
    X(int, TIFFReadRGBAImageOriented,                                                                       \
      (TIFF * tif, uint32_t width, uint32_t height, uint32_t* raster, int orientation, int stop),          \
      (tif, width, height, raster, orientation, stop))                                                      \
    X(int, TIFFRGBAImageOK, (TIFF * tif, char why[1024]), (tif, why))                                       \
    X(int, TIFFVGetField, (TIFF * tif, uint32_t tag, va_list values), (tif, tag, values))                   \
    X(int, TIFFVGetFieldDefaulted, (TIFF * tif, uint32_t tag, va_list values), (tif, tag, values))          \
    X(int, TIFFVSetField, (TIFF * tif, uint32_t tag, va_list values), (tif, tag, values))                   \
    X(int, TIFFWriteDirectory, (TIFF * tif), (tif))                                                         \
    X(int, TIFFWriteScanline, (TIFF * tif, void* row, uint32_t number, uint16_t sample), (tif, row, number, sample))

// Each row of the list gives a routine's return type, name, parameters and arguments, so the two
// bracketed lists must agree in order and number. TIFFGetField, TIFFGetFieldDefaulted and
// TIFFSetField are not in it, because a C++ function cannot hand its own "..." on to another. The
// list binds their va_list forms instead, and the wrappers below are built on those:
// TIFFSetField(tif, tag, 5) starts a list after tag, passes it to TIFFVSetField, ends the list and
// then returns the result. A further routine with "..." needs both a row for its va_list form and
// a wrapper.
ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_TIFF_ROUTINES, "picture", ZOETRIX_TIFF_SONAME)

// The routines that take their values after the tag hand them on as a list.
#define ZOETRIX_TIFF_VALUES(name, listed)                                          \
    extern "C" __attribute__((visibility("hidden"))) int name(TIFF* tif, uint32_t tag, ...) \
    {                                                                              \
        va_list values;                                                            \
        va_start(values, tag);                                                     \
        const int result = listed(tif, tag, values);                               \
        va_end(values);                                                            \
        return result;                                                             \
    }
ZOETRIX_TIFF_VALUES(TIFFGetField, TIFFVGetField)
ZOETRIX_TIFF_VALUES(TIFFGetFieldDefaulted, TIFFVGetFieldDefaulted)
ZOETRIX_TIFF_VALUES(TIFFSetField, TIFFVSetField)
#undef ZOETRIX_TIFF_VALUES
