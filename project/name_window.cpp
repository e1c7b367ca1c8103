/*
 * Takes one name in a modal dialog and, depending on Mode, registers a workspace, saves a
 * container copy or creates a folder, with a project in it or not. Each show runs FormShow, which
 * remembers the projects location, pauses the live view and fills the fields. OK cleans the name
 * and hands it to the routine of the mode; the dialog closes through Finish on success and stays
 * open for another try when a name is refused. Cancel puts the remembered location back and
 * empties the name. The other project windows are optional, so each pointer is tested before use.
 */
#include "project/name_window.h"

#include "core/flat_progress_bar.h"
#include "core/my_dialogs.h"
#include "core/project_place.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/drives.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/storage_plan.h"
#include "project/storage_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace storage_plan;

void Inform(const QString& text)
{
    myDialogs::MessageDlg(text, myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
}

void Fail(const QString& text)
{
    myDialogs::MessageDlg(text, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

// Keeps the order of the rows, so an index found in the result is also a row of the drive box.
QList<platform::Drive> DrivesOf(const QList<DriveRow>& rows)
{
    QList<platform::Drive> drives;
    for (const DriveRow& row : rows)
        drives.append(row.drive);
    return drives;
}

}  // namespace

Tf_New::Tf_New(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_New");
    setAttribute(Qt::WA_QuitOnClose, false);

    l_title = new QLabel(this);
    l_title->setObjectName("l_title");
    l_label = new QLabel(this);
    l_label->setObjectName("l_label");
    e_project = new QLineEdit(this);
    e_project->setObjectName("e_project");
    e_project->setMaxLength(32);
    // The filter lets eventFilter see when the name field gains and loses the focus.
    e_project->installEventFilter(this);
    l_storage = new QLabel("Project storage:", this);
    cb_storage = new QComboBox(this);
    cb_storage->setObjectName("cb_storage");
    // A drive's entry (its folder, label and free space) is read whole.
    cb_storage->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Button1 = new QPushButton("&OK", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("&Cancel", this);
    Button2->setObjectName("Button2");
    // Enter runs OK through the name field alone, so that it runs once.
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(l_label, 0, 0);
    fields->addWidget(e_project, 0, 1);
    fields->addWidget(l_storage, 1, 0);
    fields->addWidget(cb_storage, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(l_title);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(e_project, &QLineEdit::returnPressed, this, &Tf_New::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &Tf_New::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tf_New::Button2Click);
}

// Every show refills the dialog, so Mode has to be set before the dialog is shown.
void Tf_New::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_New::FormShow()
{
    CloseAllowed = false;
    // Clears the result of an earlier show; otherwise a cancelled dialog would still report the
    // project made last time.
    Created = {};
    // Read before anything here can change the location, since Cancel and the failure paths return
    // to this value.
    KeptLocation = model::project().ProjectsLocation();
    if (f_Storage)
        f_Storage->FormShow();
    // The live view stays paused while the dialog is up; hideEvent resumes it if a project is
    // open.
    model::live().Pause();

    const QList<DriveRow> rows = f_Storage ? f_Storage->lv_drives : QList<DriveRow>();
    cb_storage->setEnabled(true);
    cb_storage->clear();
    cb_storage->setPlaceholderText({});
    // One entry per drive row in the same order: CreateProjectOrFolder uses the box's index
    // directly as an index into lv_drives.
    for (const DriveRow& row : rows)
        cb_storage->addItem(StorageEntry(row));
    BestDrive = MostFreeRow(rows);
    cb_storage->setCurrentIndex(BestDrive);
    // When not all drives are listed the user cannot choose: the box is disabled and shows the
    // drive that holds the current location. If no row holds it, the drive with the most free
    // space stays selected.
    if (!::AllDrivesListed) {
        cb_storage->setEnabled(false);
        const int holding = platform::DriveIndexOfPath(DrivesOf(rows), model::project().ProjectsLocation());
        if (holding >= 0)
            cb_storage->setCurrentIndex(holding);
    }

    // The look of the mode comes after the drive selection because a mode without drives overrides
    // it below.
    const NameDialogLook look = LookOf(Mode, QDateTime::currentDateTime(), model::project().ProjectName());
    setWindowTitle(look.caption);
    l_title->setText(look.prompt);
    l_label->setText(look.label);
    DefaultName = look.defaultName;
    if (!look.drivesEnabled) {
        cb_storage->setEnabled(false);
        // An index of -1 makes the combo box show its placeholder text, and selects no drive row.
        cb_storage->setCurrentIndex(-1);
        cb_storage->setPlaceholderText(look.driveText);
    }

    e_project->setText(DefaultName);
    // Focus plus selectAll lets the first typed character replace the default name. Gaining the
    // focus also detaches the shortcuts through eventFilter.
    e_project->setFocus();
    e_project->selectAll();
    // The captions differ between modes, so the layout is brought up to date before the dialog is
    // fitted to it.
    layout()->activate();
    adjustSize();
}

void Tf_New::Button1Click()
{
    // The cleaned name goes back into the field, so the user sees the name really used and the
    // caller reads the same one after closing. If nothing is left after cleaning, the dialog stays
    // open.
    const QString name = SafeName(e_project->text());
    e_project->setText(name);
    e_project->setFocus();
    if (name.isEmpty()) {
        Inform(NoNameMessage);
        return;
    }
    switch (Mode) {
    case WorkspaceMode:
        SaveWorkspaceName(name);
        return;
    case ContainerMode:
        SaveContainerCopy(name);
        return;
    default:
        if (CreateProjectOrFolder(name))
            Finish();
    }
}

void Tf_New::SaveWorkspaceName(const QString& name)
{
    // Whether the file exists is read once, before anything is stored, because it decides both the
    // question and the menu item. Any answer but Yes returns to the open dialog.
    const QString file = WorkspaceFile(model::startup().WorkspacesFolder(), name);
    const bool existed = QFileInfo::exists(file);
    if (existed &&
        myDialogs::MessageDlg(WorkspaceExistsMessage, myDialogs::mtConfirmation, myDialogs::mbYesNo, 0) !=
            myDialogs::mrYes)
        return;
    if (f_io) {
        // An existing workspace gets no second menu item. A failed save of the program's settings
        // is reported, and the dialog closes all the same.
        f_io->AddWorkspaceFile(file);
        if (!existed)
            f_io->AddWorkspaceMenuItem(file);
        if (const platform::FileResult saved = f_io->SaveProgramIni(); !saved)
            Fail(saved.error);
    }
    Finish();
}

void Tf_New::SaveContainerCopy(const QString& name)
{
    // mkpath creates missing parent folders too and succeeds when the folder is already there.
    QDir().mkpath(UserContainerFolder(model::project().ProjectFolder()));
    const QString file = ContainerCopyFile(model::project().ProjectFolder(), name);
    // Unlike a workspace, an existing copy is not offered for overwriting; the user has to choose
    // another name.
    if (QFileInfo::exists(file)) {
        Inform(ContainerFileExistsMessage(name));
        return;
    }
    if (!f_io)
        return;
    if (!f_io->SaveProjectAs(file))  // reports its own failure
        return;
    if (f_prjHistory)
        f_prjHistory->AddEntry(ContainerCopyHistory(file));
    Finish();
}

// True when the dialog may close: the folder (and in mode 0 the project) exists. A failure shows its
// message, puts the location back and leaves the dialog open with nothing further created.
bool Tf_New::CreateProjectOrFolder(const QString& name)
{
    // The chosen drive is applied first, because the path check and the folder creation below read
    // the location from the model. With no row selected, or with not all drives listed, the
    // location stays as it was.
    if (::AllDrivesListed && f_Storage) {
        const int row = cb_storage->currentIndex();
        if (row >= 0 && row < f_Storage->lv_drives.size())
            model::project().SetLocation(NewItemLocation(true, f_Storage->lv_drives[row].drive.base,
                                                         model::session().ProjectsRoot(),
                                                         model::project().ProjectsLocation()));
    }
    // The complete place of the new item is checked before any folder is made, so a refused path
    // leaves nothing on the disk to remove.
    if (const QString refused = project_place::UnkeepablePathText(project_place::Of(model::project().ProjectsLocation(), name));
        !refused.isEmpty()) {
        Fail(refused);
        model::project().SetLocation(KeptLocation);
        return false;
    }
    // The callback handed to CreateNewItemFolder runs the storage window's Button1Click for a new
    // project only; a plain folder goes without it.
    const FolderPlan plan = CreateNewItemFolder(model::project().ProjectsLocation(), name, [this] {
        if (Mode == ProjectMode && f_Storage)
            f_Storage->Button1Click();
    });
    switch (plan.step) {
    case FolderStep::Exists:
        Inform(FolderStepMessage(plan.step, name));
        return false;
    case FolderStep::LocationFailed:
    case FolderStep::FolderFailed:
        Fail(FolderStepMessage(plan.step, name));
        model::project().SetLocation(KeptLocation);
        return false;
    case FolderStep::Created:
        break;
    }
    // The location must point at the new folder before CreateProject runs, since that routine
    // derives the project's place from it.
    model::project().SetLocation(plan.folder);
    // The || skips CreateProject in modes other than ProjectMode, where the folder alone is the
    // result.
    if (Mode != ProjectMode || CreateProject(name))
        return true;
    QDir().rmdir(plan.folder);  // only while still empty
    model::project().SetLocation(KeptLocation);
    return false;
}

bool Tf_New::CreateProject(const QString& name)
{
    // The location is by now the project's own folder, set by CreateProjectOrFolder just before.
    const ProjectPlace place = project_place::OfFolder(model::project().ProjectsLocation());
    if (f_openPrj) {
        f_openPrj->l_info->setText("Creating new project ...");
        f_openPrj->pb_open->SetPosition(0);
        f_openPrj->setWindowTitle("Creating project: " + name);
        f_openPrj->l_barinfo->setText("Creating project: " + name);
        f_openPrj->show();
    }
    // The project opens only once its file is written: a failure leaves the open project as it was.
    if (f_io && f_io->NewProject(place)) {
        // Commit opens the project in the model; Created then hands the same place to the caller,
        // who can tell from it that this show made a project.
        model::project().Commit(place);
        Created = place;
        if (f_prjHistory)
            f_prjHistory->AddEntry(NewProjectHistory(name, place.file, model::startup().CurrentUser()));
        if (f_gate)
            f_gate->WriteFolderDesktopIni(place.folder, true);
        return true;
    }
    // Reached when NewProject fails and also when there is no f_io to write the file. The caller
    // then removes the folder and restores the location.
    Fail(ProjectErrorMessage);
    if (f_openPrj)
        f_openPrj->hide();
    return false;
}

// Undoes the location and empties the name, which is how the caller learns of the cancel. It calls
// QDialog::reject by its full name because the class's own reject() leads back here and would
// recurse without end.
void Tf_New::Button2Click()
{
    model::project().SetLocation(KeptLocation);
    e_project->clear();
    CloseAllowed = true;
    QDialog::reject();
}

// CloseAllowed is set before accept(), so a close event on the way out is not ignored. The name
// stays in the field for the caller to read.
void Tf_New::Finish()
{
    CloseAllowed = true;
    accept();
}

// Without this override Escape would close the dialog with the name still in the field, and the
// caller would take that for a confirmed name.
void Tf_New::reject()
{
    Button2Click();
}

// Close requests from the window system, such as Alt+F4, are ignored until Finish or Button2Click
// has allowed closing.
void Tf_New::closeEvent(QCloseEvent* event)
{
    if (!CloseAllowed)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Attaches the shortcuts again whichever way the dialog went away, without relying on a focus-out
// event from the name field. The live view resumes only with an open project, which may be the one
// just created.
void Tf_New::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    model::session().SetShortcutsDetached(false);
    if (model::project().ProjectOpen())
        model::live().Resume();
}

// Shortcuts are detached while the name field has the focus, so typed letters do not trigger
// commands. The events are only watched here and passed on to the base class.
bool Tf_New::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == e_project) {
        if (event->type() == QEvent::FocusIn)
            model::session().SetShortcutsDetached(true);
        else if (event->type() == QEvent::FocusOut)
            model::session().SetShortcutsDetached(false);
    }
    return QDialog::eventFilter(watched, event);
}
