/*
 * Builds and runs the X-Sequencer window: the exposure rows of the open sequence, its bins and
 * variants, the undo history, thumbnails, the filmstrip and the unused files. The rows live in the
 * shared frame list, so a typical edit takes an undo step, changes the rows through the value
 * routines of xseq, then brings numbering, frame list, .xsq file and display into line.
 * SelectedCount is kept beside the rows and has to be adjusted with them. Opening a variant points
 * the X-sequence sub-folder elsewhere and reloads, so the rows being left must be saved before the
 * switch.
 */
#include "timeline/xseq_window.h"

#include "core/flat_progress_bar.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/program_log.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/session.h"
#include "model/startup.h"
#include "project/project_records.h"
#include "timeline/audio_track_window.h"
#include "timeline/timeline_host.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_table.h"
#include "core/list_view.h"
#include "core/decode_pool.h"
#include "platform/file_ops.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPainter>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// The caption is what the user reads, the object name is what code can look the item up by. The
// window is the receiver of the connection, so the connection ends when the window is destroyed.
QAction* PopupItem(QMenu* menu, const char* name, const QString& caption, Tf_xseq* window, void (Tf_xseq::*slot)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, window, slot);
    return action;
}

// The main menu and the popup menu hold separate items for the same command, so a state has to be
// set on both; UpdateCommandStates uses this for the main menu's half.
void EnableMain(mainmenu::MenuId name, bool enabled)
{
    mainmenu::menu().SetEnabled(name, enabled);
}

// Renames in place: the edited text goes to the window, which decides what the row is called.
class RenameDelegate : public QStyledItemDelegate {
public:
    RenameDelegate(QObject* parent, std::function<void()> started, std::function<void(int, const QString&)> done)
        : QStyledItemDelegate(parent), started_(std::move(started)), done_(std::move(done))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Told before the editor exists: the window detaches the menu shortcuts here, so that keys
        // typed into a name are not taken as commands. They come back on closeEditor.
        started_();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Does not write to the model, so a refused name leaves the old caption standing. The window
    // sets the caption itself once RenameBin or RenameVariant has accepted the text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            done_(index.row(), line->text());
    }

private:
    std::function<void()> started_;
    std::function<void(int, const QString&)> done_;
};

}  // namespace

// Builds the widgets, menus and connections first and fills them last. The order matters at the
// end: SetRootFolder lists the bins and restores the view settings, which already uses both lists,
// the splitters, the bar and its toggle button.
Tf_xseq::Tf_xseq(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_xseq");
    setWindowTitle("Zoetrix X-Sequencer");
    // Qt leaves this window out when it decides whether the last window has closed, so the program
    // can neither end nor be kept alive because of it.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(360, 520);

    kvo_xseq = new TXSeqList(this);
    // The table belongs to the list and reads the shared frame list, so an edit made through
    // model::frames() reaches the display without a call to the list.
    kvo_xseq->setModel(new TXSeqTable(model::frames(), kvo_xseq));
    kvo_xseq->setContextMenuPolicy(Qt::CustomContextMenu);
    kvo_xseq->onMouseDown = [this](QMouseEvent* e, int row) { kvo_xseqMouseDown(e->button(), e->modifiers(), row); };
    kvo_xseq->onMouseMove = [this](QMouseEvent* e, int row) { kvo_xseqMouseMove(e->buttons(), e->modifiers(), row); };
    kvo_xseq->onMouseUp = [this](QMouseEvent* e, int) { kvo_xseqMouseUp(e->modifiers()); };
    kvo_xseq->onDoubleClick = [this] { kvo_xseqDblClick(); };
    kvo_xseq->onCurrentChanged = [this] { ShowFrameInfo(kvo_xseq->currentRow()); };

    p_hist = new QWidget(this);
    p_hist->setObjectName("p_hist");
    auto* histLayout = new QVBoxLayout(p_hist);
    histLayout->setContentsMargins(0, 0, 0, 0);
    histLayout->addWidget(new QLabel("  X-HISTORY    ", p_hist));
    lb_hist = new QListWidget(p_hist);
    lb_hist->setObjectName("lb_hist");
    lb_hist->setToolTip("Ctrl+Click Marks/Unmarks");
    histLayout->addWidget(lb_hist);
    connect(lb_hist, &QListWidget::itemDoubleClicked, this, &Tf_xseq::lb_histDblClick);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the list itself would
    // not see the clicks that eventFilter turns into history marks.
    lb_hist->viewport()->installEventFilter(this);

    p_fstripe = new QLabel(this);
    p_fstripe->setObjectName("p_fstripe");
    // Shows a thumbnail at half its width: DrawFilmstrip leaves 2 pixels free on the left and on
    // the right, which are the 4 added here.
    p_fstripe->setFixedWidth(thumbnails::kSize.width() / 2 + 4);
    p_fstripe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p_fstripe->hide();
    connect(kvo_xseq->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { DrawFilmstrip(); });

    split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("split");
    split->addWidget(p_fstripe);
    split->addWidget(kvo_xseq);
    split->addWidget(p_hist);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 1);

    l_xInfo = new QLabel("Sequence: ", this);
    l_xInfo->setObjectName("l_xInfo");
    l_xInfo2 = new QLabel("Selected Items: 0", this);
    l_xInfo2->setObjectName("l_xInfo2");
    l_frameInfo = new QLabel("1 - 00:00:00:00", this);
    l_frameInfo->setObjectName("l_frameInfo");
    l_frameInfo2 = new QLabel("File Name", this);
    l_frameInfo2->setObjectName("l_frameInfo2");

    // A button group is exclusive by default, so checking one hold button releases the one before.
    // SetHoldStep relies on this and unchecks nothing itself.
    auto* holds = new QButtonGroup(this);
    auto hold = [&](const char* name, const QString& text, void (Tf_xseq::*slot)()) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setCheckable(true);
        holds->addButton(button);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    lsb_Hold1 = hold("lsb_Hold1", "1", &Tf_xseq::lsb_Hold1Click);
    lsb_Hold2 = hold("lsb_Hold2", "2", &Tf_xseq::lsb_Hold2Click);
    lsb_Hold3 = hold("lsb_Hold3", "3", &Tf_xseq::lsb_Hold3Click);
    lsb_Hold4 = hold("lsb_Hold4", "4", &Tf_xseq::lsb_Hold4Click);
    lsb_Hold5 = hold("lsb_Hold5", "5", &Tf_xseq::lsb_Hold5Click);
    lsb_HoldC = hold("lsb_HoldC", "10", &Tf_xseq::lsb_HoldCClick);
    lsb_Hold1->setChecked(true);
    b_addX = new QPushButton("Add XFrame", this);
    b_addX->setObjectName("b_addX");
    connect(b_addX, &QPushButton::clicked, this, &Tf_xseq::b_addXClick);
    b_remX = new QPushButton("Rem XFrame", this);
    b_remX->setObjectName("b_remX");
    connect(b_remX, &QPushButton::clicked, this, &Tf_xseq::b_remXClick);
    b_chkUn = new QPushButton("Check for Unused Files", this);
    b_chkUn->setObjectName("b_chkUn");
    connect(b_chkUn, &QPushButton::clicked, this, &Tf_xseq::b_chkUnClick);
    l_unused = new QLabel("UNUSED FILES    ", this);
    l_unused->setObjectName("l_unused");
    lb_unused = new QListWidget(this);
    lb_unused->setObjectName("lb_unused");
    lb_unused->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_unused->setMaximumHeight(80);
    connect(lb_unused, &QListWidget::itemClicked, this, &Tf_xseq::lb_unusedClick);

    // The upper area: the bins and the variants of the bin being viewed, above the bar naming the open one.
    p_upper = new QWidget(this);
    p_upper->setObjectName("p_upper");
    p_bins = new QWidget(p_upper);
    p_bins->setObjectName("p_bins");
    lv_fld = new TListView({"Bins", "ID"}, p_bins);
    lv_fld->setObjectName("lv_fld");
    lv_var = new TListView({"Variants (Initial)", "ID"}, p_upper);
    lv_var->setObjectName("lv_var");
    const QList<QIcon> images{style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon),
                              style()->standardIcon(QStyle::SP_TrashIcon)};
    // Column 1 carries the id of the bin or variant and stays hidden. It is read back as sub-item
    // 0, since sub-items are counted after the caption column; the caption may be renamed freely,
    // the id identifies the row.
    for (TListView* list : {lv_fld, lv_var}) {
        list->setColumnHidden(1, true);
        list->setImages(images);
        list->setRootIsDecorated(false);
        // Double-click is left out of the edit triggers because it opens the bin or the variant.
        list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    lv_var->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv_var->setDragEnabled(true);
    lv_var->setDragDropMode(QAbstractItemView::DragOnly);
    // Variants can be dragged out of their list and dropped on a bin. The tree widget does not
    // handle the drop itself: the filter on its viewport takes the drag events and decides by bin.
    lv_fld->setAcceptDrops(true);
    lv_fld->viewport()->setAcceptDrops(true);
    lv_fld->viewport()->installEventFilter(this);
    const auto detach = [] {
        timelineHost().DetachMenuShortcuts();
    };
    const auto attach = [] {
        timelineHost().ApplyMenuShortcuts();
    };
    auto* binNames = new RenameDelegate(lv_fld, detach, [this](int row, const QString& text) { RenameBin(row, text); });
    auto* variantNames =
        new RenameDelegate(lv_var, detach, [this](int row, const QString& text) { RenameVariant(row, text); });
    lv_fld->setItemDelegateForColumn(0, binNames);
    lv_var->setItemDelegateForColumn(0, variantNames);
    // closeEditor comes after an accepted edit and after a cancelled one, so the shortcuts
    // detached when the editor opened return in both cases.
    connect(binNames, &QAbstractItemDelegate::closeEditor, this, attach);
    connect(variantNames, &QAbstractItemDelegate::closeEditor, this, attach);
    connect(lv_fld, &QTreeWidget::itemDoubleClicked, this, [this] { OpenBin(); });
    connect(lv_var, &QTreeWidget::itemDoubleClicked, this, [this] { OpenVariant(); });
    auto* binsLayout = new QVBoxLayout(p_bins);
    binsLayout->setContentsMargins(0, 0, 0, 0);
    binsLayout->addWidget(lv_fld);
    splt_lists = new QSplitter(Qt::Horizontal, p_upper);
    splt_lists->setObjectName("splt_lists");
    splt_lists->addWidget(p_bins);
    splt_lists->addWidget(lv_var);
    connect(splt_lists, &QSplitter::splitterMoved, this, [this] { SaveViewSettings(); });
    p_varBar = new QWidget(p_upper);
    p_varBar->setObjectName("p_varBar");
    l_currVar = new QLabel("Variant: Initial / Initial", p_varBar);
    l_currVar->setObjectName("l_currVar");
    auto* small = new QToolButton(p_varBar);
    small->setObjectName("b_small");
    small->setCheckable(true);
    small->setArrowType(Qt::DownArrow);
    b_small = small;
    // The click has already changed the button's check state by itself. p_varBarClick flips
    // VariantPanelCollapsed and then sets the button from it, so the member decides what is shown,
    // whether the press came from the button, the bar or its label.
    connect(small, &QToolButton::clicked, this, [this] { p_varBarClick(); });
    l_currVar->installEventFilter(this);
    p_varBar->installEventFilter(this);
    // A fixed bar, so the collapsed area is always the same height and the rows stay where they were.
    p_varBar->setFixedHeight(20);
    small->setFixedSize(18, 18);
    auto* barLayout = new QHBoxLayout(p_varBar);
    barLayout->setContentsMargins(2, 0, 2, 0);
    barLayout->addWidget(small);
    barLayout->addWidget(l_currVar, 1);
    auto* upperLayout = new QVBoxLayout(p_upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(1);
    upperLayout->addWidget(splt_lists, 1);
    upperLayout->addWidget(p_varBar);
    splt_panels = new QSplitter(Qt::Vertical, this);
    splt_panels->setObjectName("splt_panels");
    splt_panels->addWidget(p_upper);
    splt_panels->addWidget(split);
    splt_panels->setStretchFactor(1, 1);
    splt_panels->setHandleWidth(3);
    splt_panels->setChildrenCollapsible(false);
    connect(splt_panels, &QSplitter::splitterMoved, this, [this] {
        // A height is remembered only while the panel is open. Collapsed, the upper part is just
        // the bar, and storing that would lose the height to return to.
        if (!VariantPanelCollapsed)
            XSeqUpperHeight = splt_panels->sizes().value(0, XSeqUpperHeight);
        SaveViewSettings();
    });

    pm_bins = new QMenu(this);
    pm_bins->setObjectName("pm_bins");
    NewBin1 = PopupItem(pm_bins, "NewBin1", "New Bin", this, &Tf_xseq::NewBin1Click);
    // Duplicating a bin has no behaviour, so the item is never enabled.
    DuplicateBin1 = pm_bins->addAction("Duplicate Bin");
    DuplicateBin1->setObjectName("DuplicateBin1");
    DeleteBin1 = PopupItem(pm_bins, "DeleteBin1", "Move to Trash", this, &Tf_xseq::DeleteBin1Click);
    pm_variants = new QMenu(this);
    pm_variants->setObjectName("pm_variants");
    NewVariant1 = PopupItem(pm_variants, "NewVariant1", "New Variant", this, &Tf_xseq::NewVariant1Click);
    DuplicateVariant1 =
        PopupItem(pm_variants, "DuplicateVariant1", "Duplicate Variant", this, &Tf_xseq::DuplicateVariant1Click);
    Appendtocurrent1 =
        PopupItem(pm_variants, "Appendtocurrent1", "Append to current", this, &Tf_xseq::Appendtocurrent1Click);
    Insertintocurrent1 =
        PopupItem(pm_variants, "Insertintocurrent1", "Insert into current", this, &Tf_xseq::Insertintocurrent1Click);
    Restore1 = PopupItem(pm_variants, "Restore1", "Restore", this, &Tf_xseq::Restore1Click);
    MovetoTrash1 = PopupItem(pm_variants, "MovetoTrash1", "Move to Trash", this, &Tf_xseq::MovetoTrash1Click);
    connect(lv_fld, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateBinMenus();
        pm_bins->popup(lv_fld->viewport()->mapToGlobal(at));
    });
    connect(lv_var, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateBinMenus();
        pm_variants->popup(lv_var->viewport()->mapToGlobal(at));
    });

    auto* holdBar = new QHBoxLayout;
    for (QAbstractButton* button : {lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5, lsb_HoldC})
        holdBar->addWidget(button);
    holdBar->addWidget(b_addX);
    holdBar->addWidget(b_remX);
    holdBar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(l_xInfo);
    layout->addWidget(splt_panels, 1);
    layout->addLayout(holdBar);
    i32_thumbView = new QLabel(this);
    i32_thumbView->setObjectName("i32_thumb");
    i32_thumbView->setFixedSize(thumbnails::kSize);
    auto* infoText = new QVBoxLayout;
    infoText->addWidget(l_frameInfo);
    infoText->addWidget(l_frameInfo2);
    infoText->addStretch();
    auto* infoBar = new QHBoxLayout;
    infoBar->addWidget(i32_thumbView);
    infoBar->addLayout(infoText, 1);
    layout->addLayout(infoBar);
    layout->addWidget(l_xInfo2);
    layout->addWidget(b_chkUn);
    layout->addWidget(l_unused);
    layout->addWidget(lb_unused);

    pm_xseq = new QMenu(this);
    pm_xseq->setObjectName("pm_xseq");
    pm_xseq->addAction("-- Safety Belt --")->setEnabled(false);
    Undo1 = PopupItem(pm_xseq, "Undo1", "Undo", this, &Tf_xseq::Undo1Click);
    Redo1 = PopupItem(pm_xseq, "Redo1", "Redo", this, &Tf_xseq::Redo1Click);
    pm_xseq->addSeparator();
    SelectAll1 = PopupItem(pm_xseq, "SelectAll1", "Select All", this, &Tf_xseq::SelectAll1Click);
    ClearSelection1 = PopupItem(pm_xseq, "ClearSelection1", "Select None", this, &Tf_xseq::ClearSelection1Click);
    SelectFrameXframes1 = PopupItem(pm_xseq, "SelectFrameXframes1", "Select Frame && X-frames", this,
                                    &Tf_xseq::SelectFrameXframes1Click);
    pm_xseq->addSeparator();
    Cut1 = PopupItem(pm_xseq, "Cut1", "Cut", this, &Tf_xseq::Cut1Click);
    Copy1 = PopupItem(pm_xseq, "Copy1", "Copy", this, &Tf_xseq::Copy1Click);
    PasteAppend1 = PopupItem(pm_xseq, "PasteAppend1", "Paste Append", this, &Tf_xseq::PasteAppend1Click);
    Paste1 = PopupItem(pm_xseq, "Paste1", "Paste Insert", this, &Tf_xseq::Paste1Click);
    PasteReplace1 = PopupItem(pm_xseq, "PasteReplace1", "Paste Replace", this, &Tf_xseq::PasteReplace1Click);
    ReversedPasteAppend1 = PopupItem(pm_xseq, "ReversedPasteAppend1", "Reversed Paste Append", this,
                                     &Tf_xseq::ReversedPasteAppend1Click);
    PasteReversed1 =
        PopupItem(pm_xseq, "PasteReversed1", "Reversed Paste Insert", this, &Tf_xseq::PasteReversed1Click);
    ReversedPasteReplace1 = PopupItem(pm_xseq, "ReversedPasteReplace1", "Reversed Paste Replace", this,
                                      &Tf_xseq::ReversedPasteReplace1Click);
    Delete1 = PopupItem(pm_xseq, "Delete1", "Delete", this, &Tf_xseq::Delete1Click);
    pm_xseq->addSeparator();
    Split1 = PopupItem(pm_xseq, "Split1", "Variant Split", this, &Tf_xseq::SplitVariant);
    pm_xseq->addSeparator();
    Insert1 = PopupItem(pm_xseq, "Insert1", "Add XFrame(s) ", this, &Tf_xseq::Insert1Click);
    RemoveVFrame1 = PopupItem(pm_xseq, "RemoveVFrame1", "Remove XFrame(s)", this, &Tf_xseq::RemoveVFrame1Click);
    AddVFrametoAll1 =
        PopupItem(pm_xseq, "AddVFrametoAll1", "Add One XFrame to All", this, &Tf_xseq::AddVFrametoAll1Click);
    RemoveOneVframefromAll1 = PopupItem(pm_xseq, "RemoveOneVframefromAll1", "Remove One XFrame from All", this,
                                        &Tf_xseq::RemoveOneVframefromAll1Click);
    pm_xseq->addSeparator();
    UpdateThumbnails1 =
        PopupItem(pm_xseq, "UpdateThumbnails1", "Update Thumbnails", this, &Tf_xseq::UpdateThumbnails1Click);
    UpdateThumbnailsforUnusedFiles1 =
        PopupItem(pm_xseq, "UpdateThumbnailsforUnusedFiles1", "Update Thumbnails for Unused Files", this,
                  &Tf_xseq::UpdateThumbnailsforUnusedFiles1Click);
    ShowFilmstripe1 = PopupItem(pm_xseq, "ShowFilmstripe1", "Show Filmstrip", this, &Tf_xseq::ShowFilmstripe1Click);
    ShowFilmstripe1->setCheckable(true);
    pm_xseq->addSeparator();
    MarkStateinHstory1 = PopupItem(pm_xseq, "MarkStateinHstory1", "Mark Current State in X-Hstory", this,
                                   &Tf_xseq::MarkStateinHstory1Click);
    ShowHistory1 = PopupItem(pm_xseq, "ShowHistory1", "Show X-History", this, &Tf_xseq::ShowHistory1Click);
    ShowHistory1->setCheckable(true);
    ShowHistory1->setChecked(true);
    ToggleBookmark1 = PopupItem(pm_xseq, "ToggleBookmark1", "Toggle Bookmark ", this, &Tf_xseq::ToggleBookmark1Click);
    connect(kvo_xseq, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Refreshes the states first, which may also switch the list's menu policy off; that is
        // why the policy is tested again below before the menu is shown.
        UpdateMenusAndInfo();
        if (kvo_xseq->contextMenuPolicy() == Qt::CustomContextMenu && xseq::Availability({kvo_xseq->rowCount(),
                timelineHost().ActiveSequenceIndex() >= 0}).popup)
            pm_xseq->popup(kvo_xseq->mapToGlobal(at));
    });

    // With the program folder as root RootIsSequence is false, so the view settings restored
    // during construction are not written anywhere.
    SetRootFolder(model::startup().ProgramFolder());

    // The hold step is stored: it shows the stored step, whoever sets it.
    const auto showStoredStep = [this] {
        // SetHoldStep stores the step in the options again. The comparison ends the round trip:
        // once both values agree, a further change signal does nothing.
        if (model::options().xseq().HoldStep != HoldStep)
            SetHoldStep(model::options().xseq().HoldStep);
    };
    connect(&model::options(), &model::Options::changed, this, [showStoredStep](model::OptionKeys keys) {
        if (keys & model::OptionKey::XSeq)
            showStoredStep();
    });
    showStoredStep();
}

