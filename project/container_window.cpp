/*
 * Lists the versions in one of the container's two subfolders, previews the selected one and opens
 * it as the project. Showing the dialog or changing a filter runs FormShow, which rebuilds the
 * list from Subfolder and the check box. Selecting a row reads that file into m_all and shows its
 * preview; b_okClick opens the selected row's file through f_io. Subfolder and the row's text
 * together give the path, so both must belong to the same listing.
 */
#include "project/container_window.h"

#include "core/caption_bar.h"
#include "core/my_dialogs.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "project/container_plan.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_host.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The object name is given apart from the caption because the caption carries an "&" for the
// keyboard shortcut. The parent owns the button.
QPushButton* FlatButton(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setGeometry(bounds);
    return button;
}

}  // namespace

Tf_container::Tf_container(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("f_container");
    setWindowTitle("Project Container");
    // Closing this dialog must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(678, 354);

    p_caption = new TCaptionBar(this, Qt::white);
    l_header = MakeHeaderLabel(this, "Please select project version.", 678);

    dr_auto = new QRadioButton("Autosaves", this);
    dr_auto->setObjectName("dr_auto");
    dr_auto->setGeometry(12, 52, 100, 20);
    // Checked before the signals are connected below, so building the dialog does not fill the
    // list; showEvent does that.
    dr_auto->setChecked(true);
    dr_user = new QRadioButton("User", this);
    dr_user->setObjectName("dr_user");
    dr_user->setGeometry(116, 52, 80, 20);
    ds_last5 = new QCheckBox("Last 10 only", this);
    ds_last5->setObjectName("ds_last5");
    ds_last5->setGeometry(200, 52, 110, 20);
    ds_last5->setChecked(true);

    lv_container = new QTreeWidget(this);
    lv_container->setObjectName("lv_container");
    lv_container->setHeaderLabels({"Project version"});
    lv_container->setColumnCount(1);
    lv_container->header()->setMinimumSectionSize(200);
    lv_container->setRootIsDecorated(false);
    lv_container->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_container->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_container->setGeometry(12, 76, 310, 232);

    auto* contentsLabel = new QLabel("Contents:", this);
    contentsLabel->setGeometry(334, 52, 100, 20);
    m_contents = new QPlainTextEdit(this);
    m_contents->setObjectName("m_contents");
    m_contents->setReadOnly(true);
    m_contents->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_contents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_contents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_contents->setGeometry(334, 76, 332, 232);

    Button1 = FlatButton(this, "Button1", "&Purge All", {12, 318, 90, 26});
    Button1->hide();
    b_ok = FlatButton(this, "b_ok", "&Open", {482, 318, 88, 26});
    Button2 = FlatButton(this, "Button2", "&Cancel", {578, 318, 88, 26});

    // Must match the radio button that starts out checked, or the first listing would show the
    // other subfolder.
    Subfolder = container_plan::AutoFolder;

    // A switch between the two radio buttons emits toggled twice, once for the button going off.
    // Acting only on "on" refills the list once.
    connect(dr_auto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            dr_autoClick();
    });
    connect(dr_user, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            dr_userClick();
    });
    // clicked comes from the user only, so setting the box from code does not refill the list.
    connect(ds_last5, &QCheckBox::clicked, this, &Tf_container::ds_last5Click);
    connect(lv_container, &QTreeWidget::itemSelectionChanged, this, &Tf_container::lv_containerSelectItem);
    connect(lv_container, &QTreeWidget::itemDoubleClicked, this, &Tf_container::b_okClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_container::b_okClick);
    connect(Button2, &QPushButton::clicked, this, &Tf_container::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// Refills at each show, so versions added while the dialog was hidden appear.
void Tf_container::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Empties the preview along with the list, since the new list has no selected row for it to
// describe. If clearing the list reports a selection change, lv_containerSelectItem finds no row
// and returns.
void Tf_container::FormShow()
{
    m_all.clear();
    m_contents->clear();
    lv_container->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    const QString folder = container_plan::ContainerFolder(model::project().ProjectFolder(), Subfolder);
    for (const QString& name : container_plan::ListVersions(folder, ds_last5->isChecked())) {
        // The tree given as parent takes ownership of the row, and clear() deletes it at the next
        // refill.
        auto* row = new QTreeWidgetItem(lv_container, {name});
        row->setIcon(0, icon);
    }
}

void Tf_container::dr_autoClick()
{
    Subfolder = container_plan::AutoFolder;
    FormShow();
}

void Tf_container::dr_userClick()
{
    Subfolder = container_plan::UserFolder;
    FormShow();
}

void Tf_container::ds_last5Click()
{
    FormShow();
}

void Tf_container::lv_containerSelectItem()
{
    // value(0) gives null for an empty selection, where indexing would be out of range.
    const QTreeWidgetItem* row = lv_container->selectedItems().value(0);
    if (!row)
        return;
    const QString path = container_plan::ContainerFolder(model::project().ProjectFolder(), Subfolder) + row->text(0);
    const text_file::ReadResult file = text_file::Read(path);
    m_all = file.lines;
    // Cleared before the result is checked, so a file that cannot be read does not leave the
    // previous version's preview beside its name.
    m_contents->clear();
    if (!file.ok) {
        myDialogs::MessageDlg(file.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return;
    }
    // Without f_io the version counts as 0, which makes PreviewOf end the rotoscopes at "[M".
    const container_plan::Preview preview = container_plan::PreviewOf(m_all, f_io ? f_io->FileVersion() : 0);
    // Shown before the error message, so the user sees how far the preview got.
    m_contents->setPlainText(preview.lines.join(u'\n'));
    if (!preview.error.isEmpty())
        myDialogs::MessageDlg(preview.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

// Runs for the Open button and for a double click on a row; without a selection the dialog stays
// open.
void Tf_container::b_okClick()
{
    const QTreeWidgetItem* row = lv_container->selectedItems().value(0);
    if (!row)
        return;
    const QString version = container_plan::ContainerFolder(model::project().ProjectFolder(), Subfolder) + row->text(0);
    accept();
    // The version is read as the project file; ProjectFile keeps naming the project's own file, so the next
    // save makes this version the project's state. It is a copy already: the open keeps none of it.
    model::session().SetOpenedFromContainer(true);
    const platform::FileResult opened = f_io ? f_io->OpenProject(model::project().Place(), version) : platform::FileResult::success();
    if (opened) {
        projectHost().AfterProjectOpen();
    } else {
        // The flag is set before the open so that it holds while the open runs; a failed open has
        // to take it back.
        model::session().SetOpenedFromContainer(false);
        // A failure without a text ends silently.
        if (!opened.error.isEmpty())
            myDialogs::MessageDlg(opened.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
    }
    // Reached after success and failure alike, so the progress window does not stay on screen.
    if (f_openPrj)
        f_openPrj->hide();
}

void Tf_container::Button2Click()
{
    reject();
}
