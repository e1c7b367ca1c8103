#pragma once

#include "timeline/timeline_windows.h"
#include "timeline/xseq_bins.h"
#include "timeline/xseq_history.h"
#include "timeline/xseq_rows.h"
#include "timeline/thumbnails.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPushButton;
class QSplitter;
class TListView;
class TXSeqList;

// The X-Sequencer window: the exposure rows of the current sequence, the source of the frame list that
// playback and export walk.
class Tf_xseq : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xseq(QWidget* parent = nullptr);
    // The timeline windows made so far, given by app/.
    void SetWindows(const TimelineWindows& windows) { windows_ = windows; }

    // --- Rows, files and the frame list
    TXSeqList* kvo_xseq;
    QStringList lb_xsClipboard;       // the sequencer clipboard: file texts
    QStringList SelectionRowIndexes;  // the row of each clipboard entry
    QStringList lb_xtemp;
    // The files of the sequence folder that no row uses, offered back through the clipboard.
    QListWidget* lb_unused;
    int SelectedCount = 0;
    // The row a Shift-click range starts from; -1 when unset.
    int RangeStart() const { return lastClickedRow_; }
    void SetRangeStart(int row) { lastClickedRow_ = row; }
    int HoldStep = 1;
    // Sets the hold step and presses its button: 1 to 5 their own, any other the custom one.
    void SetHoldStep(int step);
    bool ListMouseDown = false;  // the left button is held in the list

    // The folder of the current variant's files, and the files in it.
    QString XSeqFolder() const;
    QString CurrentSequenceBaseName() const;
    QString XSequenceFile() const;
    bool XSequenceFileExists() const;
    // Writes rows first..last (-1: first and last row) of the list; false when the file cannot be written.
    bool SaveRows(const QString& path, int first = -1, int last = -1);
    // Reads an .xsq file into rows at the insert position (-1: appended); a missing file adds nothing.
    // Returns the lines that held no row (1 for a file that is no text).
    int LoadRows(xseq::Rows& target, const QString& path, int insertAt = -1);
    // The current variant's file into the list; returns the lines that held no row.
    int ReloadRows();
    void SaveXSequence(bool push);
    void OpenXSequence();
    void FinalizeAction(int from);
    void ApplyToFrameList();
    // The frame files were renamed, deleted or added under the frame list (lb_files): the rows
    // follow it one to one and are saved; a row that still names its file keeps its bookmark.
    void FollowFrameList();
    // A newly stored frame enters the rows: mode 0 appended, 1 inserted at the current row, 2 replacing
    // the current row's file.
    void AddCapturedFrame(const QString& file, int mode);
    // Writes the .xsq file with the stored frame entered as AddCapturedFrame enters it, so that the grab's
    // slower steps come after the frame is listed on disk; the rows shown change only by AddCapturedFrame.
    void StoreCapturedFrame(const QString& file, int mode);

    // --- Editing
    void SelectAllRows();
    void UnselectAll();
    void SelectExposure();
    void CopySelection();
    void DeleteSelection();
    void Paste(xseq::PasteMode mode, bool reversed);
    void AddXFrames(int row, int n);
    void RemoveXFrames(int row, int n);
    void AddXFramesCommand();
    void RemoveXFramesCommand();
    void FindBookmark(bool downward);
    void SaveView();
    void RestoreView();
    void RestartLoopPlayback();
    void DeleteLastGrab();
    void DeleteLastFrame();
    void ShowFrameInfo(int row);
    // Enables the X-Sequencer's menu items by its state and shows its information.
    void UpdateMenusAndInfo();
    // Only the enabled states of its commands (its own menus and the main menu's) and its information lines,
    // from the rows, the armed sequence, the selection, the clipboard and the history.
    void UpdateCommandStates();

    // --- History
    xseq::History XHistory;
    QListWidget* lb_hist;
    QWidget* p_hist;
    QSplitter* split;
    void PushUndo();
    void LoadHistory();
    void HistoryBack();
    void HistoryForward();
    void ClearHistory();
    void ToggleHistoryMark();
    // Ctrl + mouse button on the history list toggles the highlighted entry's mark.
    void lb_histMouseDown(Qt::KeyboardModifiers keys);

    // --- Bins and variants
    QString RootFolder;
    QString CurrentVariantId = QStringLiteral("main");
    QString CurrentVariantName = QStringLiteral("Initial");
    QString CurrentBinName = QStringLiteral("Initial");
    int BinCounter = 1;
    int VariantCounter = 1;
    int CurrentBinIndex = 0;         // the bin row whose variants are listed (italic)
    int CurrentVariantBinIndex = 0;  // the bin row that holds the open variant (bold)
    int XSeqUpperHeight = 150;
    bool VariantPanelCollapsed = true;
    xseq::VariantStore Variants;  // Variants.ini of RootFolder
    xseq::IdSource Ids = xseq::IdSource::System();
    // The sequence folder whose bins and variants are listed.
    void SetRootFolder(const QString& folder);
    // The current variant's folder name, empty for the built-in one.
    QString VariantFolderId() const;
    QString VariantFileOf(const QString& id) const;
    void ShowCurrentVariant();
    void LoadBins();
    void LoadViewSettings();
    void SaveViewSettings();
    void SelectCurrentBin();
    void OpenBin();
    void LoadVariants(const QString& binId);
    void OpenVariant();
    // The id of the bin row, or of the bin being viewed.
    QString BinIdAt(int row) const;
    QString ViewedBinId() const { return BinIdAt(CurrentBinIndex); }
    // Dragging variant rows onto a bin row.
    bool CanDropOnBin(int row) const;
    void DropOnBin(int row);
    // A rename in place ended with this text.
    void RenameBin(int row, const QString& text);
    void RenameVariant(int row, const QString& text);
    void p_varBarClick();

    QWidget* p_upper = nullptr;
    QWidget* p_bins = nullptr;
    QWidget* p_varBar = nullptr;
    QLabel* l_currVar = nullptr;
    QAbstractButton* b_small = nullptr;
    TListView* lv_fld = nullptr;
    TListView* lv_var = nullptr;
    QSplitter* splt_panels = nullptr;
    QSplitter* splt_lists = nullptr;
    QMenu* pm_bins = nullptr;
    QMenu* pm_variants = nullptr;
    QAction* NewBin1 = nullptr;
    QAction* DuplicateBin1 = nullptr;
    QAction* DeleteBin1 = nullptr;
    QAction* NewVariant1 = nullptr;
    QAction* DuplicateVariant1 = nullptr;
    QAction* Appendtocurrent1 = nullptr;
    QAction* Insertintocurrent1 = nullptr;
    QAction* Restore1 = nullptr;
    QAction* MovetoTrash1 = nullptr;
    void UpdateBinMenus();

    // --- Thumbnails and the filmstrip
    QImage i32_thumb;  // the thumbnail of the current row
    QLabel* i32_thumbView = nullptr;
    QLabel* l_frameInfo;
    QLabel* l_frameInfo2;
    bool FilmstripShown = false;
    QImage i32_fstripe;  // one thumbnail per visible row, beside the rows
    QLabel* p_fstripe = nullptr;
    void FormResize();
    void DrawFilmstrip();
    void ShowThumbnail(const QString& path);
    // The folder whose thumbnails the preview and the filmstrip show, and the one of the unused files.
    QString ShownThumbFolder() const;
    QString UnusedThumbFolder() const;
    // The streams the current source makes thumbnails for.
    QList<thumbnails::Stream> ThumbnailStreams() const;
    // Makes the thumbnails of these files on the decode pool, under the progress window, until done or
    // stopped; then runs from the event loop afterwards.
    void MakeThumbnails(const QStringList& files, const QList<bool>& forced, std::function<void()> then);
    void CheckUnusedFiles();
    void b_chkUnClick();
    void lb_unusedClick();
    void MakeThumbnail(const QString& file, bool forced);

    // --- Controls
    QMenu* pm_xseq;
    QLabel* l_xInfo;
    QLabel* l_xInfo2;
    QPushButton* b_addX;
    QPushButton* b_remX;
    QPushButton* b_chkUn;
    QLabel* l_unused;
    QAbstractButton* lsb_Hold1;
    QAbstractButton* lsb_Hold2;
    QAbstractButton* lsb_Hold3;
    QAbstractButton* lsb_Hold4;
    QAbstractButton* lsb_Hold5;
    QAbstractButton* lsb_HoldC;
    // The popup's items.
    QAction* Undo1;
    QAction* Redo1;
    QAction* SelectAll1;
    QAction* ClearSelection1;
    QAction* SelectFrameXframes1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* PasteAppend1;
    QAction* Paste1;
    QAction* PasteReplace1;
    QAction* ReversedPasteAppend1;
    QAction* PasteReversed1;
    QAction* ReversedPasteReplace1;
    QAction* Delete1;
    QAction* Split1;
    QAction* Insert1;
    QAction* RemoveVFrame1;
    QAction* AddVFrametoAll1;
    QAction* RemoveOneVframefromAll1;
    QAction* UpdateThumbnails1;
    QAction* UpdateThumbnailsforUnusedFiles1;
    QAction* ShowFilmstripe1;
    QAction* MarkStateinHstory1;
    QAction* ShowHistory1;
    QAction* ToggleBookmark1;

    // --- Mouse gestures of the list, by row under the pointer
    void kvo_xseqMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row);
    void kvo_xseqMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, int row);
    void kvo_xseqMouseUp(Qt::KeyboardModifiers keys);
    void kvo_xseqDblClick();

