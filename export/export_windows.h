#pragma once

#include <QPointer>

class Tf_AVIWrite;
class Tf_expFrames;
class Tf_exportFX;
class Tf_titler;

// The export windows, for each one to reach the others of its folder; a window not made (or gone) is null.
struct ExportWindows {
    QPointer<Tf_AVIWrite> aviWrite;
    QPointer<Tf_expFrames> expFrames;
    QPointer<Tf_exportFX> exportFX;
    QPointer<Tf_titler> titler;
};