// --- Progress

namespace {

// The program's progress rules (small lists show none), with the program's boxes.
class XseqDialogs : public userio::UserDialogs {
public:
    // Takes a dialog object from the host and owns it until this adapter goes; ApplyToFrameList
    // makes a fresh adapter for each call.
    XseqDialogs() : boxes_(timelineHost().ProgramDialogs()) {}
    int Ask(const QString& text, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons) override
    {
        return boxes_->Ask(text, kind, buttons);
    }
    void Inform(const QString& text, myDialogs::TMsgDlgType kind) override { boxes_->Inform(text, kind); }
    void ProgressBegin(const QString& action, const QString& info, int max) override
    {
        model::progress().Show(action, info, false, max);
    }
    void ProgressStep(int position) override { model::progress().SetPosition(position); }
    void ProgressEnd() override { model::progress().Hide(); }

private:
    std::unique_ptr<userio::UserDialogs> boxes_;
};

}  // namespace

// --- Files

bool Tf_xseq::NoSequence() const
{
    // Two cases count as no sequence: an empty folder, and the program folder standing in for one.
    // Saving, history steps and captured frames all stop on this, which keeps them from writing
    // rows into the program folder.
    return model::folders().CurrentSequenceFolder().isEmpty() || model::folders().CurrentSequenceFolder() == model::startup().ProgramFolder();
}

// The parts are joined as they are, so the sequence folder and the sub-folder must each end with
// their own separator: "seq/" and "x/" give "seq/x/". OpeningSteps cuts the sub-folder out in the
// same form.
QString Tf_xseq::XSeqFolder() const
{
    return model::folders().CurrentSequenceFolder() + model::folders().XSeqSubFolder();
}

// QDir ignores a separator at the end, so a folder "work/shot1/" gives "shot1". The name serves
// twice, for the .xsq file and as the prefix of the history.
QString Tf_xseq::CurrentSequenceBaseName() const
{
    return QDir(model::folders().CurrentSequenceFolder()).dirName();
}

QString Tf_xseq::XSequenceFile() const
{
    return XSeqFolder() + CurrentSequenceBaseName() + ".xsq";
}

bool Tf_xseq::XSequenceFileExists() const
{
    return !NoSequence() && QFileInfo(XSequenceFile()).isFile();
}

// The rate setting is a text. When the options are not known yet, or the text is no number, `ok`
// stays or becomes false and the whole base rate is used; "12.5" gives 12.5.
double Tf_xseq::PlaybackRate() const
{
    bool ok = false;
    const double rate = model::options().Known() ? model::options().Values().cb_playbackFPS.toDouble(&ok) : 0.0;
    return ok ? rate : double(model::options().FpsBase());
}

// The range limits what is written, not what is held in memory: SplitVariant writes the rows
// before the split this way and then loads them back.
bool Tf_xseq::SaveRows(const QString& path, int first, int last)
{
    return text_file::Save(path, xseq::FormatLines(model::frames().Rows(), first, last)).ok;
}

// Returns the number of lines that held no usable row: 0 for a missing file, 1 for one that cannot
// be read or is no text. An empty target takes the parsed rows whole, whatever insertAt says. A
// filled one gets them at insertAt, or at the end when that is negative or past the end.
int Tf_xseq::LoadRows(xseq::Rows& target, const QString& path, int insertAt)
{
    if (!QFileInfo(path).isFile())
        return 0;
    const text_file::BytesResult file = text_file::ReadBytes(path);
    QString text = file.ok ? text_file::Decode(file.bytes) : QString();
    if (!file.ok || !text_file::IsText(text))
        return 1;
    xseq::Parsed parsed = xseq::ParseText(text, model::playback().FirstFrameNumber());
    // Kept after parsing so that OpenXSequence can compare the file's text with the rows and write
    // only when they differ. The text must not be moved away before ParseText has read it.
    textRead_ = std::move(text);
    if (target.empty()) {
        // Reloading: the rows are taken whole, not copied.
        target = std::move(parsed.rows);
        return parsed.skipped;
    }
    const int at = insertAt < 0 || insertAt > int(target.size()) ? int(target.size()) : insertAt;
    // Adds the rows alone; the target's numbering stays as it was, so the caller has to renumber
    // afterwards.
    target.insert(target.begin() + at, parsed.rows.begin(), parsed.rows.end());
    return parsed.skipped;
}

// Replaces the shared rows by those of the .xsq file and remembers whether lines were left unread.
// When there is no file it returns before touching anything, so a caller that must not keep the
// old rows has to empty them first, as OpeningSteps and SplitVariant do.
int Tf_xseq::ReloadRows()
{
    if (!XSequenceFileExists())
        return 0;
    xseq::Rows rows;
    const int skipped = LoadRows(rows, XSequenceFile());
    fileDamaged_ = skipped > 0;
    model::frames().SetRows(std::move(rows));
    return skipped;
}

// Writes the shared rows to the .xsq file. The damage flag is lowered because the write replaces
// the lines that could not be read. With `push` the state after the edit becomes a history step as
// well, provided the history has begun; the PushUndo that an edit makes beforehand is what begins
// it.
void Tf_xseq::SaveXSequence(bool push)
{
    if (NoSequence())
        return;
    fileDamaged_ = false;
    WriteXSequence(model::frames().Rows());
    if (push && !XHistory.entries.isEmpty())
        PushUndo();
}

