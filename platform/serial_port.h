#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>

class QIODevice;

namespace platform {

// Cuts what a device receives into pieces: the bytes up to 50 ms of silence, at most 4 KiB each, so a
// peer that never pauses cannot grow a piece without bound. The pieces wait in order until taken.
class SerialPieces : public QObject {
    Q_OBJECT
public:
    static constexpr int SilenceMs = 50;
    static constexpr int MaxPiece = 4096;

    explicit SerialPieces(QIODevice* device, QObject* parent = nullptr);

    bool hasPiece() const { return !pieces_.empty(); }
    QByteArray takePiece();
    // Drops what was received and not yet taken.
    void clear();

private:
    void read();
    void cut();

    QIODevice* device_;
    QTimer silence_;
    QByteArray pending_;
    std::deque<QByteArray> pieces_;
};

// The serial port names of the system, sorted.
QStringList ListSerialPorts();

}  // namespace platform
