#pragma once

#include <QPointer>

class Tf_audioscope;
class Tf_MarkerPrefs;
class Tf_xseq;
class Tf_xsheet;

// The timeline windows, for each one to reach the others of its folder; a window not made (or gone) is null.
struct TimelineWindows {
    QPointer<Tf_audioscope> audioscope;
    QPointer<Tf_MarkerPrefs> markerPrefs;
    QPointer<Tf_xseq> xseq;
    QPointer<Tf_xsheet> xsheet;
};
