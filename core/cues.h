#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Plays a short audible cue: 0 rising, 1 falling (three 100 ms tones each), 2 one low 500 ms tone,
// 3 and above nothing. Returns when the last tone has ended.
void PlayCue(quint8 kind);

// Brings the top-level window captioned exactly title to the front and types keys into it, one byte
// per code (see KeyEventsForBytes). Nothing is typed when no such window exists.
void SendKeysToWindow(const QString& title, const QByteArray& keys);

// Physical memory available now and installed, in bytes; 0 when it cannot be read.
qint64 AvailPhysMemory();
qint64 TotalPhysMemory();
