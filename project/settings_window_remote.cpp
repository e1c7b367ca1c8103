// What the main window asks of the settings window, the serial remote's port and poll among it.
#include "project/settings_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>

void Tf_properties::ShowSettingsModal() { exec(); }

QString Tf_properties::TwainDeviceName() const { return l_TwainDev->text(); }

bool Tf_properties::RemotePortOpen() const { return ZTXSerialPort1->isOpen(); }

void Tf_properties::ReconnectRemotePort(const program_settings::SerialPortSettings& settings)
{
    if (!ZTXSerialPort1->isOpen())
        OpenRemotePort(settings);
    ShowSerialSettings(settings.Port);
    // In use even when the port could not be opened: the next project open tries it again.
    cb_RS->setChecked(true);
}

void Tf_properties::SetRemotePoll(bool running)
{
    if (running)
        t_serial->start();
    else
        t_serial->stop();
}

void Tf_properties::WriteRemotePort(const QByteArray& bytes)
{
    // The poll is resumed only when it was running: a send from a command the poll itself started must
    // not restart it in the middle of its tick.
    const bool polling = t_serial->isActive();
    t_serial->stop();
    ZTXSerialPort1->write(bytes);
    ZTXSerialPort1->flush();
    if (polling)
        t_serial->start();
}

void Tf_properties::ClearRemotePort()
{
    if (ZTXSerialPort1->isOpen())
        ZTXSerialPort1->clear(QSerialPort::AllDirections);
}

void Tf_properties::CloseRemotePort()
{
    t_serial->stop();
    PurgeRemotePort();
    ZTXSerialPort1->close();
}
