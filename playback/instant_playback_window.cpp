#include "playback/instant_playback_window.h"

Tf_dpSets::Tf_dpSets(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("f_dpSets");
    setWindowTitle("Instant Playback Settings");
    setAttribute(Qt::WA_QuitOnClose, false);
}
