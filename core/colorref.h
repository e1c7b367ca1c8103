#pragma once

#include <QColor>
#include <QRgb>
#include <QtGlobal>

// Colour numbers as the program stores them: 0x00BBGGRR (red in the low byte). The top byte is ignored on
// reading and 0 on writing. QColor converts implicitly from QRgb, so both take either form.

QColor ColorFromColorRef(quint32 colorRef);
quint32 ColorRefFromColor(const QColor& color);
