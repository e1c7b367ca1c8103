// The libavc1394 and libraw1394 routines the DV tape transport calls, bound on first use: they are loaded
// when a transport is first opened.

#include <libavc1394/avc1394.h>
#include <libavc1394/avc1394_vcr.h>
#include <libraw1394/raw1394.h>

#include "platform/bound_routines.h"

// A VCR command: the handle and the node it goes to.
#define ZOETRIX_VCR(X, name) X(void, name, (raw1394handle_t handle, nodeid_t node), (handle, node))
// X(return type, name, parameters, arguments)
#define ZOETRIX_FIREWIRE_ROUTINES(X)                                                                        \
    X(int, avc1394_check_subunit_type, (raw1394handle_t handle, nodeid_t node, int type), (handle, node, type)) \
    ZOETRIX_VCR(X, avc1394_vcr_forward)                                                                     \
    X(int, avc1394_vcr_get_timecode2, (raw1394handle_t handle, nodeid_t node, char* text), (handle, node, text)) \
    ZOETRIX_VCR(X, avc1394_vcr_next)                                                                        \
    ZOETRIX_VCR(X, avc1394_vcr_pause)                                                                       \
    ZOETRIX_VCR(X, avc1394_vcr_play)                                                                        \
    ZOETRIX_VCR(X, avc1394_vcr_previous)                                                                    \
    ZOETRIX_VCR(X, avc1394_vcr_reverse)                                                                     \
    ZOETRIX_VCR(X, avc1394_vcr_rewind)                                                                      \
    ZOETRIX_VCR(X, avc1394_vcr_stop)                                                                        \
    X(void, avc1394_vcr_trick_play, (raw1394handle_t handle, nodeid_t node, int speed), (handle, node, speed)) \
    X(void, raw1394_destroy_handle, (raw1394handle_t handle), (handle))                                     \
    X(int, raw1394_get_nodecount, (raw1394handle_t handle), (handle))                                       \
    X(int, raw1394_get_port_info, (raw1394handle_t handle, raw1394_portinfo* ports, int most), (handle, ports, most)) \
    X(raw1394handle_t, raw1394_new_handle, (void), ())                                                      \
    X(int, raw1394_set_port, (raw1394handle_t handle, int port), (handle, port))

// libavc1394 brings libraw1394 in, where its routines are found.
ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_FIREWIRE_ROUTINES, "FireWire", ZOETRIX_AVC1394_SONAME)
