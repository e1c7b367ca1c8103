/*
 * Lists projects and folders, lets the user open or create one, plays the thumbnails of a chosen
 * sequence and asks a web page about updates. rows_ holds the listing and the list view shows the
 * same rows in the same order, so a view index is also an index into rows_. The global
 * AllDrivesListed says whether the roots of all drives are shown together; a row then supplies its
 * own drive, otherwise the model's location applies. FormShow prepares each showing, and closing
 * has to go through CloseChooser, because reject() and closeEvent turn other ways away.
 */
#include "project/project_chooser_window.h"

#include "core/caption_bar.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/path_codec.h"
#include "core/project_place.h"
#include "core/text_file.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/drives.h"
#include "project/name_window.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/progress_window.h"
#include "project/project_host.h"
#include "project/settings_steps.h"
#include "project/storage_plan.h"
#include "project/storage_window.h"
#include "project/web_addresses.h"
#include "project/sequencer.h"
#include "project/sound_track.h"
#include "project/remote_camera.h"
#include "project/mix_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using namespace gate_listing;

// Without a storage window the result is empty, and the all-drives view then lists nothing.
QList<platform::Drive> StorageDrives(const Tf_Storage* storage)
{
    QList<platform::Drive> drives;
    if (storage)
        for (const storage_plan::DriveRow& row : storage->lv_drives)
            drives.append(row.drive);
    return drives;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QString OwnExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

}  // namespace

