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

void Tf_xseq::SetProgress(int) {}

// The editing commands; their work comes with the X-Sequencer's rows, history, variants and thumbnails.
void Tf_xseq::Undo1Click() {}
void Tf_xseq::Redo1Click() {}
void Tf_xseq::SelectAll1Click() {}
void Tf_xseq::ClearSelection1Click() {}
void Tf_xseq::SelectFrameXframes1Click() {}
void Tf_xseq::Cut1Click() {}
void Tf_xseq::Copy1Click() {}
void Tf_xseq::Delete1Click() {}
void Tf_xseq::PasteAppend1Click() {}
void Tf_xseq::Paste1Click() {}
void Tf_xseq::PasteReplace1Click() {}
void Tf_xseq::ReversedPasteAppend1Click() {}
void Tf_xseq::PasteReversed1Click() {}
void Tf_xseq::ReversedPasteReplace1Click() {}
void Tf_xseq::SplitVariant() {}
void Tf_xseq::SnapshotVariant() {}
void Tf_xseq::b_addXClick() {}
void Tf_xseq::b_remXClick() {}
void Tf_xseq::AddVFrametoAll1Click() {}
void Tf_xseq::RemoveOneVframefromAll1Click() {}
void Tf_xseq::lsb_Hold1Click() {}
void Tf_xseq::lsb_Hold2Click() {}
void Tf_xseq::lsb_Hold3Click() {}
void Tf_xseq::lsb_Hold4Click() {}
void Tf_xseq::lsb_Hold5Click() {}
void Tf_xseq::lsb_HoldCClick() {}
void Tf_xseq::UpdateThumbnails1Click() {}
void Tf_xseq::UpdateThumbnailsforUnusedFiles1Click() {}
void Tf_xseq::ShowFilmstripe1Click() {}
void Tf_xseq::MarkStateinHstory1Click() {}
void Tf_xseq::ShowHistory1Click() {}
void Tf_xseq::ToggleBookmark1Click() {}
void Tf_xseq::FindBookmarkUp1Click() {}
void Tf_xseq::FindBookmarkDown1Click() {}