// Opens the timeline of the current sequence from its .xsq file, or builds one row per frame-list
// entry when there is no usable file. An intact file whose text already matches the rows is not
// written again, so merely opening a sequence leaves it untouched.
void Tf_xseq::OpenXSequence()
{
    text_file::RemoveStraySaves(XSequenceFile());
    fileDamaged_ = false;
    lb_unused->clear();
    ClearHistory();
    // Correct as it stands for rows built from the frame list, which are unmarked. For rows read
    // from the file ApplyToFrameList sets the count.
    SelectedCount = 0;
    model::frames().SetFrameListCount(0);
    const QStringList frames = timelineHost().Present() ? model::frames().lb_files() : QStringList();
    model::progress().Show("Open X-Sequence: " + model::project().CurrentSequence().name, "Opening...", false, int(frames.size()) - 1);
    // Stays false without a file. A file that gives no rows and no unread lines is a timeline that
    // is really empty and counts as usable, so it is not refilled from the frame list.
    bool usable = false;
    if (XSequenceFileExists()) {
        // The user learns what was not read: the file keeps it only until the timeline is next changed.
        if (const int skipped = ReloadRows(); skipped > 0)
            myDialogs::MessageDlgWithForm(xseq::UnreadLinesText(XSequenceFile(), skipped), myDialogs::mtWarning,
                                          myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        // A file that holds no row although it has lines is no timeline: the frames stand in for it.
        usable = !(model::frames().Rows().empty() && fileDamaged_);
    }
    const xseq::Rows& rows = model::frames().Rows();
    if (usable) {
        ApplyToFrameList();
        // Has to come before the comparison with the file's text: every line holds its number and
        // timecode, so a changed first frame number or playback rate makes the text differ and the
        // file is written anew.
        FinalizeAction(0);
        // Rows naming frames that are gone stay as they are on disk until an edit, like damaged lines.
        // The frame files were listed just now; only a row that names none of them needs the whole folder.
        if (!model::folders().FrameFolder().isEmpty() && !fileDamaged_ && (!timelineHost().Present() || xseq::NamesMissingFrame(rows, model::frames().flb())))
            fileDamaged_ = xseq::NamesMissingFrame(rows, QDir(model::folders().FrameFolder()).entryList(QDir::Files));
        if (!fileDamaged_ && !xseq::SameText(rows, textRead_))
            SaveXSequence(false);
    } else {
        model::frames().SetFrameListCount(int(frames.size()));
        xseq::Rows built = xseq::FromFrameList(frames, model::playback().FirstFrameNumber(), model::options().FpsBase());
        // Numbered at the playback rate before the first write, so the next open does not write it again.
        xseq::FinalizeAction(built, 0, model::playback().FirstFrameNumber(), PlaybackRate());
        kvo_xseq->setCurrentRow(-1);
        model::frames().SetRows(std::move(built));
        // A file that held nothing but unread lines is left on disk; the rows standing in for it
        // are written by the next save.
        if (!fileDamaged_)
            SaveXSequence(false);
    }
    // The text has served its purpose in the comparison and can be as large as the file, so it is
    // let go.
    textRead_.clear();
    if (kvo_xseq->rowCount() > kvo_xseq->visibleRows())
        kvo_xseq->scrollToRow(kvo_xseq->rowCount() - 1);
    // The history is loaded before the unused files are looked for, because CheckUnusedFiles gives
    // up when both the rows and the history are empty.
    LoadHistory();
    UpdateMenusAndInfo();
    CheckUnusedFiles();
    model::progress().Hide();
    FormResize();
}

// Renumbers the shared rows from `from` on and works out their X-frame stars again. It changes the
// rows in memory alone: it neither saves them nor passes them to the frame list.
void Tf_xseq::FinalizeAction(int from)
{
    if (model::frames().Rows().empty())
        return;
    const int rows = model::frames().RowCount();
    model::progress().Show("Finalize action: " + model::project().CurrentSequence().name, "Finalizing...", false, 2 * rows - 2 * from - 2);
    model::frames().EditRows(
        [&](xseq::Rows& edited) { xseq::FinalizeAction(edited, from, model::playback().FirstFrameNumber(), PlaybackRate()); });
    model::progress().SetPosition(2 * (rows - from));
    model::progress().Hide();
}

// Passes the rows on to the frame list and takes SelectedCount from the result, so callers that
// replaced the rows whole need not count marks. The length and the sequence line follow; without
// rows both stay as they were. The call does nothing while the host is not present.
void Tf_xseq::ApplyToFrameList()
{
    if (!timelineHost().Present())
        return;
    XseqDialogs dialogs;
    SelectedCount = model::frames().ApplyRows(dialogs, model::project().CurrentSequence().name);
    if (model::frames().Rows().empty())
        return;
    model::project().SetSequenceLength(model::frames().FrameListCount());
    if (!model::frames().flb().isEmpty()) {
        timelineHost().UpdateSequenceLine(model::project().CurrentSequence(), model::frames().flb().first());
        timelineHost().RefreshFrameList(false);
    }
}

// Works in the opposite direction to ApplyToFrameList: the frame list has changed, and the rows
// are rebuilt from it and saved without a history step. The rebuilt rows are unmarked and have no
// captions, so the bookmarks are carried over below.
void Tf_xseq::FollowFrameList()
{
    if (!timelineHost().Present())
        return;
    xseq::Rows rows = xseq::FromFrameList(model::frames().lb_files(), model::playback().FirstFrameNumber(), model::options().FpsBase());
    // Finalized before the comparison, so that the new X-frames have their "*" and equal the old
    // ones.
    xseq::FinalizeAction(rows, 0, model::playback().FirstFrameNumber(), PlaybackRate());
    const xseq::Rows& old = model::frames().Rows();
    // A caption survives where row i names the same file before and after. If an entry was
    // inserted at row 5, the rows from there on are compared with their former neighbours, and
    // captions stay only where the files happen to agree. `old` refers to the live rows, so this
    // must finish before SetRows.
    for (size_t i = 0; i < rows.size() && i < old.size(); ++i)
        if (rows[i].file == old[i].file)
            rows[i].caption = old[i].caption;
    model::frames().SetRows(std::move(rows));
    SaveXSequence(false);
}

namespace {

// A replace without a row to replace would leave the stored frame out of the timeline.
xseq::PasteMode CapturePasteMode(int mode, const xseq::Rows& rows)
{
    // Other numbers are brought into range: on a timeline with rows -1 pastes as Append and 7 as
    // Replace.
    return mode == 2 && rows.empty() ? xseq::PasteMode::Append : xseq::PasteMode(std::clamp(mode, 0, 2));
}

}  // namespace

// The first row a paste has to renumber. An append leaves the earlier rows alone, so it starts one
// hold before the old end: with 100 entries and a hold of 2 at row 98, and never below 0. Insert,
// replace and an append to an empty list start at row 0. Ask before the frame list takes the new
// rows, since its count is the old length.
int Tf_xseq::PasteFinalizeFrom(xseq::PasteMode mode) const
{
    const int before = model::frames().FrameListCount();
    return mode != xseq::PasteMode::Append || before == 0 ? 0 : std::max(0, before - model::holds().HoldFrames());
}

// Puts a captured frame into the .xsq file alone. It works on a copy, so the shared rows, the
// history, the clipboard and the display stay as they are; AddCapturedFrame is the counterpart
// that changes those.
void Tf_xseq::StoreCapturedFrame(const QString& file, int mode)
{
    if (NoSequence())
        return;
    xseq::Rows rows = model::frames().Rows();
    if (!rows.empty() && mode != 0)
        xseq::UnselectAll(rows);
    const xseq::PasteMode paste = CapturePasteMode(mode, rows);
    rows = xseq::Paste(std::move(rows), std::max(kvo_xseq->currentRow(), 0), QStringList{file}, paste, false);
    xseq::FinalizeAction(rows, PasteFinalizeFrom(paste), model::playback().FirstFrameNumber(), PlaybackRate());
    WriteXSequence(rows);
}

// A failed write is logged and not reported to the caller. The rows remain in memory, and the next
// save writes them in full.
void Tf_xseq::WriteXSequence(const xseq::Rows& rows)
{
    // The folders are made with their parents: a sequence whose X-Files folder is missing still keeps its rows.
    if (!QFileInfo(XSeqFolder()).isDir())
        QDir().mkpath(XSeqFolder());
    if (const platform::FileResult saved = text_file::Save(XSequenceFile(), xseq::FormatLines(rows)); !saved)
        program_log::LogFailure("Writing " + XSequenceFile(), saved.error);
}

// Sends a captured frame through the clipboard and the ordinary Paste, which renumbers, saves and
// updates the frame list. What the clipboard held before is replaced by the one file. Then the
// thumbnail is made and the list of folder files read again.
void Tf_xseq::AddCapturedFrame(const QString& file, int mode)
{
    if (!model::frames().Rows().empty()) {
        PushUndo();
        if (mode != 0)
            model::frames().EditRows([](xseq::Rows& rows) { xseq::UnselectAll(rows); });
    }
    lb_xsClipboard = QStringList{file};
    Paste(CapturePasteMode(mode, model::frames().Rows()), false);
    MakeThumbnail(file, true);
    if (timelineHost().Present() && !model::folders().FrameFolder().isEmpty()) {
        try {
            // The scan is given a throwaway sequence record, so that it cannot change the record
            // of the open sequence.
            TSequence scratch;
            QStringList files;
            project_records::ScanSequenceFolder(model::folders().FrameFolder() + file, files, scratch);
            model::frames().SetFlb(files);
        } catch (...) {
            // The frame list stands; the file list is read again at the next grab.
            program_log::LogCaught("Reading the frame folder " + model::folders().FrameFolder() + file);
        }
    }
    if (mode == 0 && kvo_xseq->rowCount() > kvo_xseq->visibleRows())
        kvo_xseq->scrollToRow(kvo_xseq->rowCount() - 1);
}

// --- History

void Tf_xseq::ClearHistory()
{
    // Empties the history in memory and its list; no file is touched. Folder and prefix may stay,
    // because PushUndo and LoadHistory set both before they use them.
    XHistory.entries.clear();
    XHistory.newest.clear();
    XHistory.step = 0;
    lb_hist->clear();
}

void Tf_xseq::ShowHistoryList()
{
    lb_hist->clear();
    lb_hist->addItems(XHistory.entries);
}

// Records the current rows as a history step. Folder and prefix are set anew each time, because
// opening another variant moves the history to another folder. A step need not add an entry, so
// the list gets a line only when the number of entries has grown. A failed write is logged and the
// edit goes on.
void Tf_xseq::PushUndo()
{
    if (NoSequence())
        return;
    XHistory.folder = XSeqFolder();
    XHistory.prefix = CurrentSequenceBaseName();
    const qsizetype before = XHistory.entries.size();
    if (!xseq::PushUndo(XHistory, model::frames().Rows()))
        program_log::LogFailure("Writing the history step " + QString::number(XHistory.step) + " in " + XHistory.folder,
                                "the undo file or the history list could not be written");
    if (XHistory.entries.size() > before)
        lb_hist->addItem(XHistory.entries.last());
}

void Tf_xseq::LoadHistory()
{
    XHistory.folder = XSeqFolder();
    XHistory.prefix = CurrentSequenceBaseName();
    if (NoSequence())
        ClearHistory();
    else
        xseq::LoadHistory(XHistory);
    ShowHistoryList();
}

// The common end of undo and redo. An empty file name means there is nothing to load: the rows
// stay, while the view, the highlight and the saved file are still brought into line. The caller
// must have called SaveView, since RestoreView uses what it stored.
void Tf_xseq::HistoryStepped(const QString& file)
{
    if (!file.isEmpty()) {
        xseq::Rows rows;
        LoadRows(rows, file);
        model::frames().SetRows(std::move(rows));
        ApplyToFrameList();
    }
    RestoreView();
    CheckUnusedFiles();
    // Steps count from 1 and list rows from 0, so step 3 highlights row 2, and step 0 highlights
    // nothing.
    if (lb_hist->count() > 0)
        lb_hist->setCurrentRow(XHistory.step - 1);
    // Numbers come before the save because the file holds their texts. The save passes false, so
    // that walking through the history does not add steps to it.
    FinalizeAction(0);
    // Saved at once, so that the state outlives a change of sequence.
    SaveXSequence(false);
}

void Tf_xseq::HistoryBack()
{
    if (XHistory.step == 0)
        return;
    SaveView();
    HistoryStepped(xseq::HistoryBack(XHistory));
}

void Tf_xseq::HistoryForward()
{
    if (XHistory.entries.isEmpty())
        return;
    SaveView();
    HistoryStepped(xseq::HistoryForward(XHistory));
}

void Tf_xseq::Undo1Click()
{
    HistoryBack();
    FormResize();
    // Has to precede UpdateMenusAndInfo, which looks at this flag to decide about the RAM cache
    // and then lowers it.
    timelineHost().SetTimelineChanged(true);
    UpdateMenusAndInfo();
    timelineHost().ShowLastFrameOrBlank();
}

void Tf_xseq::Redo1Click()
{
    HistoryForward();
    FormResize();
    timelineHost().SetTimelineChanged(true);
    UpdateMenusAndInfo();
    timelineHost().ShowLastFrameOrBlank();
}

// Loads the rows of the chosen entry directly. XHistory.step is not moved, so the next Undo or
// Redo counts from the step it had before, and the .xsq file is not written here but by the next
// save.
void Tf_xseq::lb_histDblClick()
{
    const int highlighted = lb_hist->currentRow();
    if (highlighted < 0 || highlighted >= XHistory.entries.size())
        return;
    const QString file = XHistory.EntryFile(highlighted);
    // Tested beforehand because LoadRows gives no rows for a missing file, and setting those would
    // empty the timeline.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        xseq::Rows rows;
        LoadRows(rows, file);
        model::frames().SetRows(std::move(rows));
        ApplyToFrameList();
        timelineHost().ShowLastFrameOrBlank();
    } else {
        myDialogs::MessageDlgWithForm("Cannot perform this history step (no history file).", myDialogs::mtInformation,
                                      myDialogs::mbOKOnly, model::PublishMessageForm, 0);
    }
    CheckUnusedFiles();
    FinalizeAction(0);
    timelineHost().SetTimelineChanged(true);
    FormResize();
}

// The mark is part of the entry's text. xseq changes the entry and returns its index, and the
// matching list line is rewritten from it; a negative index means that no line changed.
void Tf_xseq::ToggleHistoryMark()
{
    const int index = xseq::ToggleHistoryMark(XHistory, lb_hist->currentRow());
    if (index < 0)
        return;
    lb_hist->item(index)->setText(XHistory.entries[index]);
    lb_hist->setCurrentRow(index);
}

void Tf_xseq::lb_histMouseDown(Qt::KeyboardModifiers keys)
{
    if (keys & Qt::ControlModifier)
        ToggleHistoryMark();
}

void Tf_xseq::MarkStateinHstory1Click()
{
    const int index = xseq::MarkCurrentState(XHistory, lb_hist->currentRow());
    if (index >= 0) {
        lb_hist->item(index)->setText(XHistory.entries[index]);
        lb_hist->setCurrentRow(index);
    }
    UpdateMenusAndInfo();
}

void Tf_xseq::ShowHistory1Click()
{
    ShowHistory1->setChecked(!ShowHistory1->isChecked());
    mainmenu::menu().SetChecked(mainmenu::id::ShowHistory1, ShowHistory1->isChecked());
    p_hist->setVisible(ShowHistory1->isChecked());
}

// --- Views and marks

void Tf_xseq::SaveView()
{
    // Without rows there is no position worth keeping, so the one saved last stays in force.
    if (model::frames().Rows().empty())
        return;
    savedTop_ = kvo_xseq->topRow();
    savedCurrent_ = kvo_xseq->currentRow();
}

// Puts back what SaveView stored. The edit in between may have shortened the list, so the row is
// limited to the last one: a saved row 40 in a list of 12 becomes 11. The top row is set last,
// since changing the current row could scroll the list.
void Tf_xseq::RestoreView()
{
    if (model::frames().Rows().empty())
        return;
    if (savedCurrent_ != -1)
        kvo_xseq->setCurrentRow(std::min(savedCurrent_, kvo_xseq->rowCount() - 1));
    kvo_xseq->setTopRow(savedTop_);
}

void Tf_xseq::SelectAllRows()
{
    if (model::frames().Rows().empty())
        return;
    model::progress().Show("Select all", "Selecting...", false, model::frames().RowCount() - 1);
    // EditRows hands back what the routine returns. SelectAll and UnselectAll return the new
    // total, so it is assigned; SelectExposure and PaintRange return a change, which has to be
    // added.
    SelectedCount = model::frames().EditRows(xseq::SelectAll);
    model::progress().Hide();
}

