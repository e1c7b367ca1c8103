#include "playback/ram_player_window.h"

Tf_ramPlayer::Tf_ramPlayer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_ramPlayer");
    setWindowTitle("RAM Player");
    setAttribute(Qt::WA_QuitOnClose, false);
}

// The dialog's playback comes with the RAM player.
void Tf_ramPlayer::b_cancelClick() {}
