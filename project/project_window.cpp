#include "project/project_window.h"

#include "core/list_view.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

Tf_project::Tf_project(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_project");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(280, 150);

    pc_project = new QTabWidget(this);
    pc_project->setObjectName("pc_project");
    lv_sequences = new TListView({"Name", "Frames", "Path"});
    lv_sequences->setObjectName("lv_sequences");
    lv_backgrounds = new TListView({"Name", "Filename"});
    lv_backgrounds->setObjectName("lv_backgrounds");
    lv_backgrounds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv_rotoscope = new TListView({"Name", "For Sequence"});
    lv_rotoscope->setObjectName("lv_rotoscope");
    lv_markers = new TListView({"Name", "X Pos", "Y Pos", "Size"});
    lv_markers->setObjectName("lv_markers");
    lv_markers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pc_project->addTab(lv_sequences, "Sequences");
    pc_project->addTab(lv_backgrounds, "Backgrounds");
    pc_project->addTab(lv_rotoscope, "Rotoscopes");
    pc_project->addTab(lv_markers, "Markers");
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName("m_info");
    m_info->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pc_project, 1);
    layout->addWidget(m_info);
}

void Tf_project::UpdatePopupMenus() {}
void Tf_project::UpdateCaption() {}
int Tf_project::ArmedSequenceIndex() const { return -1; }
int Tf_project::ReviewSequenceIndex() const { return -1; }
int Tf_project::ActiveSequenceIndex() const { return -1; }
void Tf_project::DeactivateAllSequences() {}
void Tf_project::lv_sequencesClick() {}
void Tf_project::lv_backgroundsClick() {}
void Tf_project::lv_sequencesDblClick() {}
