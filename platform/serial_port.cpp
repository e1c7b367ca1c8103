/*
 * Turns a device's byte stream into queued pieces, and lists the system's serial ports. Received
 * bytes collect in pending_ until a line end, the size limit or a silence moves them to pieces_,
 * where takePiece picks them up from the front. The port list can be prepared on another thread,
 * through a shared result that the listing call looks at first.
 */
#include "platform/serial_port.h"

#include "platform/ahead.h"

#include <QIODevice>
#include <QSerialPortInfo>
#include <algorithm>
#include <optional>

namespace platform {

SerialPieces::SerialPieces(QIODevice* device, QObject* parent) : QObject(parent), device_(device)
{
    silence_.setSingleShot(true);
    silence_.setInterval(SilenceMs);
    connect(&silence_, &QTimer::timeout, this, &SerialPieces::cut);
    connect(device_, &QIODevice::readyRead, this, &SerialPieces::read);
}

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where the first piece of the bytes ends: after a line end that another text follows (blank lines stay
// with the text before them); -1 when there is none yet.
qsizetype LineEndAfter(const QByteArray& bytes)
{
    // A third byte is needed to decide: "A\r\nB" gives 3, but "A\r\n" alone gives -1, since a
    // blank line may still follow. In "A\r\n\r\nB" the pair at 1 is followed by '\r', so the
    // result is 5.
    for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
        const char a = bytes[i], b = bytes[i + 1];
        if (((a == '\r' && b == '\n') || (a == '\n' && b == '\r')) && !IsLineEnd(bytes[i + 2]))
            return i + 2;
    }
    return -1;
}

}  // namespace

void SerialPieces::read()
{
    while (device_->bytesAvailable() > 0) {
        // pending_ is below MaxPiece at the start of each round because cut empties it at the
        // limit, so the read size is at least 1.
        const QByteArray data = device_->read(MaxPiece - pending_.size());
        if (data.isEmpty())
            break;
        pending_ += data;
        // Commands sent close together are still taken one by one.
        for (qsizetype end = LineEndAfter(pending_); end > 0; end = LineEndAfter(pending_)) {
            queue(pending_.left(end));
            pending_.remove(0, end);
        }
        if (pending_.size() >= MaxPiece)
            cut();
    }
    // New bytes restart the timer, so only a full SilenceMs without input cuts an unfinished
    // piece.
    if (!pending_.isEmpty())
        silence_.start();
    else
        silence_.stop();
}

void SerialPieces::cut()
{
    silence_.stop();
    if (!pending_.isEmpty())
        queue(std::exchange(pending_, {}));
}

void SerialPieces::queue(QByteArray piece)
{
    waiting_ += piece.size();
    pieces_.push_back(std::move(piece));
    qint64 dropped = 0;
    // The newest piece stays. Sixteen full pieces make 65536 bytes and still fit; a seventeenth
    // drops the first, 4096 bytes.
    while (waiting_ > MaxWaiting && pieces_.size() > 1) {
        waiting_ -= pieces_.front().size();
        dropped += pieces_.front().size();
        pieces_.pop_front();
    }
    if (dropped > 0 && !dropReported_) {
        dropReported_ = true;
        Q_EMIT this->dropped(dropped);
    }
}

QByteArray SerialPieces::takePiece()
{
    // Empty pieces are never queued, so an empty result means that nothing waits.
    if (pieces_.empty())
        return {};
    QByteArray piece = std::move(pieces_.front());
    pieces_.pop_front();
    waiting_ -= piece.size();
    return piece;
}

void SerialPieces::clear()
{
    silence_.stop();
    pending_.clear();
    pieces_.clear();
    waiting_ = 0;
    dropReported_ = false;
}

namespace {

QStringList ListedPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (!ports.contains(info.systemLocation()))
            ports << info.systemLocation();
    std::sort(ports.begin(), ports.end());
    return ports;
}

AheadResult<QStringList>& AheadPorts()
{
    static AheadResult<QStringList> ahead;
    return ahead;
}

}  // namespace

QStringList ListSerialPorts()
{
    if (std::optional<QStringList> ports = AheadPorts().take())
        return *ports;
    return ListedPorts();
}

std::jthread ListSerialPortsAhead() { return AheadPorts().start(ListedPorts); }

}  // namespace platform
