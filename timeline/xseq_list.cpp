/*
 * Draws the rows of an item model as a three-column list with a fixed header and turns mouse
 * positions into row numbers for its callbacks. Model signals lead to rowsChanged, which corrects
 * the current row and the scroll range and asks for a repaint. The vertical scroll bar holds the
 * top row itself, in rows and not in pixels, so painting, hit testing and scrolling all start from
 * topRow. Each painted cell gets its look from StyleOf, which depends on nothing but its
 * arguments.
 */
#include "timeline/xseq_list.h"

#include "timeline/xseq_table.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

const QColor Gray(128, 128, 128);
const QColor SecondBack(162, 128, 128);
const QColor DarkText(51, 51, 51);
const QColor BookmarkBack(204, 0, 0);
const QColor JoinBack(85, 0, 0);
const QColor FileText(255, 255, 119);
const QColor XFrameText(51, 51, 0);
const QColor MarkedBack(128, 128, 213);
const QColor MarkedFrame(0, 0, 204);

// The values serve as model columns and as indexes into the texts, lefts and widths arrays, so
// their order is the order on screen.
enum Cell { FrameCell, TimeCodeCell, FileCell };

struct CellStyle {
    QColor back = Gray;
    QColor text = Qt::white;
    bool bold = false;
};

// What the table gives of one row.
struct ShownRow {
    QString texts[3];
    QString caption;
    bool marked = false;
};

// The colours of one cell, each rule overriding the ones before it.
CellStyle StyleOf(const ShownRow& row, int index, Cell cell, bool current, int fpsBase)
{
    // At a base of 24 the rows 0, 24 and 48 count; the test for a positive base keeps the
    // remainder from dividing by zero.
    const bool wholeSecond = fpsBase > 0 && index % fpsBase == 0;
    // Numbers and timecodes never end with "*".
    const bool starred = cell == FileCell && row.texts[FileCell].endsWith(u'*');
    CellStyle style;
    if (wholeSecond)
        style.back = SecondBack;
    // Of the time code cells, those at a whole second keep the white default on the lighter back.
    if (!(cell == TimeCodeCell && wholeSecond))
        style.text = DarkText;
    if (cell == FrameCell && row.caption == u"*")
        style.back = BookmarkBack;
    if (cell == FrameCell && row.caption == u"**")
        style.back = JoinBack;
    if (current && cell == FileCell && !starred)
        style.bold = true;
    if (cell == FrameCell)
        style.text = Qt::white;
    if (cell == FileCell)
        style.text = FileText;
    if (starred)
        style.text = XFrameText;
    // Comes last because a marked file cell overrides the colours set above, whatever the row's
    // index or star.
    if (row.marked && cell == FileCell) {
        style.bold = !starred;
        style.text = Qt::black;
        style.back = MarkedBack;
    }
    return style;
}

}  // namespace

TXSeqList::TXSeqList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("kvo_xseq");
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setMouseTracking(false);
}

