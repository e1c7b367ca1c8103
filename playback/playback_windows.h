#pragma once

#include <QPointer>

class Tf_auxMonitor;
class Tf_bigTC;
class Tf_dpSets;
class Tf_filter;
class Tf_grid;
class Tf_histogram;
class Tf_keyer;
class Tf_onionSets;
class Tf_ramPlayer;
class Tf_rotoWindow;
class Tf_simplePanel;
class Tf_waveForm;
class Tf_windowMIX;
class Tf_zoom;

// The playback windows, for each one to reach the others of its folder; a window not made (or gone) is null.
struct PlaybackWindows {
    QPointer<Tf_auxMonitor> auxMonitor;
    QPointer<Tf_bigTC> bigTC;
    QPointer<Tf_dpSets> dpSets;
    QPointer<Tf_filter> filter;
    QPointer<Tf_grid> grid;
    QPointer<Tf_histogram> histogram;
    QPointer<Tf_keyer> keyer;
    QPointer<Tf_onionSets> onionSets;
    QPointer<Tf_ramPlayer> ramPlayer;
    QPointer<Tf_rotoWindow> rotoWindow;
    QPointer<Tf_simplePanel> simplePanel;
    QPointer<Tf_waveForm> waveForm;
    QPointer<Tf_windowMIX> mix;
    QPointer<Tf_zoom> zoom;
};
