/*
 * Runs the project's four tables (sequences, backgrounds, rotoscopes, markers) and turns clicks,
 * popup commands and typed names into changes of the shared model and of the project's stored
 * lines. A row click rebuilds a record from the row's cells and keeps it in model::sequences() as
 * the selected item; the commands read that record, so cells have to be set before a click handler
 * reads them again. A double click on a sequence switches it on or off, and ActivateSequence then
 * moves folders, frame list and timeline over to it. A row's image index is its state, and
 * sequence states are copied into the project lines through windows_.io, which may be null and is
 * tested before use.
 */
#include "project/project_window.h"

#include "core/image_file_io.h"
#include "core/item_rows.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/path_codec.h"
#include "core/program_log.h"
#include "core/project_history.h"
#include "core/talmo_str.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/shell.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/preview_build.h"
#include "project/project_host.h"
#include "project/project_records.h"
#include "project/project_window_markers.h"
#include "project/side_files.h"
#include "project/sequence_table.h"
#include "project/sequencer.h"
#include "project/sound_track.h"
#include "project/marker_editor.h"
#include "project/mix_view.h"
#include "timeline/markers.h"
#include "timeline/xseq_list.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace myDialogs;

// The sequence states as the table shows them: armed (grabs go here), inactive, under review, locked.
QList<QIcon> SequenceStateImages()
{
    QList<QIcon> images;
    // The position in the returned list is the state number that a row's image index holds. The
    // handlers below compare with these numbers and the project lines store them, so the order of
    // the cases is fixed.
    for (int state = 0; state < 4; ++state) {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (state) {
        case 0:
            painter.setPen(QColor(120, 0, 0));
            painter.setBrush(QColor(230, 20, 20));
            painter.drawEllipse(2, 2, 12, 12);
            break;
        case 1:
            painter.setPen(QColor(128, 128, 128));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(3, 3, 10, 10);
            break;
        case 2:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 170, 40));
            painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 8), QPoint(4, 14)}));
            break;
        default:
            painter.setPen(QColor(90, 70, 0));
            painter.setBrush(QColor(200, 160, 30));
            painter.drawRect(3, 7, 10, 7);
            painter.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree: 180 * 16 = 2880 is the upper half
            // circle, drawn as the shackle over the lock body that starts at y = 7.
            painter.drawArc(5, 2, 6, 9, 0, 180 * 16);
            break;
        }
        // Painting has to be finished before the pixmap is copied into the icon, as the painter
        // would otherwise still be active on a picture that is then shared.
        painter.end();
        images << QIcon(picture);
    }
    return images;
}

void Box(const QString& text, TMsgDlgType kind)
{
    MessageDlgWithForm(text, kind, mbOKOnly, model::PublishMessageForm, 0);
}

// Whatever comes back other than Yes counts as a refusal, so callers can put this straight into
// their early return.
bool Ask(const QString& text)
{
    return MessageDlgWithForm(text, mtConfirmation, mbYesNo, model::PublishMessageForm, 0) == mrYes;
}

void History(const QString& line)
{
    history::log().AddEntry(line);
}

QString N(qint64 value) { return QString::number(value); }

// Entry i is the image index of row i, so an index that a sequence_table lookup finds in this list
// is directly a row of the table.
QList<int> States(const TListView* list)
{
    QList<int> states;
    states.reserve(list->rowCount());
    for (int row = 0; row < list->rowCount(); ++row)
        states.append(list->imageIndex(row));
    return states;
}

// k counts sub-items, which start after the caption: sub-item 1 of a sequence row is its folder,
// the column a rename is checked against.
QStringList Column(const TListView* list, int k)
{
    QStringList column;
    for (int row = 0; row < list->rowCount(); ++row)
        column.append(list->subItem(row, k));
    return column;
}

void EnableMainItem(mainmenu::MenuId name, bool enabled) { mainmenu::menu().SetEnabled(name, enabled); }

void SetMainCaption(mainmenu::MenuId name, const QString& caption) { mainmenu::menu().SetText(name, caption); }

// The folder without a trailing stream folder, matched without case.
QString WithoutStreamFolder(QString folder)
{
    // "a_seq/@Video_01/" becomes "a_seq/". The names are tried one after the other on what is
    // left, and the trailing slash belongs to the match, so a folder given without it stays as it
    // is.
    for (const QString& name : {QStringLiteral("@Video_01/"), QStringLiteral("@Still_01/")})
        if (folder.endsWith(name, Qt::CaseInsensitive))
            folder.chop(name.size());
    return folder;
}

// The menu is the action's parent and deletes it; the members that keep the returned pointer do
// not own it.
QAction* Item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The split view is switched off through its menu command when it is on.
void SplitViewOff()
{
    if (mainmenu::menu().Checked(mainmenu::id::SplitView1))
        mainmenu::menu().Click(mainmenu::id::SplitView1);
}

// The main window's picture edit mode, as the removals leave it.
void PictureEditMode()
{
    mainmenu::menu().Run(mainmenu::id::SwitchtoXPictureEditMode);
}

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// The mix picture rendered once when no live picture arrives to do it.
void RenderWithoutLive()
{
    // Live pictures count as arriving only when the stream runs and the live source is on; with
    // either one missing the timer handler is called directly, so the picture is up to date when
    // this returns.
    if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
        projectHost().t_Grabber2Timer();
}

void StoreMarkers(Tf_io* io)
{
    if (io)
        io->StoreMarkers();
}

}  // namespace

