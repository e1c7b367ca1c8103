#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// The X-Sequencer window: the exposure rows of the current sequence. Its ActionRunning flag
// is the one stop flag of every long operation.
class Tf_xseq : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xseq(QWidget* parent = nullptr);

    // Shows the shared progress window with the action and item texts and the bar's maximum.
    void ShowProgress(const QString& action, const QString& info, bool force, int max);
    void HideProgress();
    void SetProgress(int position);

    // Set when a long operation starts; its loop stops when it has been cleared.
    bool ActionRunning = false;

    // The exposure rows and the working lists.
    QStringList kvo_xseq, lb_xtemp, lb_unused, lb_hist, lb_xsClipboard;
    int SelectedCount = 0;
    QImage i32_thumb;  // the thumbnail of the current row
    QLabel* l_frameInfo;
    QLabel* l_frameInfo2;

    void FormResize();
    // Enables the X-Sequencer's menu items by its state and shows its information.
    void UpdateMenusAndInfo();
    // The sequence folder whose bins and variants are listed.
    void SetRootFolder(const QString& folder);
    // The current variant's folder name.
    QString VariantFolderId() const;

public Q_SLOTS:
    // The editing commands, also run by the main menu's "&Edit X-Sequencer" items.
    void Undo1Click();
    void Redo1Click();
    void SelectAll1Click();
    void ClearSelection1Click();
    void SelectFrameXframes1Click();
    void Cut1Click();
    void Copy1Click();
    void Delete1Click();
    void PasteAppend1Click();
    void Paste1Click();
    void PasteReplace1Click();
    void ReversedPasteAppend1Click();
    void PasteReversed1Click();
    void ReversedPasteReplace1Click();
    void SplitVariant();
    void SnapshotVariant();
    void b_addXClick();
    void b_remXClick();
    void AddVFrametoAll1Click();
    void RemoveOneVframefromAll1Click();
    void lsb_Hold1Click();
    void lsb_Hold2Click();
    void lsb_Hold3Click();
    void lsb_Hold4Click();
    void lsb_Hold5Click();
    void lsb_HoldCClick();
    void UpdateThumbnails1Click();
    void UpdateThumbnailsforUnusedFiles1Click();
    void ShowFilmstripe1Click();
    void MarkStateinHstory1Click();
    void ShowHistory1Click();
    void ToggleBookmark1Click();
    void FindBookmarkUp1Click();
    void FindBookmarkDown1Click();
};
