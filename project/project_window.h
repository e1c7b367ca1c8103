#pragma once

#include "core/records.h"
#include "project/project_windows.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidgetItem;
class TListView;

// The project window: the project's sequences, backgrounds, rotoscopes and markers; its caption is
// set from the open project. Its sequence table is the program's table of sequences.
class Tf_project : public QWidget {
    Q_OBJECT
public:
    explicit Tf_project(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    // Pages: 0 Sequences, 1 Backgrounds, 2 Rotoscopes, 3 Markers.
    QTabWidget* pc_project;
    // Sequence rows: caption name, image = state (0 armed, 1 inactive, 2 reviewed, 3 locked), sub-items
    // 0 frame count, 1 folder, 2 first, 3 last, 4 prefix, 5 extension, 6 digits, 7 number, 8 preview number,
    // 9 width, 10 height, 11 frame-list length, 12 quality, 13 start frame.
    TListView* lv_sequences;
    // Background rows: sub-items 0 path, 1 number, 2 preview number, 3 width, 4 height, 5 x, 6 y.
    TListView* lv_backgrounds;
    // Rotoscope rows: sub-items 0 sequence name, 1 clip path, 2 number, 3 sequence number, 4 preview
    // number, 5 width, 6 height, 7 sync, 8 clip frame count, 9 step, 10 sequence folder.
    TListView* lv_rotoscope;
    TListView* lv_markers;
    QPlainTextEdit* m_info;
    static constexpr QSize PreviewSize{160, 120};
    QImage i_prev;  // the preview picture, PreviewSize
    QLabel* pi_prev;  // shows i_prev
    QList<QImage> il_prevList, il_BackPrev, il_RotoPrev, il_markerCol;

    // Popup menus of the four pages.
    QMenu* pm_sequences;
    QAction *Arm1, *Lock1, *SetStartFrame1, *Newsequenmce1, *InsertSequence1, *RAMPlayer1,
        *ExportXSequenceasFramesSequence1, *ExportasPremiereProject1, *Rename1, *Delete1, *OpenFolder1;
    QMenu* pm_backgrounds;
    QAction *ArmBack, *Resize1, *renameBack, *removeback, *ImportBackground1;
    QMenu* pm_rotoscopes;
    QAction *Activate1, *SetSyncPoint1, *Resize2, *removeRoto;
    QMenu* pm_markers;
    QAction *SetMarkerProperties1, *HideSelected1, *ShowSelected1, *removeMarker;

    // The in-place name edits of the sequence and background tables.
    QLineEdit* e_seqName;
    QLineEdit* e_backName;
    enum class NameEdit { Rename, StartFrame };
    NameEdit SeqNameMode = NameEdit::Rename;

    // Each popup menu opens by itself only when its section of the project file has lines.
    void UpdatePopupMenus();
    // "<project> - <width>x<height> [<fps base>]".
    void UpdateCaption();
    // The last row in state 0, the last in state 2; -1 when none.
    int ArmedSequenceIndex() const;
    int ReviewSequenceIndex() const;
    int ActiveSequenceIndex() const;
    // The last rotoscope row with image 2; -1 when none.
    int ActiveRotoscopeIndex() const;
    // Every row that is not locked becomes inactive; the states are written to the project lines.
    void DeactivateAllSequences();
    void DeactivateAllBackgrounds();
    void DeactivateAllRotoscopes();
    // Every row's state into its project line.
    void RescanAllSequences();
    // The folder variables of a sequence folder; sub-folders are found without case.
    void SetSequencePaths(const QString& folder);
    void ShowSequenceInfo(const TSequence& sequence);
    // A sequence row is selected when none is: the armed one, else the reviewed one, else the first.
    void SelectSequenceWhenNone();

    // The selected row is copied into SelectedSequence.
    void lv_sequencesClick();
    void lv_backgroundsClick();
    void lv_rotoscopeClick();
    // Activates or deactivates the selected sequence.
    void lv_sequencesDblClick();
    // The popup's commands.
    void Arm1Click();
    void Lock1Click();
    void Rename1Click();
    void SetStartFrame1Click();
    void Delete1Click();
    void OpenFolder1Click();
    // Enter (true) or Escape (false) in the sequence name edit.
    void e_seqNameKey(bool enter);

    // The previews of folder stream i (0-based) on activation: checked, and rebuilt when one is missing.
    void CheckPreviews(int stream);
    // Builds the previews of a stream; false when it failed or was stopped.
    bool UpdatePreviews(int stream, bool forced);
    // The video reference pictures of stream i against its stills.
    void CheckReference(int stream);

    void lv_backgroundsDblClick();
    void renameBackClick();
    void e_backNameKey(bool enter);
    void Resize1Click();
    void removebackClick();
    void Resize2Click();
    void removeRotoClick();

    // A check box of the marker table: the marker's visible flag follows it.
    void lv_markersCheck(QTreeWidgetItem* item);
    // The marker dialog edits the focused row's marker; what it changed goes to every selected row.
    void SetMarkerProperties1Click();
    // "&Hide Selected" (false) and "&Show Selected" (true).
    void ShowSelectedMarkers(bool visible);
    void removeMarkerClick();

    void pc_projectChange();
    // A right-button press on a list opens its page's popup at the pointer.
    void ListMouseDown(TListView* list, QPoint at);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPreview(const QImage& picture);
    void ClearPreview();
    // Opens a name edit over the selected row of a list with the text selected.
    void OpenNameEdit(QLineEdit* edit, TListView* list, const QString& text);
    // The full activation of an inactive row that is not the current sequence; nothing changes when its
    // frames cannot be listed.
    void ActivateSequence(int row);
    void UpdateSequencePopup();
    // The marker list's index of a marker row; -1 when the row names no marker in use.
    int MarkerIndex(int row) const;
    // With markers shown, they are drawn again on the mix window's picture.
    void RedrawMarkers();
    ProjectWindows windows_;
};
