/*
 * Shows the exposure sheet as a table with four vocabulary lists and a face preview, and turns
 * clicks, menu commands and typing into cell changes. An edit first hands the old cells to the
 * undo store, then writes the sheet through SetCell and repaints through RefreshRows; one
 * advance() per command makes the whole command a single undo step. The model holds no cells: it
 * reads the sheet on demand, so a change it is not told about stays invisible. Rows and frames
 * differ by the audio sync offset (row = frame + offset), and ShowFrame takes frames while the
 * table works in rows. Edits stay in memory until FlushXSheet writes the file.
 */
#include "timeline/lipsync_window.h"

#include "core/frame_buffers.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "platform/shell.h"
#include "resources/face_pictures.h"
#include "timeline/audio_track_window.h"
#include "timeline/timeline_host.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace lipsync;

namespace lipsync {

// Model columns: the hidden caption, then sub items 0 .. 11.
constexpr int kColumns = 13;
// A model column is its sub item plus one, because column 0 is the hidden caption: the mouth text
// is sub item 2 in column 3, the comment sub item 6 in column 7.
constexpr int kMouthColumn = 3, kCommentColumn = 7;

// A read-only table over a Sheet it refers to but does not own. It keeps its own row count, so the
// view can be emptied before the sheet closes and filled after it opens.
class SheetModel : public QAbstractTableModel {
public:
    SheetModel(const Sheet& sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows_)
            return {};
        const qint64 row = index.row();
        switch (role) {
        case Qt::DisplayRole: return index.column() == 0 ? QString() : subItem(row, index.column() - 1);
        case Qt::FontRole:
            // The bold rows mark whole multiples of the FPS base counted from the sync offset:
            // with offset 3 and base 25 these are rows 3, 28, 53. The max keeps the remainder from
            // dividing by zero.
            if ((row - offset_) % std::max(1, fpsBase_) == 0) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::BackgroundRole:
            // The highlight comes from the sheet's own selection, not from Qt's, which holds one
            // row at most.
            return sheet_.isSelected(row) ? QVariant(QColor(255, 176, 176)) : QVariant();
        case Qt::ForegroundRole: return sheet_.isSelected(row) ? QVariant(QColor(Qt::black)) : QVariant();
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* names[] = {"", "Frame   ", "TimeCode", "Mouth", "Eyes", "Eyebrows", "Expression", "Comment"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section < 8 ? QString::fromLatin1(names[section]) : QString();
    }

    // Text of sub item k: 0 the frame number, 1 the timecode, 2 to 6 the five texts, 7 to 10 the
    // four ids, 11 the selection flag. A row must exist both in the model and in the sheet, as the
    // two counts change at different moments.
    QString subItem(qint64 row, int k) const
    {
        if (row < 0 || row >= rows_ || row >= sheet_.rowCount())
            return {};
        switch (k) {
        // With first frame number 1 and offset 3, row 10 shows 8; rows above the offset show
        // numbers below the first frame.
        case 0: return QString::number(first_ + row - offset_);
        case 1: return talmo_str::FramesToTimecodeF(row - offset_, rate_);
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: return sheet_.row(row).text[size_t(k - 2)];
        case 7:
        case 8:
        case 9:
        // The ids follow the texts in the same part order, so k - 7 is the slot: 7 mouth, 8 eyes,
        // 9 eyebrows, 10 expression. A part without an id shows -1.
        case 10: return QString::number(sheet_.row(row).id[size_t(k - 7)]);
        case 11: return sheet_.isSelected(row) ? QStringLiteral("1") : QStringLiteral("0");
        default: return {};
        }
    }

    // Rows 0 .. count - 1 of the sheet.
    void setRows(int count)
    {
        // A reset makes the view forget its current row, so currentRow() is -1 afterwards until a
        // row is chosen again.
        beginResetModel();
        rows_ = count;
        endResetModel();
    }
    // Changes what the number, timecode and bold rows are derived from. It signals changed data
    // instead of a reset, so the current row and the scroll position survive.
    void renumber(int offset, qint32 first, double rate, int fpsBase)
    {
        offset_ = offset;
        first_ = first;
        rate_ = rate;
        fpsBase_ = fpsBase;
        if (rows_ > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, kColumns - 1));
    }
    // Clamps the range to the model's rows and signals nothing when it comes out empty, so callers
    // may pass one such as 0 to -1.
    void changed(qint64 firstRow, qint64 lastRow)
    {
        firstRow = std::max<qint64>(0, firstRow);
        lastRow = std::min<qint64>(rows_ - 1, lastRow);
        if (firstRow <= lastRow)
            Q_EMIT dataChanged(index(int(firstRow), 0), index(int(lastRow), kColumns - 1));
    }
    int offset() const { return offset_; }

private:
    const Sheet& sheet_;
    int rows_ = 0;
    int offset_ = 0;
    qint32 first_ = 0;
    double rate_ = 25;
    int fpsBase_ = 25;
};

// The face preview: the composed picture; a click toggles the labels, the right button the compact window.
class FacePreview : public QWidget {
public:
    explicit FacePreview(Tf_xsheet* owner) : QWidget(owner), owner_(owner)
    {
        setFixedSize(face_pictures::Width, face_pictures::Height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, owner_->Preview());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton)
            owner_->ToggleCompact();
        else if (e->button() == Qt::LeftButton)
            owner_->ToggleLabels();
    }

private:
    Tf_xsheet* owner_;
};

}  // namespace lipsync