Tf_gate::Tf_gate(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("f_gate");
    setWindowTitle("Welcome to Zoetrix!");
    setAttribute(Qt::WA_QuitOnClose, false);

    p_caption = new TCaptionBar(this, Qt::white);
    p_caption->closeButton()->hide();  // no border icons

    auto* locationLabel = new QLabel("Location:", this);
    l_location = new QLabel("-", this);
    l_location->setObjectName("l_location");

    lv_projects = new TListView({"Project"}, this);
    lv_projects->setObjectName("lv_projects");
    lv_projects->setColumnWidth(0, 269);
    lv_projects->setSelectionMode(QAbstractItemView::SingleSelection);
    // SortRows orders rows_; sorting in the view would break the match between its indexes and
    // rows_.
    lv_projects->setSortingEnabled(false);
    lv_projects->installEventFilter(this);

    auto* sequencesLabel = new QLabel("Sequences in the Project:", this);
    lb_lseqs = new QListWidget(this);
    lb_lseqs->setObjectName("lb_lseqs");

    p_prev = new QFrame(this);
    p_prev->setObjectName("p_prev");
    p_prev->setFrameShape(QFrame::StyledPanel);
    p_prev->setMinimumSize(180, 135);
    i_gatePrev = new QLabel(p_prev);
    i_gatePrev->setObjectName("i_gatePrev");
    i_gatePrev->setAlignment(Qt::AlignCenter);
    i_gatePrev->setScaledContents(true);
    auto* previewLayout = new QVBoxLayout(p_prev);
    previewLayout->setContentsMargins(1, 1, 1, 1);
    previewLayout->addWidget(i_gatePrev);
    i_gatePrev->hide();

    auto* userLabel = new QLabel("User:", this);
    cb_users = new QComboBox(this);
    cb_users->setObjectName("cb_users");

    Button3 = Button(this, "Button3", "New &Project");
    Button4 = Button(this, "Button4", "New &Folder");
    b_ok = Button(this, "b_ok", "OK");
    b_ok->setEnabled(false);
    b_ok->setDefault(true);  // Enter outside the buttons runs OK
    b_exit = Button(this, "b_exit", "Exit");
    b_cancel = Button(this, "b_cancel", "&Cancel");
    // reject() checks whether this button is hidden to choose between Cancel and Exit.
    b_cancel->hide();

    l_update = new QLabel("New update available!", this);
    l_update->setObjectName("l_update");
    l_update->hide();
    b_down = Button(this, "b_down", "Download");
    b_down->hide();

    auto* left = new QVBoxLayout;
    auto* location = new QHBoxLayout;
    location->addWidget(locationLabel);
    location->addWidget(l_location, 1);
    left->addLayout(location);
    left->addWidget(lv_projects, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(sequencesLabel);
    right->addWidget(lb_lseqs, 1);
    right->addWidget(p_prev);
    auto* user = new QHBoxLayout;
    user->addWidget(userLabel);
    user->addWidget(cb_users, 1);
    right->addLayout(user);
    right->addWidget(l_update);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 3);
    lists->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(b_down);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    buttons->addWidget(b_exit);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(lists, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(p_caption);
    layout->addLayout(body, 1);

    t_prevloop = new QTimer(this);
    t_prevloop->setObjectName("t_prevloop");
    t_prevloop->setInterval(100);
    t_migotek = new QTimer(this);
    t_migotek->setObjectName("t_migotek");
    t_gate = new QTimer(this);
    t_gate->setObjectName("t_gate");
    t_gate->setInterval(100000);

    // A click runs once: the press that makes a row current runs it, a click on the current row again.
    // A mouse press makes the row current before it selects it, keys and calls select it first: the row
    // counts as changed when it is both, so the handler reads the new row whichever way it came.
    auto rowChanged = [this] {
        // On a mouse press the first signal finds the new row current but not selected and does
        // nothing; the second finds it both and runs the handler. changedRow_ then tells
        // itemClicked, which follows the same press, not to run it again.
        QTreeWidgetItem* current = lv_projects->currentItem();
        if (current && current->isSelected()) {
            changedRow_ = current;
            lv_projectsClick();
        } else if (lv_projects->selectedItems().isEmpty()) {
            changedRow_ = nullptr;
            lv_projectsClick();
        }
    };
    connect(lv_projects, &QTreeWidget::currentItemChanged, this, rowChanged);
    connect(lv_projects, &QTreeWidget::itemSelectionChanged, this, rowChanged);
    connect(lv_projects, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Cleared after one match, so the next click on the same row does run the handler.
        if (item == changedRow_) {
            changedRow_ = nullptr;
            return;
        }
        lv_projectsClick();
    });
    // Queued: a double click may clear the list whose item sent it.
    connect(lv_projects, &QTreeWidget::itemDoubleClicked, this, [this] { lv_projectsDblClick(); },
            Qt::QueuedConnection);
    connect(lb_lseqs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lb_lseqsSelect();
    });
    connect(t_prevloop, &QTimer::timeout, this, &Tf_gate::t_prevloopTimer);
    connect(t_migotek, &QTimer::timeout, this, &Tf_gate::t_migotekTimer);
    connect(b_ok, &QPushButton::clicked, this, &Tf_gate::b_okClick);
    connect(Button3, &QPushButton::clicked, this, &Tf_gate::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tf_gate::Button4Click);
    connect(b_exit, &QPushButton::clicked, this, &Tf_gate::b_exitClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_gate::b_cancelClick);
    connect(b_down, &QPushButton::clicked, this, &Tf_gate::b_downClick);

    // FormCreate
    closeAllowed_ = false;
    model::project().Commit({});
}

// --- Show

