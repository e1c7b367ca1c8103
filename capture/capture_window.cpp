#include "capture/capture_window.h"

#include <QTimer>

Tf_camera::Tf_camera(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_camera");
    setWindowTitle("Camera/VCR/Folder Monitor Preview");
    setAttribute(Qt::WA_QuitOnClose, false);

    t_tc = new QTimer(this);
    t_tc->setObjectName("t_tc");
    t_tc->setInterval(40);
}

// The video graph comes with the video devices.
void Tf_camera::StopVideoGraph() {}
void Tf_camera::OpenCaptureDevice() {}
void Tf_camera::SetFrameFormat(const QString&) {}
void Tf_camera::GetTwainPreview() {}