void Tf_xseq::UnselectAll()
{
    if (model::frames().Rows().empty())
        return;
    model::progress().Show("Clear selection", "Clearing...", false, model::frames().RowCount() - 1);
    SelectedCount = model::frames().EditRows(xseq::UnselectAll);
    model::progress().Hide();
}

// Marks the current row's frame row together with its X-frames. An undo step is taken even when
// there is no current row; the save and the redrawn filmstrip follow only when there is one.
void Tf_xseq::SelectExposure()
{
    PushUndo();
    if (const int current = kvo_xseq->currentRow(); current >= 0) {
        SelectedCount +=
            model::frames().EditRows([current](xseq::Rows& rows) { return xseq::SelectExposure(rows, current); });
        model::progress().Hide();
        SaveXSequence(true);
        DrawFilmstrip();
    }
    UpdateMenusAndInfo();
}

// With nothing marked the clipboard keeps what it held. The row indexes run parallel to the
// entries, one for each copied row.
void Tf_xseq::CopySelection()
{
    if (SelectedCount == 0)
        return;
    model::progress().Show("Copy selection: " + model::project().CurrentSequence().name, "Copying...", false, SelectedCount);
    xseq::Clip clip = xseq::CopySelection(model::frames().Rows());
    lb_xsClipboard = std::move(clip.entries);
    SelectionRowIndexes = std::move(clip.rowIndexes);
    model::progress().Hide();
}

// Removes the marked rows and renumbers. The stars are worked out again over the whole list,
// because a deletion can join two runs: of the rows a, b, a without b the second a becomes an
// X-frame. Frame list and file are not updated here; Cut1Click and Delete1Click do that through
// FinishDelete.
void Tf_xseq::DeleteSelection()
{
    if (SelectedCount == 0)
        return;
    model::progress().Show("Delete selection: " + model::project().CurrentSequence().name, "Deleting...", false, SelectedCount);
    model::frames().SetRows(xseq::DeleteSelection(model::frames().Rows()));
    SelectedCount = 0;
    FinalizeAction(0);
    model::progress().Hide();
    DrawFilmstrip();
    timelineHost().SetTimelineChanged(true);
}

// The one path for the six paste commands and for a captured frame. Insert and Replace remember
// the view first, and at the end clear the marks and go back to it; Append leaves the marks and
// the scroll position alone.
void Tf_xseq::Paste(xseq::PasteMode mode, bool reversed)
{
    const bool append = mode == xseq::PasteMode::Append;
    if (!append)
        SaveView();
    PushUndo();
    // Position and first row to renumber are read before the rows change, as the latter depends on
    // the length before the paste. Without a current row the paste goes to row 0.
    const int position = std::max(kvo_xseq->currentRow(), 0);
    const int from = PasteFinalizeFrom(mode);
    model::progress().Show("Paste clipboard: " + model::project().CurrentSequence().name, "Pasting...", false, model::frames().RowCount() - 2);
    model::frames().SetRows(xseq::Paste(model::frames().Rows(), position, lb_xsClipboard, mode, reversed));
    FinalizeAction(from);
    model::progress().Hide();
    // The frame list must have the new rows before CheckUnusedFiles runs, which compares the
    // folder's files with its entries.
    ApplyToFrameList();
    SaveXSequence(true);
    if (!append)
        CheckUnusedFiles();
    DrawFilmstrip();
    timelineHost().SetTimelineChanged(true);
    if (!append) {
        ClearSelection1Click();
        RestoreView();
    }
}

// Used by the Add command and by the Alt-drag. Frame list, filmstrip and numbers follow here only
// when nothing is marked; the command comes this way without marks, and an Alt press on a current
// row clears them first.
void Tf_xseq::AddXFrames(int row, int n)
{
    model::frames().EditRows([row, n](xseq::Rows& rows) { xseq::AddXFrames(rows, row, n); });
    if (SelectedCount == 0) {
        ApplyToFrameList();
        DrawFilmstrip();
        FinalizeAction(0);
    }
}

void Tf_xseq::RemoveXFrames(int row, int n)
{
    model::frames().EditRows([row, n](xseq::Rows& rows) { xseq::RemoveXFrames(rows, row, n); });
    if (SelectedCount == 0) {
        ApplyToFrameList();
        DrawFilmstrip();
        FinalizeAction(0);
    }
}

// Lengthens exposures by HoldStep rows: with marks, each exposure that holds a marked row;
// without, the one of the current row. With a step of 3 an exposure of 2 rows grows to 5. One
// history step is taken before the edit and one with the save after it, so both states can be
// reached.
void Tf_xseq::AddXFramesCommand()
{
    PushUndo();
    if (SelectedCount > 0) {
        model::progress().Show("Add X-Frame for selection: " + model::project().CurrentSequence().name, "Adding...", false,
                     model::frames().RowCount() - 1);
        model::frames().SetRows(xseq::AddXFramesToMarked(model::frames().Rows(), HoldStep));
        ApplyToFrameList();
        FinalizeAction(0);
    } else if (kvo_xseq->currentRow() >= 0) {
        AddXFrames(kvo_xseq->currentRow(), HoldStep);
    }
    model::progress().Hide();
    SaveXSequence(true);
    DrawFilmstrip();
    UpdateMenusAndInfo();
}

// The counterpart of AddXFramesCommand, on the same choice of rows. The frame row of an exposure
// is kept, so a step of 5 on an exposure of 3 rows leaves 1.
void Tf_xseq::RemoveXFramesCommand()
{
    PushUndo();
    if (SelectedCount > 0) {
        model::progress().Show("Remove X-Frame from selection: " + model::project().CurrentSequence().name, "Removing...", false,
                     model::frames().RowCount() - 1);
        model::frames().SetRows(xseq::RemoveXFramesFromMarked(model::frames().Rows(), HoldStep));
        ApplyToFrameList();
        FinalizeAction(0);
    } else if (kvo_xseq->currentRow() >= 0) {
        RemoveXFrames(kvo_xseq->currentRow(), HoldStep);
        FinalizeAction(0);
    }
    model::progress().Hide();
    SaveXSequence(true);
    DrawFilmstrip();
    UpdateMenusAndInfo();
}

// Without a bookmark in the given direction the search ends at the last or the first row, and the
// current row moves there. Only a timeline without rows leaves it where it is.
void Tf_xseq::FindBookmark(bool downward)
{
    const int row = xseq::FindBookmark(model::frames().Rows(), kvo_xseq->currentRow(), downward);
    if (row < 0)
        return;
    kvo_xseq->setCurrentRow(row);
    kvo_xseq->scrollToRow(row);
}

// Marks the timeline as changed in any case. When the RAM player is looping with the mix present,
// the running flag is lowered and the loop is started again, so that it plays the edited rows.
void Tf_xseq::RestartLoopPlayback()
{
    TimelineHost& host = timelineHost();
    host.SetTimelineChanged(true);
    if (host.RamPlaying() && host.RamLoop() && host.MixPresent()) {
        model::session().SetPlaybackRunning(false);
        host.mi_playLoopClick();
    }
}

// Taking back a grab works once: the flag is lowered after the deletion, until something raises it
// again.
void Tf_xseq::DeleteLastGrab()
{
    DeleteLastFrame();
    model::session().SetLastGrabDeletable(false);
}

// Deletes the last exposure as a whole. The last row is made current, SelectExposure marks its
// frame row with all its X-frames, and Delete1Click removes them. Older marks have to be cleared
// first, or their rows would be deleted too.
void Tf_xseq::DeleteLastFrame()
{
    if (model::frames().Rows().empty())
        return;
    PushUndo();
    UnselectAll();
    kvo_xseq->setCurrentRow(kvo_xseq->rowCount() - 1);
    SelectExposure();
    UpdateMenusAndInfo();
    Delete1Click();
}

// Runs whenever the current row changes; a row outside the list leaves the former texts and
// picture. The "*" is dropped before the thumbnail is looked up, so the X-frame "a01.jpg*" shows
// the picture of "a01.jpg".
void Tf_xseq::ShowFrameInfo(int row)
{
    if (row < 0 || row >= kvo_xseq->rowCount())
        return;
    const xseq::Rows& rows = model::frames().Rows();
    const xseq::Row& r = rows[size_t(row)];
    l_frameInfo->setText(rows.numbering.Number(row) + " - " + rows.numbering.Timecode(row));
    l_frameInfo2->setText(r.file);
    ShowThumbnail(thumbnails::ThumbnailFileOf(ShownThumbFolder(), xseq::FileOf(r.file)));
}

void Tf_xseq::UpdateMenusAndInfo()
{
    UpdateCommandStates();
    kvo_xseq->setRowHeight(FilmstripShown ? 40 : 13);
    kvo_xseq->FpsBase = model::options().FpsBase();

    TimelineHost& host = timelineHost();
    // The RAM cache is dropped when the timeline changed during RAM playback, and also, changed or
    // not, while no live stream is running. The changed flag is used up here, so callers raise it
    // before they call this method.
    if ((host.RamPlaying() && host.TimelineChanged()) || !model::live().LiveStreamRunning()) {
        host.InvalidateRamCache();
        host.SetTimelineChanged(false);
        host.RepaintMix();
    }
}

// Collects the state of the window, lets xseq::Availability decide, and spreads the answer over
// popup menu, main menu and labels. Nothing calls it by itself when SelectedCount, the clipboard,
// the history or the current row changes, so code that changes these must call it or
// UpdateMenusAndInfo.
void Tf_xseq::UpdateCommandStates()
{
    xseq::MenuFacts facts;
    facts.rows = kvo_xseq->rowCount();
    facts.activeSequence = timelineHost().ActiveSequenceIndex() >= 0;
    facts.selected = SelectedCount;
    facts.clipboardEmpty = lb_xsClipboard.isEmpty();
    facts.current = kvo_xseq->currentRow() >= 0;
    facts.historyEntries = int(XHistory.entries.size());
    facts.historyStep = XHistory.step;
    facts.markPending = XHistory.markNext;
    const xseq::MenuAvailability a = xseq::Availability(facts);

    // With the policy off the list makes no menu request at all. It is switched back on here as
    // soon as the rows and the sequence allow a menu.
    kvo_xseq->setContextMenuPolicy(a.popup ? Qt::CustomContextMenu : Qt::NoContextMenu);
    for (const mainmenu::MenuId name : {mainmenu::id::SelectAll1, mainmenu::id::SelectNone1, mainmenu::id::SelectFrameXframes1, mainmenu::id::AddXFrames1, mainmenu::id::RemoveXFrames1,
                             mainmenu::id::AddOneXFrametoAll1, mainmenu::id::RemoveOneXFramefromAll1, mainmenu::id::UpdateThumbnails1, mainmenu::id::ToggleBookmark1,
                             mainmenu::id::QuickDuplicate1})
        EnableMain(name, a.rowCommands);
    l_xInfo->setText("Sequence: " + model::project().CurrentSequence().name);

    for (QAction* item : {Cut1, Copy1, Delete1})
        item->setEnabled(a.cutCopyDelete);
    for (const mainmenu::MenuId name : {mainmenu::id::Cut1, mainmenu::id::Copy2, mainmenu::id::Delete2})
        EnableMain(name, a.cutCopyDelete);
    QPalette info = l_xInfo2->palette();
    info.setColor(QPalette::WindowText, a.cutCopyDelete ? QColor(153, 170, 255) : QColor(Qt::white));
    l_xInfo2->setPalette(info);

    for (QAction* item : {PasteAppend1, ReversedPasteAppend1})
        item->setEnabled(a.pasteAppend);
    for (const mainmenu::MenuId name : {mainmenu::id::PasteAppend1, mainmenu::id::ReversedPasteAppend1})
        EnableMain(name, a.pasteAppend);
    for (QAction* item : {Paste1, PasteReplace1, PasteReversed1, ReversedPasteReplace1})
        item->setEnabled(a.pasteInsertReplace);
    for (const mainmenu::MenuId name : {mainmenu::id::PasteInsert2, mainmenu::id::PasteReplace2, mainmenu::id::ReversedPasteInsert1, mainmenu::id::ReversedPasteReplace1})
        EnableMain(name, a.pasteInsertReplace);

    Split1->setEnabled(a.split);
    for (const mainmenu::MenuId name : {mainmenu::id::Split1, mainmenu::id::Paste1, mainmenu::id::Pastereplace1})
        EnableMain(name, a.split);

    Undo1->setEnabled(a.undo);
    EnableMain(mainmenu::id::Undo2, a.undo);
    Redo1->setEnabled(a.redo);
    EnableMain(mainmenu::id::Redo1, a.redo);

    const bool unused = lb_unused->count() > 0;
    // The button has two jobs, and its text tells which comes next: with an empty list a click
    // searches, with a filled one it copies the selected names. See b_chkUnClick.
    b_chkUn->setText(unused ? "Copy Selected UF to Clipboard" : "Check for Unused Files");
    UpdateThumbnailsforUnusedFiles1->setEnabled(unused);
    EnableMain(mainmenu::id::UpdateThumbnailsforUnusedFiles1, unused);
    l_xInfo2->setText("Selected Items: " + QString::number(SelectedCount));

    MarkStateinHstory1->setEnabled(a.markState);
    EnableMain(mainmenu::id::MarkCurrentStateinHstory1, a.markState);
}

// --- Commands

void Tf_xseq::SelectAll1Click()
{
    SelectAllRows();
    UpdateMenusAndInfo();
}

void Tf_xseq::ClearSelection1Click()
{
    UnselectAll();
    UpdateMenusAndInfo();
}

void Tf_xseq::SelectFrameXframes1Click()
{
    SelectExposure();
}

void Tf_xseq::Copy1Click()
{
    if (model::session().PlayFromXseq() && timelineHost().RamPlaying()) {
        timelineHost().StopRamPlayer();
        timelineHost().InvalidateRamCache();
    }
    CopySelection();
    UpdateMenusAndInfo();
}

// The common end of Cut and Delete. The frame list gets the rows before the check for unused
// files, so that a file whose last row has just gone appears among them.
void Tf_xseq::FinishDelete()
{
    UnselectAll();
    SaveXSequence(true);
    ApplyToFrameList();
    CheckUnusedFiles();
    FormResize();
    UpdateMenusAndInfo();
}