// Builds the whole window in code: the lists as tabs, the preview and info text, one popup per
// list and the two in-place name edits. The tab order matters, since the click handlers compare
// currentIndex() with 0 for sequences, 1 for backgrounds and 2 for rotoscopes before they touch
// the preview. Signals of the lists are connected after the popups and edits exist, because their
// handlers use both.
Tf_project::Tf_project(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_project");
    // Without this, closing this window while no other one is visible could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(280, 150);

    pc_project = new QTabWidget(this);
    pc_project->setObjectName("pc_project");
    lv_sequences = new TListView({"Name", "Frames", "Path"});
    lv_sequences->setObjectName("lv_sequences");
    lv_sequences->setImages(SequenceStateImages());
    lv_sequences->setColumnWidth(0, 130);
    lv_sequences->setColumnWidth(1, 0);
    lv_sequences->setColumnHidden(1, true);
    lv_sequences->setColumnWidth(2, 500);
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
    for (TListView* list : {lv_sequences, lv_backgrounds, lv_rotoscope, lv_markers}) {
        // With this policy Qt sends right clicks to the list as ordinary mouse presses and makes
        // no context menu event of them; eventFilter takes those presses and opens the popup.
        list->setContextMenuPolicy(Qt::PreventContextMenu);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Two filters are needed per list: mouse events arrive at the viewport, while key presses
        // such as Delete arrive at the list itself.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }
    for (TListView* list : {lv_backgrounds, lv_rotoscope, lv_markers}) {
        // Permanent sorting stays off, so a header click sorts once and rows added later stay
        // where they are put. After such a sort a row's position no longer tells which marker it
        // shows, which is why MarkerIndex reads the index from the row.
        list->setSortingEnabled(false);
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, list,
                [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    }
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName("m_info");
    m_info->setReadOnly(true);
    pi_prev = new QLabel(this);
    pi_prev->setObjectName("i_prev");
    pi_prev->setFixedSize(PreviewSize);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pi_prev);
    bottom->addWidget(m_info, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pc_project, 1);
    layout->addLayout(bottom);

    pm_sequences = new QMenu(this);
    pm_sequences->setObjectName("pm_sequences");
    Arm1 = Item(pm_sequences, "Arm1", "&Activate/Deactivate");
    Lock1 = Item(pm_sequences, "Lock1", "&Lock");
    SetStartFrame1 = Item(pm_sequences, "SetStartFrame1", "Set Start Frame");
    Newsequenmce1 = Item(pm_sequences, "Newsequenmce1", "&New Sequence");
    InsertSequence1 = Item(pm_sequences, "InsertSequence1", "&Import Sequence");
    RAMPlayer1 = Item(pm_sequences, "RAMPlayer1", "RAM Player");
    ExportXSequenceasFramesSequence1 =
        Item(pm_sequences, "ExportXSequenceasFramesSequence1", "Export (files, AVI) ");
    ExportasPremiereProject1 = Item(pm_sequences, "ExportasPremiereProject1", "Export to After Effects");
    Rename1 = Item(pm_sequences, "Rename1", "&Rename");
    Delete1 = Item(pm_sequences, "Delete1", "Remo&ve");
    OpenFolder1 = Item(pm_sequences, "OpenFolder1", "&Open Folder");
    connect(Arm1, &QAction::triggered, this, &Tf_project::Arm1Click);
    connect(Lock1, &QAction::triggered, this, &Tf_project::Lock1Click);
    connect(SetStartFrame1, &QAction::triggered, this, &Tf_project::SetStartFrame1Click);
    connect(Newsequenmce1, &QAction::triggered, this, [] { mainmenu::menu().Run(mainmenu::id::New1); });
    connect(InsertSequence1, &QAction::triggered, this, [] { mainmenu::menu().Run(mainmenu::id::OpenSequence1); });
    connect(RAMPlayer1, &QAction::triggered, this, [] { mainmenu::menu().Run(mainmenu::id::RAMPlayer1); });
    // The export commands are the main menu's.
    connect(ExportXSequenceasFramesSequence1, &QAction::triggered, this,
            [] { mainmenu::menu().Click(mainmenu::id::ExportXSequenceasFramesSequence1); });
    connect(ExportasPremiereProject1, &QAction::triggered, this,
            [] { mainmenu::menu().Click(mainmenu::id::ExportAsPremiereProject1); });
    connect(Rename1, &QAction::triggered, this, &Tf_project::Rename1Click);
    connect(Delete1, &QAction::triggered, this, &Tf_project::Delete1Click);
    connect(OpenFolder1, &QAction::triggered, this, &Tf_project::OpenFolder1Click);

    pm_backgrounds = new QMenu(this);
    pm_backgrounds->setObjectName("pm_backgrounds");
    ArmBack = Item(pm_backgrounds, "ArmBack", "&Activate/Deactivate");
    Resize1 = Item(pm_backgrounds, "Resize1", "Resize");
    renameBack = Item(pm_backgrounds, "renameBack", "&Rename");
    removeback = Item(pm_backgrounds, "removeback", "Remo&ve");
    ImportBackground1 = Item(pm_backgrounds, "ImportBackground1", "&Import Background");
    connect(ArmBack, &QAction::triggered, this, &Tf_project::lv_backgroundsDblClick);
    connect(Resize1, &QAction::triggered, this, &Tf_project::Resize1Click);
    connect(renameBack, &QAction::triggered, this, &Tf_project::renameBackClick);
    connect(removeback, &QAction::triggered, this, &Tf_project::removebackClick);
    connect(ImportBackground1, &QAction::triggered, this, [] { mainmenu::menu().Run(mainmenu::id::Importbackground1); });

    pm_rotoscopes = new QMenu(this);
    pm_rotoscopes->setObjectName("pm_rotoscopes");
    Activate1 = Item(pm_rotoscopes, "Activate1", "Activate");
    SetSyncPoint1 = Item(pm_rotoscopes, "SetSyncPoint1", "&Set Sync Point");
    Resize2 = Item(pm_rotoscopes, "Resize2", "Resize");
    removeRoto = Item(pm_rotoscopes, "removeRoto", "Remo&ve");
    connect(Activate1, &QAction::triggered, this, [] { mainmenu::menu().Run(mainmenu::id::RotoscopeMode1); });
    connect(SetSyncPoint1, &QAction::triggered, this, [] { mainmenu::menu().Click(mainmenu::id::SetSyncPoint1); });
    connect(Resize2, &QAction::triggered, this, &Tf_project::Resize2Click);
    connect(removeRoto, &QAction::triggered, this, &Tf_project::removeRotoClick);

    pm_markers = new QMenu(this);
    pm_markers->setObjectName("pm_markers");
    SetMarkerProperties1 = Item(pm_markers, "SetMarkerProperties1", "Set Marker &Properties");
    HideSelected1 = Item(pm_markers, "HideSelected1", "&Hide Selected");
    ShowSelected1 = Item(pm_markers, "ShowSelected1", "&Show Selected");
    removeMarker = Item(pm_markers, "removeMarker", "Remo&ve");
    connect(SetMarkerProperties1, &QAction::triggered, this, &Tf_project::SetMarkerProperties1Click);
    connect(HideSelected1, &QAction::triggered, this, [this] { ShowSelectedMarkers(false); });
    connect(ShowSelected1, &QAction::triggered, this, [this] { ShowSelectedMarkers(true); });
    connect(removeMarker, &QAction::triggered, this, &Tf_project::removeMarkerClick);

    // The edit is a child of the viewport because visualItemRect gives viewport coordinates, which
    // OpenNameEdit then uses unchanged.
    e_seqName = new QLineEdit(lv_sequences->viewport());
    e_seqName->setObjectName("e_seqName");
    e_seqName->hide();
    e_seqName->installEventFilter(this);
    e_backName = new QLineEdit(lv_backgrounds->viewport());
    e_backName->setObjectName("e_backName");
    e_backName->hide();
    e_backName->installEventFilter(this);

    // This signal also comes when code selects a row or the selected row goes away, so the click
    // handlers run without a click and must cope with no row being selected.
    connect(lv_sequences, &QTreeWidget::itemSelectionChanged, this, &Tf_project::lv_sequencesClick);
    connect(lv_sequences, &QTreeWidget::itemDoubleClicked, this, &Tf_project::lv_sequencesDblClick);
    connect(lv_backgrounds, &QTreeWidget::itemSelectionChanged, this, &Tf_project::lv_backgroundsClick);
    connect(lv_backgrounds, &QTreeWidget::itemDoubleClicked, this, &Tf_project::lv_backgroundsDblClick);
    connect(lv_rotoscope, &QTreeWidget::itemSelectionChanged, this, &Tf_project::lv_rotoscopeClick);
    connect(pc_project, &QTabWidget::currentChanged, this, &Tf_project::pc_projectChange);
    // itemChanged is emitted for any change of a cell, captions and sub-items included, not just
    // for the check box; lv_markersCheck sorts out the changes that matter.
    connect(lv_markers, &QTreeWidget::itemChanged, this, &Tf_project::lv_markersCheck);
    // A plain click shows the picture as it is now.
    connect(lv_markers, &QTreeWidget::itemClicked, this, [] { RenderWithoutLive(); });

    // i_prev holds the picture last shown and the label gets a pixmap made from it, so each change
    // of i_prev has to be followed by setting the pixmap again.
    i_prev = QImage(PreviewSize, QImage::Format_RGB32);
    i_prev.fill(Qt::black);
    pi_prev->setPixmap(QPixmap::fromImage(i_prev));
}

// --- Caption, popups, states

void Tf_project::UpdatePopupMenus()
{
    if (!windows_.io)
        return;
    // Both arrays run in the same order: index i pairs a section's memo with the popup whose
    // autoPopup property tells whether that section has lines. A new page needs an entry in both
    // and a higher loop limit.
    const bool sections[] = {!windows_.io->m_sequences.isEmpty(), !windows_.io->m_backgrounds.isEmpty(),
                             !windows_.io->m_rotoscopes.isEmpty(), !windows_.io->m_markers.isEmpty()};
    QMenu* menus[] = {pm_sequences, pm_backgrounds, pm_rotoscopes, pm_markers};
    for (int i = 0; i < 4; ++i)
        menus[i]->setProperty("autoPopup", sections[i]);
}

void Tf_project::UpdateCaption()
{
    // The capture size is the fallback for each side on its own: if stream 0 has a preview width
    // of 640 but a height of 0, the caption takes 640 from the preview and the height from the
    // capture size.
    int width = model::display().CaptureWidth(), height = model::display().CaptureHeight();
    if (model::options().Known() && !model::options().VideoSource()) {
        // TWAIN delivers as folder stream 1; a folder source shows stream F1's picture size.
        width = model::display().PreviewWidths(0) > 0 ? model::display().PreviewWidths(0) : model::display().CaptureWidth();
        height = model::display().PreviewHeights(0) > 0 ? model::display().PreviewHeights(0) : model::display().CaptureHeight();
    }
    setWindowTitle(model::project().ProjectName() + " - " + N(width) + "x" + N(height) + " [" + N(model::options().FpsBase()) + "]");
}

// No active index is remembered: every lookup goes over the present image indexes, so a removed
// row cannot leave a stale one behind. For sequences 0 is armed and 2 under review; a rotoscope is
// active in state 2. The callers treat a negative result as no such row.
int Tf_project::ArmedSequenceIndex() const { return sequence_table::LastRowInState(States(lv_sequences), 0); }
int Tf_project::ReviewSequenceIndex() const { return sequence_table::LastRowInState(States(lv_sequences), 2); }
int Tf_project::ActiveSequenceIndex() const { return sequence_table::ActiveRow(States(lv_sequences)); }
int Tf_project::ActiveRotoscopeIndex() const { return sequence_table::LastRowInState(States(lv_rotoscope), 2); }

void Tf_project::DeactivateAllSequences()
{
    // Locked rows (3) keep their state and all others become 1. Each state goes into the line
    // found by the sequence number in sub-item 7, and the project is saved once after the loop
    // instead of once per row.
    for (int row = 0; row < lv_sequences->rowCount(); ++row) {
        if (lv_sequences->imageIndex(row) != 3)
            lv_sequences->setImageIndex(row, 1);
        if (windows_.io)
            windows_.io->RescanSequence(lv_sequences->subItem(row, 7), lv_sequences->imageIndex(row));
    }
    if (windows_.io)
        windows_.io->SaveProject();
}

void Tf_project::DeactivateAllBackgrounds()
{
    // Just the table changes here: a background line has no state field, so there is nothing to
    // store or save. The same holds for the rotoscopes below.
    for (int row = 0; row < lv_backgrounds->rowCount(); ++row)
        if (lv_backgrounds->imageIndex(row) != 3)
            lv_backgrounds->setImageIndex(row, 1);
}

void Tf_project::DeactivateAllRotoscopes()
{
    for (int row = 0; row < lv_rotoscope->rowCount(); ++row)
        if (lv_rotoscope->imageIndex(row) != 3)
            lv_rotoscope->setImageIndex(row, 1);
}

void Tf_project::RescanAllSequences()
{
    if (!windows_.io)
        return;
    bool changed = false;
    // The |= calls RescanSequence for every row. Written with ||, it would stop calling after the
    // first true and leave the later rows' states unstored.
    for (int row = 0; row < lv_sequences->rowCount(); ++row)
        changed |= windows_.io->RescanSequence(lv_sequences->subItem(row, 7), lv_sequences->imageIndex(row));
    // While a project is read its sections are still filling; a save then would write them away.
    if (changed && !model::busy().LongOperationRunning())
        windows_.io->SaveProject();
}

void Tf_project::SetSequencePaths(const QString& folder)
{
    // The plan is worked out first, then the folders it lists are created, and only then are the
    // paths put into the model, so that code reading them there comes after the creation. The plan
    // depends on the live source and the current streams as they are at this moment.
    const sequence_table::SequencePaths p = sequence_table::PlanSequencePaths(
        folder, project::sequencer().VariantFolderId(), model::live().LiveSourceOn(),
        model::streams().CurrentVideoStream(), model::streams().CurrentFolderStream(), sequence_table::FolderEntries);
    for (const QString& create : p.create)
        QDir().mkpath(create);
    model::folders().SetVideoFolders(p.video);
    model::folders().SetStillFolders(p.still);
    model::folders().SetPreviewFolders(p.preview);
    model::folders().SetVideoThumbFolders(p.videoThumb);
    model::folders().SetStillThumbFolders(p.stillThumb);
    model::folders().SetVideoSplitViewFolder(p.videoSplit);
    model::folders().SetFolderSplitViewFolder(p.folderSplit);
    model::folders().SetXSeqSubFolder(p.xseqSub);
}

void Tf_project::ShowSequenceInfo(const TSequence& sequence)
{
    m_info->setPlainText(sequence_table::SequenceInfo(sequence, model::options().FpsBase(), model::session().ProjectsRoot()).join('\n'));
}

void Tf_project::SelectSequenceWhenNone()
{
    // An existing selection is left alone, so this can be called after any click or removal. On an
    // empty table the row found is negative and nothing is selected.
    if (lv_sequences->selectedIndex() >= 0)
        return;
    const int row = sequence_table::RowToSelect(States(lv_sequences));
    if (row >= 0)
        lv_sequences->selectRow(row);
}

void Tf_project::ShowPreview(const QImage& picture)
{
    // An empty picture means keep what is shown: i_prev stays and is simply set again. Callers
    // that want black fill i_prev themselves first, as pc_projectChange does.
    if (!picture.isNull())
        i_prev = picture;
    pi_prev->setPixmap(QPixmap::fromImage(i_prev));
}

void Tf_project::ClearPreview()
{
    i_prev.fill(Qt::black);
    pi_prev->setPixmap(QPixmap::fromImage(i_prev));
    m_info->clear();
}

void Tf_project::UpdateSequencePopup()
{
    // No selected row gives state -1, which matches none of the states below. An inactive row (1)
    // can be armed, renamed and removed but gets no start frame; an armed one (0) gets a start
    // frame but no renaming; a locked one (3) offers just Unlock out of these. Lock and Arm are
    // mirrored in the main menu, so both places have to change together.
    const int row = lv_sequences->selectedIndex();
    const int state = row >= 0 ? lv_sequences->imageIndex(row) : -1;
    const bool armed = row >= 0 && row == ArmedSequenceIndex();
    Rename1->setEnabled(state == 1);
    SetStartFrame1->setEnabled(state == 0 || state == 2);
    const bool locked = state == 3;
    Lock1->setText(locked ? "&Unlock" : "&Lock");
    SetMainCaption(mainmenu::id::Lock1, locked ? "&Unlock" : "&Lock");
    Lock1->setEnabled(true);
    EnableMainItem(mainmenu::id::Lock1, true);
    Arm1->setEnabled(!locked && !armed);
    EnableMainItem(mainmenu::id::Arm1, !locked && !armed);
    Delete1->setEnabled(!locked);
}

// --- Sequences

void Tf_project::lv_sequencesClick()
{
    e_seqName->hide();
    e_backName->hide();
    const int row = lv_sequences->selectedIndex();
    if (row >= 0) {
        // With no row selected this is skipped and the record of the last selected row stays in
        // the model, so a command has to test the row itself before trusting SelectedSequence().
        model::sequences().SetSelectedSequence(item_rows::SequenceFromRow(lv_sequences->caption(row), lv_sequences->imageIndex(row),
                                                      lv_sequences->subItems(row), row));
        if (pc_project->currentIndex() == 0) {
            // Preview indexes count from 1, with il_prevList counting from 0. An index of 0 asks
            // for entry -1, for which value() gives an empty picture, and ShowPreview then leaves
            // the former one standing.
            ShowPreview(il_prevList.value(model::sequences().SelectedSequence().previewIndex - 1));
            ShowSequenceInfo(model::sequences().SelectedSequence());
        }
    }
    UpdateSequencePopup();
    RescanAllSequences();
}

void Tf_project::lv_sequencesDblClick()
{
    // Toggles the selected sequence. State 0 or 2 goes to 1 and the current sequence is emptied;
    // state 1 is armed, either in full by ActivateSequence or by the short way when it still is
    // the current one. State 3 takes neither branch, so a locked row keeps its state and just
    // passes through the common steps at the end.
    const bool video = model::options().VideoSource();
    const bool reference = model::options().LiveReference();
    // 1. Told, not refused: the sequence still opens for reviewing.
    if ((video || reference) && projectHost().Present() && projectHost().m_captureDevs().isEmpty() && !model::live().DslrSource())
        Box("Please connect capture device first", mtInformation);
    // 2.
    model::display().SetLipsyncInfoText(QString());
    model::display().SetSizeCheckDone(false);
    e_seqName->hide();
    e_backName->hide();
    const int row = lv_sequences->selectedIndex();
    if (row < 0 || !projectHost().Present())
        return;
    // 3.
    SplitViewOff();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model::live().Pause();
    // The record is read from the row afresh, because callers such as e_seqNameKey change a cell
    // right before calling here, and the steps below take folder, count and start frame from the
    // record.
    lv_sequencesClick();
    if (model::project().AppMode() != 0)
        mainmenu::menu().Run(mainmenu::id::GrabberMode1);
    DeactivateAllRotoscopes();
    project::mixView().EnableOnion(true);
    project::mixView().StopPlaying();

    const int state = lv_sequences->imageIndex(row);
    if (state == 0 || state == 2) {
        // 4.
        project::mixView().EnablePlaying(false);
        lv_sequences->setImageIndex(row, 1);
        model::project().SetCurrentSequence(TSequence());
    } else if (state == 1) {
        // 5.
        project::mixView().ReleaseCachedFrames();
        projectHost().SetGrabbedText(N(model::sequences().SelectedSequence().count));
        // This happens, for example, when the armed sequence is locked and unlocked again: its row
        // is back at 1 while it is still the current sequence. The test for an empty folder keeps
        // "no current sequence" from matching a record that has no folder either.
        if (!model::project().CurrentSequence().file.Folder.isEmpty() &&
            model::sequences().SelectedSequence().file.Folder == model::project().CurrentSequence().file.Folder) {
            // Already the current sequence: only armed again.
            project::mixView().EnablePlaying(model::frames().SequenceFrameCount() >= 2);
            lv_sequences->setImageIndex(row, sequence_table::Armed);
            // This branch returns early, so it has to end the pause and take back the wait cursor
            // itself. Override cursors are stacked, and a missed restore would leave the wait
            // cursor on.
            model::live().Resume();
            QApplication::restoreOverrideCursor();
            // The current sequence is a copy of the row made before it was armed; the X-Sequencer writes
            // that copy back, so it must say armed too.
            TSequence selected = model::sequences().SelectedSequence();
            selected.file.ListState = sequence_table::Armed;
            model::sequences().SetSelectedSequence(selected);
            model::project().SetSequenceState(sequence_table::Armed);
            if (!model::frames().lb_files().isEmpty() && windows_.io)
                windows_.io->UpdateSequenceLine(model::sequences().SelectedSequence(), model::frames().lb_files().first());
            RescanAllSequences();
            return;
        }
        ActivateSequence(row);
    }

    // 6.
    project::soundTrack().ShowSheetAtOffset();
    TSequence selected = model::sequences().SelectedSequence();
    // The state is read back from the row rather than taken for armed: ActivateSequence returns
    // without arming when the folder gives no frames, and the row then still says 1.
    selected.file.ListState = lv_sequences->imageIndex(row);
    model::sequences().SetSelectedSequence(selected);
    if (!model::frames().lb_files().isEmpty() && windows_.io)
        windows_.io->UpdateSequenceLine(model::sequences().SelectedSequence(), model::frames().lb_files().first());
    RescanAllSequences();
    model::live().Resume();
    QApplication::restoreOverrideCursor();
    project::mixView().EnableMixing();
    if (windows_.io) {
        windows_.io->LoadSequenceExposures();
        windows_.io->LoadDrawBoard();
    }
    project::soundTrack().LoadSequenceSync();
}

// Makes the selected sequence the one that is worked on. It needs the selected record to belong to
// this row, which lv_sequencesClick takes care of. The order is: find a first frame file, or give
// up with nothing changed; put all rows to inactive; set folders and streams; list the frames and
// open the timeline; adapt size, previews and reference; and finally mark the row armed.
void Tf_project::ActivateSequence(int row)
{
    const bool video = model::options().VideoSource();
    const bool reference = model::options().LiveReference();
    const TSequence selected = model::sequences().SelectedSequence();
    // The frames are listed before anything changes, so that a folder that cannot be read leaves the program
    // as it was.
    QString firstFile;
    QStringList listed;
    // The expected name is put together from the record: prefix "shot_", first frame 7, four
    // digits and ".jpg" give "shot_0007.jpg". If that file is gone, the first file of the folder's
    // listing takes its place. A sequence without frames skips all this, so an empty folder is no
    // error for it.
    if (selected.count >= 1) {
        const QString computed = selected.file.Prefix + talmo_str::ZeroPad(selected.first, selected.file.DigitCount) +
                                 selected.file.Extension;
        if (QFileInfo(selected.file.Folder + computed).isFile()) {
            firstFile = computed;
        } else {
            listed = project_records::ListFolderFiles(selected.file.Folder, projectHost().lb_extensions());
            if (listed.isEmpty()) {
                Box("Sequence folder cannot be read or holds no frames:\r\n" + selected.file.Folder, mtError);
                return;
            }
            firstFile = listed.first();
        }
    }

    // From here on the program's state changes and there is no way back. All rows go inactive
    // first, so that after the arming at the end no other sequence is armed.
    DeactivateAllSequences();
    DeactivateAllBackgrounds();
    // The undo lines collected so far belong to what was open before, so they go together with the
    // menu item that would apply them.
    projectHost().m_undo().clear();
    EnableMainItem(mainmenu::id::Undo1, false);
    model::frames().SetSequenceFrameCount(selected.count);
    model::frames().SetLastFrameNumber(selected.last);
    model::folders().SetCaptureFolder(selected.file.Folder);
    // The capture folder keeps a stream folder at its end, while the sequence's own folder is the
    // one above it. The stream paths are planned from the latter, so it has to be set before
    // SetSequencePaths.
    model::folders().SetCurrentSequenceFolder(WithoutStreamFolder(model::folders().CaptureFolder()));
    project::sequencer().SetRootFolder(model::folders().CurrentSequenceFolder());
    SetSequencePaths(model::folders().CurrentSequenceFolder());
    model::frames().SetRows({});
    model::streams().SetCurrentFolderStream(0);
    model::streams().SetCurrentVideoStream(0);
    model::busy().SetGrabberReady(true);
    // This reads entry 0 of the lists that SetSequencePaths has just filled; placed earlier, it
    // would take the previous sequence's folder.
    model::folders().SetFrameFolder(video ? model::folders().VideoFolders()[0] : model::folders().PreviewFolders()[0]);
    // The row is armed below; the copies written back by later edits must say so, not the state it had.
    TSequence armed = selected;
    armed.file.ListState = sequence_table::Armed;
    TSequence selectedArmed = model::sequences().SelectedSequence();
    selectedArmed.file.ListState = sequence_table::Armed;
    model::sequences().SetSelectedSequence(selectedArmed);
    model::project().SetCurrentSequence(armed);
    model::folders().SetOriginalExtension(selected.file.Extension);
    model::session().SetPlaybackRunning(false);
    model::playback().SetFirstFrameNumber(selected.file.StartFrame);
    project::soundTrack().FillSheet();
    model::frames().SetFiles({});
    model::frames().SetCurrentFrame(0);

    if (model::frames().SequenceFrameCount() < 1) {
        model::frames().SetFlb({});
        project::sequencer().OpenXSequence();
    } else {
        TSequence scanned = selected;
        // The opening of the timeline below refreshes the frame list from the listing made here.
        QStringList sequenceFiles, folderFiles;
        project_records::ScanSequenceFolder(selected.file.Folder + firstFile, sequenceFiles, scanned, &folderFiles);
        model::frames().SetFlb(sequenceFiles);
        // The listing is handed over by move, so folderFiles must not be used after this. It is
        // kept just while the timeline opens: ForgetListing drops it right afterwards, so later
        // refreshes do not go on using an old listing.
        projectHost().KeepListing(path_codec::FolderOf(path_codec::FromStored(selected.file.Folder + firstFile)),
                                  startup::FrameFileExtensions(), std::move(folderFiles));
        model::frames().SetFiles(model::frames().flb());
        project::sequencer().OpenXSequence();
        projectHost().ForgetListing();
        model::frames().SetCurrentFrame(model::frames().FrameListCount());
        // Instant playback covers the last frames of the sequence: with 100 frames and a setting
        // of 25 it runs from 100 - 25 + 1 = 76 to 100. With 10 frames the sum is -14, and qMax
        // makes it start at frame 1.
        model::playback().SetInstantPlaybackFrom(qMax(1, model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1));
        model::playback().SetInstantPlaybackTo(model::frames().FrameListCount());
        // Hides the outer copy of the same name on purpose of this block: it starts from the
        // model's record, which already says armed, and changes the length alone. Writing back the
        // outer copy would bring the old state in again.
        TSequence selected = model::sequences().SelectedSequence();
        selected.length = model::frames().FrameListCount();
        model::sequences().SetSelectedSequence(selected);
        lv_sequences->setSubItem(row, 11, N(model::frames().FrameListCount()));
        if (windows_.io && !model::frames().lb_files().isEmpty())
            windows_.io->UpdateSequenceLine(model::sequences().SelectedSequence(), model::frames().lb_files().first());
        project::mixView().EnablePlaying(true);
        project::mixView().EnableMixing();
        projectHost().SetGrabbedText(N(model::frames().SequenceFrameCount()));
    }
    // With frames, the length was just replaced by the number of files listed; without frames it
    // is still the value from the row.
    model::project().SetSequenceLength(model::sequences().SelectedSequence().length);
    project::mixView().ShowFrame(model::frames().CurrentFrame(), model::frames().FrameListCount());
    // With a running stream the size is left alone. Otherwise the sequence's picture size is used,
    // or 720 x 576 when the record has no height, and the frame buffers are allocated again
    // because they have to fit the new size.
    if (model::live().LiveSourceOn() && !model::live().LiveStreamRunning()) {
        if (selected.file.Height < 1)
            model::display().SetCaptureSize(720, 576);
        else
            model::display().SetCaptureSize(selected.file.Width, selected.file.Height);
        projectHost().AllocFrameBuffers(model::display().CaptureWidth(), model::display().CaptureHeight());
    }
    // The bounds make it at least one stream and at most four: a count of 0 still checks stream 0,
    // and a count of 6 checks streams 0 to 3.
    if (!video)
        for (int stream = 0; stream < qBound(1, model::streams().FolderStreamCount(), 4); ++stream)
            CheckPreviews(stream);
    if (reference && project::mixView().Present()) {
        CheckReference(0);
        project::mixView().SelectSource(model::live().LiveSourceOn());
    }
    project::mixView().RestartAutoGrab();
    project::mixView().ShowCaption();
    // The row is marked armed here, after the lists and buffers are in place.
    // DeactivateAllSequences had set it to 1, and lv_sequencesDblClick reads this index back to
    // store the state.
    lv_sequences->setImageIndex(row, 0);
    project::mixView().EnableDifferenceAndOnion();
    if (!model::live().LiveStreamRunning())
        projectHost().t_Grabber2Timer();
    project::mixView().SetMix(model::display().MixValue());
    project::mixView().ClearRotoscope();
    projectHost().rg_onionClick();
}

void Tf_project::Arm1Click() { lv_sequencesDblClick(); }

void Tf_project::Lock1Click()
{
    const int row = lv_sequences->selectedIndex();
    if (row < 0)
        return;
    // Unlocking always gives inactive (1), whatever the state was before the locking. The click
    // handler that follows rereads the row, switches the caption between Lock and Unlock and
    // stores the new state.
    lv_sequences->setImageIndex(row, lv_sequences->imageIndex(row) == 3 ? 1 : 3);
    lv_sequencesClick();
}

void Tf_project::OpenNameEdit(QLineEdit* edit, TListView* list, const QString& text)
{
    const int row = list->selectedIndex();
    if (row < 0)
        return;
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // The 16 pixels on the left keep the state image visible beside the edit, and the width is
    // shortened by the same amount so that the edit ends with the column. Low rows still get an
    // edit of 18 pixels.
    edit->setGeometry(rect.left() + 16, rect.top(), list->columnWidth(0) - 16, qMax(rect.height(), 18));
    edit->setText(text);
    edit->show();
    // Taking the focus sends FocusIn through eventFilter, which detaches the menu shortcuts before
    // the first key is typed.
    edit->setFocus();
    edit->selectAll();
}

void Tf_project::Rename1Click()
{
    // One edit serves both the name and the start frame; the mode set here is what tells
    // e_seqNameKey how to read the text when Enter is pressed.
    SeqNameMode = NameEdit::Rename;
    OpenNameEdit(e_seqName, lv_sequences, model::sequences().SelectedSequence().name);
}

void Tf_project::SetStartFrame1Click()
{
    SeqNameMode = NameEdit::StartFrame;
    OpenNameEdit(e_seqName, lv_sequences, N(model::sequences().SelectedSequence().file.StartFrame));
}

void Tf_project::e_seqNameKey(bool enter)
{
    // The edit goes away for Enter and Escape alike; after Escape nothing else happens except that
    // some sequence is selected again if none is.
    e_seqName->hide();
    const int row = lv_sequences->selectedIndex();
    if (enter && row >= 0 && SeqNameMode == NameEdit::Rename) {
        const QString name = sequence_table::SafeName(e_seqName->text());
        if (!name.isEmpty() && windows_.io) {
            TSequence renamed = model::sequences().SelectedSequence();
            // The folder is noted before the call because renaming a sequence without frames gives
            // the record a new folder, while the rotoscope rows still carry the old one.
            const QString oldFolder = renamed.file.Folder;
            if (windows_.io->RenameSequence(renamed, name, Column(lv_sequences, 1)) == -1) {
                Box("Cannot rename sequence. Please choose other name.", mtInformation);
            } else {
                // The row keeps its folder: nothing on disk is renamed, and grabs go where the frames are.
                lv_sequences->setCaption(row, name);
                for (int r = 0; r < lv_rotoscope->rowCount(); ++r) {
                    if (lv_rotoscope->subItem(r, 10) != oldFolder)
                        continue;
                    // Rotoscopes are matched by their sequence's folder (sub-item 10), as names
                    // alone need not be unique. The cell is set first, then the row is selected
                    // and read into SelectedRotoscope(), and that record is what gets written; in
                    // another order the line would keep the old name.
                    lv_rotoscope->setSubItem(r, 0, name);
                    lv_rotoscope->selectRow(r);
                    lv_rotoscopeClick();
                    windows_.io->UpdateRotoscopeLine(model::sequences().SelectedRotoscope());
                }
            }
            // Reads the row back, so the selected record gets the new caption together with the
            // row's unchanged folder; the local copy with a possibly different folder is dropped.
            lv_sequencesClick();
        }
    } else if (enter && row >= 0) {
        // Frame numbers count on from the start frame: one past MaxFrameNumber would overflow them.
        const qint64 start = sequence_table::DigitsValue(e_seqName->text());
        // The number is compared as 64 bits before it is narrowed, so a long entry cannot wrap
        // round into the valid range: 999999999 is taken and 1000000000 is not. A negative value
        // is ignored without a message.
        if (start >= 0 && start <= project_records::MaxFrameNumber) {
            TSequence selected = model::sequences().SelectedSequence();
            selected.file.StartFrame = qint32(start);
            model::sequences().SetSelectedSequence(selected);
            lv_sequences->setSubItem(row, 13, N(start));
            model::playback().SetFirstFrameNumber(qint32(start));
            // The popup offers this command for states 0 and 2, so the first call switches the
            // sequence off and empties the current one, and the second activates it in full with
            // the new start frame. One call alone would leave it inactive. Sub-item 13 must be set
            // before, because both calls reread the row.
            lv_sequencesDblClick();
            lv_sequencesDblClick();
        }
    }
    SelectSequenceWhenNone();
}

void Tf_project::Delete1Click()
{
    const int row = lv_sequences->selectedIndex();
    // The row is tested first, so without a selection no question appears.
    if (row < 0 || !Ask("Remove sequence: " + model::sequences().SelectedSequence().name + " ?"))
        return;
    if (windows_.io) {
        // The line has to go before the row does: removing the row can change the selection, and
        // with it the record that names the line to remove. An empty result means there is nothing
        // to undo, so no undo line is added.
        const QString undo = windows_.io->RemoveSequence(model::sequences().SelectedSequence());
        if (!undo.isEmpty() && projectHost().Present())
            projectHost().m_undo().append(undo);
    }
    lv_sequences->removeRow(row);
    ClearPreview();
    if (windows_.io)
        windows_.io->ResetGrabberView();
    PictureEditMode();
    lv_sequencesClick();
    SelectSequenceWhenNone();
}

void Tf_project::OpenFolder1Click()
{
    if (lv_sequences->selectedIndex() >= 0)
        platform::Shell::current().openFolder(model::sequences().SelectedSequence().file.Folder);
}

// --- Previews and reference pictures

void Tf_project::CheckPreviews(int stream)
{
    if (model::options().VideoSource() || !projectHost().Present())
        return;
    const size_t i = size_t(stream);
    // A missing folder needs no forcing, since UpdatePreviews creates it by itself in that case.
    // Forcing is for a folder that exists but lacks some of the preview files.
    if (!QFileInfo(model::folders().PreviewFolders()[i]).isDir()) {
        UpdatePreviews(stream, false);
        return;
    }
    if (preview_build::FirstMissingPreview(model::frames().flb(), model::folders().StillFolders()[i], model::folders().PreviewFolders()[i], model::project().CurrentSequence().file.Extension) >=
        0)
        UpdatePreviews(stream, true);
}

// Gives true when the previews are done or there was nothing to do, and false when a file failed
// or the user stopped the run. The folder is made even for a sequence without frames, before that
// early return.
bool Tf_project::UpdatePreviews(int stream, bool forced)
{
    if (model::options().VideoSource() || !projectHost().Present())
        return true;
    const size_t i = size_t(stream);
    if (forced || !QFileInfo(model::folders().PreviewFolders()[i]).isDir())
        QDir().mkpath(model::folders().PreviewFolders()[i]);
    if (model::frames().SequenceFrameCount() == 0 || model::frames().flb().isEmpty())
        return true;
    const int quality = model::options().Known() ? model::options().Values().rs_prevJPEGQ : 90;
    model::progress().Show("Update preview files: " + model::project().CurrentSequence().name, "Updating...", false,
                           int(model::frames().flb().size()) - 1);
    const preview_build::Outcome outcome = preview_build::Build(
        preview_build::Jobs(model::frames().flb(), model::folders().StillFolders()[i], model::folders().PreviewFolders()[i]), model::display().ProxyWidth(),
        quality, [](int done) {
            // Called during the build with the progress so far. Handling events here keeps the
            // progress window alive and lets a stop get through; the returned value tells the
            // build whether to go on. Other handlers can run in between as well, so the state of
            // the program may change during this loop.
            model::progress().SetPosition(done);
            platform::ProcessPendingEvents();
            return model::progress().ActionRunning();
        });
    model::progress().Hide();
    if (!outcome.size.isEmpty()) {
        // With an empty size the stream keeps the preview size it had.
        model::display().SetPreviewSize(stream, outcome.size.width(), outcome.size.height());
    }
    if (outcome.failed)
        Box("Update preview operation failed.", mtError);
    // The JPEG quality is one static value shared by everything that writes through ImageFileIO,
    // so after the preview build it is set to the sequence window's value, or 90 without that
    // window. This also runs after a failed or stopped build.
    ImageFileIO::JpegQuality = quint8(windows_.sequence ? windows_.sequence->rs_JPEGQ->value() : 90);
    return !outcome.failed && !outcome.stopped;
}

void Tf_project::CheckReference(int stream)
{
    if (model::options().VideoSource() || !projectHost().Present())
        return;
    const size_t i = size_t(stream);
    // A missing video folder is created at once. The warning comes only when there are frames,
    // since a sequence that has none cannot be out of step with its reference.
    if (!QFileInfo(model::folders().VideoFolders()[i]).isDir()) {
        QDir().mkpath(model::folders().VideoFolders()[i]);
        if (!model::frames().flb().isEmpty())
            Box("Live reference sequence sync lost.", mtWarning);
        return;
    }
    // Each frame needs two files: for "shot_0001.png" the still folder must hold that very name
    // and the video folder "shot_0001.jpg". The first gap ends the check, so there is one message
    // however many files are missing.
    for (const QString& file : model::frames().flb()) {
        if (!QFileInfo(model::folders().StillFolders()[i] + file).isFile() ||
            !QFileInfo(model::folders().VideoFolders()[i] + talmo_str::ChangeExt(file, ".jpg")).isFile()) {
            Box("Live reference sequence sync lost.", mtWarning);
            return;
        }
    }
}

// --- Backgrounds

void Tf_project::lv_backgroundsClick()
{
    const int row = lv_backgrounds->selectedIndex();
    if (row < 0)
        return;
    // The record is renewed on any page, because commands depend on it; the preview and the info
    // text are shared by the pages and are changed just when the backgrounds page is in front.
    model::sequences().SetSelectedBackground(item_rows::BackgroundFromRow(lv_backgrounds->caption(row), lv_backgrounds->subItems(row)));
    if (pc_project->currentIndex() != 1)
        return;
    ShowPreview(il_BackPrev.value(model::sequences().SelectedBackground().previewIndex - 1));
    const TBackground& b = model::sequences().SelectedBackground();
    m_info->setPlainText(" " + b.name + "\n " + sequence_table::ShortFolder(b.path, model::session().ProjectsRoot()) +
                         "\n " + N(b.width) + "x" + N(b.height) + " @ " + N(b.x) + ", " + N(b.y));
}

void Tf_project::lv_backgroundsDblClick()
{
    const int row = lv_backgrounds->selectedIndex();
    if (row < 0 || !projectHost().Present())
        return;
    lv_backgroundsClick();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model::live().Pause();
    mainmenu::menu().Click(mainmenu::id::BackgroundsMode1);
    // Must come before the row is marked with 2 below, or this loop would set the mark back to 1.
    // Arming a background also ends the arming of sequences, and that is stored in the project.
    DeactivateAllBackgrounds();
    DeactivateAllSequences();
    lv_backgrounds->setImageIndex(row, 2);
    // The background is handled like a sequence of a single picture: one frame, current frame 1
    // and a file list with just its path.
    model::frames().SetSequenceFrameCount(1);
    model::frames().SetCurrentFrame(1);
    projectHost().SetGrabbedText("0");
    model::sequences().SetCurrentBackground(model::sequences().SelectedBackground());
    model::project().ClearSequenceFolder();
    model::frames().SetFiles(QStringList{model::sequences().SelectedBackground().path});
    projectHost().m_undo().clear();
    EnableMainItem(mainmenu::id::Undo1, false);
    project::mixView().ShowBackground(model::sequences().SelectedBackground().name);
    projectHost().rg_onionClick();
    if (!model::live().LiveStreamRunning())
        projectHost().t_Grabber2Timer();
    model::live().Resume();
    QApplication::restoreOverrideCursor();
}

void Tf_project::renameBackClick() { OpenNameEdit(e_backName, lv_backgrounds, model::sequences().SelectedBackground().name); }

void Tf_project::e_backNameKey(bool enter)
{
    e_backName->hide();
    projectHost().ApplyMenuShortcuts();
    if (!enter)
        return;
    const QString name = sequence_table::SafeName(e_backName->text());
    const int row = lv_backgrounds->selectedIndex();
    if (!name.isEmpty() && row >= 0 && windows_.io) {
        TBackground background = model::sequences().SelectedBackground();
        // The record is stored back whatever the result, while the caption follows only a
        // successful rename.
        const bool renamed = windows_.io->RenameBackground(background, name) != -1;
        model::sequences().SetSelectedBackground(background);
        if (!renamed)
            myDialogs::ShowMessage("Cannot rename backgrounds. Please choose other name.");
        else
            lv_backgrounds->setCaption(row, background.name);
    }
    lv_backgroundsClick();
}

void Tf_project::Resize1Click()
{
    const int row = lv_backgrounds->selectedIndex();
    if (row < 0 || !windows_.resizer || !windows_.io)
        return;
    TBackground b = model::sequences().SelectedBackground();
    QRect answer;
    // A default QRect has a width of 0, so if the dialog leaves the answer untouched the size
    // stays as it is.
    windows_.resizer->AskResize(b.width, b.height, answer);
    if (answer.width() <= 0)
        return;
    const QString from = N(b.width) + "x" + N(b.height);
    b.width = answer.width();
    b.height = answer.height();
    // Renaming to its own name is used to rewrite the background's line with the new size. The
    // names are equal, so the change of size is entered in the history separately further down.
    windows_.io->RenameBackground(b, b.name);
    model::sequences().SetSelectedBackground(b);
    // The cells have to be set before the double click handler runs, because it rebuilds the
    // record from the row and would otherwise bring back the old size.
    lv_backgrounds->setSubItem(row, 3, N(b.width));
    lv_backgrounds->setSubItem(row, 4, N(b.height));
    lv_backgroundsDblClick();
    History("Resize background " + talmo_str::Quoted(b.name) + " from " + from + " to " + N(answer.width()) + "x" +
            N(answer.height()));
}

void Tf_project::removebackClick()
{
    if (lv_backgrounds->selectedItems().isEmpty() || !Ask("Remove selected background(s)?"))
        return;
    // Rows shift after each removal, so the scan starts again from the first row.
    for (int row = 0; row < lv_backgrounds->rowCount();) {
        // A pass either steps on or takes a row away, so the loop ends. With rows 1 and 3
        // selected, row 1 goes first; the former row 3 is then row 2 and is found by the new scan.
        // Counting on from the removed position without care would skip the row that moved up.
        if (!lv_backgrounds->topLevelItem(row)->isSelected()) {
            ++row;
            continue;
        }
        if (windows_.io) {
            const QString undo = windows_.io->RemoveBackground(lv_backgrounds->subItem(row, 0));
            if (!undo.isEmpty() && projectHost().Present())
                projectHost().m_undo().append(undo);
        }
        lv_backgrounds->removeRow(row);
        row = 0;
    }
    ClearPreview();
    PictureEditMode();
    lv_backgroundsClick();
}

// --- Rotoscopes

void Tf_project::lv_rotoscopeClick()
{
    const int row = lv_rotoscope->selectedIndex();
    if (row < 0)
        return;
    TRotoscope r = model::sequences().SelectedRotoscope();
    // These positions are the layout of a rotoscope row, shared with e_seqNameKey (0 and 10) and
    // Resize2Click (5 and 6). A sub-item that is absent or not a number reads as an empty text or
    // as 0.
    const QStringList s = lv_rotoscope->subItems(row);
    r.name = lv_rotoscope->caption(row);
    r.sequenceName = s.value(0);
    r.path = s.value(1);
    r.number = s.value(2).toInt();
    r.sequenceNumber = s.value(3).toInt();
    r.previewIndex = s.value(4).toInt();
    r.width = s.value(5).toInt();
    r.height = s.value(6).toInt();
    r.sync = s.value(7).toInt();
    r.frameCount = s.value(8).toInt();
    r.step = s.value(9).toInt();
    r.sequenceFolder = s.value(10);
    model::sequences().SetSelectedRotoscope(r);
    // A rotoscope can be activated only while the sequence it belongs to is the current one, and
    // this is judged by name.
    Activate1->setEnabled(r.sequenceName == model::project().CurrentSequence().name);
    if (pc_project->currentIndex() != 2)
        return;
    ShowPreview(il_RotoPrev.value(r.previewIndex - 1));
    const QString fps = " [" + N(model::options().FpsBase()) + "]";
    m_info->setPlainText(" " + r.name + " - " + N(r.width) + "x" + N(r.height) + "\n " +
                         talmo_str::FramesToTimecode(r.frameCount, model::options().FpsBase()) + fps + "\n sync offset: " + N(r.sync) +
                         ", " + talmo_str::FramesToTimecode(r.sync, model::options().FpsBase()) + fps + "\n step: " + N(r.step));
}

void Tf_project::Resize2Click()
{
    // Unlike the background command, this works on the active rotoscope (state 2) and not on the
    // selected row, so the record comes from CurrentRotoscope().
    const int row = ActiveRotoscopeIndex();
    if (row < 0) {
        Box("No active rotoscope.", mtInformation);
        return;
    }
    if (!windows_.resizer || !windows_.io)
        return;
    QRect answer;
    TRotoscope rotoscope = model::sequences().CurrentRotoscope();
    windows_.resizer->AskResize(rotoscope.width, rotoscope.height, answer);
    if (answer.width() <= 0)
        return;
    const QString from = N(rotoscope.width) + "x" + N(rotoscope.height);
    rotoscope.width = answer.width();
    rotoscope.height = answer.height();
    // The record goes into the model first, since the line below is written from
    // CurrentRotoscope(); the cells are set before lv_rotoscopeClick reads the selected row again.
    model::sequences().SetCurrentRotoscope(rotoscope);
    lv_rotoscope->setSubItem(row, 5, N(answer.width()));
    lv_rotoscope->setSubItem(row, 6, N(answer.height()));
    windows_.io->UpdateRotoscopeLine(model::sequences().CurrentRotoscope());
    lv_rotoscopeClick();
    project::mixView().StopPlaying();
    History("Resize rotoscope " + talmo_str::Quoted(model::sequences().CurrentRotoscope().name) + " from " + from + " to " +
            N(answer.width()) + "x" + N(answer.height()));
}

void Tf_project::removeRotoClick()
{
    const int row = lv_rotoscope->selectedIndex();
    if (row < 0 || !Ask("Remove selected rotoscope?"))
        return;
    if (windows_.io) {
        const QString undo = windows_.io->RemoveRotoscope(lv_rotoscope->subItem(row, 1));
        if (!undo.isEmpty() && projectHost().Present())
            projectHost().m_undo().append(undo);
    }
    lv_rotoscope->removeRow(row);
    ClearPreview();
    PictureEditMode();
    lv_rotoscopeClick();
}

// --- Markers

int Tf_project::MarkerIndex(int row) const
{
    // Sub-item 3 holds the marker's place in the marker list. The result is -1 when it is not a
    // number, when there is no marker list, or when it lies outside 0 to Count - 1; the callers
    // skip such rows, and this keeps Get, Put and Delete within the list.
    bool ok = false;
    const int index = lv_markers->subItem(row, 3).toInt(&ok);
    return ok && model::sequences().Markers() && index >= 0 && index < model::sequences().Markers()->Count ? index : -1;
}

void Tf_project::RedrawMarkers()
{
    if (!MenuChecked(mainmenu::id::ShowMarkers1) || !model::sequences().Markers())
        return;
    project::mixView().DrawMarkers(*model::sequences().Markers());
}

void Tf_project::lv_markersCheck(QTreeWidgetItem* item)
{
    // A row being filled has no check box yet.
    const int index = MarkerIndex(lv_markers->indexOfTopLevelItem(item));
    if (index < 0 || !item->data(0, Qt::CheckStateRole).isValid())
        return;
    // Get fills a copy, so a change counts only after Put has written the copy back.
    TMarker marker;
    model::sequences().Markers()->Get(index, marker);
    const bool checked = item->checkState(0) == Qt::Checked;
    // The program sets the check to the flag it has just set: nothing to do then.
    if (marker.Visible == checked)
        return;
    marker.Visible = checked;
    model::sequences().Markers()->Put(index, marker);
    if (projectHost().Present() && project::mixView().Present() &&
        (model::frames().SequenceFrameCount() > 0 || model::project().AppMode() == 2)) {
        // The onion control counts from 0 and the level from 1, so index 0 means level 1. The
        // picture is built again because markers are part of what is drawn over the frames.
        model::display().SetOnionLevel(project::mixView().OnionIndex() + 1);
        projectHost().BuildOnionPicture(projectHost().fi_shot(), model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
    }
    RenderWithoutLive();
    StoreMarkers(windows_.io);
}

void Tf_project::SetMarkerProperties1Click()
{
    const int focused = lv_markers->selectedIndex();
    const int index = focused >= 0 ? MarkerIndex(focused) : -1;
    if (index < 0)
        return;
    TMarker shown;
    model::sequences().Markers()->Get(index, shown);
    // The focused marker supplies the values the editor starts with. It is shown as visible, in
    // line with the check mark that all edited rows are given below.
    shown.Visible = true;
    shown.Index = index;
    const std::optional<TMarker> answer = project::markerEditor().Edit(shown);
    if (!answer || answer->X == -1)
        return;
    const TMarker edited = *answer;
    // Comparing the answer with what was shown finds the properties the user really changed, and
    // these are applied to every selected marker. If just the colour was changed for three
    // markers, comparing is what allows their other properties to stay different.
    const marker_rows::Changes changes = marker_rows::Compare(shown, edited);
    for (int row = 0; row < lv_markers->rowCount(); ++row) {
        QTreeWidgetItem* item = lv_markers->topLevelItem(row);
        const int at = MarkerIndex(row);
        if (!item->isSelected() || at < 0)
            continue;
        TMarker marker;
        model::sequences().Markers()->Get(at, marker);
        marker_rows::Apply(changes, edited, marker);
        model::sequences().Markers()->Put(at, marker);
        item->setCheckState(0, Qt::Checked);
        if (changes.color) {
            // A row's image index points into the list of colour swatches; a row with no image, or
            // one beyond the list, keeps its look while the marker itself still gets the colour.
            const int image = lv_markers->imageIndex(row);
            if (image >= 0 && image < il_markerCol.size())
                il_markerCol[image] = side_files::MarkerSwatch(marker.Color);
        }
        const side_files::MarkerRow shownRow = side_files::MarkerTableRow(marker, at);
        lv_markers->setCaption(row, shownRow.caption);
        // Sub-items 0 to 2 are the displayed values. Sub-item 3, the link to the marker list, is
        // left alone.
        for (int k = 0; k < 3; ++k)
            lv_markers->setSubItem(row, k, shownRow.subItems[k]);
    }
    StoreMarkers(windows_.io);
    RenderWithoutLive();
}

void Tf_project::ShowSelectedMarkers(bool visible)
{
    for (int row = 0; row < lv_markers->rowCount(); ++row) {
        QTreeWidgetItem* item = lv_markers->topLevelItem(row);
        const int index = MarkerIndex(row);
        if (!item->isSelected() || index < 0)
            continue;
        TMarker marker;
        model::sequences().Markers()->Get(index, marker);
        marker.Visible = visible;
        // The flag is stored before the check box is set: setting the box calls lv_markersCheck,
        // which finds both equal and returns. The other way round, every row would cause its own
        // rendering and saving instead of the single one after the loop.
        model::sequences().Markers()->Put(index, marker);
        item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
    }
    RedrawMarkers();
    StoreMarkers(windows_.io);
}

void Tf_project::removeMarkerClick()
{
    if (lv_markers->selectedItems().isEmpty() || !Ask("Remove selected marker(s)?"))
        return;
    QList<TMarker> removed;
    // Rows shift after each removal, so the scan starts again from the first row.
    for (int row = 0; row < lv_markers->rowCount();) {
        if (!lv_markers->topLevelItem(row)->isSelected()) {
            ++row;
            continue;
        }
        // A row without a valid marker index is just taken out of the table; it changes neither
        // the marker list nor the count, and nothing of it goes into the undo line.
        if (const int index = MarkerIndex(row); index >= 0) {
            TMarker marker;
            model::sequences().Markers()->Get(index, marker);
            removed.append(marker);
            model::sequences().Markers()->Delete(index);
            model::sequences().SetMarkerCount(model::sequences().MarkerCount() - 1);
        }
        lv_markers->removeRow(row);
        row = 0;
    }
    if (projectHost().Present()) {
        // All markers removed by one command go into one undo line, so they can be brought back
        // together.
        projectHost().m_undo().append(marker_rows::RemovalUndoLine(removed));
        EnableMainItem(mainmenu::id::Undo1, true);
    }
    StoreMarkers(windows_.io);
    PictureEditMode();
    RedrawMarkers();
}

// --- Pages, popups, keys

void Tf_project::pc_projectChange()
{
    m_info->clear();
    model::session().SetPlaybackRunning(false);
    // Filled with black before the call, as ShowPreview keeps the present picture when it is given
    // an empty one. A page with no selected row, and the markers page, therefore start out black
    // and not with the previous page's picture.
    i_prev.fill(Qt::black);
    ShowPreview({});
    // A failing row click does not stop the page change.
    try {
        switch (pc_project->currentIndex()) {
            case 0: lv_sequencesClick(); break;
            case 1: lv_backgroundsClick(); break;
            case 2: lv_rotoscopeClick(); break;
            default: break;
        }
    } catch (...) {
        program_log::LogCaught("Selecting the row of the project page");
    }
}

void Tf_project::ListMouseDown(TListView* list, QPoint at)
{
    const bool rows = list->rowCount() > 0;
    QMenu* menu = nullptr;
    if (list == lv_sequences) {
        menu = pm_sequences;
        for (QAction* a : {Arm1, Lock1, RAMPlayer1, OpenFolder1, Rename1, Delete1})
            a->setEnabled(rows);
        if (!rows)
            SetStartFrame1->setEnabled(false);
        // The row click refines the items for the selected row; a failure there does not keep the menu shut.
        try {
            if (rows)
                lv_sequencesClick();
        } catch (...) {
            program_log::LogCaught("Selecting the sequence row");
        }
    } else if (list == lv_backgrounds) {
        menu = pm_backgrounds;
        for (QAction* a : {ArmBack, Resize1, renameBack, removeback})
            a->setEnabled(rows);
    } else if (list == lv_rotoscope) {
        menu = pm_rotoscopes;
        SetSyncPoint1->setEnabled(rows);
        removeRoto->setEnabled(rows);
    } else {
        menu = pm_markers;
        for (QAction* a : {SetMarkerProperties1, HideSelected1, ShowSelected1, removeMarker})
            a->setEnabled(rows);
    }
    // popup() returns at once and the chosen action arrives later as a signal, so the items have
    // to be enabled correctly before this line. The position comes in viewport coordinates and the
    // menu wants screen coordinates.
    menu->popup(list->viewport()->mapToGlobal(at));
}

void Tf_project::closeEvent(QCloseEvent* event)
{
    // The close box toggles the window through the main menu's command.
    event->ignore();
    mainmenu::menu().Run(mainmenu::id::Project2);
}

void Tf_project::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !model::project().ProjectOpen())
        return;
    UpdatePopupMenus();
    if (!isActiveWindow())
        SelectSequenceWhenNone();
}

