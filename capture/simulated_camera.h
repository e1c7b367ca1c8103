#pragma once

#include "platform/still_camera.h"

#include <QString>
#include <memory>
#include <vector>

// Simulated still cameras for tests and for working without a camera. ZOETRIX_STILL_CAMERAS lists them
// as "Name=<canon or nikon>:<lavfi graph>" entries separated by ";". A release stores the graph's next
// frame as a JPEG (and a RAW file beside it when the image quality asks for RAW + JPEG).
//
// A body is steered through a control file: with ZOETRIX_STILL_CAMERA_CONTROL naming a folder, the file
// "<Name>.ctl" there is read at every call. Its lines: "vanish" (the body is gone), "busy" (the shutter
// is refused), "cardfull" (no picture is stored), "stall" (a download stops half way) and
// "refuse <property> <value>" (numbers in C notation). A body has no image size or live-view AF mode
// unless a line "offer <property>" gives it that one.
namespace simcam {

struct Entry {
    QString name;
    QString maker;  // "canon" or "nikon"
    QString graph;
};
// The well-formed entries of the variable's text, in order.
std::vector<Entry> ParseEntries(const QString& text);

// What a control file says.
struct Control {
    bool vanish = false;
    bool busy = false;
    bool cardFull = false;
    bool stall = false;
    std::vector<std::pair<quint32, quint32>> refused;  // property, value
    std::vector<quint32> offered;  // optional properties the body has
};
Control ParseControl(const QString& text);

// A control file's name for a body: the name made file-safe.
QString ControlFileName(const QString& name);

// The backend of the variable's bodies; one body per name lives as long as the program and keeps its
// settings and frame count.
std::shared_ptr<stillcam::Backend> Backend();
// Forgets every body (tests start from fresh bodies).
void Reset();

}  // namespace simcam
