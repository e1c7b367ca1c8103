#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <thread>

class QIODevice;

namespace platform {

// Cuts what a device receives into pieces: the bytes up to a line end ("\r\n" or "\n\r") that another
// text follows, or up to 50 ms of silence, at most 4 KiB each, so a peer that never pauses cannot grow a
// piece without bound. The pieces wait in order until taken; at most 64 KiB wait, and past that the
// oldest are dropped (reported once through `dropped` until the next clear).
class SerialPieces : public QObject {
    Q_OBJECT
public:
    static constexpr int SilenceMs = 50;
    static constexpr int MaxPiece = 4096;
    static constexpr qint64 MaxWaiting = 64 * 1024;

    explicit SerialPieces(QIODevice* device, QObject* parent = nullptr);

    bool hasPiece() const { return !pieces_.empty(); }
    QByteArray takePiece();
    // Drops what was received and not yet taken.
    void clear();

Q_SIGNALS:
    void dropped(qint64 bytes);

private:
    void read();
    void cut();
    void queue(QByteArray piece);

    QIODevice* device_;
    QTimer silence_;
    QByteArray pending_;
    std::deque<QByteArray> pieces_;
    qint64 waiting_ = 0;  // bytes in pieces_
    bool dropReported_ = false;
};

// The serial port names of the system, sorted.
QStringList ListSerialPorts();
// Lists them on a thread of its own (listing walks every tty device of the system); the next
// ListSerialPorts takes that list. The thread must be joined before the program ends.
std::jthread ListSerialPortsAhead();

}  // namespace platform
