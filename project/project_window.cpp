#include "project/project_window.h"

#include "app/forms.h"
#include "core/item_rows.h"
#include "core/list_view.h"
#include "core/program_state.h"
#include "project/persistence_window.h"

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

    connect(lv_sequences, &QTreeWidget::itemSelectionChanged, this, &Tf_project::lv_sequencesClick);
    connect(lv_sequences, &QTreeWidget::itemDoubleClicked, this, &Tf_project::lv_sequencesDblClick);
    connect(lv_backgrounds, &QTreeWidget::itemSelectionChanged, this, &Tf_project::lv_backgroundsClick);

    i_prev = QImage(PreviewSize, QImage::Format_RGB32);
    i_prev.fill(Qt::black);
}

void Tf_project::UpdatePopupMenus() {}
void Tf_project::UpdateCaption() {}

namespace {
int LastRowInState(const TListView* list, int state)
{
    for (int row = list->rowCount() - 1; row >= 0; --row)
        if (list->imageIndex(row) == state)
            return row;
    return -1;
}
}  // namespace

int Tf_project::ArmedSequenceIndex() const { return LastRowInState(lv_sequences, 0); }
int Tf_project::ReviewSequenceIndex() const { return LastRowInState(lv_sequences, 2); }

int Tf_project::ActiveSequenceIndex() const
{
    const int armed = ArmedSequenceIndex();
    return armed >= 0 ? armed : ReviewSequenceIndex();
}

void Tf_project::DeactivateAllSequences()
{
    for (int row = 0; row < lv_sequences->rowCount(); ++row) {
        if (lv_sequences->imageIndex(row) != 3)
            lv_sequences->setImageIndex(row, 1);
        if (f_io)
            f_io->RescanSequence(lv_sequences->subItem(row, 7), lv_sequences->imageIndex(row));
    }
    if (f_io)
        f_io->SaveProject();
}

void Tf_project::lv_sequencesClick()
{
    const int row = lv_sequences->selectedIndex();
    if (row >= 0)
        SelectedSequence = item_rows::SequenceFromRow(lv_sequences->caption(row), lv_sequences->imageIndex(row),
                                                      lv_sequences->subItems(row), row);
}

void Tf_project::lv_backgroundsClick()
{
    const int row = lv_backgrounds->selectedIndex();
    if (row >= 0)
        SelectedBackground = item_rows::BackgroundFromRow(lv_backgrounds->caption(row), lv_backgrounds->subItems(row));
}

void Tf_project::lv_sequencesDblClick() {}
void Tf_project::Arm1Click() {}
void Tf_project::Lock1Click() {}