// The marked rows are copied before they are deleted, since the deletion takes the marks with it.
// The view is saved first and restored at the end, when the current row may be past the new end.
void Tf_xseq::Cut1Click()
{
    if (model::session().PlayFromXseq() && timelineHost().RamPlaying()) {
        timelineHost().StopRamPlayer();
        timelineHost().InvalidateRamCache();
    }
    SaveView();
    PushUndo();
    CopySelection();
    DeleteSelection();
    FinishDelete();
    timelineHost().ShowLastFrameOrBlank();
    RestoreView();
    kvo_xseqDblClick();
}

// Like Cut1Click but without the copy, so the clipboard keeps its content. The last call makes the
// row that is now current the current frame.
void Tf_xseq::Delete1Click()
{
    SaveView();
    PushUndo();
    DeleteSelection();
    FinishDelete();
    RestoreView();
    timelineHost().ShowLastFrameOrBlank();
    timelineHost().rg_onionClick();
    kvo_xseqDblClick();
}

void Tf_xseq::PasteAppend1Click()
{
    Paste(xseq::PasteMode::Append, false);
    // Paste renumbers an append only from shortly before the old end; this goes over the whole
    // list.
    FinalizeAction(0);
}

void Tf_xseq::Paste1Click() { Paste(xseq::PasteMode::Insert, false); }
void Tf_xseq::PasteReplace1Click() { Paste(xseq::PasteMode::Replace, false); }

void Tf_xseq::ReversedPasteAppend1Click()
{
    Paste(xseq::PasteMode::Append, true);
    FinalizeAction(0);
}

void Tf_xseq::PasteReversed1Click() { Paste(xseq::PasteMode::Insert, true); }
void Tf_xseq::ReversedPasteReplace1Click() { Paste(xseq::PasteMode::Replace, true); }

void Tf_xseq::Insert1Click() { AddXFramesCommand(); }
void Tf_xseq::RemoveVFrame1Click() { RemoveXFramesCommand(); }

// The new rows are inserted at the current row's position, which pushes the old row down. Its
// caption is therefore taken off before and put back on the same index afterwards: with a bookmark
// on row 4 and two rows added, the old row moves to 6 and the bookmark stays on 4, the top of the
// longer exposure.
void Tf_xseq::b_addXClick()
{
    if (model::frames().Rows().empty())
        return;
    const int row = std::max(kvo_xseq->currentRow(), 0);
    kvo_xseq->setCurrentRow(row);
    const QString caption = model::frames().Rows()[size_t(row)].caption;
    model::frames().EditRows([row](xseq::Rows& rows) { rows[size_t(row)].caption.clear(); });
    AddXFramesCommand();
    RestartLoopPlayback();
    kvo_xseq->setCurrentRow(row);
    model::frames().EditRows([row, &caption](xseq::Rows& rows) { rows[size_t(row)].caption = caption; });
    kvo_xseq->setFocus();
}

void Tf_xseq::b_remXClick()
{
    if (model::frames().Rows().empty())
        return;
    const int row = std::max(kvo_xseq->currentRow(), 0);
    kvo_xseq->setCurrentRow(row);
    RemoveXFramesCommand();
    RestartLoopPlayback();
    // Rows have gone, so the old index may lie past the end: from row 9 of 10, with two rows
    // removed, the current row becomes 7.
    kvo_xseq->setCurrentRow(std::min(row, kvo_xseq->rowCount() - 1));
    kvo_xseq->setFocus();
}

// Lengthens each exposure by one row, so 10 exposures give 10 rows more. The rows that come back
// are unmarked, hence the count of 0. The changed flag is raised before UpdateMenusAndInfo, and a
// running RAM player is stopped because the frames it plays no longer match the rows.
void Tf_xseq::AddVFrametoAll1Click()
{
    if (model::frames().Rows().empty())
        return;
    lb_xtemp.clear();
    SaveView();
    PushUndo();
    model::progress().Show("Add one X-frame to all: " + model::project().CurrentSequence().name, "Adding pass 1...", false,
                 model::frames().RowCount() - 1);
    model::frames().SetRows(xseq::AddOneXFrameToAll(model::frames().Rows(), model::playback().FirstFrameNumber(), PlaybackRate()));
    SelectedCount = 0;
    model::progress().Hide();
    SaveXSequence(true);
    ApplyToFrameList();
    FinalizeAction(0);
    timelineHost().SetTimelineChanged(true);
    RestoreView();
    DrawFilmstrip();
    if (timelineHost().RamPlaying())
        timelineHost().StopRamPlayer();
    UpdateMenusAndInfo();
}

// An exposure of a single row stays as it is. The marked count is not set to 0 as it is when
// adding, since remaining rows may be marked; ApplyToFrameList takes it from them.
void Tf_xseq::RemoveOneVframefromAll1Click()
{
    if (model::frames().Rows().empty())
        return;
    PushUndo();
    SaveView();
    model::progress().Show("Remove one X-frame from all: " + model::project().CurrentSequence().name, "Removing...", false,
                 model::frames().RowCount() - 1);
    model::frames().SetRows(xseq::RemoveOneXFrameFromAll(model::frames().Rows()));
    model::progress().Hide();
    SaveXSequence(true);
    ApplyToFrameList();
    FinalizeAction(0);
    timelineHost().SetTimelineChanged(true);
    RestoreView();
    DrawFilmstrip();
    if (timelineHost().RamPlaying())
        timelineHost().StopRamPlayer();
    UpdateMenusAndInfo();
}

// Steps below 1 become 1. A step of 3 checks fixed[2], the button lsb_Hold3, and a step of 10 the
// custom button. HoldStep is set before the options are written, so the handler of their change
// signal finds both equal and does not call back.
void Tf_xseq::SetHoldStep(int step)
{
    HoldStep = std::max(step, 1);
    // The custom hold is never below 6, so a step of 1 to 5 is always one of the fixed buttons.
    QAbstractButton* const fixed[] = {lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5};
    (HoldStep <= 5 ? fixed[HoldStep - 1] : lsb_HoldC)->setChecked(true);
    model::options().SetXSeq({HoldStep});
}

void Tf_xseq::lsb_Hold1Click() { SetHoldStep(1); }
void Tf_xseq::lsb_Hold2Click() { SetHoldStep(2); }
void Tf_xseq::lsb_Hold3Click() { SetHoldStep(3); }
void Tf_xseq::lsb_Hold4Click() { SetHoldStep(4); }
void Tf_xseq::lsb_Hold5Click() { SetHoldStep(5); }
void Tf_xseq::lsb_HoldCClick() { SetHoldStep(model::holds().HoldCustomFrames()); }

// Saved with false, so setting or removing a bookmark adds no step to the history.
void Tf_xseq::ToggleBookmark1Click()
{
    const int current = kvo_xseq->currentRow();
    if (current < 0)
        return;
    model::frames().EditRows([current](xseq::Rows& rows) { xseq::ToggleBookmark(rows, current); });
    SaveXSequence(false);
}

void Tf_xseq::FindBookmarkUp1Click() { FindBookmark(false); }
void Tf_xseq::FindBookmarkDown1Click() { FindBookmark(true); }

// --- Mouse gestures

void Tf_xseq::kvo_xseqMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row)
{
    // A press can start three gestures: Ctrl flips one row's mark, Shift marks a range, Alt
    // prepares a drag that adds or removes X-frames. The keys are tested one by one, so held
    // together they act together. Whether the click was plain is settled here, for
    // kvo_xseqMouseUp.
    ListMouseDown = button == Qt::LeftButton;
    plainClick_ = !(keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (kvo_xseq->currentRow() < 0)
        return;
    // Both rows start equal. dragRow_ follows the pointer during an Alt-drag, while pressedRow_
    // stays as the place to return to when the drag turns round.
    pressedRow_ = dragRow_ = kvo_xseq->currentRow();
    dragDirection_ = 0;
    if (keys & Qt::AltModifier) {
        PushUndo();
        // An Alt-drag works on one exposure, and AddXFrames updates the frame list only while
        // nothing is marked, so the marks are cleared. Remembering this makes the release save the
        // rows even when no drag followed.
        altCleared_ = SelectedCount > 0;
        if (altCleared_)
            ClearSelection1Click();
    }
    if ((keys & Qt::ControlModifier) && row >= 0) {
        // The opposite of the pressed row's mark becomes the value for the whole drag, so crossing
        // other rows gives them this value and does not flip each of them.
        paintValue_ = !model::frames().Rows()[size_t(row)].marked;
        model::frames().EditRows([row, this](xseq::Rows& rows) { rows[size_t(row)].marked = paintValue_; });
        SelectedCount += paintValue_ ? 1 : -1;
    }
    if ((keys & Qt::ShiftModifier) && row >= 0) {
        // Without an earlier click the range is this row alone. After a click on row 3, Shift on
        // row 7 paints rows 3 to 7, both included. The value is the one Ctrl has just chosen, or
        // true, to which each release resets it.
        const int from = lastClickedRow_ < 0 ? row : lastClickedRow_;
        SelectedCount += model::frames().EditRows(
            [from, row, this](xseq::Rows& rows) { return xseq::PaintRange(rows, from, row, paintValue_); });
    }
    UpdateMenusAndInfo();
}

void Tf_xseq::kvo_xseqMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers keys, int row)
{
    // Nothing happens unless the left button went down in the list, the pointer is over a row, and
    // Ctrl or Alt is held.
    if (!ListMouseDown || row < 0 || !(keys & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    if (keys & Qt::ControlModifier) {
        // A row that already has the value is passed over; counting it again would make
        // SelectedCount wrong.
        if (model::frames().Rows()[size_t(row)].marked == paintValue_)
            return;
        model::frames().EditRows([row, this](xseq::Rows& rows) { rows[size_t(row)].marked = paintValue_; });
        SelectedCount += paintValue_ ? 1 : -1;
    } else if (dragRow_ >= 0 && row != dragRow_) {
        // Going to a lower row adds one X-frame, going up removes one, and a jump over several
        // rows counts once. When the direction turns, the pressed row is taken as reference again.
        // Press on 5 and move to 6: one row is added at 5. Move on to 7: one more at 6, the same
        // exposure. Back to 6: one is removed from the exposure of row 5.
        const int direction = row > dragRow_ ? 1 : -1;
        if (dragDirection_ != 0 && direction != dragDirection_)
            dragRow_ = pressedRow_;
        dragDirection_ = direction;
        if (direction > 0)
            AddXFrames(dragRow_, 1);
        else
            RemoveXFrames(dragRow_, 1);
        dragRow_ = row;
    }
    UpdateMenusAndInfo();
}

void Tf_xseq::kvo_xseqMouseUp(Qt::KeyboardModifiers keys)
{
    // Clears the marks after a click without keys. The keys held at the press decide, so letting
    // go of Ctrl before the button does not wipe what was just painted.
    if (plainClick_ && SelectedCount > 0)
        ClearSelection1Click();
    ListMouseDown = false;
    if (keys & Qt::ControlModifier)
        kvo_xseq->viewport()->update();
    // An Alt-drag, or an Alt-press that cleared the marks, saves its rows and their state like any other
    // edit.
    if (dragDirection_ != 0 || altCleared_)
        SaveXSequence(true);
    dragDirection_ = 0;
    altCleared_ = false;
    // Becomes the start of the next Shift range. The drag state above is reset only after the
    // save, which depends on it.
    lastClickedRow_ = kvo_xseq->currentRow();
    paintValue_ = true;
    RestartLoopPlayback();
}

void Tf_xseq::kvo_xseqDblClick()
{
    if (model::frames().Rows().empty())
        return;
    // Frames count from 1 and rows from 0, so row 4 is frame 5; without a current row the frame
    // becomes 0. The delete commands call this too, to move the current frame to the row that
    // remains.
    model::frames().SetCurrentFrame(kvo_xseq->currentRow() + 1);
    timelineHost().mi_pauseClick();
}

// --- Window

void Tf_xseq::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormResize does nothing while the window is hidden, so this gives the filmstrip its drawing
    // when it appears.
    FormResize();
}

void Tf_xseq::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_xseq::closeEvent(QCloseEvent* event)
{
    // The main menu shows this window's state as a check mark, which has to go when the user
    // closes the window directly.
    mainmenu::menu().SetChecked(mainmenu::id::SequencerXSheet1, false);
    QWidget::closeEvent(event);
}

// On activation the menus and shortcuts turn to the X-Sequencer, and the current row becomes the
// start of a Shift range. On deactivation the rows are saved, which brings marks to disk that no
// command has written yet. A file with unread lines is spared: merely leaving the window does not
// overwrite it.
void Tf_xseq::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !model::project().ProjectOpen() || !timelineHost().Present())
        return;
    if (isActiveWindow()) {
        if (mainmenu::menu().Visible(mainmenu::id::Edit1))
            mainmenu::menu().Run(mainmenu::id::SwitchtoXSequencerEditMode);
        timelineHost().ApplyMenuShortcuts();
        lastClickedRow_ = kvo_xseq->currentRow();
    } else if (model::frames().SequenceFrameCount() != 0 && !fileDamaged_) {
        SaveXSequence(false);
    }
}

