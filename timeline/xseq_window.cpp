#include "timeline/xseq_window.h"

#include <QLabel>

Tf_xseq::Tf_xseq(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_xseq");
    l_frameInfo = new QLabel("1 - 00:00:00:00", this);
    l_frameInfo->setObjectName("l_frameInfo");
    l_frameInfo2 = new QLabel("File Name", this);
    l_frameInfo2->setObjectName("l_frameInfo2");
}

void Tf_xseq::FormResize() {}
void Tf_xseq::UpdateMenusAndInfo() {}
void Tf_xseq::SetRootFolder(const QString&) {}
QString Tf_xseq::VariantFolderId() const { return QString(); }

void Tf_xseq::ShowProgress(const QString& action, const QString& info, bool force, int max)
{
}

void Tf_xseq::HideProgress()
{
}

// The X-frame buttons; their work comes with the X-Sequencer's editing commands.
void Tf_xseq::b_addXClick() {}
void Tf_xseq::b_remXClick() {}