void Tf_gate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Puts the model into the chooser's state, finds where to list and which project to preselect,
// fills the list, and starts the update check last. The early return for a failed start leaves the
// rest undone.
void Tf_gate::FormShow()
{
    closeAllowed_ = false;
    if (projectHost().Present()) {
        projectHost().FindRamPlayer();
        model::live().Pause();
    }
    rows_.clear();
    ShowRows();
    model::project().Close();
    model::session().SetGateActive(true);

    // The location fallback further down is built from this root, so it has to be set first.
    model::session().SetProjectsRoot(program_settings::DefaultProjectsRoot());
    raise();

    rememberedName_.clear();
    if (QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini")) {
        if (model::project().ProjectFile().isEmpty() && windows_.io)
            windows_.io->ReadProgramIni();
        // value(0) gives an empty text when there is no last project, so the list needs no size
        // check.
        const Remembered remembered = RememberedProject(windows_.io ? windows_.io->m_last.value(0) : QString());
        model::project().SetLocation(remembered.location);
        rememberedName_ = remembered.projectName;
    } else {
        if (windows_.storage)
            windows_.storage->Button1Click();
        model::project().SetLocation({});
        // A t_storage that still runs after Button1Click counts as failure here, as does having no
        // storage window. The ending waits for a zero timer so that the dialog is not closed from
        // inside its own show event.
        if (!windows_.storage || windows_.storage->t_storage->isActive()) {
            // The settings file cannot be written: the program ends.
            QTimer::singleShot(0, this, [this] {
                CloseChooser(QDialog::Rejected);
                projectHost().KillProcessesByName(OwnExecutableName());
            });
            return;
        }
    }
    FillUsers();

    // A remembered folder may have been removed or its drive unplugged since; then the default
    // location is listed.
    if (model::project().ProjectsLocation().isEmpty() || !QFileInfo(model::project().ProjectsLocation()).isDir())
        model::project().SetLocation(platform::DefaultProjectsLocation(model::session().ProjectsRoot()));

    ::AllDrivesListed = false;
    if (IsProjectsRootOf(DriveBases(), model::project().ProjectsLocation(), model::session().ProjectsRoot(),
                         Qt::CaseInsensitive)) {
        ListAllDrives();
    } else {
        ListFolder(model::project().ProjectsLocation());
        l_location->setText(model::project().ProjectsLocation());
    }

    for (int row = 0; row < rows_.size(); ++row) {
        if (IsProjectRow(rows_[row]) && rows_[row].caption == rememberedName_) {
            {
                // The blocked signals keep lv_projectsClick from running, so OK is enabled by hand
                // below and the sequences stay unlisted until a click. changedRow_ is still null
                // from ShowRows, so the first click on this row does count.
                const QSignalBlocker quiet(lv_projects);  // selected, not clicked
                lv_projects->selectRow(row);
            }
            b_ok->setEnabled(true);
            lv_projects->scrollToItem(lv_projects->topLevelItem(row), QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    lv_projects->setFocus();

    project::mixView().Relayout();
    raise();
    if (model::options().Known() && model::options().Program().cb_checkUpdate)
        CheckForUpdate();
}

void Tf_gate::FillUsers()
{
    const users::UserChoice choice = windows_.io ? windows_.io->cb_users : users::FillUserLists({}, model::startup().CurrentUser());
    cb_users->clear();
    cb_users->addItems(choice.items.isEmpty() ? QStringList{"Default"} : choice.items);
    // The list has at least one entry by now, so the upper bound is not negative: with 2 users an
    // index of 5 becomes 1 and -1 becomes 0.
    cb_users->setCurrentIndex(qBound(0, choice.selected, cb_users->count() - 1));
}

// --- Listing

QStringList Tf_gate::DriveBases() const
{
    QStringList bases;
    for (const platform::Drive& drive : StorageDrives(windows_.storage))
        bases.append(drive.base);
    return bases;
}

QString Tf_gate::DriveBaseOf(const QString& folder) const
{
    const QList<platform::Drive> drives = StorageDrives(windows_.storage);
    const int index = platform::DriveIndexOfPath(drives, folder);
    return index < 0 ? QString() : drives[index].base;
}

// Clears once and lets ListFolder append the root of one drive after another. The flag is set
// again after the loop, which also covers an empty drive list. The model's location is left at the
// last drive listed, so the click handlers take the location from the row.
void Tf_gate::ListAllDrives()
{
    rows_.clear();
    for (const QString& base : DriveBases())
        ListFolder(base + model::session().ProjectsRoot());
    ::AllDrivesListed = true;
    l_location->setText("-");
}

void Tf_gate::ListFolder(const QString& folder)
{
    model::project().SetLocation(folder);  // normalised here, once for the whole listing
    const QString listed = model::project().ProjectsLocation();
    ::AllDrivesListed = false;
    // A projects root adds to the rows already there, which is how ListAllDrives gathers several
    // drives; another folder replaces them. A caller that lists a root alone has to clear rows_
    // first.
    const bool root = IsProjectsRootOf(DriveBases(), listed, model::session().ProjectsRoot(), Qt::CaseSensitive);
    if (!root) {
        rows_.clear();
    } else {
        ::AllDrivesListed = true;
        l_location->setText("-");
    }
    const QList<GateRow> rows = FolderRows(listed, DriveBaseOf(listed), root);
    for (const GateRow& row : rows) {
        if (!IsProjectRow(row))
            continue;
        if (model::project().ProjectFile().isEmpty() && windows_.io)
            windows_.io->ReadProjectSettings(ProjectFileIn(listed, row.caption), true);
        WriteFolderDesktopIni(listed + row.caption + "/", true);
    }
    rows_.append(rows);
    // The whole list is sorted after the append, so that rows of different drives are ordered
    // together, and the view is rebuilt afterwards to keep its indexes equal to those of rows_.
    SortRows(rows_);
    ShowRows();
}

void Tf_gate::ListAgain()
{
    if (::AllDrivesListed) {
        ListAllDrives();
        return;
    }
    ListFolder(model::project().ProjectsLocation());
    l_location->setText(model::project().ProjectsLocation());
}

void Tf_gate::ShowRows()
{
    // Clearing and refilling would otherwise run the click handler on a half-built list.
    const QSignalBlocker quiet(lv_projects);
    // clearRows drops the items, so a remembered pointer to one must not survive.
    changedRow_ = nullptr;
    lv_projects->clearRows();
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_FileDialogToParent),
                           style()->standardIcon(QStyle::SP_DirIcon),
                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
    for (const GateRow& row : rows_) {
        const int index = lv_projects->addRow(row.caption, row.image, row.subItems);
        lv_projects->topLevelItem(index)->setIcon(0, icons[qBound(0, row.image, 2)]);
    }
    b_ok->setEnabled(false);
}

int Tf_gate::SelectedRow() const
{
    // The view's index is checked against rows_ as well, so callers may use the result as an index
    // after testing for -1.
    const int row = lv_projects->selectedIndex();
    return row >= 0 && row < rows_.size() ? row : -1;
}

void Tf_gate::lv_projectsClick()
{
    const int index = SelectedRow();
    if (index < 0) {
        b_ok->setEnabled(false);
        return;
    }
    const GateRow row = rows_[index];
    b_ok->setEnabled(IsProjectRow(row));
    // In the all-drives view the row's second sub item holds the base of its drive: a base "/d1/"
    // and the root "ZTXProjects/" give "/d1/ZTXProjects/".
    if (::AllDrivesListed)
        model::project().SetLocation(row.subItems.value(1) + model::session().ProjectsRoot());
    // The label has to be set before the sequences are listed, because lb_lseqsSelect takes the
    // drive from its text.
    l_location->setText(model::project().ProjectsLocation());
    if (IsProjectRow(row)) {
        SelectedProjectFolder = model::project().ProjectsLocation() + row.caption;
        ListProjectSequences(SelectedProjectFolder);
    }
}

void Tf_gate::lv_projectsDblClick()
{
    const int index = SelectedRow();
    if (index < 0)
        return;
    const GateRow row = rows_[index];
    if (IsProjectRow(row)) {
        b_okClick();
        return;
    }
    if (::AllDrivesListed)
        model::project().SetLocation(row.subItems.value(1) + model::session().ProjectsRoot());
    if (IsFolderRow(row)) {
        ListFolder(model::project().ProjectsLocation() + row.caption + "/");
        l_location->setText(model::project().ProjectsLocation());
    } else if (IsParentRow(row)) {
        // Cleared here because the parent may be a projects root, to which ListFolder would
        // append.
        rows_.clear();
        ListFolder(path_codec::ParentFolder(model::project().ProjectsLocation()));
        l_location->setText(model::project().ProjectsLocation());
        // Going up from "/d1/ZTXProjects/Kids/" reaches a root: ListFolder sets the flag, and the
        // view widens from that drive to all of them.
        if (::AllDrivesListed)
            ListAllDrives();
    }
}

// --- Sequences and their preview

void Tf_gate::ListProjectSequences(const QString& projectFolder)
{
    StopPreview();
    const text_file::ReadResult file = text_file::Read(project_place::OfFolder(projectFolder).file);
    // An unreadable file counts as one without lines.
    m_seqInProject = file.ok ? file.lines : QStringList();
    const ProjectSequences sequences = SequencesOfProject(m_seqInProject, SelectedProjectFolder);
    for (const QString& folder : sequences.folders)
        if (!folder.isEmpty())
            WriteFolderDesktopIni(folder, false);

    // Blocked, so that clearing and selecting do not start the preview by themselves; the explicit
    // call at the end starts it once.
    const QSignalBlocker quiet(lb_lseqs);
    lb_lseqs->clear();
    lb_lseqs->addItems(sequences.names);
    // Kept parallel to the names: lb_lseqsSelect uses the row number as the index here.
    lb_prevpaths = sequences.folders;
    const int first = FirstSelection(sequences);
    if (first < 0)
        return;
    lb_lseqs->setCurrentRow(first);
    lb_lseqsSelect();
}

void Tf_gate::lb_lseqsSelect()
{
    StopPreview();
    const int index = lb_lseqs->currentRow();
    if (index < 0 || index >= lb_prevpaths.size())
        return;
    QString folder = lb_prevpaths[index];
    if (folder.isEmpty())
        return;
    // A project moved from another drive can name folders that are not there; the folder is then
    // sought on the drive of the location label.
    if (!QFileInfo(folder).isDir())
        folder = platform::OnDriveOf(StorageDrives(windows_.storage), folder, l_location->text());
    const QString thumbnails = ThumbnailFolder(folder);
    if (thumbnails.isEmpty())
        return;
    // This changes the sequencer's root folder even for a mere preview. It comes before
    // VariantFolderId(), which is asked of the same sequencer.
    project::sequencer().SetRootFolder(folder);
    const QString xseq = XseqFileIn(VariantFolder(folder, project::sequencer().VariantFolderId()));
    if (!xseq.isEmpty() && QFileInfo(xseq).isFile()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const text_file::ReadResult file = text_file::Read(xseq);
        // From here the member holds the lines of the sequence file, no longer those of the
        // project file.
        m_seqInProject = file.ok ? file.lines : QStringList();
        lb_xseqfiles = ThumbnailFiles(m_seqInProject, thumbnails);
        QApplication::restoreOverrideCursor();
    }
    if (!lb_xseqfiles.isEmpty() && QFileInfo(lb_xseqfiles.first()).isFile()) {
        i_gatePrev->show();
        // Called directly so that the first picture appears at once and not after the first 100
        // ms.
        t_prevloopTimer();
        t_prevloop->start();
    }
}

void Tf_gate::t_prevloopTimer()
{
    if (lb_xseqfiles.isEmpty())
        return;
    if (PreviewLoopIndex < 0 || PreviewLoopIndex >= lb_xseqfiles.size())
        PreviewLoopIndex = 0;
    const QString file = lb_xseqfiles[PreviewLoopIndex];
    if (!QFileInfo(file).isFile())
        return;  // a missing thumbnail holds the loop here
    // A picture that fails to load leaves the former one shown, and the loop goes on; with 3 files
    // the index runs 0, 1, 2, 0.
    if (ImageFileIO::LoadImageFile(PreviewPicture, file, i_gatePrev->size()).ok())
        i_gatePrev->setPixmap(QPixmap::fromImage(PreviewPicture));
    PreviewLoopIndex = (PreviewLoopIndex + 1) % int(lb_xseqfiles.size());
}

// Empties the file list as well, so a timer call after it returns at once. The other preview code
// relies on starting from index 0 and an empty list.
void Tf_gate::StopPreview()
{
    t_prevloop->stop();
    if (!PreviewPicture.isNull())
        PreviewPicture.fill(p_prev->palette().color(QPalette::Window));
    i_gatePrev->clear();
    i_gatePrev->hide();
    PreviewLoopIndex = 0;
    lb_xseqfiles.clear();
}

// --- Buttons

void Tf_gate::b_okClick()
{
    // Checked again, because Enter in the list and a double click come here without passing the
    // button's enabled state.
    const int index = SelectedRow();
    if (index < 0 || !IsProjectRow(rows_[index]))
        return;  // only a project opens; the start-up flag stays as it is
    const GateRow row = rows_[index];
    // Worked out from the row, since in the all-drives view the model's location may be that of
    // another drive.
    const QString location = ::AllDrivesListed ? row.subItems.value(1) + model::session().ProjectsRoot()
                                               : model::project().ProjectsLocation();
    const ProjectPlace place = project_place::Of(location, row.caption);
    if (const QString refused = project_place::UnkeepablePathText(place); !refused.isEmpty()) {
        myDialogs::MessageDlg(refused, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return;
    }
    // The list can be older than the disk; listing again brings the two back together.
    if (!QFileInfo(place.file).isFile()) {
        myDialogs::MessageDlg("The project file " + place.file + " no longer exists.", myDialogs::mtError,
                              myDialogs::mbOKOnly, 0);
        ListAgain();
        return;
    }
    // A file that cannot open leaves the open project, the user and the chooser as they were.
    const Tf_io::ProjectReading reading = windows_.io ? windows_.io->ReadProject(place, place.file) : Tf_io::ProjectReading();
    if (!reading) {
        if (!reading.error.isEmpty())
            myDialogs::MessageDlg(reading.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        ListAgain();
        return;
    }

    // From here to the main window's return the project opens: nothing from outside runs in between.
    const model::Busy::Step opening;
    // Past this point nothing returns early, so the checks that can refuse have to stay above.
    t_gate->stop();
    model::playback().SetFirstFrameNumber(1);
    if (windows_.io)
        windows_.io->SwitchUser(cb_users->currentText());
    model::options().SetCaptureFps(-1);
    hide();
    project::mixView().Repaint();
    model::project().SetLocation(place.location);
    // The recent menu below is built from ProjectFile(), so the place is committed before it.
    model::project().Commit(place);
    if (windows_.io) {
        windows_.io->BuildRecentMenu(model::project().ProjectFile());
        windows_.io->ListWorkspaces();
    }
    if (windows_.storage)
        windows_.storage->Button1Click();
    project::soundTrack().Close();
    if (windows_.io)
        windows_.io->LoadProject(reading);
    CloseChooser(QDialog::Accepted);
    if (projectHost().Present()) {
        projectHost().AfterProjectOpen();
        projectHost().setEnabled(true);
    }
    ShowMainWindow();
}

void Tf_gate::ShowMainWindow()
{
    if (!projectHost().Present())
        return;
    if (model::startup().MaximizeMainOnOpen() == 1)
        projectHost().showMaximized();
    else
        projectHost().showNormal();
}

void Tf_gate::Button3Click()
{
    if (!windows_.newProject)
        return;
    windows_.newProject->Mode = storage_plan::ProjectMode;
    windows_.newProject->exec();
    // A creation that failed or was cancelled opened nothing.
    const ProjectPlace created = windows_.newProject->Created;
    if (created.isEmpty())
        return;
    {
        // The new project opens: nothing from outside runs in between. The settings window shows after it.
        const model::Busy::Step opening;
        l_location->setText(model::project().ProjectsLocation());

        if (windows_.io)
            windows_.io->SwitchUser(cb_users->currentText());
        project::soundTrack().Close();
        if (windows_.io) {
            // The reset empties the memos the new file was just written from; without its version and name
            // lines the next save would write the project nameless.
            const QStringList version = windows_.io->m_Program, project = windows_.io->m_project;
            windows_.io->ResetForProject(true);
            windows_.io->m_Program = version;
            windows_.io->m_project = project;
        }
        model::project().SetLocation(created.location);
        if (windows_.io) {
            windows_.io->BuildRecentMenu(model::project().ProjectFile());
            windows_.io->ListWorkspaces();
        }
        model::project().Open();
        model::captureSetup().SetCurrentDeviceName({});
        if (windows_.storage)
            windows_.storage->Button1Click();
        t_gate->stop();
        projectHost().setEnabled(true);
        CloseChooser(QDialog::Accepted);
        if (SettingsSteps* settings = settingsSteps())
            settings->rb_WZvideoClick();
        if (projectHost().Present())
            projectHost().AfterProjectOpen();
    }
    if (projectHost().Present())
        mainmenu::menu().Run(mainmenu::id::Settings1);
}

void Tf_gate::Button4Click()
{
    if (!windows_.newProject)
        return;
    // The dialog's result is not used: a changed location together with a name tells that a folder
    // was made.
    const QString kept = model::project().ProjectsLocation();
    windows_.newProject->Mode = storage_plan::FolderMode;
    windows_.newProject->exec();
    if (windows_.newProject->e_project->text().isEmpty() || model::project().ProjectsLocation() == kept)
        return;
    // The new location may be a projects root, where ListFolder would append to the rows shown.
    if (::AllDrivesListed)
        rows_.clear();
    ListFolder(model::project().ProjectsLocation());
    l_location->setText(model::project().ProjectsLocation());
}

void Tf_gate::b_exitClick()
{
    if (myDialogs::MessageDlg("Leave the application?", myDialogs::mtConfirmation, myDialogs::mbYesNo, 0) !=
        myDialogs::mrYes)
        return;
    Leave();
}

// The program ends: only this process, after the camera remote has closed.
void Tf_gate::Leave()
{
    project::remoteCamera().Close();
    // The two waits of 500 ms make the end come about a second after the remote is closed. Each
    // lambda holds a copy of the busy step, so the step lasts until the last one has run.
    platform::After(500, this, [this, step = model::Busy::Step()] {
        model::session().SetClosing(true);
        platform::After(500, this, [this, step] {
            CloseChooser(QDialog::Rejected);
            projectHost().KillProcessesByName(OwnExecutableName());
        });
    });
}

void Tf_gate::b_cancelClick()
{
    // Undoes the Close() made in FormShow.
    model::project().Open();
    // Back to the project that stays open: nothing waits for the chooser any more.
    model::session().SetGateActive(false);
    CloseChooser(QDialog::Rejected);
    projectHost().ResetCaptureDevice1Click();
}

void Tf_gate::b_downClick()
{
    mainmenu::menu().Click(mainmenu::id::Checkforupdates1);
    // Leaves without the question that the Exit button asks.
    Leave();
}

void Tf_gate::t_migotekTimer()
{
    QPalette palette = l_update->palette();
    // Any colour other than red turns red, so the blinking needs no state besides the palette.
    const bool red = palette.color(QPalette::WindowText) == Qt::red;
    palette.setColor(QPalette::WindowText, red ? Qt::white : Qt::red);
    l_update->setPalette(palette);
}

// --- Closing

void Tf_gate::CloseChooser(int result)
{
    // Set before done(): closeEvent and reject() turn a close away while it is false.
    closeAllowed_ = true;
    StopPreview();
    t_migotek->stop();
    if (updateReply_)
        updateReply_->abort();
    done(result);
}

void Tf_gate::reject()
{
    if (closeAllowed_) {
        QDialog::reject();
        return;
    }
    // Escape and the title bar's close button take the way out the window shows: back to the open project,
    // or the Exit button's question. Queued, so the key or close event has ended first.
    if (wayOutQueued_)
        return;
    // Repeated Escape presses before the queued call runs add no second question.
    wayOutQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the button is clicked, so that the user can decline the question and
            // try again.
            wayOutQueued_ = false;
            // The dialog may have closed or been hidden between the key and this call.
            if (closeAllowed_ || !isVisible())
                return;
            (b_cancel->isHidden() ? b_exit : b_cancel)->click();
        },
        Qt::QueuedConnection);
}

void Tf_gate::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed_) {
        // reject() is called in place of closing, so the close button and Escape end in the same
        // choice.
        event->ignore();
        reject();
        return;
    }
    StopPreview();
    t_migotek->stop();
    QDialog::closeEvent(event);
}

