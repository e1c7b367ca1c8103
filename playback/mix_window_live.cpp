// The mix window's part in the main window's view commands: its size for a zoom and its console.
#include "playback/mix_window.h"

void Tf_windowMIX::SetPictureSize(int ClientWidth, int PictureHeight, bool Console)
{
    if (isMaximized())
        showNormal();
    int height = PictureHeight;
    if (Console)
        height += p_transport->sizeHint().height() + p_display->sizeHint().height() + p_mixer->sizeHint().height();
    resize(ClientWidth, height);
    ShowDeviceLost(false);
}

void Tf_windowMIX::ShowConsole(bool Shown)
{
    p_transport->setVisible(Shown);
    p_display->setVisible(Shown);
    p_mixer->setVisible(Shown);
    setMinimumWidth(Shown ? 726 : 250);
    p_show->setMinimumWidth(Shown ? 720 : 250);
}

