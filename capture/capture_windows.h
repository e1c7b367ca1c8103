#pragma once

#include <QPointer>

class TForm_CamSelect;
class Tf_averager;
class Tf_camRemote;
class Tf_camera;
class Tf_evfgain;
class Tf_MultiGrab;
class Tf_nikon;
class Tf_timeLapse;

// The capture windows, for each one to reach the others of its folder; a window not made (or gone) is null.
struct CaptureWindows {
    QPointer<Tf_averager> averager;
    QPointer<Tf_camRemote> camRemote;
    QPointer<TForm_CamSelect> camSelect;
    QPointer<Tf_camera> camera;
    QPointer<Tf_evfgain> evfgain;
    QPointer<Tf_MultiGrab> multiGrab;
    QPointer<Tf_nikon> nikon;
    QPointer<Tf_timeLapse> timeLapse;
};
