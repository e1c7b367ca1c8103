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

// The layer's error for a libgphoto2 result code (negative on failure).
stillcam::Error ErrorOf(int gphotoResult);

}  // namespace gphotomap
