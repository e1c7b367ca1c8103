#include "playback/mix_window.h"

Tf_windowMIX::Tf_windowMIX(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_windowMIX");
    setWindowTitle("Mix window");
    setAttribute(Qt::WA_QuitOnClose, false);
}

// Source, onion, hold and transport controls; their work comes with those controls.
void Tf_windowMIX::ToggleStoredLive() {}
void Tf_windowMIX::rg_onionClick() {}
void Tf_windowMIX::b_firstClick() {}
void Tf_windowMIX::b_prevClick() {}
void Tf_windowMIX::b_nextClick() {}
void Tf_windowMIX::b_lastClick() {}
void Tf_windowMIX::mi_playLoopClick() {}
void Tf_windowMIX::mi_playEndClick() {}
void Tf_windowMIX::mi_playRevClick() {}
void Tf_windowMIX::mi_playPPClick() {}
void Tf_windowMIX::b_liveClick() {}
void Tf_windowMIX::b_live2Click() {}
void Tf_windowMIX::b_live3Click() {}
void Tf_windowMIX::b_live4Click() {}
void Tf_windowMIX::b_folderClick() {}
void Tf_windowMIX::b_folder2Click() {}
void Tf_windowMIX::b_folder3Click() {}
void Tf_windowMIX::b_folder4Click() {}
void Tf_windowMIX::lsb_Hold1Click() {}
void Tf_windowMIX::lsb_Hold2Click() {}
void Tf_windowMIX::lsb_Hold3Click() {}
void Tf_windowMIX::lsb_Hold4Click() {}
void Tf_windowMIX::lsb_Hold5Click() {}
void Tf_windowMIX::lsb_HoldCClick() {}