bool Tf_project::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == e_seqName || watched == e_backName) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // While a name is typed the menu shortcuts are detached, so letters go into the edit and
        // do not start commands; losing the focus, also by hiding the edit, attaches them again.
        if (event->type() == QEvent::FocusIn && projectHost().Present()) {
            projectHost().DetachMenuShortcuts();
        } else if (event->type() == QEvent::FocusOut && projectHost().Present()) {
            projectHost().ApplyMenuShortcuts();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Escape is passed on as "not entered". The three keys are consumed here, and
                // everything else returns false so that the edit handles it as usual.
                const bool enter = key != Qt::Key_Escape;
                if (edit == e_seqName)
                    e_seqNameKey(enter);
                else
                    e_backNameKey(enter);
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        for (TListView* list : {lv_sequences, lv_backgrounds, lv_rotoscope, lv_markers}) {
            if (watched != list->viewport())
                continue;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Queued, so it runs after the list has dealt with the click itself: a click on the
            // empty area may clear the selection, and a sequence is then selected again. Called
            // directly, it would still see the old selection.
            if (list == lv_sequences)
                QMetaObject::invokeMethod(this, &Tf_project::SelectSequenceWhenNone, Qt::QueuedConnection);
            // The press is consumed, so the list does not see it and a right click does not move
            // the selection: the popup's commands work on the rows that were selected before.
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
                ListMouseDown(list, mouse->position().toPoint());
                return true;
            }
        }
    }
    // The Delete key asks for removal in these three lists. Sequences have no such key here, so
    // for them it goes on to the default handling, and removing one takes the popup command.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == lv_backgrounds) {
            removebackClick();
            return true;
        }
        if (watched == lv_rotoscope) {
            removeRotoClick();
            return true;
        }
        if (watched == lv_markers) {
            removeMarkerClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
