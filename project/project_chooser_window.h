#pragma once

#include "project/gate_listing.h"
#include "project/project_windows.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TCaptionBar;
class TListView;

// The project chooser: picks, creates and opens a project at start-up and later.
class Tf_gate : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gate(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    TCaptionBar* p_caption;
    QLabel* l_location;  // the listed folder, "-" while all drives are listed
    TListView* lv_projects;  // sub-items: "0" or " ", the drive's base, the kind
    QListWidget* lb_lseqs;   // the selected project's sequences
    QStringList lb_prevpaths;  // their folders, in the same order
    QFrame* p_prev;
    QLabel* i_gatePrev;      // the preview picture, hidden until a preview runs
    QImage PreviewPicture;   // what i_gatePrev shows
    QStringList lb_xseqfiles;  // the preview's thumbnail files
    QTimer* t_prevloop;        // 100 ms
    QComboBox* cb_users;
    QPushButton* Button3;  // "New &Project"
    QPushButton* Button4;  // "New &Folder"
    QPushButton* b_ok;
    QPushButton* b_exit;
    QPushButton* b_cancel;  // hidden until a project has been opened
    // The version check's reply and its notice; nothing shows them.
    QStringList m_update;
    QLabel* l_update;
    QPushButton* b_down;
    QTimer* t_migotek;
    // Never ticks: on while start-up waits for a project; still on when the chooser closes means the
    // program is to end.
    QTimer* t_gate;
    QStringList m_seqInProject;  // scratch lines of project and X-Sequencer files

    QString SelectedProjectFolder;  // ProjectsLocation + the selected project's name
    int PreviewLoopIndex = 0;
    gate_listing::UpdateReply LastUpdateReply;

    void FormShow();
    // Lists a folder (with its trailing "/") into the project list.
    void ListFolder(const QString& folder);
    void lv_projectsClick();
    void lv_projectsDblClick();
    void ListProjectSequences(const QString& projectFolder);
    void lb_lseqsSelect();
    void t_prevloopTimer();
    void StopPreview();
    void b_okClick();
    void Button3Click();
    void Button4Click();
    // Exit: after "Leave the application?" is answered Yes, the chooser closes with t_gate still on.
    void b_exitClick();
    void b_cancelClick();
    void b_downClick();
    void t_migotekTimer();

    // Writes the folder icon and tip file into a project or sequence folder of the projects location
    // that has none.
    void WriteFolderDesktopIni(const QString& folder, bool project);
    // Re-bases a sequence file path onto the selected project's folder.
    QString ResolveProjectPath(const QString& path) const;

    // Asks the version-check page for the current version when the setting allows it; silent on errors.
    void CheckForUpdate();
    // Set once the reply (or its failure) has been handled.
    bool UpdateDone = false;

protected:
    // The chooser closes only by its own buttons.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Leave();
    QList<gate_listing::GateRow> rows_;  // the list's rows, in their order
    QString rememberedName_;
    QTreeWidgetItem* changedRow_ = nullptr;  // made current by the press of the click to come
    bool closeAllowed_ = false;
    bool wayOutQueued_ = false;  // Escape or the close button waits for its button to be clicked
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> updateReply_;
    QByteArray updateBytes_;

    QStringList DriveBases() const;
    QString DriveBaseOf(const QString& folder) const;
    void ShowRows();
    int SelectedRow() const;
    void FillUsers();
    void ListAllDrives();
    void ListAgain();
    void CloseChooser(int result);
    void ShowMainWindow();
    void UpdateFinished();
    ProjectWindows windows_;
};
