#pragma once

#include <QAbstractScrollArea>
#include <functional>

class QAbstractItemModel;

// The X-Sequencer's row list: a view of the rows table (TXSeqTable), its columns "Frame", "Time Code" and
// "File Name" under a header, one line per row, drawn by the owner. Only the rows in view are drawn, so a
// timeline of any length scrolls alike. Mouse presses, moves, releases and double-clicks go to the window,
// which owns the gestures; the list only makes the pressed row current.
class TXSeqList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TXSeqList(QWidget* parent = nullptr);

    // The table shown; the list follows its changes.
    void setModel(QAbstractItemModel* model);
    int FpsBase = 24;  // a row whose index is a multiple of it starts a second

    int rowCount() const;
    int currentRow() const { return current_; }
    // -1 for none; a row past the end counts as none.
    void setCurrentRow(int row);
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    // The row under a point of the viewport, the last row below the rows, -1 without rows.
    int rowAt(int y) const;
    int topRow() const;
    void setTopRow(int row);
    int visibleRows() const;
    void scrollToRow(int row);

    std::function<void(QMouseEvent*, int row)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onDoubleClick;
    std::function<void()> onCurrentChanged;

    static constexpr int HeaderHeight = 16;
    static constexpr int FrameWidth = 56;
    static constexpr int TimeCodeWidth = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The rows changed: the current row, the scroll range and the picture follow.
    void rowsChanged();
    void updateScrollRange();
    QAbstractItemModel* model_ = nullptr;
    int current_ = -1;
    int rowHeight_ = 13;
};