public Q_SLOTS:
    // The editing commands, also run by the main menu's "&Edit X-Sequencer" items (virtual, so a stand-in
    // window can take the menu's calls).
    virtual void Undo1Click();
    virtual void Redo1Click();
    virtual void SelectAll1Click();
    virtual void ClearSelection1Click();
    virtual void SelectFrameXframes1Click();
    virtual void Cut1Click();
    virtual void Copy1Click();
    virtual void Delete1Click();
    virtual void PasteAppend1Click();
    virtual void Paste1Click();
    virtual void PasteReplace1Click();
    virtual void ReversedPasteAppend1Click();
    virtual void PasteReversed1Click();
    virtual void ReversedPasteReplace1Click();
    virtual void SplitVariant();
    virtual void SnapshotVariant();
    void Insert1Click();
    void RemoveVFrame1Click();
    virtual void b_addXClick();
    virtual void b_remXClick();
    virtual void AddVFrametoAll1Click();
    virtual void RemoveOneVframefromAll1Click();
    virtual void lsb_Hold1Click();
    virtual void lsb_Hold2Click();
    virtual void lsb_Hold3Click();
    virtual void lsb_Hold4Click();
    virtual void lsb_Hold5Click();
    virtual void lsb_HoldCClick();
    virtual void UpdateThumbnails1Click();
    virtual void UpdateThumbnailsforUnusedFiles1Click();
    virtual void ShowFilmstripe1Click();
    virtual void MarkStateinHstory1Click();
    virtual void ShowHistory1Click();
    virtual void ToggleBookmark1Click();
    virtual void FindBookmarkUp1Click();
    virtual void FindBookmarkDown1Click();
    void lb_histDblClick();
    void NewBin1Click();
    void DeleteBin1Click();
    void NewVariant1Click();
    void DuplicateVariant1Click();
    void Appendtocurrent1Click();
    void Insertintocurrent1Click();
    void Restore1Click();
    void MovetoTrash1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool NoSequence() const;
    // The first row a paste renumbers: an append leaves the rows before the last frame's holds as they are.
    int PasteFinalizeFrom(xseq::PasteMode mode) const;
    // Writes the rows to the sequence's .xsq file; a failure is logged.
    void WriteXSequence(const xseq::Rows& rows);
    double PlaybackRate() const;
    void HistoryStepped(const QString& file);
    void ShowHistoryList();
    void FinishDelete();
    bool RootIsSequence() const;
    // A new variant's id, section and folder holding its row file, made whole or not at all; its row in
    // the list. Empty, after a message, when it cannot be written.
    QString AddVariantEntry(const QString& name, const QString& rowsFile, const QByteArray& rows);
    // The name of the current variant's row file.
    QString RowFileName() const;
    // A failed save of Variants.ini is logged; the program goes on.
    void ReportVariantsSave(const platform::FileResult& saved);
    void OpeningSteps();
    void SwitchToBuiltInVariant();
    void MarkCurrentLists();
    QStringList SelectedVariantIds() const;
    void JoinVariants(bool insert);
    // The list of the rows shown when the list is rebuilt, and the variant bold in it.
    void FillBins();

    int savedTop_ = 0;
    int savedCurrent_ = -1;
    bool paintValue_ = true;
    bool plainClick_ = false;
    int lastClickedRow_ = -1;
    int pressedRow_ = -1;
    int dragRow_ = -1;
    int dragDirection_ = 0;
    bool altCleared_ = false;  // the Alt-press cleared the marks
    bool fileDamaged_ = false;  // the .xsq read had lines that hold no row: it is kept until an edit
    QString textRead_;          // the .xsq text while opening: an unchanged file is not written again
    TimelineWindows windows_;
};
