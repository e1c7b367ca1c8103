#pragma once

#include "platform/still_camera.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <optional>

// How the still-camera layer's property codes meet libgphoto2's configuration widgets: which widget holds a
// property and how a widget's choice label reads as the layer's value code and back. Pure text work, so the
// tables are tested without a camera.
namespace gphotomap {

// The widget names that may hold a property, most usual first; empty for a property libgphoto2 does not
// carry. A body that has none of them lacks the property.
QStringList WidgetNames(quint32 property);

// The layer's code of a choice label; nothing when the label names no value of the layer's tables.
std::optional<quint32> CodeOfLabel(quint32 property, const QString& label);
// The body's own label for a code: the first of its choices that reads as that code.
std::optional<QString> LabelOfCode(quint32 property, quint32 code, const QStringList& choices);
// The codes of a body's choices, in its order; labels the tables do not name are left out, never guessed.
QVector<quint32> CodesOfChoices(quint32 property, const QStringList& choices);

// The manual-focus drive: the layer's step (1..3 near, 0x8001..0x8003 far) as a label of a radio widget, or
// as a signed step count of a range widget (near is negative).
std::optional<QString> FocusDriveLabel(quint32 step, const QStringList& choices);
std::optional<float> FocusDriveSteps(quint32 step);

// A configuration widget as the mapping needs it: its name, its kind and, for radio and menu widgets, its
// choices in the body's order.
enum class WidgetKind { Text, Range, Toggle, Radio, Menu, Other };
struct WidgetShape {
    QString name;
    WidgetKind kind = WidgetKind::Other;
    QStringList choices;
};
// One value for a widget: the text of a text, radio or menu widget, the number of a toggle or range.
struct WidgetWrite {
    QString text;
    float number = 0;
    bool operator==(const WidgetWrite&) const = default;
};
// The live view's settings on the widget WidgetNames found for them: the zoom (value 1 the whole view, 10
// the closest), the depth-of-field preview (value 0 off, 1 on), and the zoom position or AF point at
// (value, y) in the live view's coordinates. Nothing when the widget cannot carry the value.
std::optional<WidgetWrite> LiveViewWrite(quint32 property, const WidgetShape& widget, qint32 value, qint32 y = 0);

// The layer's error for a libgphoto2 result code (negative on failure).
stillcam::Error ErrorOf(int gphotoResult);

}  // namespace gphotomap
