#include "platform/serial_port.h"

#include <QIODevice>
#include <QSerialPortInfo>
#include <algorithm>

namespace platform {

SerialPieces::SerialPieces(QIODevice* device, QObject* parent) : QObject(parent), device_(device)
{
    silence_.setSingleShot(true);
    silence_.setInterval(SilenceMs);
    connect(&silence_, &QTimer::timeout, this, &SerialPieces::cut);
    connect(device_, &QIODevice::readyRead, this, &SerialPieces::read);
}

void SerialPieces::read()
{
    while (device_->bytesAvailable() > 0) {
        const QByteArray data = device_->read(MaxPiece - pending_.size());
        if (data.isEmpty())
            break;
        pending_ += data;
        if (pending_.size() >= MaxPiece)
            cut();
    }
    if (!pending_.isEmpty())
        silence_.start();
}

void SerialPieces::cut()
{
    silence_.stop();
    if (!pending_.isEmpty())
        pieces_.push_back(std::exchange(pending_, {}));
}

QByteArray SerialPieces::takePiece()
{
    if (pieces_.empty())
        return {};
    QByteArray piece = std::move(pieces_.front());
    pieces_.pop_front();
    return piece;
}

void SerialPieces::clear()
{
    silence_.stop();
    pending_.clear();
    pieces_.clear();
}

QStringList ListSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (!ports.contains(info.systemLocation()))
            ports << info.systemLocation();
    std::sort(ports.begin(), ports.end());
    return ports;
}

}  // namespace platform
