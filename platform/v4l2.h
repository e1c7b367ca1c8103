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

// A control of the node (brightness, contrast, exposure ...), as the driver describes it.
struct Control {
    enum class Kind { Integer, Boolean, Menu, Button, Other };
    quint32 id = 0;
    QString name;
    Kind kind = Kind::Other;
    qint32 minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    qint32 value = 0;
    bool inactive = false;  // greyed out by the driver (another control decides it now)
    bool readOnly = false;
    std::vector<std::pair<qint32, QString>> menu;  // the items of a menu control: value and name
};
// The node's user controls, in the driver's order; disabled ones and class headings are left out. Empty
// when the node cannot be opened or has none.
std::vector<Control> Controls(const QString& path);
bool SetControl(const QString& path, quint32 id, qint32 value);

}  // namespace v4l2
