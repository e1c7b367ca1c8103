#include "capture/cam_remote_window.h"

#include "core/program_state.h"

namespace kvo_remote {

void UpdateEVFSourceFlag()
{
    DslrSource = VideoDeviceNames[size_t(qBound(0, CurrentVideoStream, 3))].toLower().contains("evf live view");
}

}  // namespace kvo_remote

Tf_camRemote::Tf_camRemote(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_camRemote");
}

bool Tf_camRemote::EndMultiExposure(bool Ask)
{
    return false;
}

// Live view comes with the camera session.
void Tf_camRemote::StopEVF() {}
void Tf_camRemote::PauseEVF() {}
void Tf_camRemote::ResumeEVF() {}

void Tf_camRemote::b_resetClick() {}
void Tf_camRemote::LoadTestShots() {}