// --- The sheet's view

TSheetView::TSheetView(Tf_xsheet* owner) : QTreeView(owner), owner_(owner)
{
    setRootIsDecorated(false);
    // With one height for all rows the view can lay out a long sheet without measuring each row.
    setUniformRowHeights(true);
    // Qt's selection only follows the current row. Selections of several rows live in the sheet
    // and are painted by the model.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
}

int TSheetView::rowCount() const { return model() ? model()->rowCount() : 0; }

int TSheetView::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TSheetView::mousePressEvent(QMouseEvent* event)
{
    // Looked up before the base class handles the press, because that call can move the current
    // row and run RowChanged first.
    const QModelIndex at = indexAt(event->position().toPoint());
    const Qt::MouseButton button = event->button();
    // The right button leaves the current row; the others move it first, as a click does.
    if (button != Qt::RightButton)
        QTreeView::mousePressEvent(event);
    // A press below the last row goes no further. On an empty sheet a left press is passed on with
    // row -1, so that SheetMouseDown can ask for the audio file.
    if (at.isValid())
        owner_->SheetMouseDown(at.row(), at.column(), button, event->modifiers(),
                               event->globalPosition().toPoint());
    else if (rowCount() == 0 && button == Qt::LeftButton)
        owner_->SheetMouseDown(-1, 0, button, event->modifiers(), event->globalPosition().toPoint());
}

void TSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    owner_->SheetMouseUp();
}

void TSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class is left out here, so a double click only starts a comment edit; -1 stands for
    // a spot without a row.
    const QModelIndex at = indexAt(event->position().toPoint());
    owner_->SheetDoubleClick(at.isValid() ? at.row() : -1);
}

