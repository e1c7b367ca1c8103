// The libgphoto2 routines the still-camera backend calls, bound on first use: libgphoto2 and its port
// library are loaded by the first camera listing, which the start makes on a thread of its own.

#include <gphoto2/gphoto2.h>

#include "platform/bound_routines.h"

// X(return type, name, parameters, arguments)
#define ZOETRIX_GPHOTO_ROUTINES(X)                                                                          \
    X(int, gp_abilities_list_detect,                                                                        \
      (CameraAbilitiesList * list, GPPortInfoList* ports, CameraList* found, GPContext* context),           \
      (list, ports, found, context))                                                                        \
    X(int, gp_abilities_list_free, (CameraAbilitiesList * list), (list))                                    \
    X(int, gp_abilities_list_get_abilities, (CameraAbilitiesList * list, int index, CameraAbilities* abilities), \
      (list, index, abilities))                                                                             \
    X(int, gp_abilities_list_load, (CameraAbilitiesList * list, GPContext* context), (list, context))       \
    X(int, gp_abilities_list_lookup_model, (CameraAbilitiesList * list, const char* model), (list, model))  \
    X(int, gp_abilities_list_new, (CameraAbilitiesList * *list), (list))                                    \
    X(int, gp_camera_capture, (Camera * camera, CameraCaptureType type, CameraFilePath* path, GPContext* context), \
      (camera, type, path, context))                                                                        \
    X(int, gp_camera_capture_preview, (Camera * camera, CameraFile* file, GPContext* context),              \
      (camera, file, context))                                                                              \
    X(int, gp_camera_exit, (Camera * camera, GPContext* context), (camera, context))                        \
    X(int, gp_camera_file_delete, (Camera * camera, const char* folder, const char* file, GPContext* context), \
      (camera, folder, file, context))                                                                      \
    X(int, gp_camera_file_get,                                                                              \
      (Camera * camera, const char* folder, const char* file, CameraFileType type, CameraFile* into,        \
       GPContext* context),                                                                                 \
      (camera, folder, file, type, into, context))                                                          \
    X(int, gp_camera_file_get_info,                                                                         \
      (Camera * camera, const char* folder, const char* file, CameraFileInfo* info, GPContext* context),    \
      (camera, folder, file, info, context))                                                                \
    X(int, gp_camera_get_single_config,                                                                     \
      (Camera * camera, const char* name, CameraWidget** widget, GPContext* context),                      \
      (camera, name, widget, context))                                                                      \
    X(int, gp_camera_get_storageinfo,                                                                       \
      (Camera * camera, CameraStorageInformation** storages, int* count, GPContext* context),               \
      (camera, storages, count, context))                                                                   \
    X(int, gp_camera_init, (Camera * camera, GPContext* context), (camera, context))                        \
    X(int, gp_camera_new, (Camera * *camera), (camera))                                                     \
    X(int, gp_camera_set_abilities, (Camera * camera, CameraAbilities abilities), (camera, abilities))      \
    X(int, gp_camera_set_port_info, (Camera * camera, GPPortInfo info), (camera, info))                     \
    X(int, gp_camera_set_single_config,                                                                     \
      (Camera * camera, const char* name, CameraWidget* widget, GPContext* context),                        \
      (camera, name, widget, context))                                                                      \
    X(int, gp_camera_unref, (Camera * camera), (camera))                                                    \
    X(int, gp_camera_wait_for_event,                                                                        \
      (Camera * camera, int timeout, CameraEventType* type, void** data, GPContext* context),               \
      (camera, timeout, type, data, context))                                                               \
    X(GPContext*, gp_context_new, (void), ())                                                               \
    X(void, gp_context_unref, (GPContext * context), (context))                                             \
    X(int, gp_file_get_data_and_size, (CameraFile * file, const char** data, unsigned long* size),          \
      (file, data, size))                                                                                   \
    X(int, gp_file_new, (CameraFile * *file), (file))                                                       \
    X(int, gp_file_unref, (CameraFile * file), (file))                                                      \
    X(int, gp_list_count, (CameraList * list), (list))                                                      \
    X(int, gp_list_free, (CameraList * list), (list))                                                       \
    X(int, gp_list_get_name, (CameraList * list, int index, const char** name), (list, index, name))        \
    X(int, gp_list_get_value, (CameraList * list, int index, const char** value), (list, index, value))     \
    X(int, gp_list_new, (CameraList * *list), (list))                                                       \
    X(int, gp_port_info_list_free, (GPPortInfoList * list), (list))                                         \
    X(int, gp_port_info_list_get_info, (GPPortInfoList * list, int index, GPPortInfo* info), (list, index, info)) \
    X(int, gp_port_info_list_load, (GPPortInfoList * list), (list))                                         \
    X(int, gp_port_info_list_lookup_path, (GPPortInfoList * list, const char* path), (list, path))          \
    X(int, gp_port_info_list_new, (GPPortInfoList * *list), (list))                                         \
    X(int, gp_widget_count_choices, (CameraWidget * widget), (widget))                                      \
    X(int, gp_widget_free, (CameraWidget * widget), (widget))                                               \
    X(int, gp_widget_get_choice, (CameraWidget * widget, int index, const char** choice), (widget, index, choice)) \
    X(int, gp_widget_get_readonly, (CameraWidget * widget, int* readonly), (widget, readonly))              \
    X(int, gp_widget_get_type, (CameraWidget * widget, CameraWidgetType* type), (widget, type))             \
    X(int, gp_widget_get_value, (CameraWidget * widget, void* value), (widget, value))                      \
    X(int, gp_widget_set_value, (CameraWidget * widget, const void* value), (widget, value))

// libgphoto2 brings its port library in, where the port routines are found.
ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_GPHOTO_ROUTINES, "camera", ZOETRIX_GPHOTO2_SONAME)
