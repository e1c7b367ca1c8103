#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// The V4L2 device nodes: what the capture window lists, and the input, standard and format settings
// that the capture stream itself leaves alone.
namespace v4l2 {

struct Node {
    QString path;  // "/dev/video0"
    QString card;  // the driver's card name
};
// The /dev/video* nodes that capture video (metadata-only nodes are left out), in node-number order.
std::vector<Node> CaptureNodes();

struct Input {
    QString name;
    bool tuner = false;
};
// The node's video inputs; empty when it cannot be opened.
std::vector<Input> Inputs(const QString& path);
bool SelectInput(const QString& path, qint32 index);
// Applies an analog standard (the low bits of a V4L2 standard id); false when the device refuses it.
bool SelectStandard(const QString& path, quint32 standard);

struct Format {
    quint32 fourcc = 0;
    qint32 width = 0;
    qint32 height = 0;
};
std::optional<Format> CurrentFormat(const QString& path);
// The pixel formats the node offers, as FOURCCs.
std::vector<quint32> PixelFormats(const QString& path);

}  // namespace v4l2
