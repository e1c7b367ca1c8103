#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QWidget>

class QPlainTextEdit;
class QTabWidget;
class TListView;

// The project window: the project's sequences, backgrounds, rotoscopes and markers; its caption is
// set from the open project. Its sequence table is the program's table of sequences.
class Tf_project : public QWidget {
    Q_OBJECT
public:
    explicit Tf_project(QWidget* parent = nullptr);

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
    QList<QImage> il_prevList, il_BackPrev, il_RotoPrev, il_markerCol;

    // Each popup menu opens by itself only when its section of the project file has lines.
    void UpdatePopupMenus();
    // "<project> - <width>x<height> [<fps base>]".
    void UpdateCaption();
    // The last row in state 0, the last in state 2; -1 when none.
    int ArmedSequenceIndex() const;
    int ReviewSequenceIndex() const;
    int ActiveSequenceIndex() const;
    // Every row that is not locked becomes inactive; the states are written to the project lines.
    void DeactivateAllSequences();
    // The selected row is copied into SelectedSequence.
    void lv_sequencesClick();
    void lv_backgroundsClick();
    // Activates or deactivates the selected sequence.
    void lv_sequencesDblClick();
    // The popup's "&Activate/Deactivate" and "&Lock".
    void Arm1Click();
    void Lock1Click();
};
