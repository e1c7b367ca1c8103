#include "playback/big_timecode_window.h"

Tf_bigTC::Tf_bigTC(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("f_bigTC");
    setWindowTitle("Big TC Display");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(100, 50);
}

void Tf_bigTC::FormResize() {}