void TSheetView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Both key pairs undo, and the return keeps them from the tree view's own key handling.
    if ((ctrl && event->key() == Qt::Key_Z) || (ctrl && event->key() == Qt::Key_F11)) {
        owner_->UndoClick();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// --- The window

Tf_xsheet::Tf_xsheet(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_xsheet");
    setWindowTitle("Zoetrix Lipsync Module");
    // Leaves this window out of those that keep the program running: it may still be open when the
    // last main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    kvo_xsheet = new TSheetView(this);
    kvo_xsheet->setObjectName("kvo_xsheet");
    model_ = new SheetModel(sheet_, this);
    kvo_xsheet->setModel(model_);
    // The caption, the four id columns and the selection flag stay in the model but out of sight;
    // columns 1 to 7 are shown.
    kvo_xsheet->setColumnHidden(0, true);
    for (int c = 8; c < kColumns; ++c)
        kvo_xsheet->setColumnHidden(c, true);
    kvo_xsheet->setColumnWidth(2, 75);
    kvo_xsheet->setColumnWidth(4, 80);
    kvo_xsheet->setColumnWidth(5, 80);
    kvo_xsheet->setColumnWidth(6, 100);
    kvo_xsheet->header()->setStretchLastSection(false);
    kvo_xsheet->header()->setSectionResizeMode(kCommentColumn, QHeaderView::Stretch);
    // Connected after setModel, which gives the view a new selection model. The signal also comes
    // from the arrow keys and from SetCurrentRow, so the face follows without a mouse press.
    connect(kvo_xsheet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid())
                    RowChanged(now.row());
            });

    pc_parts = new QTabWidget(this);
    pc_parts->setObjectName("pc_parts");
    lv_mouth = new TListView({"Phonem", "Sample"}, pc_parts);
    lv_mouth->setObjectName("lv_mouth");
    // The group goes in as sub item 1 because AssignFromList and PreviewListRow read it back there
    // to get the mouth code.
    for (const MouthEntry& m : MouthList())
        lv_mouth->addRow(m.phoneme, MouthGroupCode(m.group), {" " + m.sample, m.group});
    lv_eyes = new TListView({"Eyes position"}, pc_parts);
    lv_eyes->setObjectName("lv_eyes");
    // The id travels as the row's image index, since an eyes id need not equal its place in the
    // list.
    for (const EyesEntry& e : EyesList())
        lv_eyes->addRow(e.text, e.id, {});
    lv_ebrows = new TListView({"Eyebrows"}, pc_parts);
    lv_ebrows->setObjectName("lv_ebrows");
    for (int i = 0; i < EyebrowsList().size(); ++i)
        lv_ebrows->addRow(EyebrowsList()[i], i, {});
    lv_expression = new TListView({"Expression"}, pc_parts);
    lv_expression->setObjectName("lv_expression");
    for (int i = 0; i < ExpressionList().size(); ++i)
        lv_expression->addRow(ExpressionList()[i], i, {});
    // The order must be that of Slot(part): SheetMouseDown picks a tab by slot, and the list
    // arrays in AssignFromList and PreviewListRow count the same way.
    const std::pair<TListView*, Part> lists[] = {
        {lv_mouth, MouthPart}, {lv_eyes, EyesPart}, {lv_ebrows, EyebrowsPart}, {lv_expression, ExpressionPart}};
    const char* tabs[] = {"Mouth", "Eyes", "Ebrows", "Expression"};
    for (int i = 0; i < 4; ++i) {
        TListView* list = lists[i].first;
        const Part part = lists[i].second;
        pc_parts->addTab(list, tabs[i]);
        // A double click writes the entry into the sheet, while a single click only tries it on
        // the preview.
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this, list, part](QTreeWidgetItem* item) { AssignFromList(part, list->indexOfTopLevelItem(item)); });
        connect(list, &QTreeWidget::itemClicked, this,
                [this, list, part](QTreeWidgetItem* item) { PreviewListRow(part, list->indexOfTopLevelItem(item)); });
    }
    pc_parts->setFixedWidth(220);

    preview_ = framebuffers::ZeroedPicture({face_pictures::Width, face_pictures::Height}, QImage::Format_RGB32);
    i_xsheet = new FacePreview(this);
    i_xsheet->setObjectName("i_xsheet");
    l_face = new QLabel(i_xsheet);
    l_face->setObjectName("l_face");
    l_face->move(4, 4);
    // Clicks on the label fall through to the preview below, where they toggle the labels or the
    // compact window.
    l_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    l_comm = new QLabel(i_xsheet);
    l_comm->setObjectName("l_comm");
    l_comm->setAttribute(Qt::WA_TransparentForMouseEvents);
    l_comm->setStyleSheet("color: yellow;");

    // A child of the viewport, so the rectangle visualRect gives for a cell can be used as the
    // editor's geometry unchanged.
    e_comment = new QLineEdit(kvo_xsheet->viewport());
    e_comment->setObjectName("e_comment");
    e_comment->hide();
    e_comment->installEventFilter(this);
    // textEdited reports typing only, so filling the editor with setText in EditComment does not
    // write a cell.
    connect(e_comment, &QLineEdit::textEdited, this, &Tf_xsheet::CommentEdited);
    // Also sent when the editor loses focus, so clicking elsewhere ends the edit and keeps the
    // text.
    connect(e_comment, &QLineEdit::editingFinished, this, &Tf_xsheet::EndCommentEdit);

    pm_parts = new QMenu(this);
    pm_parts->setObjectName("pm_parts");
    // Must stay the first action: SheetMouseDown replaces the text of actions().first() with the
    // caption of the clicked part.
    QAction* caption = pm_parts->addAction(PartCaption(AllParts));
    caption->setEnabled(false);
    pm_parts->addSeparator();
    const std::pair<const char*, void (Tf_xsheet::*)()> commands[] = {
        {"Copy", &Tf_xsheet::CopyClick},     {"Paste", &Tf_xsheet::PasteClick}, {"Clear", &Tf_xsheet::ClearClick},
        {"Insert", &Tf_xsheet::InsertClick}, {"Delete", &Tf_xsheet::DeleteClick}, {"Undo", &Tf_xsheet::UndoClick},
        {"Print", &Tf_xsheet::Print1Click}};
    for (const auto& [text, handler] : commands)
        connect(pm_parts->addAction(text), &QAction::triggered, this, handler);

    m_xHead = DefaultHeaderTemplate();

    // The face and the vocabulary on top, the sheet below: the compact window keeps only the top.
    pc_parts->setFixedHeight(face_pictures::Height);
    auto* top = new QHBoxLayout;
    top->addWidget(i_xsheet);
    top->addWidget(pc_parts);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(kvo_xsheet, 1);

    // The stock faces: a folder of the program's own pictures when there is one, else the drawn ones.
    bl_xsheet = face_pictures::FaceList(model::startup().ProgramFolder() + "xsheet/");
    kvo_xsheet->setFocus();
    // Cells changed since the last deactivation are not lost when the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Tf_xsheet::FlushXSheet);
}

Tf_xsheet::~Tf_xsheet() = default;

Part Tf_xsheet::PartOfColumn(int column)
{
    // Columns left of the mouth stand for the whole row. Between mouth and comment the column
    // gives the part: column 5 is 5 - 3 + 1 = 3, the eyebrows.
    if (column < kMouthColumn)
        return AllParts;
    if (column >= kCommentColumn)
        return CommentPart;
    return Part(column - kMouthColumn + 1);
}

// Counts the rows the model shows, not those of the sheet: it is 0 from ClearRows until FillRows,
// even when the file is already read.
qint64 Tf_xsheet::RowCount() const { return kvo_xsheet->rowCount(); }

QString Tf_xsheet::SubItem(qint64 row, int k) const { return model_->subItem(row, k); }

