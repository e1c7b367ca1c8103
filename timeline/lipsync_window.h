#pragma once

#include "resources/face_pictures.h"
#include "timeline/lipsync_face.h"
#include "timeline/lipsync_sheet.h"
#include "timeline/timeline_windows.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QTreeView>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class TListView;
class Tf_xsheet;

namespace lipsync {
class SheetModel;
class FacePreview;
}

// The sheet's rows: a list of sub-items per row (frame, timecode, the five cells, the four ids and the
// selected flag) read from the sheet itself, so tens of thousands of rows open at once.
class TSheetView : public QTreeView {
    Q_OBJECT
public:
    explicit TSheetView(Tf_xsheet* owner);
    int rowCount() const;
    int currentRow() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tf_xsheet* owner_;
};

// The lip-sync exposure sheet: mouth, eyes, brows, expression and comment per audio frame.
class Tf_xsheet : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xsheet(QWidget* parent = nullptr);
    ~Tf_xsheet() override;
    // The timeline windows made so far, given by app/.
    void SetWindows(const TimelineWindows& windows) { windows_ = windows; }

    // --- Controls
    TSheetView* kvo_xsheet = nullptr;
    QTabWidget* pc_parts = nullptr;  // the vocabulary notebook
    TListView *lv_mouth = nullptr, *lv_eyes = nullptr, *lv_ebrows = nullptr, *lv_expression = nullptr;
    lipsync::FacePreview* i_xsheet = nullptr;
    QLabel *l_comm = nullptr, *l_face = nullptr;
    QLineEdit* e_comment = nullptr;
    QMenu* pm_parts = nullptr;
    QStringList m_xHead;         // the print header template
    face_pictures::FaceList bl_xsheet;  // the face pictures, in number order

    // --- State
    bool RangeActive = false;
    qint64 RangeFirst = 16777215, RangeLast = -1;
    int PopupPart = 0;
    // Set by the mix window: gets the text of every shown frame.
    std::function<void(const QString&)> OnFrameText;

    // Opens the sheet file of a newly opened track with rows 0 .. n; the undo and copy stores start anew.
    void OpenXSheet(const QString& file, qint64 n, int fpsBase);
    // Creates the rows 0..n from the sheet file, or renumbers and retimes the rows it has.
    void FillRows(qint64 n);
    // Writes pending cells and empties the sheet.
    void ClearRows();
    // Shows the face of row f + AudioSyncOffset.
    void ShowFrame(qint64 f);
    bool IsSelected(qint64 row) const;
    void SetSelected(qint64 row, bool on);
    void ClearSelection();
    // Rows from a to b (either order) selected or unselected.
    void SelectRows(qint64 a, qint64 b, bool on);
    void SetAnchor(qint64 row) { anchor_ = row; }
    qint64 Anchor() const { return anchor_; }
    // Makes a row current and visible.
    void SetCurrentRow(qint64 row);
    void Print1Click();
    // Writes the sheet file when a cell changed.
    void FlushXSheet();

    // --- Editing commands of the popup
    void CopyClick();
    void PasteClick();
    void ClearClick();
    void InsertClick();
    void DeleteClick();
    void UndoClick();
    // Double-click and click on a vocabulary list row.
    void AssignFromList(lipsync::Part part, int listRow);
    void PreviewListRow(lipsync::Part part, int listRow);
    // Comment editing over the row's Comment cell.
    void EditComment(qint64 row);
    void CommentEdited(const QString& text);
    void EndCommentEdit();
    // The preview's gestures.
    void ToggleLabels();
    void ToggleCompact();

    // Mouse on the sheet: the row and model column pressed.
    void SheetMouseDown(qint64 row, int column, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                        const QPoint& globalPos);
    void SheetMouseUp();
    void SheetDoubleClick(qint64 row);

    // Sub item k of a row as the list shows it; empty outside the sheet.
    QString SubItem(qint64 row, int k) const;
    qint64 RowCount() const;
    const lipsync::Sheet& Sheet() const { return sheet_; }
    int XSheetUndoStep() const { return undo_.step(); }
    const lipsync::UndoStore& UndoData() const { return undo_; }
    const lipsync::FaceClipboard& Clipboard() const { return clipboard_; }
    const QImage& Preview()
    {
        ComposeOwedFace();
        return preview_;
    }
    const lipsync::PreviewState& PreviewStateNow() const { return state_; }
    // The five held texts of the shown frame: mouth, eyes, eyebrows, expression, comment.
    const std::array<QString, 5>& HeldTexts() const { return held_; }
    bool Compact() const { return compact_; }
    // The part a model column stands for.
    static lipsync::Part PartOfColumn(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ComposeFace();
    // The start face, composed when first seen rather than when the window is made.
    void ComposeOwedFace();
    void SaveUndoCells(qint64 row, lipsync::Part part);
    void SetCell(qint64 row, lipsync::Part part, const QString& text, int id);
    // The rows an edit works on: the selected ones, else the current row made the selection.
    bool TakeSelection();
    void UpdateRange();
    void RowChanged(qint64 row);
    void ShowRowAndScrub(qint64 row);
    void RefreshRows(qint64 first, qint64 last);
    QVector<lipsync::Part> ChosenParts() const;
    void Information(const QString& text) const;

    lipsync::Sheet sheet_;
    lipsync::UndoStore undo_;
    lipsync::FaceClipboard clipboard_;
    lipsync::SheetModel* model_ = nullptr;
    lipsync::PreviewState state_;
    QImage preview_;
    bool faceOwed_ = true;
    std::array<QString, 5> held_;
    int fpsBase_ = 25;
    qint64 anchor_ = 0;
    qint64 commentRow_ = -1;
    bool compact_ = false;
    QSize normalSize_;
    QPoint compactPos_;
    bool compactPosKnown_ = false;
    TimelineWindows windows_;
};