void TXSeqList::setModel(QAbstractItemModel* model)
{
    // Drops the old model's connections to this list, so its later changes no longer move the
    // scroll range or the current row.
    if (model_)
        model_->disconnect(this);
    model_ = model;
    if (model_) {
        const auto changed = [this] { rowsChanged(); };
        connect(model_, &QAbstractItemModel::modelReset, this, changed);
        connect(model_, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model_, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, changed);
        // Changed data leaves the number of rows alone, so a repaint is enough.
        connect(model_, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    }
    rowsChanged();
}

int TXSeqList::rowCount() const
{
    return model_ ? model_->rowCount() : 0;
}

void TXSeqList::setCurrentRow(int row)
{
    // Folded to -1 before the comparison below, so repeated calls with rows out of range do not
    // repeat the callback.
    if (row < 0 || row >= rowCount())
        row = -1;
    if (row == current_)
        return;
    current_ = row;
    viewport()->update();
    if (onCurrentChanged)
        onCurrentChanged();
}

void TXSeqList::setRowHeight(int height)
{
    // The height must stay positive, since visibleRows and rowAt divide by it.
    if (height == rowHeight_ || height <= 0)
        return;
    rowHeight_ = height;
    rowsChanged();
}

int TXSeqList::visibleRows() const
{
    // Counts whole rows only, and at least one: a viewport 146 high with rows of 13 gives (146 -
    // 16) / 13 = 10.
    return std::max((viewport()->height() - HeaderHeight) / rowHeight_, 1);
}

int TXSeqList::topRow() const
{
    return verticalScrollBar()->value();
}

void TXSeqList::setTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

int TXSeqList::rowAt(int y) const
{
    if (rowCount() == 0)
        return -1;
    // A point in the header counts as the top row. With top row 10 and rows of 13, y = 45 gives 10
    // + 29 / 13 = 12.
    const int row = topRow() + std::max(y - HeaderHeight, 0) / rowHeight_;
    return std::min(row, rowCount() - 1);
}

void TXSeqList::scrollToRow(int row)
{
    // Scrolls no further than needed: with 10 rows visible from row 0, row 12 moves the top to 3
    // and so becomes the last visible one.
    if (row < topRow())
        setTopRow(row);
    else if (row >= topRow() + visibleRows())
        setTopRow(row - visibleRows() + 1);
}

void TXSeqList::rowsChanged()
{
    // A current row that no longer exists becomes none; onCurrentChanged is not called for this.
    if (current_ >= rowCount())
        current_ = -1;
    updateScrollRange();
    viewport()->update();
}

void TXSeqList::updateScrollRange()
{
    verticalScrollBar()->setPageStep(visibleRows());
    // The largest top row puts the last row at the bottom: 100 rows with 10 visible scroll from 0
    // to 90.
    verticalScrollBar()->setRange(0, std::max(rowCount() - visibleRows(), 0));
}

void TXSeqList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TXSeqList::scrollContentsBy(int, int)
{
    // The header must stay in place while the rows move, so the whole viewport is redrawn.
    viewport()->update();
}

void TXSeqList::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int width = viewport()->width();
    const int fileWidth = std::max(width - FrameWidth - TimeCodeWidth, 0);
    const int lefts[3] = {0, FrameWidth, FrameWidth + TimeCodeWidth};
    const int widths[3] = {FrameWidth, TimeCodeWidth, fileWidth};

    QFont regular("Arial");
    regular.setPixelSize(11);
    QFont bold = regular;
    bold.setBold(true);

    p.fillRect(0, 0, width, HeaderHeight, palette().button());
    p.setPen(palette().buttonText().color());
    p.setFont(regular);
    for (int c = 0; c < 3; ++c) {
        const QString title = model_ ? model_->headerData(c, Qt::Horizontal).toString() : QString();
        p.drawText(QRect(lefts[c] + 3, 0, widths[c] - 3, HeaderHeight), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.drawLine(lefts[c] + widths[c] - 1, 0, lefts[c] + widths[c] - 1, HeaderHeight - 1);
    }

    const int first = topRow();
    // One row beyond the whole ones is drawn, to fill a partly visible line at the bottom. Without
    // a model the row count is 0, last is -1 and the loop never touches model_.
    const int last = std::min(rowCount() - 1, first + visibleRows());
    for (int i = first; i <= last; ++i) {
        ShownRow row;
        for (int c = 0; c < 3; ++c)
            row.texts[c] = model_->index(i, c).data().toString();
        const QModelIndex index = model_->index(i, 0);
        row.caption = index.data(TXSeqTable::CaptionRole).toString();
        row.marked = index.data(TXSeqTable::MarkedRole).toBool();
        const int y = HeaderHeight + (i - first) * rowHeight_;
        for (int c = 0; c < 3; ++c) {
            const CellStyle style = StyleOf(row, i, Cell(c), i == current_, FpsBase);
            const QRect cell(lefts[c], y, widths[c], rowHeight_);
            p.fillRect(cell, style.back);
            p.setPen(style.text);
            p.setFont(style.bold ? bold : regular);
            p.drawText(cell.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, row.texts[c]);
        }
        p.setPen(QColor(96, 96, 96));
        p.drawLine(0, y + rowHeight_ - 1, width - 1, y + rowHeight_ - 1);
        // The frames follow the cells because the fills would cover them, and the dotted frame of
        // the current row comes last, over the others.
        if (!row.caption.isEmpty()) {
            p.setPen(BookmarkBack);
            p.drawRect(QRect(lefts[FrameCell], y, widths[FrameCell] - 1, rowHeight_ - 1));
        }
        if (row.marked) {
            p.setPen(QPen(MarkedFrame, 2));
            p.drawRect(QRect(lefts[FileCell] + 1, y + 1, widths[FileCell] - 2, rowHeight_ - 2));
        }
        if (i == current_) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(QRect(0, y, width - 1, rowHeight_ - 1));
        }
    }
}

void TXSeqList::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(int(event->position().y()));
    if (row >= 0)
        setCurrentRow(row);
    // Called even when there are no rows, with row -1, and after the pressed row has become
    // current.
    if (onMouseDown)
        onMouseDown(event, row);
}

void TXSeqList::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        onMouseMove(event, rowAt(int(event->position().y())));
}

void TXSeqList::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseUp)
        onMouseUp(event, rowAt(int(event->position().y())));
}

void TXSeqList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click as this event instead of a press, so the
    // press handling is run here first.
    mousePressEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}

void TXSeqList::keyPressEvent(QKeyEvent* event)
{
    // Keys belong to the menus' shortcuts, not to the list.
    event->ignore();
}