void Tf_xsheet::Information(const QString& text) const
{
    myDialogs::MessageDlg(text, myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
}

// --- Opening and rows

void Tf_xsheet::OpenXSheet(const QString& file, qint64 n, int fpsBase)
{
    // Comes first because it saves the sheet still open under its old path; open() would replace
    // both rows and path. The undo steps go too, as their row numbers belong to the old sheet.
    ClearRows();
    undo_.reset();
    QStringList problems;
    text_file::RemoveStraySaves(file);
    // The last row is n itself, so n = 100 gives 101 rows; a negative n gives one.
    const OpenReport report = sheet_.open(file, std::max<qint64>(0, n));
    const QString message = OpenMessage(file, report);
    if (!message.isEmpty())
        problems << message;
    const int badClip = clipboard_.load(model::startup().ProgramFolder() + "FaceClipboard.ini");
    if (badClip > 0)
        problems << "The face clipboard FaceClipboard.ini holds " + QString::number(badClip) +
                        " line(s) that are not cells; they are left out of Paste.";
    // Only a starting value: FillRows replaces it when the options hold a positive FPS base.
    fpsBase_ = std::max(1, fpsBase);
    FillRows(n);
    held_ = {};
    // Both reports are gathered and shown in one dialog, after the rows are in place.
    if (!problems.isEmpty())
        myDialogs::MessageDlg(problems.join("\n\n"), myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
}

void Tf_xsheet::ClearRows()
{
    FlushXSheet();
    EndCommentEdit();
    // The table is emptied before the sheet closes, so the view asks for no cell of a sheet that
    // is gone.
    model_->setRows(0);
    sheet_.close();
    RangeActive = false;
    // First above last makes an empty range: a loop from RangeFirst to RangeLast runs zero times.
    RangeFirst = 16777215;
    RangeLast = -1;
}

void Tf_xsheet::FillRows(qint64 n)
{
    // Without known options, or with a playback rate that is not positive, the timecodes count at
    // 25.
    const double rate = model::options().Known() ? model::options().Values().cb_playbackFPS.toDouble() : 25.0;
    if (model::options().FpsBase() > 0)
        fpsBase_ = model::options().FpsBase();
    const int fpsBase = fpsBase_;
    kvo_xsheet->setUpdatesEnabled(false);
    // An empty table gets its rows here; a filled one is only renumbered, which keeps the cells,
    // the selection and the current row.
    if (model_->rowCount() == 0) {
        // Right after OpenXSheet the count already fits and the file is not read twice. For n =
        // 100 the sheet must have 101 rows, otherwise it is opened again from its path.
        if (sheet_.rowCount() != n + 1) {
            const QString path = sheet_.path();
            sheet_.open(path, std::max<qint64>(0, n));
        }
        // Done before the rows appear: with no rows it signals nothing, and the reset then shows
        // them with the right numbers at once.
        model_->renumber(model::audio().AudioSyncOffset(), model::playback().FirstFrameNumber(), rate > 0 ? rate : 25.0, fpsBase);
        model_->setRows(int(sheet_.rowCount()));
    } else {
        model_->renumber(model::audio().AudioSyncOffset(), model::playback().FirstFrameNumber(), rate > 0 ? rate : 25.0, fpsBase);
    }
    kvo_xsheet->setUpdatesEnabled(true);
}

void Tf_xsheet::FlushXSheet()
{
    // Runs at every deactivation, so an unchanged sheet has to leave the file alone.
    if (!sheet_.dirty())
        return;
    const platform::FileResult saved = sheet_.flush();
    if (!saved)
        myDialogs::MessageDlg("The lip-sync sheet could not be saved: " + sheet_.path(), myDialogs::mtError,
                              myDialogs::mbOKOnly, 0);
}

// Whoever writes cells calls this for the rows touched, as SetCell itself does not tell the view.
void Tf_xsheet::RefreshRows(qint64 first, qint64 last) { model_->changed(first, last); }

// --- Selection

bool Tf_xsheet::IsSelected(qint64 row) const { return sheet_.isSelected(row); }

void Tf_xsheet::SetSelected(qint64 row, bool on)
{
    // setSelected indexes the rows unchecked, so the bounds are kept here, for the sheet and for
    // the table.
    if (row < 0 || row >= sheet_.rowCount() || row >= RowCount())
        return;
    sheet_.setSelected(row, on);
    UpdateRange();
    RefreshRows(row, row);
}

void Tf_xsheet::ClearSelection()
{
    sheet_.clearSelection();
    RangeActive = false;
    RangeFirst = 16777215;
    RangeLast = -1;
    RefreshRows(0, RowCount() - 1);
}

void Tf_xsheet::SelectRows(qint64 a, qint64 b, bool on)
{
    // Takes the ends in either order and cuts them to the table: 9 and 4 give rows 4 to 9, and an
    // end of -1 starts at row 0. Rows already selected outside the range stay so.
    const qint64 from = std::max<qint64>(0, std::min(a, b)), to = std::min(RowCount() - 1, std::max(a, b));
    for (qint64 r = from; r <= to; ++r)
        sheet_.setSelected(r, on);
    UpdateRange();
    RefreshRows(from, to);
}

void Tf_xsheet::UpdateRange()
{
    // The range is only the span from the lowest to the highest selected row. With rows 3 and 7
    // selected it is 3 to 7, so a command meant for selected rows must still ask isSelected for
    // each.
    RangeActive = sheet_.selectionRange(RangeFirst, RangeLast);
}

bool Tf_xsheet::TakeSelection()
{
    // An existing selection is used as it is. Without one the current row becomes the selection
    // and stays marked after the command; false means there is neither.
    if (RangeActive)
        return true;
    const int current = kvo_xsheet->currentRow();
    if (current < 0)
        return false;
    SetSelected(current, true);
    return RangeActive;
}

void Tf_xsheet::SetCurrentRow(qint64 row)
{
    if (row < 0 || row >= RowCount())
        return;
    // Column 1, as column 0 is hidden. A new current row sets off RowChanged, which shows its face
    // and moves the scrub; the row that is current already sets off nothing.
    const QModelIndex index = model_->index(int(row), 1);
    kvo_xsheet->setCurrentIndex(index);
    kvo_xsheet->scrollTo(index);
}

// --- Cells and undo

void Tf_xsheet::SetCell(qint64 row, Part part, const QString& text, int id)
{
    if (row < 0 || row >= sheet_.rowCount())
        return;
    sheet_.setCell(row, part, text, id);
}

// Must run before SetCell on the same cell, otherwise the new value is stored as the old one. The
// cells join the current step until advance() closes it.
void Tf_xsheet::SaveUndoCells(qint64 row, Part part) { undo_.save(sheet_, row, part); }

QVector<Part> Tf_xsheet::ChosenParts() const
{
    // The undo and copy stores take AllParts as it is; setCell works on one part at a time, so the
    // commands need the list.
    if (PopupPart == AllParts)
        return {MouthPart, EyesPart, EyebrowsPart, ExpressionPart, CommentPart};
    return {Part(PopupPart)};
}

void Tf_xsheet::AssignFromList(Part part, int listRow)
{
    TListView* lists[] = {lv_mouth, lv_eyes, lv_ebrows, lv_expression};
    if (part < MouthPart || part > ExpressionPart)
        return;
    TListView* list = lists[Slot(part)];
    if (RowCount() == 0) {
        // Only the mouth list explains itself on an empty sheet; the other lists do nothing.
        if (part == MouthPart)
            Information("Please load the Audioscope file first.");
        return;
    }
    if (listRow < 0 || listRow >= list->rowCount())
        return;
    const QString text = list->caption(listRow);
    // Each list keeps its id elsewhere: the mouth as the code of its group, the eyes as the image
    // index, while eyebrows and expressions use the list row itself.
    const int id = part == MouthPart ? MouthGroupCode(list->subItem(listRow, 1))
                   : part == EyesPart ? list->imageIndex(listRow)
                                      : listRow;
    // The selected rows are the target, the current row only when nothing is selected. They are
    // gathered in rising order, so the first and last bound the repaint.
    QVector<qint64> rows;
    if (RangeActive) {
        for (qint64 r = RangeFirst; r <= RangeLast; ++r)
            if (sheet_.isSelected(r))
                rows.append(r);
    } else if (kvo_xsheet->currentRow() >= 0) {
        rows.append(kvo_xsheet->currentRow());
    }
    for (qint64 r : rows) {
        SaveUndoCells(r, part);
        SetCell(r, part, text, id);
    }
    if (!rows.isEmpty())
        RefreshRows(rows.front(), rows.back());
    undo_.advance();
    if (kvo_xsheet->currentRow() >= 0)
        ShowFrame(kvo_xsheet->currentRow() - model::audio().AudioSyncOffset());
    kvo_xsheet->setFocus();
}

void Tf_xsheet::PreviewListRow(Part part, int listRow)
{
    TListView* lists[] = {lv_mouth, lv_eyes, lv_ebrows, lv_expression};
    if (part < MouthPart || part > ExpressionPart || listRow < 0 || listRow >= lists[Slot(part)]->rowCount())
        return;
    TListView* list = lists[Slot(part)];
    // A copy with one part switched on: state_ keeps the row's face, and the next ShowFrame
    // composes from the sheet again.
    PreviewState only = state_;
    only.drawMouth = only.drawEyes = only.drawBrows = only.drawExpression = false;
    switch (part) {
    case MouthPart:
        only.mouth = MouthGroupCode(list->subItem(listRow, 1));
        only.drawMouth = true;
        break;
    case EyesPart:
        only.eyes = list->imageIndex(listRow);
        only.drawEyes = true;
        break;
    case EyebrowsPart:
        only.brows = listRow;
        only.drawBrows = true;
        break;
    default:
        only.expression = listRow;
        only.drawExpression = true;
        break;
    }
    // The single part is drawn over the picture as it stands, so an owed first face has to be
    // there before it.
    ComposeOwedFace();
    lipsync::ComposeFace(preview_, bl_xsheet, only);
    i_xsheet->update();
}

void Tf_xsheet::InsertClick()
{
    const int current = kvo_xsheet->currentRow();
    if (current < 0 || RowCount() == 0 || !TakeSelection())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // k is the height of the whole span, with any unselected rows inside it; Insert and Delete
    // shift by that many rows.
    const qint64 last = RowCount() - 1, k = RangeLast - RangeFirst + 1;
    const QVector<Part> parts = ChosenParts();
    // Every row from the span down is about to change, so the undo step takes them all and not
    // just the selected ones.
    for (qint64 r = RangeFirst; r <= last; ++r)
        SaveUndoCells(r, Part(PopupPart));
    // Runs from the bottom up so that each row is read before it is overwritten. With last = 9 and
    // rows 2 to 3 selected, row 9 takes row 7 and so on until row 4 takes row 2; old rows 8 and 9
    // drop off the end.
    for (qint64 r = last; r >= RangeLast + 1; --r)
        for (Part p : parts)
            SetCell(r, p, sheet_.text(r - k, p), sheet_.id(r - k, p));
    for (qint64 r = RangeFirst; r <= RangeLast; ++r)
        for (Part p : parts)
            SetCell(r, p, QString(), -1);
    undo_.advance();
    RefreshRows(RangeFirst, last);
    QApplication::restoreOverrideCursor();
}

void Tf_xsheet::DeleteClick()
{
    const int current = kvo_xsheet->currentRow();
    if (current < 0 || RowCount() == 0 || !TakeSelection())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 last = RowCount() - 1, k = RangeLast - RangeFirst + 1;
    const QVector<Part> parts = ChosenParts();
    for (qint64 r = RangeFirst; r <= last; ++r)
        SaveUndoCells(r, Part(PopupPart));
    // Runs from the top down, since the source now lies below the target. With last = 9 and rows 2
    // to 3 selected, rows 2 to 7 take rows 4 to 9.
    for (qint64 r = RangeFirst; r <= last - k; ++r)
        for (Part p : parts)
            SetCell(r, p, sheet_.text(r + k, p), sheet_.id(r + k, p));
    // The k rows at the end have nothing below to take and become empty: rows 8 and 9 in the same
    // example. A span that reaches the last row moves nothing and is simply emptied.
    for (qint64 r = std::max(RangeFirst, last - k + 1); r <= last; ++r)
        for (Part p : parts)
            SetCell(r, p, QString(), -1);
    undo_.advance();
    RefreshRows(RangeFirst, last);
    QApplication::restoreOverrideCursor();
}

void Tf_xsheet::ClearClick()
{
    if (RowCount() == 0 || !TakeSelection())
        return;
    for (qint64 r = RangeFirst; r <= RangeLast; ++r) {
        // Gaps in the span keep their cells here, unlike in Insert and Delete.
        if (!sheet_.isSelected(r))
            continue;
        SaveUndoCells(r, Part(PopupPart));
        for (Part p : ChosenParts())
            SetCell(r, p, QString(), -1);
    }
    undo_.advance();
    RefreshRows(RangeFirst, RangeLast);
}

void Tf_xsheet::CopyClick()
{
    if (RowCount() == 0 || !TakeSelection())
        return;
    QVector<qint64> rows;
    for (qint64 r = RangeFirst; r <= RangeLast; ++r)
        if (sheet_.isSelected(r))
            rows.append(r);
    // The part is that of the column where the popup menu was last opened.
    clipboard_.copy(sheet_, rows, Part(PopupPart));
}

void Tf_xsheet::PasteClick()
{
    const int current = kvo_xsheet->currentRow();
    if (current < 0 || RowCount() == 0)
        return;
    qint64 selected = 0;
    for (qint64 r = std::max<qint64>(0, RangeFirst); RangeActive && r <= RangeLast; ++r)
        selected += sheet_.isSelected(r) ? 1 : 0;
    // Pasting starts at the current row and takes its length from the store, so a selection of
    // several rows is refused without a message.
    if (selected > 1)
        return;
    const qint64 last = RowCount() - 1;
    qint64 lastChanged = current;
    // Each part starts again at the current row, since the store may hold a different number of
    // cells for each. They fill consecutive rows whatever rows they came from, and what would pass
    // the last row is dropped.
    for (Part p : ChosenParts()) {
        const QVector<FaceClipboard::Cell> cells = clipboard_.cells(p);
        qint64 r = current;
        for (const FaceClipboard::Cell& cell : cells) {
            if (r > last)
                break;
            SaveUndoCells(r, p);
            SetCell(r, p, cell.text, cell.id);
            lastChanged = std::max(lastChanged, r);
            ++r;
        }
    }
    undo_.advance();
    RefreshRows(current, lastChanged);
}

void Tf_xsheet::UndoClick()
{
    if (undo_.step() <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kvo_xsheet->setUpdatesEnabled(false);
    const QVector<UndoStore::Restore> back = undo_.takeBack();
    // Starts as an empty range, so a step that saved nothing repaints nothing. The cells go back
    // through SetCell without being saved, hence an undo cannot itself be undone.
    qint64 first = RowCount(), last = -1;
    for (const UndoStore::Restore& r : back) {
        SetCell(r.row, r.part, r.text, r.id);
        first = std::min(first, r.row);
        last = std::max(last, r.row);
    }
    RefreshRows(first, last);
    kvo_xsheet->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// --- Comments

void Tf_xsheet::SheetDoubleClick(qint64 row)
{
    if (RowCount() == 0) {
        Information("Please to load Audioscope file first.");
        return;
    }
    if (row >= 0)
        EditComment(row);
}

void Tf_xsheet::EditComment(qint64 row)
{
    if (row < 0 || row >= RowCount())
        return;
    // A value from 0 up marks a running edit and names the row that typing goes to.
    commentRow_ = row;
    const QRect cell = kvo_xsheet->visualRect(model_->index(int(row), kCommentColumn));
    e_comment->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 60), cell.height());
    e_comment->setText(sheet_.text(row, CommentPart));
    e_comment->selectAll();
    // Saved once, before the first key, and closed at once: every key writes the cell, yet a
    // single undo brings back the comment from before the edit.
    SaveUndoCells(row, CommentPart);
    undo_.advance();
    e_comment->show();
    e_comment->setFocus();
    // Keys typed into the comment must not set off main menu commands. EndCommentEdit attaches the
    // shortcuts again, so each way out of the edit has to pass through it.
    timelineHost().DetachMenuShortcuts();
}

void Tf_xsheet::CommentEdited(const QString& text)
{
    if (commentRow_ < 0 || commentRow_ >= RowCount())
        return;
    // The cell follows each key, so the face and its comment label show the text while it is
    // typed.
    SetCell(commentRow_, CommentPart, text, -1);
    RefreshRows(commentRow_, commentRow_);
    ShowFrame(commentRow_ - model::audio().AudioSyncOffset());
}

void Tf_xsheet::EndCommentEdit()
{
    if (commentRow_ < 0)
        return;
    const qint64 row = commentRow_;
    CommentEdited(e_comment->text());
    // Reset before the editor is hidden: hiding takes the focus away, which can send
    // editingFinished and call this method again. The check at the top then stops the second call.
    commentRow_ = -1;
    e_comment->hide();
    if (row < RowCount())
        kvo_xsheet->setFocus();
    timelineHost().ApplyMenuShortcuts();
}

bool Tf_xsheet::eventFilter(QObject* watched, QEvent* event)
{
    // The key that ends a comment stays with it: a line edit passes Return on to its parents, where the
    // main menu's keys, attached again by the end of the edit, would take it for Grab Frame.
    if (watched == e_comment && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EndCommentEdit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Mouse on the sheet

void Tf_xsheet::SheetMouseDown(qint64 row, int column, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                               const QPoint& globalPos)
{
    if (RowCount() == 0) {
        if (button == Qt::LeftButton)
            Information("Please load the Audioscope file first.");
        return;
    }
    const bool shift = keys & Qt::ShiftModifier;
    const bool plain = (keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (button == Qt::LeftButton && plain) {
        // A plain click selects nothing; it drops the old selection and sets the anchor. Commands
        // then fall back on the current row through TakeSelection.
        ClearSelection();
        anchor_ = row;
    } else if (button == Qt::LeftButton && shift) {
        // The anchor stays while Shift is held: anchor 4 and a click on 9 select 4 to 9, a further
        // click on 2 selects 2 to 4. The old range is cleared first, or both would remain.
        ClearSelection();
        SelectRows(anchor_, row, true);
    } else if (!(button == Qt::RightButton && plain)) {
        anchor_ = row;
    }
    const Part part = PartOfColumn(column);
    // Opens the list that belongs to the clicked column; the columns without a list leave the tab
    // as it is.
    if (part >= MouthPart && part <= ExpressionPart)
        pc_parts->setCurrentIndex(Slot(part));
    if (button == Qt::RightButton) {
        // Kept for the command chosen later. The right button ends here, without showing the row's
        // face or moving the scrub, and a plain one leaves the selection as well.
        PopupPart = part;
        pm_parts->actions().first()->setText(PartCaption(part));
        pm_parts->popup(globalPos);
        return;
    }
    if (button == Qt::LeftButton)
        ShowRowAndScrub(row);
}

void Tf_xsheet::SheetMouseUp()
{
    if (windows_.audioscope)
        windows_.audioscope->RedrawWaveform();
}

void Tf_xsheet::RowChanged(qint64 row) { ShowRowAndScrub(row); }

void Tf_xsheet::ShowRowAndScrub(qint64 row)
{
    if (row < 0 || row >= RowCount())
        return;
    ShowFrame(row - model::audio().AudioSyncOffset());
    // Moves the scrub only while this window is active, so a row set from elsewhere does not push
    // it. The scrub counts from 1: row 10 with offset 3 is frame 7 and scrub value 8.
    if (isActiveWindow() && windows_.audioscope)
        windows_.audioscope->rse_scrub->setValue(int(row - model::audio().AudioSyncOffset() + 1));
}

// --- The face

void Tf_xsheet::ShowFrame(qint64 f)
{
    const qint64 rows = RowCount();
    if (rows == 0)
        return;
    // With offset 3, frame 5 is row 8. Frames before or after the sheet show its first or last
    // row.
    const qint64 row = std::clamp<qint64>(f + model::audio().AudioSyncOffset(), 0, rows - 1);
    state_ = PreviewState{};
    state_.drawExpression = false;
    const Face face = sheet_.faceAt(row);
    if (face.commentRow >= 0) {
        // Slots 0 to 3 of held_ take the part texts and slot 4 the comment. The label names the
        // row the comment was written on, which may lie above the one shown.
        held_[4] = face.comment;
        l_comm->setText(SubItem(face.commentRow, 0) + ": " + face.comment);
    } else {
        held_[4].clear();
        l_comm->clear();
    }
    for (int p = 0; p < 4; ++p)
        held_[size_t(p)] = face.text[size_t(p)];
    l_comm->adjustSize();
    // The label is sized first, because its place is measured from the bottom by its own height.
    l_comm->move(4, i_xsheet->height() - 10 - l_comm->height());
    l_face->setText("Frame: " + SubItem(row, 0) + "    TC: " + SubItem(row, 1) + "\r\nMouth: " + held_[0] +
                    "\r\nEyes: " + held_[1] + "\r\nEBrows: " + held_[2] + "\r\nExpr: " + held_[3]);
    l_face->setStyleSheet(row == rows - 1 ? "color: red;" : "color: silver;");
    l_face->adjustSize();
    // An id of -1 means that neither this row nor one above has the part, so its values in state_
    // stay as set at the start.
    if (face.id[0] >= 0) {
        state_.mouth = face.id[0];
        state_.drawMouth = true;
    }
    if (face.id[1] >= 0) {
        state_.eyes = face.id[1];
        state_.drawEyes = true;
    }
    if (face.id[2] >= 0) {
        state_.brows = face.id[2];
        state_.drawBrows = true;
    }
    if (face.id[3] >= 0) {
        state_.expression = face.id[3];
        state_.drawExpression = true;
    }
    // The callback is optional. Its line leaves out the parts without text and carries the comment
    // with its frame number.
    if (OnFrameText) {
        QString text;
        if (!held_[0].isEmpty())
            text += "Mouth: " + held_[0];
        const char* labels[] = {"  Eyes: ", "  EBrows: ", "  Expr: "};
        for (int p = 1; p < 4; ++p)
            if (!held_[size_t(p)].isEmpty())
                text += labels[p - 1] + held_[size_t(p)];
        if (!l_comm->text().isEmpty())
            text += "  " + l_comm->text() + "  ";
        OnFrameText(text);
    }
    ComposeFace();
}

void Tf_xsheet::ComposeFace()
{
    // Parts a row does not draw show what was drawn before: the first face is drawn over the start face.
    if (faceOwed_)
        lipsync::ComposeFace(preview_, bl_xsheet, PreviewState{});
    faceOwed_ = false;
    lipsync::ComposeFace(preview_, bl_xsheet, state_);
    i_xsheet->update();
}

void Tf_xsheet::ComposeOwedFace()
{
    if (faceOwed_)
        ComposeFace();
}

void Tf_xsheet::ToggleLabels()
{
    // isVisibleTo gives the label's own state even when the window is hidden. Both labels follow
    // this one answer, so they cannot get out of step.
    const bool show = !l_face->isVisibleTo(i_xsheet);
    l_face->setVisible(show);
    l_comm->setVisible(show);
}

void Tf_xsheet::ToggleCompact()
{
    if (!compact_) {
        normalSize_ = size();
        // Set before the window moves, so that moveEvent records the place as the compact one.
        compact_ = true;
        resize(pc_parts->geometry().right() + 8, 293);
        // Known only after the window has once moved while compact; until then it stays where it
        // is.
        if (compactPosKnown_)
            move(compactPos_);
        kvo_xsheet->hide();
        return;
    }
    // Cleared before the window is moved back on screen, or that move would overwrite the
    // remembered compact position.
    compact_ = false;
    kvo_xsheet->show();
    // When the remembered size is the same as the compact one there is no real size to return to,
    // and 640 by 480 is used.
    resize(normalSize_ == size() ? QSize(640, 480) : normalSize_);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QRect g = frameGeometry();
        // Pulls the frame back onto the screen. The inner max keeps the upper bound from falling
        // below the lower when the window is wider than the screen; the left edge then wins.
        g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() - g.width())));
        g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() - g.height())));
        move(g.topLeft());
    }
}

