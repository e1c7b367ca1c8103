#pragma once

#include <QPointer>

class Tf_container;
class Tf_delWS;
class Tf_foldSet;
class Tf_gate;
class Tf_io;
class Tf_New;
class Tf_openPrj;
class Tf_project;
class Tf_resizer;
class Tf_SeqEdit;
class Tf_Sequence;
class Tf_Storage;

// The project windows, for each one to reach the others of its folder; a window not made (or gone) is null.
struct ProjectWindows {
    QPointer<Tf_container> container;
    QPointer<Tf_delWS> delWS;
    QPointer<Tf_foldSet> foldSet;
    QPointer<Tf_gate> gate;
    QPointer<Tf_io> io;
    QPointer<Tf_New> newProject;
    QPointer<Tf_openPrj> openPrj;
    QPointer<Tf_project> project;
    QPointer<Tf_resizer> resizer;
    QPointer<Tf_SeqEdit> seqEdit;
    QPointer<Tf_Sequence> sequence;
    QPointer<Tf_Storage> storage;
};
