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
