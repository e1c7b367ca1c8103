#pragma once

#include "capture/crossbar.h"

#include <QString>

namespace crossbar {

// A V4L2 node's video inputs as one crossbar with one output: each input is a one-element route, and
// routing selects the input (VIDIOC_S_INPUT). Connector types come from the input's type and name.
std::optional<Upstream> V4l2Inputs(const QString& path);

// The connector type of a V4L2 input.
qint32 PhysicalTypeOf(const QString& name, bool tuner);

}  // namespace crossbar