// Handles three kinds of events: a press on the bar or its label, drags over the bin list, and
// presses in the history list. True keeps an event from its widget, false lets it pass.
bool Tf_xseq::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == p_varBar || watched == l_currVar) && event->type() == QEvent::MouseButtonPress) {
        p_varBarClick();
        return true;
    }
    // The history list gets this filter before the bin list is created, so the pointer is tested
    // before it is used.
    if (lv_fld && watched == lv_fld->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        // In Qt the enter and move events of a drag derive from the drop event, so one cast serves
        // all three types.
        auto* drag = static_cast<QDropEvent*>(event);
        const QTreeWidgetItem* item = lv_fld->itemAt(drag->position().toPoint());
        const int row = item ? lv_fld->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
        const bool fromVariants = drag->source() == lv_var;
        // An enter is accepted whichever bin lies below, because Qt sends no moves after a refused
        // one. The bin itself is judged at each move and once more at the drop.
        if (event->type() == QEvent::DragEnter) {
            fromVariants ? drag->acceptProposedAction() : drag->ignore();
        } else if (fromVariants && CanDropOnBin(row)) {
            drag->acceptProposedAction();
            if (event->type() == QEvent::Drop)
                DropOnBin(row);
        } else {
            drag->ignore();
        }
        return true;
    }
    if (watched == lb_hist->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The entry under the pointer becomes current first, so that a Ctrl+click marks that one
        // and not the entry chosen before. The Ctrl press is then kept from the list, which would
        // otherwise act on it as well.
        if (QListWidgetItem* item = lb_hist->itemAt(mouse->position().toPoint()))
            lb_hist->setCurrentItem(item);
        lb_histMouseDown(mouse->modifiers());
        if (mouse->modifiers() & Qt::ControlModifier)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Bins and variants

bool Tf_xseq::RootIsSequence() const
{
    // Asks about RootFolder, whose bins are listed here, and not about the current sequence folder
    // that NoSequence looks at.
    return !RootFolder.isEmpty() && RootFolder != model::startup().ProgramFolder();
}

// The bins have to be listed before the view settings are restored, because these read the loaded
// Variants and select a row of the filled list.
void Tf_xseq::SetRootFolder(const QString& folder)
{
    RootFolder = folder;
    LoadBins();
    LoadViewSettings();
}

// The built-in variant is "main" in the lists and in CurrentVariantId, but its folder is asked for
// with an empty id; this translates between the two.
QString Tf_xseq::VariantFolderId() const
{
    return CurrentVariantId == u"main" ? QString() : CurrentVariantId;
}

QString Tf_xseq::VariantFileOf(const QString& id) const
{
    return xseq::VariantFileOf(RootFolder, id);
}

void Tf_xseq::ShowCurrentVariant()
{
    l_currVar->setText("Variant: " + CurrentBinName + " / " + CurrentVariantName);
}

// Lists the built-in bin first, then the bins that are not deleted, then the Trash. Row 0 is
// therefore always the built-in bin, which SwitchToBuiltInVariant relies on, while the rows of
// other bins shift when one is deleted or restored. All rows are editable here; RenameBin turns
// down the two fixed ones.
void Tf_xseq::FillBins()
{
    lv_fld->clearRows();
    lv_fld->addRow(QString::fromUtf16(xseq::kInitialName), 0, {QString::fromUtf16(xseq::kMainId)});
    for (const xseq::BinEntry& bin : Variants.Bins())
        if (!bin.deleted)
            lv_fld->addRow(bin.name, 0, {bin.id});
    lv_fld->addRow("Trash", 2, {QString::fromUtf16(xseq::kTrashId)});
    for (int i = 0; i < lv_fld->rowCount(); ++i)
        lv_fld->topLevelItem(i)->setFlags(lv_fld->topLevelItem(i)->flags() | Qt::ItemIsEditable);
    MarkCurrentLists();
}

void Tf_xseq::LoadBins()
{
    Variants.Load(RootFolder);
    // What a killed save left is put right before anything is listed or opened.
    if (RootIsSequence())
        xseq::ReconcileVariants(Variants, RootFolder);
    FillBins();
}

void Tf_xseq::ReportVariantsSave(const platform::FileResult& saved)
{
    // The change stays in memory and goes with the next save that succeeds.
    if (!saved)
        program_log::LogFailure("Writing " + Variants.Path(), saved.error);
}

// Restores names, indexes and panel sizes and lists the variants of the viewed bin. It loads no
// timeline rows; OpenXSequence or OpeningSteps does that.
void Tf_xseq::LoadViewSettings()
{
    const xseq::ViewSettings v = Variants.View();
    BinCounter = Variants.BinCounter();
    VariantCounter = Variants.VariantCounter();
    // At least 20 pixels, so that a small stored value cannot bring the panel back too low to be
    // seen.
    XSeqUpperHeight = std::max(v.splitV, 20);
    CurrentBinIndex = v.currentBinIndex;
    CurrentVariantBinIndex = v.variantBinIndex;
    CurrentVariantId = v.variantId;
    CurrentVariantName = v.variantName;
    CurrentBinName = v.binName;
    // A variant the file no longer knows opens as the built-in one rather than as an empty timeline.
    if (CurrentVariantId != u"main") {
        const std::optional<xseq::VariantEntry> known = Variants.Variant(CurrentVariantId);
        if (!known || known->parent == xseq::kTrashId || known->deleted) {
            CurrentVariantId = QString::fromUtf16(xseq::kMainId);
            CurrentVariantName = CurrentBinName = QString::fromUtf16(xseq::kInitialName);
            CurrentVariantBinIndex = CurrentBinIndex = 0;
        }
    }
    splt_lists->setSizes({std::max(v.splitH, 20), std::max(width() - v.splitH, 20)});
    // The bar's toggle flips the state, so it is handed the opposite.
    VariantPanelCollapsed = !v.collapsed;
    // Also writes the view settings back when the root is a sequence, so every member that
    // SaveViewSettings reads has to be set before this call.
    p_varBarClick();
    SelectCurrentBin();
    ShowCurrentVariant();
}

void Tf_xseq::SaveViewSettings()
{
    // Without a sequence nothing is written: the program folder keeps no timeline.
    if (!RootIsSequence())
        return;
    xseq::ViewSettings v;
    v.splitV = XSeqUpperHeight;
    // The real width of the bins panel is preferred. While it is 0, the splitter's own size is
    // taken, and 160 if that has none.
    v.splitH = p_bins->width() > 0 ? p_bins->width() : splt_lists->sizes().value(0, 160);
    v.collapsed = VariantPanelCollapsed;
    v.currentBinIndex = CurrentBinIndex;
    v.variantBinIndex = CurrentVariantBinIndex;
    v.variantId = CurrentVariantId;
    v.variantName = CurrentVariantName;
    v.binName = CurrentBinName;
    ReportVariantsSave(Variants.WriteView(v));
}

// Italic stands for the bin being viewed, bold for the bin that holds the open variant; they
// differ while the user looks into another bin. The open variant is bold in its list only when its
// own bin is viewed.
void Tf_xseq::MarkCurrentLists()
{
    for (int i = 0; i < lv_fld->rowCount(); ++i) {
        QFont font = lv_fld->font();
        font.setItalic(i == CurrentBinIndex);
        font.setBold(i == CurrentVariantBinIndex);
        lv_fld->topLevelItem(i)->setFont(0, font);
    }
    const bool openHere = CurrentBinIndex == CurrentVariantBinIndex;
    for (int i = 0; i < lv_var->rowCount(); ++i) {
        QFont font = lv_var->font();
        font.setBold(openHere && lv_var->subItem(i, 0) == CurrentVariantId);
        lv_var->topLevelItem(i)->setFont(0, font);
    }
}

QString Tf_xseq::BinIdAt(int row) const
{
    return lv_fld->subItem(row, 0);
}

void Tf_xseq::SelectCurrentBin()
{
    // A stored index can point past the list, for instance when bins have gone since; then the
    // selection and the variants shown stay as they are.
    if (CurrentBinIndex < 0 || CurrentBinIndex >= lv_fld->rowCount())
        return;
    lv_fld->selectRow(CurrentBinIndex);
    OpenBin();
}

// Shows the variants of the selected bin. The open variant and its rows are not touched, only
// CurrentBinIndex moves. Looking into the Trash does not write the view settings, so by itself it
// is not remembered as the viewed bin.
void Tf_xseq::OpenBin()
{
    const int row = lv_fld->selectedIndex();
    if (row < 0)
        return;
    CurrentBinIndex = row;
    if (BinIdAt(row) != xseq::kTrashId)
        SaveViewSettings();
    LoadVariants(BinIdAt(row));
    lv_var->headerItem()->setText(0, "Variants (" + lv_fld->caption(row) + ")");
    MarkCurrentLists();
    UpdateBinMenus();
}

// The Trash can list deleted bins beside variants. The image tells them apart, 0 for a bin and 1
// for a variant, and Restore1Click reads it back, so the numbers must stay in step. Rows in the
// Trash cannot be renamed.
void Tf_xseq::LoadVariants(const QString& binId)
{
    lv_var->clearRows();
    const bool trash = binId == xseq::kTrashId;
    for (const xseq::VariantRow& row : Variants.RowsOf(binId)) {
        lv_var->addRow(row.caption, row.isBin ? 0 : 1, {row.id});
        if (!trash)
            lv_var->topLevelItem(lv_var->rowCount() - 1)->setFlags(
                lv_var->topLevelItem(lv_var->rowCount() - 1)->flags() | Qt::ItemIsEditable);
    }
    MarkCurrentLists();
}

// Changes from the open timeline to that of CurrentVariantId. The caller has already set the new
// id, but the sub-folder still belongs to the old variant, so the save at the top writes the rows
// being left into their own file. Saving after the sub-folder is set would write them into the new
// variant's file.
void Tf_xseq::OpeningSteps()
{
    SaveXSequence(false);
    const int frames = timelineHost().Present() ? int(model::frames().lb_files().size()) : 0;
    model::progress().Show("Open Variant", "Opening...", false, frames - 1);
    const QString folder = xseq::VariantFolderOf(model::folders().CurrentSequenceFolder(), VariantFolderId());
    // Keeps the part after the sequence folder: from "seq/" and "seq/v/" comes "v/", which
    // XSeqFolder joins again. File and history are both looked up there, so this precedes their
    // loading.
    model::folders().SetXSeqSubFolder(folder.mid(model::folders().CurrentSequenceFolder().size()));
    // The rows of another variant never stand in for a variant whose file is missing.
    model::frames().SetRows({});
    kvo_xseq->setCurrentRow(-1);
    ReloadRows();
    ApplyToFrameList();
    LoadHistory();
    FinalizeAction(0);
    DrawFilmstrip();
    model::progress().Hide();
    timelineHost().b_freeRamClick();
    timelineHost().mi_pauseClick();
    // Each variant keeps its own sync offset of the sound track.
    if (windows_.audioscope)
        windows_.audioscope->LoadSequenceSync();
    UpdateMenusAndInfo();
}

// Opens the selected variant of the viewed bin; those in the Trash must be restored first. A
// variant whose folder is missing is refused before anything has changed. Otherwise it would open
// without rows, and the next save would make the folder.
void Tf_xseq::OpenVariant()
{
    const int row = lv_var->selectedIndex();
    if (lv_var->rowCount() == 0 || row < 0 || ViewedBinId() == xseq::kTrashId)
        return;
    const QString id = lv_var->subItem(row, 0);
    if (id != u"main" && !QFileInfo(xseq::VariantFolderOf(RootFolder, id)).isDir()) {
        myDialogs::MessageDlgWithForm("The folder of this variant is missing:\r" + xseq::VariantFolderOf(RootFolder, id),
                                      myDialogs::mtInformation, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        return;
    }
    SaveXSequence(false);
    CurrentVariantId = id;
    CurrentVariantBinIndex = CurrentBinIndex;
    CurrentBinName = lv_fld->caption(CurrentBinIndex);
    CurrentVariantName = lv_var->caption(row);
    // The names and indexes are set, marked and stored before OpeningSteps, which finds the new
    // folder through CurrentVariantId.
    MarkCurrentLists();
    SaveViewSettings();
    ShowCurrentVariant();
    OpeningSteps();
}

// Used when the open variant, or the bin it is in, goes to the Trash. The built-in bin is row 0 by
// the order of FillBins. OpeningSteps comes last and first writes the rows being left to the
// folder still set.
void Tf_xseq::SwitchToBuiltInVariant()
{
    CurrentVariantId = QString::fromUtf16(xseq::kMainId);
    CurrentVariantName = CurrentBinName = QString::fromUtf16(xseq::kInitialName);
    CurrentBinIndex = CurrentVariantBinIndex = 0;
    MarkCurrentLists();
    SelectCurrentBin();
    ShowCurrentVariant();
    SaveViewSettings();
    OpeningSteps();
}

// Looking at the Trash swaps the variants menu: Restore alone is shown there, and the other items
// everywhere else. The loop sets the general state; Duplicate, which needs exactly one selected
// variant, and Insert, which needs a current row, are narrowed after it and so must follow it.
void Tf_xseq::UpdateBinMenus()
{
    const bool active = RootIsSequence() && timelineHost().ActiveSequenceIndex() >= 0;
    const int bin = lv_fld->selectedIndex();
    const QString binId = BinIdAt(bin);
    NewBin1->setEnabled(active);
    DeleteBin1->setEnabled(active && bin >= 0 && binId != xseq::kMainId && binId != xseq::kTrashId);
    DuplicateBin1->setEnabled(false);
    const bool trash = ViewedBinId() == xseq::kTrashId;
    const int selected = int(SelectedVariantIds().size());
    for (QAction* item : {NewVariant1, DuplicateVariant1, Appendtocurrent1, Insertintocurrent1, MovetoTrash1}) {
        item->setVisible(!trash);
        item->setEnabled(active);
    }
    Restore1->setVisible(trash);
    Restore1->setEnabled(active);
    DuplicateVariant1->setEnabled(active && selected == 1);
    Insertintocurrent1->setEnabled(active && kvo_xseq->currentRow() >= 0);
}

// The ids come in list order, not in the order of clicking, so JoinVariants takes the variants
// from top to bottom.
QStringList Tf_xseq::SelectedVariantIds() const
{
    QStringList ids;
    for (int i = 0; i < lv_var->rowCount(); ++i)
        if (lv_var->topLevelItem(i)->isSelected())
            ids << lv_var->subItem(i, 0);
    return ids;
}

// Makes a variant from the given rows and returns its id, or an empty one after telling the user
// of a failure; callers that go on to change rows stop on that. An id is not used when a section,
// a folder or a temporary folder of that name exists, so a folder left behind is not taken over.
QString Tf_xseq::AddVariantEntry(const QString& name, const QString& rowsFile, const QByteArray& rows)
{
    const QString id = xseq::NewId("var", Ids, [this](const QString& candidate) {
        return Variants.HasSection(candidate) || QFileInfo::exists(xseq::VariantFolderOf(RootFolder, candidate)) ||
               QFileInfo::exists(xseq::TemporaryVariantFolder(RootFolder, candidate));
    });
    // The new variant goes into the bin being viewed. From the Trash it goes to the open variant's
    // bin instead, and if that row has no id, to the built-in bin.
    QString parent = ViewedBinId();
    if (parent.isEmpty() || parent == xseq::kTrashId)
        parent = BinIdAt(CurrentVariantBinIndex).isEmpty() ? QString::fromUtf16(xseq::kMainId) : BinIdAt(CurrentVariantBinIndex);
    const platform::FileResult made = xseq::CreateVariant(Variants, RootFolder, {id, name, parent, rowsFile, rows});
    if (!made) {
        program_log::LogFailure("Making the variant " + name, made.error);
        myDialogs::MessageDlgWithForm("The variant could not be written:\r" + made.error, myDialogs::mtInformation,
                                      myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        return {};
    }
    // The list shows the viewed bin, so a variant made in another one gets no line here.
    if (parent == ViewedBinId())
        lv_var->addRow(name, 1, {id});
    return id;
}

QString Tf_xseq::RowFileName() const
{
    return QFileInfo(XSequenceFile()).fileName();
}

// Adds a bin, opens it and, when the window is visible, starts renaming it. The list is rebuilt in
// between, so the new row is found by its id. The counter that numbers the default names is
// advanced and stored once the bin is there.
void Tf_xseq::NewBin1Click()
{
    BinCounter = Variants.BinCounter();
    const QString name = xseq::CountedName("Bin", BinCounter);
    const QString id = xseq::NewId("bin", Ids, [this](const QString& candidate) { return Variants.HasSection(candidate); });
    ReportVariantsSave(Variants.AddBin(id, name));
    FillBins();
    CurrentBinIndex = lv_fld->findBySubItem(0, id);
    lv_fld->selectRow(CurrentBinIndex);
    OpenBin();
    BinCounter = xseq::NextCounter(BinCounter);
    ReportVariantsSave(Variants.WriteCounters(BinCounter, Variants.VariantCounter()));
    if (isVisible())
        lv_fld->editItem(lv_fld->topLevelItem(CurrentBinIndex), 0);
}

// Sets a deleted flag, which takes the bin off the list; Restore1Click can clear it again. The two
// fixed bins are refused with a message.
void Tf_xseq::DeleteBin1Click()
{
    const int row = lv_fld->selectedIndex();
    const QString id = BinIdAt(row);
    if (id == xseq::kMainId || id == xseq::kTrashId) {
        myDialogs::MessageDlgWithForm(id == xseq::kMainId ? "\"Initial\" bin cannot be deleted."
                                                           : "\"Trash\" bin cannot be deleted.",
                                      myDialogs::mtInformation, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        return;
    }
    if (row < 0)
        return;
    ReportVariantsSave(Variants.SetBinDeleted(id, true));
    // Settled before the index is shifted. With the open variant in row 4, deleting bin 2 makes
    // its row 3; deleting bin 4 itself leads to the built-in variant. The shift comes before
    // FillBins, which marks the open bin by this index.
    const bool heldOpen = row == CurrentVariantBinIndex;
    // The open variant's bin keeps its row number when a bin above it goes.
    if (row < CurrentVariantBinIndex)
        --CurrentVariantBinIndex;
    FillBins();
    if (heldOpen) {
        SwitchToBuiltInVariant();
    } else {
        CurrentBinIndex = CurrentVariantBinIndex;
        SelectCurrentBin();
    }
}

// Creates an empty variant, makes it the open one and starts renaming it. The rows open so far are
// saved first, while the sub-folder is still theirs. When the variant cannot be made, the method
// ends before the current variant has changed.
void Tf_xseq::NewVariant1Click()
{
    if (!RootIsSequence())
        return;
    OpeningSteps();
    SaveXSequence(false);
    VariantCounter = Variants.VariantCounter();
    const QString name = xseq::CountedName("Variant", VariantCounter);
    const QString id = AddVariantEntry(name, RowFileName(), {});
    if (id.isEmpty())
        return;
    CurrentVariantId = id;
    CurrentVariantName = name;
    CurrentVariantBinIndex = CurrentBinIndex;
    CurrentBinName = lv_fld->caption(CurrentBinIndex);
    // The new variant starts without rows: its file holds the empty timeline.
    const QString folder = xseq::VariantFolderOf(model::folders().CurrentSequenceFolder(), id);
    model::folders().SetXSeqSubFolder(folder.mid(model::folders().CurrentSequenceFolder().size()));
    // OpenVariant below begins with a save, and the sub-folder already names the new variant. Were
    // the rows not emptied by now, those of the previous variant would be written into its file.
    model::frames().SetRows({});
    SaveXSequence(false);
    lv_var->selectRow(lv_var->findBySubItem(0, id));
    OpenVariant();
    VariantCounter = xseq::NextCounter(VariantCounter);
    ReportVariantsSave(Variants.WriteCounters(Variants.BinCounter(), VariantCounter));
    SaveXSequence(false);
    if (isVisible() && lv_var->selectedIndex() >= 0)
        lv_var->editItem(lv_var->topLevelItem(lv_var->selectedIndex()), 0);
}

// Copies the row file as it is on disk, not the rows in memory, and does not open the copy. It
// needs exactly one selected variant.
void Tf_xseq::DuplicateVariant1Click()
{
    const QStringList selected = SelectedVariantIds();
    if (selected.size() != 1 || !RootIsSequence())
        return;
    const int row = lv_var->findBySubItem(0, selected.first());
    const QString source = VariantFileOf(selected.first());
    // Only the row file is copied; a variant without one gives an empty copy.
    const text_file::BytesResult rows = text_file::ReadBytes(source);
    const QString file = rows.ok ? QFileInfo(source).fileName() : RowFileName();
    AddVariantEntry(lv_var->caption(row) + " Copy", file, rows.ok ? rows.bytes : QByteArray());
}

// Keeps the current rows as a further variant, named after the open one with a time stamp, while
// the open one stays open. It is built from the rows in memory.
void Tf_xseq::SnapshotVariant()
{
    if (!RootIsSequence() || timelineHost().ActiveSequenceIndex() < 0)
        return;
    SaveXSequence(false);
    AddVariantEntry(CurrentVariantName + " " + xseq::ShortStamp(Ids.now()), RowFileName(),
                    text_file::Encode(xseq::FormatLines(model::frames().Rows())));
    MarkCurrentLists();
}

// Moves the rows from the current one to the end into a new variant and keeps those above: of 10
// rows split at row 4, rows 4 to 9 go over and 0 to 3 stay. The rows in memory remain whole until
// both files have been written.
void Tf_xseq::SplitVariant()
{
    if (!RootIsSequence() || timelineHost().ActiveSequenceIndex() < 0)
        return;
    const int at = kvo_xseq->currentRow();
    const int rows = kvo_xseq->rowCount();
    if (at < 0 || rows < 2)
        return;
    // At the first row nothing would stay before the split, and both variants would keep every row.
    if (!xseq::CanSplit(rows, at)) {
        myDialogs::MessageDlgWithForm("A variant cannot be split at its first row.", myDialogs::mtInformation,
                                      myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        return;
    }
    PushUndo();
    // The new variant is made first: when it fails, the current rows stay whole.
    const QString id = AddVariantEntry(CurrentVariantName + " Split " + xseq::ShortStamp(Ids.now()), RowFileName(),
                                       text_file::Encode(xseq::FormatLines(model::frames().Rows(), at, rows - 1)));
    if (id.isEmpty())
        return;
    const QString current = XSequenceFile();
    if (!SaveRows(current, 0, at - 1)) {
        myDialogs::MessageDlgWithForm("The rows before the split could not be written:\r" + current, myDialogs::mtInformation,
                                      myDialogs::mbOKOnly, model::PublishMessageForm, 0);
        return;
    }
    // The rows are read back from the file just written. They are emptied before that because
    // ReloadRows leaves them alone when it finds no file.
    model::frames().SetRows({});
    ReloadRows();
    ApplyToFrameList();
    FinalizeAction(0);
    // The rows after the split are a step of their own, so that Undo returns to the rows before it and
    // Redo to the rows it left.
    SaveXSequence(true);
    UpdateMenusAndInfo();
    timelineHost().InvalidateRamCache();
    DrawFilmstrip();
}

// Adds the rows of the selected variants to the open timeline, at the end or at the current row.
// It works on a copy and sets it once, so the display changes once however many variants are
// joined. `added` is new in each round, since LoadRows takes a file whole only into an empty
// target.
void Tf_xseq::JoinVariants(bool insert)
{
    if (insert && kvo_xseq->currentRow() < 0)
        return;
    xseq::Rows rows = model::frames().Rows();
    for (const QString& id : SelectedVariantIds()) {
        xseq::Rows added;
        LoadRows(added, VariantFileOf(id));
        if (insert)
            xseq::InsertJoined(rows, kvo_xseq->currentRow(), std::move(added));
        else
            xseq::AppendJoined(rows, std::move(added));
    }
    // LoadRows left the text of the last joined file here, and nothing compares it.
    textRead_.clear();
    model::frames().SetRows(std::move(rows));
    ApplyToFrameList();
    FinalizeAction(0);
    SaveXSequence(true);
    UpdateMenusAndInfo();
    timelineHost().InvalidateRamCache();
}

void Tf_xseq::Appendtocurrent1Click() { JoinVariants(false); }
void Tf_xseq::Insertintocurrent1Click() { JoinVariants(true); }

void Tf_xseq::MovetoTrash1Click()
{
    const QStringList ids = SelectedVariantIds();
    // The switch to the built-in variant waits until all selected variants have been moved, and
    // happens once, if the open one was among them.
    bool openOne = false;
    for (const QString& id : ids) {
        // The built-in variant always stays in its bin.
        if (id == u"main")
            continue;
        ReportVariantsSave(Variants.TrashVariant(id, ViewedBinId()));
        openOne = openOne || id == CurrentVariantId;
    }
    if (openOne)
        SwitchToBuiltInVariant();
    else
        SelectCurrentBin();
}

void Tf_xseq::Restore1Click()
{
    for (int i = 0; i < lv_var->rowCount(); ++i) {
        if (!lv_var->topLevelItem(i)->isSelected())
            continue;
        const QString id = lv_var->subItem(i, 0);
        // Image 0 marks a deleted bin, as LoadVariants set it; any other row is a variant.
        ReportVariantsSave(lv_var->imageIndex(i) == 0 ? Variants.SetBinDeleted(id, false) : Variants.RestoreVariant(id));
    }
    // Restored bins come back before the Trash, so the rows of the Trash and of the open variant's bin are
    // found again by their ids.
    const std::optional<xseq::VariantEntry> open = Variants.Variant(CurrentVariantId);
    const QString openBin = open ? open->parent : QString::fromUtf16(xseq::kMainId);
    FillBins();
    // When the bin of the open variant is not in the list, the search gives a negative row and the
    // built-in bin is taken.
    CurrentVariantBinIndex = std::max(lv_fld->findBySubItem(0, openBin), 0);
    CurrentBinIndex = lv_fld->findBySubItem(0, QString::fromUtf16(xseq::kTrashId));
    MarkCurrentLists();
    SelectCurrentBin();
    SaveViewSettings();
}

// A drop is refused on the Trash, on the bin being viewed, where the variants already are, and for
// any selection that includes the built-in variant, which stays in its bin.
bool Tf_xseq::CanDropOnBin(int row) const
{
    if (row < 0 || row >= lv_fld->rowCount() || BinIdAt(row) == xseq::kTrashId || row == CurrentBinIndex)
        return false;
    const QStringList ids = SelectedVariantIds();
    return !ids.isEmpty() && !ids.contains(QString::fromUtf16(xseq::kMainId));
}

// Gives the selected variants a new bin; their rows and folders are not touched here. The viewed
// bin stays the same, and listing it again removes the moved ones. If the open variant was among
// them, its bin index and name follow and are stored.
void Tf_xseq::DropOnBin(int row)
{
    if (!CanDropOnBin(row))
        return;
    const QStringList ids = SelectedVariantIds();
    for (const QString& id : ids)
        ReportVariantsSave(Variants.SetParent(id, BinIdAt(row)));
    if (ids.contains(CurrentVariantId)) {
        CurrentVariantBinIndex = row;
        CurrentBinName = lv_fld->caption(row);
        SelectCurrentBin();
        ShowCurrentVariant();
        SaveViewSettings();
    } else {
        SelectCurrentBin();
    }
}

// A name is refused when it is empty after trimming, or equals "initial" or "trash" in any case,
// since those name the fixed bins. The fixed bins themselves keep their names. The bar is updated
// when the open variant's bin is renamed, the list header when it is the viewed one.
void Tf_xseq::RenameBin(int row, const QString& text)
{
    const QString id = BinIdAt(row);
    const QString name = text.trimmed();
    const bool reserved = name.compare(u"initial", Qt::CaseInsensitive) == 0 ||
                          name.compare(u"trash", Qt::CaseInsensitive) == 0;
    if (row < 0 || name.isEmpty() || reserved || id == xseq::kMainId || id == xseq::kTrashId)
        return;
    lv_fld->setCaption(row, name);
    ReportVariantsSave(Variants.SetName(id, name));
    if (row == CurrentVariantBinIndex) {
        CurrentBinName = name;
        ShowCurrentVariant();
        SaveViewSettings();
    }
    if (row == CurrentBinIndex)
        lv_var->headerItem()->setText(0, "Variants (" + name + ")");
}

// Follows the rules of RenameBin, except that "trash" is allowed as a variant name and nothing can
// be renamed inside the Trash. The stored view settings hold the open variant's name, so they are
// written again when that one changes.
void Tf_xseq::RenameVariant(int row, const QString& text)
{
    const QString id = lv_var->subItem(row, 0);
    const QString name = text.trimmed();
    if (row < 0 || name.isEmpty() || name.compare(u"initial", Qt::CaseInsensitive) == 0 || id == xseq::kMainId ||
        ViewedBinId() == xseq::kTrashId)
        return;
    lv_var->setCaption(row, name);
    ReportVariantsSave(Variants.SetName(id, name));
    ReportVariantsSave(Variants.SetParent(id, ViewedBinId()));
    if (id == CurrentVariantId) {
        CurrentVariantName = name;
        ShowCurrentVariant();
        SaveViewSettings();
    }
}

// Flips the upper panel between open and collapsed. Collapsed, it is the bar's 20 pixels plus 1,
// and the maximum height holds it there; open, it returns to XSeqUpperHeight. LoadViewSettings
// uses this to apply a stored state, for which it sets the opposite first.
void Tf_xseq::p_varBarClick()
{
    VariantPanelCollapsed = !VariantPanelCollapsed;
    splt_lists->setVisible(!VariantPanelCollapsed);
    const int upper = VariantPanelCollapsed ? p_varBar->height() + 1 : XSeqUpperHeight;
    p_upper->setMaximumHeight(VariantPanelCollapsed ? upper : QWIDGETSIZE_MAX);
    // Leaves the rows at least 40 pixels, even while the splitter has no real height yet. With an
    // upper height of 150 in 400 pixels the parts are 150 and 250.
    const int total = std::max(splt_panels->height(), upper + 40);
    splt_panels->setSizes({upper, total - upper});
    splt_panels->handle(1)->setEnabled(!VariantPanelCollapsed);
    b_small->setChecked(VariantPanelCollapsed);
    SaveViewSettings();
    FormResize();
}

// --- Thumbnails and the filmstrip

QString Tf_xseq::ShownThumbFolder() const
{
    // Thumbnails are kept by source: those of the video stream count for a video source, and for a
    // live reference while the live source is on, those of the folder stream otherwise. The stream
    // number is limited to 0 to 3 before it indexes the folders.
    const bool video = model::options().VideoSource();
    const bool reference = model::options().LiveReference();
    if (video || (reference && model::live().LiveSourceOn()))
        return model::folders().VideoThumbFolders()[size_t(std::clamp(model::streams().CurrentVideoStream(), 0, 3))];
    return model::folders().StillThumbFolders()[size_t(std::clamp(model::streams().CurrentFolderStream(), 0, 3))];
}

// Decides by the chosen source alone; unlike ShownThumbFolder it does not look at the live
// reference.
QString Tf_xseq::UnusedThumbFolder() const
{
    if (model::options().VideoSource())
        return model::folders().VideoThumbFolders()[size_t(std::clamp(model::streams().CurrentVideoStream(), 0, 3))];
    return model::folders().StillThumbFolders()[size_t(std::clamp(model::streams().CurrentFolderStream(), 0, 3))];
}

// Lists the streams that thumbnails are made for, up to four of the video and four of the folder
// kind; both kinds can be present at once. Before the options are known the list is empty.
QList<thumbnails::Stream> Tf_xseq::ThumbnailStreams() const
{
    QList<thumbnails::Stream> streams;
    if (!model::options().Known())
        return streams;
    const bool reference = model::options().LiveReference();
    if (model::options().VideoSource() || reference)
        for (int k = 0; k < std::clamp(model::streams().VideoStreamCount(), 0, 4); ++k)
            streams.append({model::folders().VideoFolders()[size_t(k)], model::folders().VideoThumbFolders()[size_t(k)], reference, 0});
    if (model::options().FolderSource() || model::options().TwainSource())
        for (int k = 0; k < std::clamp(model::streams().FolderStreamCount(), 0, 4); ++k)
            streams.append({model::folders().PreviewFolders()[size_t(k)], model::folders().StillThumbFolders()[size_t(k)], true, 1});
    return streams;
}

// Makes the thumbnails of one file at once, on the calling thread, and shows each as it is made;
// the last one remains in view. MakeThumbnails does the same for many files on worker threads.
void Tf_xseq::MakeThumbnail(const QString& file, bool forced)
{
    // The quality goes with the call: the JPEG quality of the frames themselves is left alone.
    const int quality = model::options().Known() ? model::options().Values().rs_prevJPEGQ : 90;
    const QList<thumbnails::Stream> streams = ThumbnailStreams();
    for (const thumbnails::Stream& s : streams)
        if (!s.thumbFolder.isEmpty() && !QFileInfo(s.thumbFolder).isDir())
            QDir().mkdir(s.thumbFolder);
    const auto exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    for (const thumbnails::Job& job : thumbnails::Plan(file, forced, streams, exists)) {
        QImage made;
        // The first job that fails ends the method, so the remaining streams get no thumbnail for
        // this file in this call.
        if (!thumbnails::Make(job, quality, &made))
            return;
        i32_thumb = made;
        i32_thumbView->setPixmap(QPixmap::fromImage(i32_thumb));
        l_frameInfo->setText("Thumbnail for:");
        l_frameInfo2->setText(file);
    }
}

// Starts the work and returns; `then` is called later on the GUI thread, also after a stop. Code
// that needs the finished thumbnails belongs in `then`, not after the call.
void Tf_xseq::MakeThumbnails(const QStringList& files, const QList<bool>& forced, std::function<void()> then)
{
    const int quality = model::options().Known() ? model::options().Values().rs_prevJPEGQ : 90;
    const QList<thumbnails::Stream> streams = ThumbnailStreams();
    for (const thumbnails::Stream& s : streams)
        if (!s.thumbFolder.isEmpty() && !QFileInfo(s.thumbFolder).isDir())
            QDir().mkdir(s.thumbFolder);
    // Workers take the files in turn and tell the GUI thread of each one made, which shows the progress
    // from the event loop, so the progress window's stop reaches them; the command goes on once every
    // worker has ended (a stop lets each finish the file it is on, and starts none). The step holds the
    // menus, keys and remote commands back meanwhile.
    struct Shared {
        // The index of the next file to take. Each worker raises it in one atomic step, so no file
        // is taken twice and faster workers simply take more.
        std::atomic<int> next{0};
        std::atomic<bool> stop{false};
        // GUI thread only.
        int handled = 0, ended = 0;
        std::function<void()> then;
        std::optional<model::Busy::Step> step;
        QMetaObject::Connection stopping;
    };
    auto shared = std::make_shared<Shared>();
    shared->then = std::move(then);
    shared->step.emplace();
    shared->stopping = connect(&model::progress(), &model::Progress::stopped, this, [shared] { shared->stop = true; });
    const int count = int(files.size());
    // At least one worker starts even for an empty list. It finds no file and reports its end, and
    // that is what runs `then` and releases the step.
    const int workers = std::max(1, std::min(DecodePool().maxThreadCount(), count));
    // Counts finished files. Workers finish in any order, so the number shown is how many are done
    // and not which file was the last.
    const auto made = [shared, count] {
        ++shared->handled;
        model::progress().SetInfo("Frame " + QString::number(shared->handled) + " of " + QString::number(count));
        model::progress().SetPosition(shared->handled);
    };
    const auto ended = [window = QPointer<Tf_xseq>(this), shared, workers] {
        // The calls arrive one after another on the GUI thread, so a plain counter is enough. The
        // last worker to end does the rest.
        if (++shared->ended < workers)
            return;
        QObject::disconnect(shared->stopping);
        // The busy step is released before the follow-up runs. When the window has gone meanwhile
        // the step is still released, but the follow-up, which may use the window, is not called.
        const std::function<void()> rest = std::move(shared->then);
        shared->step.reset();
        if (rest && window)
            rest();
    };
    // Told through the application, which outlives the windows.
    QObject* const gui = QCoreApplication::instance();
    for (int w = 0; w < workers; ++w)
        DecodePool().start([gui, shared, files, forced, streams, quality, count, made, ended] {
            const auto exists = [](const QString& path) { return QFileInfo(path).isFile(); };
            while (!shared->stop) {
                // Yields the old value and raises the counter. Past the last file it only ends the
                // loop, so it does not matter that each worker raises it once more.
                const int i = shared->next++;
                if (i >= count)
                    break;
                for (const thumbnails::Job& job : thumbnails::Plan(files[i], forced.value(i), streams, exists))
                    if (!thumbnails::Make(job, quality))
                        break;  // an unreadable frame keeps its placeholder
                // Posted to the GUI thread, since workers must not touch widgets. Posts from one
                // worker keep their order, so its last progress is shown before its end is
                // counted.
                QMetaObject::invokeMethod(gui, made, Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(gui, ended, Qt::QueuedConnection);
        });
}

void Tf_xseq::ShowThumbnail(const QString& path)
{
    i32_thumb = thumbnails::Load(path, model::startup().ProgramFolder() + "nothumbnail.jpg");
    i32_thumbView->setPixmap(QPixmap::fromImage(i32_thumb));
}

// Paints the thumbnails of the rows now in view, each level with its row in the list. It has to be
// called after anything that changes the rows, their height or the scroll position, and returns at
// once while the strip is hidden.
void Tf_xseq::DrawFilmstrip()
{
    if (!p_fstripe->isVisible() || !isVisible())
        return;
    const QSize size(std::max(p_fstripe->width(), 4), std::max(p_fstripe->height(), 1));
    if (i32_fstripe.size() != size)
        i32_fstripe = QImage(size, QImage::Format_RGB32);
    i32_fstripe.fill(Qt::black);
    if (!model::frames().Rows().empty()) {
        const int h = kvo_xseq->rowHeight();
        // The distance from the top of the strip to the first row: how much lower the list starts,
        // plus its header and frame. Both tops are measured in window coordinates, so the two
        // widgets need not start level.
        const int t = kvo_xseq->mapTo(this, QPoint(0, 0)).y() - p_fstripe->mapTo(this, QPoint(0, 0)).y() +
                      TXSeqList::HeaderHeight + kvo_xseq->frameWidth();
        const int top = kvo_xseq->topRow();
        // One more than the rows that fit, for a row cut off at the bottom, but never more than
        // remain below the top row.
        const int shown = std::min(kvo_xseq->visibleRows() + 1, kvo_xseq->rowCount() - top);
        const QString folder = ShownThumbFolder();
        const QString placeholder = model::startup().ProgramFolder() + "nothumbnail.jpg";
        QPainter painter(&i32_fstripe);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int j = 0; j < shown; ++j) {
            const QString file = xseq::FileOf(model::frames().Rows()[size_t(top + j)].file);
            const QImage picture = thumbnails::Load(thumbnails::ThumbnailFileOf(folder, file), placeholder);
            // One pixel less than the row leaves a black line between pictures: at a row height of
            // 40, row 3 is drawn at t + 120 and is 39 high.
            painter.drawImage(QRect(2, t + j * h, size.width() - 4, h - 1), picture);
        }
    }
    p_fstripe->setPixmap(QPixmap::fromImage(i32_fstripe));
}

// With marked rows their missing thumbnails are made, without marks those of all the folder's
// files are made again. X-frames are passed over, since they show the file of their frame row.
void Tf_xseq::UpdateThumbnails1Click()
{
    if (!timelineHost().Present())
        return;
    model::progress().Show("Update thumbnails for: " + model::project().CurrentSequence().name, QString(), true, int(model::frames().flb().size()) - 1);
    QStringList files;
    QList<bool> forced;
    if (SelectedCount > 0) {
        // Marked frame rows get the thumbnails they lack.
        for (const xseq::Row& row : model::frames().Rows())
            if (row.marked && !xseq::IsXFrame(row)) {
                files << row.file;
                forced << false;
            }
    } else {
        // Every thumbnail is made again.
        files = model::frames().flb();
        forced = QList<bool>(files.size(), true);
    }
    // Runs after the workers have ended. Current frame and row count are read then, not when the
    // command started, so the row is checked against the list as it is by that time.
    MakeThumbnails(files, forced, [this] {
        model::progress().Hide();
        if (model::frames().CurrentFrame() > 0 && model::frames().CurrentFrame() <= kvo_xseq->rowCount()) {
            kvo_xseq->setCurrentRow(model::frames().CurrentFrame() - 1);
            kvo_xseq->scrollToRow(model::frames().CurrentFrame() - 1);
        }
        DrawFilmstrip();
    });
}

void Tf_xseq::UpdateThumbnailsforUnusedFiles1Click()
{
    model::progress().SetActionRunning(true);
    model::progress().Show("Update thumbnails for Unused Files in: " + model::project().CurrentSequence().name, QString(), true,
                 lb_unused->count() - 1);
    // With marked rows nothing is made for the unused files.
    if (SelectedCount != 0) {
        model::progress().Hide();
        return;
    }
    // The names are copied out of the list box, so that the workers do not depend on it while it
    // may be refilled.
    QStringList files;
    for (int i = 0; i < lb_unused->count(); ++i)
        files << lb_unused->item(i)->text();
    MakeThumbnails(files, QList<bool>(files.size(), false), [] { model::progress().Hide(); });
}

// Shows or hides the filmstrip. The view is saved before the current row is moved to 0 and
// restored once the new row height is in force.
void Tf_xseq::ShowFilmstripe1Click()
{
    SaveView();
    if (!model::frames().Rows().empty())
        kvo_xseq->setCurrentRow(0);
    // A member holds the state because a checkable action flips its own check mark when clicked;
    // the mark is then set from the member in both menus.
    FilmstripShown = !FilmstripShown;
    ShowFilmstripe1->setChecked(FilmstripShown);
    p_fstripe->setVisible(FilmstripShown);
    mainmenu::menu().SetChecked(mainmenu::id::ShowFilmstrip1, FilmstripShown);
    // Sets the row height for the new state. RestoreView must follow, as the rows in view depend
    // on the height, and the strip is drawn last because it needs both.
    UpdateMenusAndInfo();
    FormResize();
    RestoreView();
    DrawFilmstrip();
}

// Compares the folder's files with the frame list's entries, so the rows must have been applied to
// the frame list before. When all rows have been deleted but a history exists, the check still
// runs and lists the files no longer used.
void Tf_xseq::CheckUnusedFiles()
{
    if (!timelineHost().Present() || (model::frames().Rows().empty() && XHistory.entries.isEmpty()))
        return;
    model::progress().Show("Check for unused files", "Checking...", false, int(model::frames().flb().size()) - 1);
    lb_unused->clear();
    lb_unused->addItems(xseq::UnusedFiles(model::frames().flb(), model::frames().lb_files(), model::project().CurrentSequence().file.Extension));
    model::progress().Hide();
}

// With an empty list the click searches; newly listed names are not selected, so it ends there.
// With names selected it puts them into the clipboard, from where the paste commands can bring
// them back into the timeline.
void Tf_xseq::b_chkUnClick()
{
    if (lb_unused->count() == 0)
        CheckUnusedFiles();
    UpdateMenusAndInfo();
    QStringList selected;
    for (int i = 0; i < lb_unused->count(); ++i)
        if (lb_unused->item(i)->isSelected())
            selected << lb_unused->item(i)->text();
    if (selected.isEmpty())
        return;
    lb_xsClipboard = selected;
    // These files come from no row, so the indexes of an earlier copy must not stay beside them.
    SelectionRowIndexes.clear();
    UpdateMenusAndInfo();
}

// Shows a file that has no row, so it writes to the labels and the picture directly; ShowFrameInfo
// would need a row.
void Tf_xseq::lb_unusedClick()
{
    if (QListWidgetItem* item = lb_unused->currentItem()) {
        l_frameInfo->setText("Unused File");
        l_frameInfo2->setText(item->text());
        ShowThumbnail(thumbnails::ThumbnailFileOf(UnusedThumbFolder(), item->text()));
    }
}

// The layouts place the widgets by themselves; what is left to do after a change of size is to
// draw the filmstrip again. It is skipped while the window is hidden, no project is open, the
// program is closing or the strip is off.
void Tf_xseq::FormResize()
{
    if (!isVisible() || !model::project().ProjectOpen() || model::session().Closing() || !FilmstripShown)
        return;
    DrawFilmstrip();
}