void Tf_xsheet::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (compact_) {
        compactPos_ = pos();
        compactPosKnown_ = true;
    }
}

// --- Printing

void Tf_xsheet::Print1Click()
{
    if (RowCount() == 0 || model::project().ProjectFolder().isEmpty())
        return;
    PrintInfo info;
    info.headerTemplate = m_xHead;
    info.projectName = model::project().ProjectName();
    info.projectFolder = model::project().ProjectFolder();
    info.user = model::startup().CurrentUser();
    info.fpsBase = model::options().Known() ? model::options().Values().rse_FPSBase : double(model::options().FpsBase());
    info.pageFps = model::options().FpsBase();
    info.sequence = model::project().CurrentSequence().name;
    info.wav = model::audio().AudioFile();
    info.firstFrameNumber = model::playback().FirstFrameNumber();
    info.syncOffset = model::audio().AudioSyncOffset();
    // Beside the project: the program folder is shared by every project and user.
    const QString path = QDir(model::project().ProjectFolder()).filePath("xsheet.htm");
    // The page is made from the rows in memory, so edits not yet in the sheet file are printed
    // too.
    if (!text_file::Save(path, PrintPage(sheet_, info))) {
        myDialogs::MessageDlg("The page could not be written: " + path, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return;
    }
    platform::Shell::current().openFile(path);
}

// --- Window life

void Tf_xsheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !model::project().ProjectOpen() || model::busy().LongOperationRunning())
        return;
    // Live is paused while this window is active. On leaving, the sheet is written first and Live
    // resumes after it.
    if (isActiveWindow()) {
        model::live().Pause();
    } else {
        FlushXSheet();
        model::live().Resume();
    }
}

void Tf_xsheet::closeEvent(QCloseEvent* event)
{
    // Keeps the main menu's check mark in step when the window is closed from its own frame.
    mainmenu::menu().SetChecked(mainmenu::id::XSheet1, false);
    QWidget::closeEvent(event);
}
