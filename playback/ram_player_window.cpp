#include "playback/ram_player_window.h"

Tf_ramPlayer::Tf_ramPlayer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_ramPlayer");
    setWindowTitle("RAM Player");
    setAttribute(Qt::WA_QuitOnClose, false);
}