bool Tf_gate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lv_projects && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            b_okClick();
            // Returning true stops the key here; passed on, it could reach the default OK button
            // and open the project twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Folder tips and paths

void Tf_gate::WriteFolderDesktopIni(const QString& folder, bool project)
{
    // Sequence folders come from the project file's lines and may name places outside the
    // projects, so a tip is written only under the listed location or a drive's projects root.
    QStringList locations{model::project().ProjectsLocation()};
    for (const QString& base : DriveBases())
        locations.append(base + model::session().ProjectsRoot());
    if (!InsideLocations(folder, locations))
        return;
    // A sequence folder's tip goes only into the project being listed or the one that is open.
    if (!project && !InsideLocations(folder, {SelectedProjectFolder, model::project().ProjectFolder()}))
        return;
    WriteDesktopIni(folder, project);
}

QString Tf_gate::ResolveProjectPath(const QString& path) const
{
    // The namespace is needed, since the member hides the free function of the same name.
    return gate_listing::ResolveProjectPath(path, SelectedProjectFolder);
}

// --- Version check

void Tf_gate::CheckForUpdate()
{
    if (!model::options().Known() || !model::options().Program().cb_checkUpdate)
        return;
    const QUrl url(web_addresses::UpdateCheckPage(program_settings::RegistryFile()) +
                   UpdateQuery(LocalUpdateFacts()));
    // The address depends on the registry file, so its scheme is checked before anything is sent.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return;
    // Done before the resets below, because the old reply's finished handler writes the same
    // members.
    if (updateReply_)
        updateReply_->abort();
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    UpdateDone = false;
    updateBytes_.clear();
    m_update.clear();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(UpdateTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    updateReply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // One byte beyond the limit is allowed in, which is enough to tell an oversized reply:
        // with a limit of 100 and 60 held, 41 more make 101 and abort.
        updateBytes_ += reply->read(UpdateReplyLimit + 1 - updateBytes_.size());
        if (updateBytes_.size() > UpdateReplyLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply replaced by a newer check must not touch the buffer they share.
        if (reply != updateReply_)
            return;
        if (reply->error() == QNetworkReply::NoError && updateBytes_.size() <= UpdateReplyLimit) {
            // Takes what arrived since the last readyRead, so the size is tested once more.
            updateBytes_ += reply->read(UpdateReplyLimit + 1 - updateBytes_.size());
            if (updateBytes_.size() <= UpdateReplyLimit)
                UpdateFinished();
        }
        // A failed or oversized reply also ends here: the check counts as done, with no reply text
        // parsed.
        updateBytes_.clear();
        UpdateDone = true;
    });
}

void Tf_gate::UpdateFinished()
{
    // Decoded as a whole here, not piece by piece on arrival, so a character split between two
    // reads stays intact.
    const QString text = text_file::Decode(updateBytes_);
    m_update = text_file::SplitLines(text);
    // The notice stays hidden: nothing is shown whatever the reply says.
    LastUpdateReply = ParseUpdateReply(text);
}
