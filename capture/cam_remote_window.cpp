#include "capture/cam_remote_window.h"

#include "core/program_state.h"

#include <QCheckBox>

#include <algorithm>

Tf_camRemote::Tf_camRemote(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_camRemote");
    cb_showzoom = new QCheckBox(this);
    cb_showzoom->setObjectName("cb_showzoom");
    cb_showzoom->hide();
    cb_showDOF = new QCheckBox(this);
    cb_showDOF->setObjectName("cb_showDOF");
    cb_showDOF->hide();
}

bool Tf_camRemote::EndMultiExposure(bool Ask)
{
    return false;
}

// Live view comes with the camera session.
void Tf_camRemote::StopEVF() {}
void Tf_camRemote::StartEVF() {}
void Tf_camRemote::SelectCamera(int) {}
void Tf_camRemote::RefreshCameraProperties() {}
void Tf_camRemote::HighlightAutoWB() {}
void Tf_camRemote::SpeedButton2Click() {}
void Tf_camRemote::PauseEVF() {}
void Tf_camRemote::ResumeEVF() {}

void Tf_camRemote::b_resetClick() {}
void Tf_camRemote::LoadTestShots() {}

void kvo_remote::UpdateEVFSourceFlag()
{
    DslrSource = VideoDeviceNames[std::clamp(CurrentVideoStream, 0, 3)].toLower().contains("evf live view");
}
