#include "timeline/xseq_window.h"

Tf_xseq::Tf_xseq(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_xseq");
}

void Tf_xseq::ShowProgress(const QString& action, const QString& info, bool force, int max)
{
}

void Tf_xseq::HideProgress()
{
}

// The X-frame buttons; their work comes with the X-Sequencer's editing commands.
void Tf_xseq::b_addXClick() {}
void Tf_xseq::b_remXClick() {}
